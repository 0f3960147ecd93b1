#include "WindowTestSupport.h"

#include <atomic>
#include <thread>

// Closing the window: a pending MIDI learn ends with it, and editors come and go while the
// audio thread keeps processing.

using WindowLifecycle = EditorFixture;

TEST_F (WindowLifecycle, ClosingWithMidiLearnArmedLeavesNothingArmed)
{
    openEditor();
    processor.beginMidiLearn (ParameterIds::ringMix);
    ASSERT_EQ (processor.getMidiLearnTargetParameterId(), ParameterIds::ringMix);

    closeEditor();
    EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty());
}

using WindowConcurrency = EditorFixture;

TEST_F (WindowConcurrency, EditorsOpenAndCloseWhileTheAudioThreadPlays)
{
    EditorPlayback::routeSomeModulation (processor);
    EditorPlayback::Player player (processor);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        while (! stop.load())
        {
            player.play (10.0);
            ++blocks;
        }
    });

    for (int i = 0; i < 20; ++i)
    {
        auto& e = openEditor();
        mouseOnEditor();                    // on screen, so its timer's repaints are painted
        EXPECT_TRUE (ticksWhilePlaying (2)); // a couple of timer ticks while audio runs
        e.setSize (1200 + 20 * i, 620);
        closeEditor();
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
