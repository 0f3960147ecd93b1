#include "SnapshotScenes.h"

#include "EditorTestAccess.h"
#include "EditorPlayback.h"
#include "EditorTestHarness.h"

// The preset browser's two panels and the MIDI-learn feedback, in the whole window at its
// default size, reached the way a user gets there: mouse clicks and controller messages.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

/** A private HOME at a fixed place, so the preset folder path shown in the pictures is the
    same on every run. Other runs of this program (another build tree's suite, a screenshots
    run) use the same place, so it is held under a lock across processes while in use. */
struct FixedHome
{
    FixedHome()
    {
        previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        folder.deleteRecursively();
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~FixedHome()
    {
        ::setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::InterProcessLock lock { "brimvale-snapshots-user-home" };
    juce::InterProcessLock::ScopedLockType held { lock }; // waits for another run to let go
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("brimvale-user") };
    juce::String previous;
};

/** A processor, its editor on the desktop and a mouse, under a private HOME. */
struct Scene
{
    Scene()
    {
        processor.prepareToPlay (48000.0, 256);
        editor.reset (dynamic_cast<Editor*> (processor.createEditorIfNeeded()));
        mouse = std::make_unique<EditorTestHarness::MouseDriver> (*editor);
    }

    ~Scene()
    {
        const bool noticeShown = Access::midiLearnNoticeSerial (*editor) > 0;
        mouse.reset();
        editor.reset();

        // The notice's delayed hide frees itself only when it fires; a timer started now falls due after it.
        if (noticeShown && ! EditorTestHarness::pumpPastDelay (3000 + 500))
            std::cerr << "gave up waiting for the notice's delayed hide\n";
    }

    /** One block carrying the message to the armed learn, then until the editor's poll has made
        the mapping (and shown its notice in the same step). */
    bool sendThroughAudio (const juce::MidiMessage& message)
    {
        const int revision = processor.getMidiCcMappingRevision();
        EditorPlayback::processMidiMessage (processor, message);
        return SnapshotScene::waitFor ("the editor's timer to complete the learn",
                                       [this, revision] { return processor.getMidiCcMappingRevision() != revision; });
    }

    /** The window after a tick of its timer, which brings the readouts up to date. */
    juce::Image picture()
    {
        EditorTestHarness::dispatchPendingMessages();
        Access::timerTick (*editor);
        return EditorTestHarness::snapshot (*editor);
    }

    FixedHome home;
    BrimvaleAudioProcessor processor;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<EditorTestHarness::MouseDriver> mouse;
};

void writePreset (const juce::File& folder, const juce::String& name, float ringFrequency, float amDepth)
{
    BrimvaleAudioProcessor source;
    source.setParameterPlainValue ("ringFrequency", ringFrequency);
    source.setParameterPlainValue ("amDepth", amDepth);
    (void) source.savePresetFile (folder.getChildFile (name + ".bvpreset"));
}
} // namespace

// The carrier knob armed by a right-click: dashed ring, "MIDI?" badge and the notice under it.
static const SnapshotScene::Registration midiLearnArmed { "midi-learn-armed.png", []
{
    Scene scene;
    scene.mouse->rightClick (Access::ringKnobs (*scene.editor)[0]->slider);
    return scene.picture();
} };

// Learned controllers on several knobs, the last one (pitch bend on AM depth) just announced.
static const SnapshotScene::Registration midiBadges { "midi-badges.png", []
{
    Scene scene;
    auto& p = scene.processor;
    const auto target = [&p] (const char* id) { return p.getMidiLearnTargetIndex (id); };
    p.setMidiCcMapping (0, { 74, 1, target ("ringFrequency"), false, true });
    p.setMidiCcMapping (1, { 1, 1, target ("ringMix"), false, true });
    p.setMidiCcMapping (2, { 20, 2, target ("amWave"), false, true });
    p.setMidiCcMapping (3, { 7, 1, target ("masterOutput"), false, true });

    for (auto& knob : Access::amKnobs (*scene.editor))
        if (knob->parameterId == "amDepth")
            scene.mouse->rightClick (knob->slider);

    if (! scene.sendThroughAudio (juce::MidiMessage::pitchWheel (1, 8192)))
        return juce::Image();

    return scene.picture();
} };

// The load panel over three presets, the second one being auditioned.
static const SnapshotScene::Registration presetLoad { "preset-load.png", []
{
    Scene scene;
    const auto folder = BrimvaleAudioProcessor::getPresetFolder();
    writePreset (folder, "Bass Growl", 55.0f, 80.0f);
    writePreset (folder, "Glass Bells", 1760.0f, 35.0f);
    writePreset (folder, "Slow Tremolo", 3.5f, 100.0f);

    scene.mouse->click (Access::loadButton (*scene.editor));
    EditorTestHarness::dispatchPendingMessages();
    scene.mouse->click (Access::presetList (Access::presetBrowser (*scene.editor)), { 80.0f, 45.0f });
    return scene.picture();
} };

// The save panel with a name typed over the selected default.
static const SnapshotScene::Registration presetSave { "preset-save.png", []
{
    Scene scene;
    scene.mouse->click (Access::saveButton (*scene.editor));
    EditorTestHarness::dispatchPendingMessages();
    Access::nameEditor (Access::presetBrowser (*scene.editor)).insertTextAtCaret ("Glass Bells");
    return scene.picture();
} };
