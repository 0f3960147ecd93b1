#include "EditorPlayback.h"
#include "PanelTestSupport.h"

#include <atomic>
#include <thread>

// A host opens and closes the editor whenever the user likes, while its audio thread plays on.
// Each editor here closes with a MIDI-learn notice up and a matrix popup open, so the notice's
// delayed hide and the popup's result arrive after their editor is gone.

namespace
{
using namespace PanelTestSupport;

/** Blocks with modulation and a stream of controller, note, pressure and pitch-bend messages. */
void playWithMidi (BrimvaleAudioProcessor& processor, std::atomic<bool>& stop, std::atomic<int>& blocks)
{
    juce::AudioBuffer<float> buffer (2, EditorPlayback::blockSize);
    juce::int64 position = 0;

    while (! stop.load())
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            const auto value = 0.4f * (float) std::sin (0.03 * (double) position);
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, value);
        }

        const int step = blocks.load();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, step % 128), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (step * 7) % 128), 3);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) (1 + step % 127)), 5);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, (step * 3) % 128), 9);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (step * 97) % 16384), 11);
        processor.processBlock (buffer, midi);
        ++blocks;
    }
}
} // namespace

using EditorLifetimeConcurrency = EditorFixture;

TEST_F (EditorLifetimeConcurrency, EditorsCloseWithANoticeShowingAndAPopupOpenWhileAudioPlays)
{
    EditorPlayback::routeSomeModulation (processor);
    processor.prepareToPlay (EditorPlayback::sampleRate, EditorPlayback::blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] { playWithMidi (processor, stop, blocks); });

    int popupsOpenAtClose = 0;

    for (int i = 0; i < 10; ++i)
    {
        auto& e = openEditor();
        auto& mouse = mouseOnEditor();
        EXPECT_TRUE (ticksWhilePlaying (1));

        // Arm a learn: its notice stays up while armed, and the controllers the audio thread
        // sends complete it at one of the next polls, which shows the learned notice.
        mouse.rightClick (Access::ringKnobs (e)[(size_t) (i % 10)]->slider);
        EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return Access::midiLearnNotice (e).getText().startsWith ("MIDI LEARNED:"); }))
            << "a poll to complete the learn; the notice reads " << Access::midiLearnNotice (e).getText();
        EXPECT_TRUE (Access::midiLearnNotice (e).isVisible());

        e.showModulationPage();
        e.setModulationSubPage (2);
        popupsOpenAtClose += openPopup (mouse, *Access::matrixRow (e, i % 24).source) != nullptr ? 1 : 0;

        // The menu answers its gone selector before the next editor opens one of its own.
        closeEditor();
        EXPECT_TRUE (popupMenusClosed()) << "editor " << i;
    }

    stop = true;
    audio.join();

    // Every delayed hide fires now, with its editor long gone: the framework fires timers in the
    // order they fall due, and this one falls due after the last notice's.
    ASSERT_TRUE (EditorTestHarness::pumpPastDelay (3000 + 500)) << "past the last notice's delayed hide";

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (popupsOpenAtClose, 10);
    EXPECT_EQ (findOpenPopupMenu(), nullptr);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty());
}
