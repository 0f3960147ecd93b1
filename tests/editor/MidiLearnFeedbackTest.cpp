#include "EditorFixture.h"
#include "EditorPlayback.h"

// MIDI learn as the user meets it in the real editor: right-clicks on the knobs, controller
// messages through processBlock, the timer's poll, the notice label and the knobs' badges.

namespace
{
constexpr const char* carrierName = "Ring Carrier Frequency";

class MidiLearnFeedback : public EditorFixture
{
protected:
    // How long after it shows a notice hides itself, unless a learn is armed; the editor's own clock.
    static constexpr int noticeLifetimeMs = 3000;

    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 256);
        openEditor();
        mouseOnEditor();
    }

    // A notice's delayed hide is a framework one-shot that frees itself only when it fires;
    // letting it fire keeps the leak checker's exit report clean.
    void TearDown() override
    {
        const bool noticeShown = editor != nullptr && Access::midiLearnNoticeSerial (*editor) > 0;
        closeEditor();

        if (noticeShown)
        {
            EXPECT_TRUE (EditorTestHarness::pumpPastDelay (noticeLifetimeMs + 500)) << "the last notice's delayed hide";
        }
    }

    Editor::KnobControl& carrierKnob() { return *Access::ringKnobs (*editor)[0]; }
    Editor::KnobControl& knobFor (const juce::String& id)
    {
        for (auto* knobs : { &Access::ringKnobs (*editor), &Access::amKnobs (*editor) })
            for (auto& knob : *knobs)
                if (knob->parameterId == id)
                    return *knob;

        ADD_FAILURE() << "no main knob for " << id;
        return carrierKnob();
    }

    void rightClick (juce::Component& knobSlider)
    {
        mouseOnEditor().rightClick (knobSlider);
        EditorTestHarness::dispatchPendingMessages();
    }

    /** One audio block carrying the message to the armed learn, then until the editor's timer has
        polled it: only that poll turns a captured event into a mapping, and it shows its notice in
        the same step. */
    void sendThroughAudio (const juce::MidiMessage& message)
    {
        ASSERT_FALSE (processor.getMidiLearnTargetParameterId().isEmpty()) << "a learn is armed";
        const int revision = processor.getMidiCcMappingRevision();
        EditorPlayback::processMidiMessage (processor, message);
        EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return processor.getMidiCcMappingRevision() != revision; }))
            << "the editor's timer to complete the learn; the notice reads " << noticeText();
    }

    juce::Label& notice() { return Access::midiLearnNotice (*editor); }
    juce::String noticeText() { return notice().isVisible() ? notice().getText() : juce::String ("(hidden)"); }

    /** Accent pixels where the badge sits, over the dial's top-right corner: the knob itself
        draws nothing there, the badge its outline and text. */
    static bool hasBadge (Editor::KnobControl& knob)
    {
        const auto image = EditorTestHarness::snapshot (knob);
        const auto dial = knob.slider.getBounds();
        int accentPixels = 0;

        for (int y = dial.getY() - 3; y < dial.getY() + 10; ++y)
            for (int x = dial.getRight() - 12; x < dial.getRight() + 4; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                accentPixels += (c.getAlpha() > 200 && c.getBlue() > 150 && c.getBlue() > c.getRed() + 70) ? 1 : 0;
            }

        return accentPixels > 3;
    }
};
} // namespace

TEST_F (MidiLearnFeedback, ArmCancelLearnUnlearnAndUndoThroughTheKnob)
{
    auto& knob = carrierKnob();
    ASSERT_EQ (knob.parameterId, "ringFrequency");
    EXPECT_FALSE (hasBadge (knob)) << "no badge before a mapping";

    rightClick (knob.slider);
    EXPECT_EQ (noticeText(), juce::String ("MIDI LEARN: move a controller for ") + carrierName);
    EXPECT_EQ (processor.getMidiLearnTargetParameterId(), "ringFrequency");

    // The notice sits centred under the knob.
    const auto anchor = editor->getLocalArea (&knob, knob.getLocalBounds());
    EXPECT_EQ (notice().getY(), anchor.getBottom() + 2);
    const int expectedX = anchor.getX() + anchor.getWidth() / 2 - notice().getWidth() / 2;
    EXPECT_EQ (notice().getX(), juce::jmax (4, expectedX));
    EXPECT_EQ (notice().getHeight(), 26);

    rightClick (knob.slider);
    EXPECT_EQ (noticeText(), "MIDI LEARN CANCELLED");
    EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty());

    // Armed again, a controller on channel 1 through the audio path completes it at the next poll.
    rightClick (knob.slider);
    sendThroughAudio (juce::MidiMessage::controllerEvent (1, 74, 100));
    EXPECT_EQ (noticeText(), juce::String ("MIDI LEARNED: CC 74 (ch 1)  >  ") + carrierName);
    EXPECT_EQ (processor.getMidiCcForParameter ("ringFrequency"), 74);
    EXPECT_EQ (processor.getMidiCcMapping (0).channel, 1);
    EXPECT_TRUE (hasBadge (knob)) << "the CC74 badge";

    // The next right-click removes the mapping (one undo step); the undo button brings it back.
    rightClick (knob.slider);
    EXPECT_EQ (noticeText(), juce::String ("MIDI UNLEARNED: ") + carrierName + " (was CC 74) - UNDO AVAILABLE");
    EXPECT_EQ (processor.getMidiCcForParameter ("ringFrequency"), -1);
    EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return ! hasBadge (knob); })) << "the badge to go with the mapping";

    mouseOnEditor().click (*Access::undoRedoButton (*editor));
    EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return processor.getMidiCcForParameter ("ringFrequency") == 74 && hasBadge (knob); }))
        << "the undo to bring back CC 74 and its badge; the carrier's CC is " << processor.getMidiCcForParameter ("ringFrequency");
}

TEST_F (MidiLearnFeedback, PitchBendLearnsAsPB)
{
    auto& knob = knobFor ("amDepth");
    rightClick (knob.slider);
    sendThroughAudio (juce::MidiMessage::pitchWheel (1, 8192));

    EXPECT_EQ (noticeText(), "MIDI LEARNED: Pitch Bend (ch 1)  >  AM Depth");
    EXPECT_EQ (processor.getMidiCcForParameter ("amDepth"), 128);
    EXPECT_TRUE (hasBadge (knob));
}

TEST_F (MidiLearnFeedback, FullMapRefusesANewLearn)
{
    // Every slot holds a target other than the carrier (one parameter twice).
    for (int slot = 0; slot < BrimvaleAudioProcessor::numMidiCcSlots; ++slot)
        processor.setMidiCcMapping (slot, { slot, 1, slot == 23 ? 1 : slot + 1, false, true });

    rightClick (carrierKnob().slider);
    EXPECT_EQ (noticeText(), "MIDI MAP FULL / CONTROL UNAVAILABLE");
    EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty());
}

TEST_F (MidiLearnFeedback, UndoWhileArmedEndsTheLearnAndHidesItsNotice)
{
    processor.setParameterPlainValue ("ringMix", 40.0f);
    (void) processor.getValueTreeState().copyState(); // into the undo history now

    rightClick (carrierKnob().slider);
    ASSERT_TRUE (noticeText().startsWith ("MIDI LEARN:"));

    mouseOnEditor().click (*Access::undoRedoButton (*editor));
    EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty());

    // The editor's next poll sees the learn end and takes its notice away. That tick falls due
    // long before the notice's own delayed hide, and the framework fires timers in that order.
    ASSERT_TRUE (EditorTestHarness::pumpUntil ([&] { return Access::lastMidiLearnTargetId (*editor).isEmpty(); }))
        << "the editor's timer to see the learn end";
    EXPECT_FALSE (notice().isVisible()) << noticeText();
    EXPECT_FLOAT_EQ (plainValue ("ringMix"), 100.0f);
}

TEST_F (MidiLearnFeedback, ExactlyTheTwentyFourLearnableKnobsAreHooked)
{
    auto& controls = Access::midiLearnControls (*editor);
    const auto learnable = BrimvaleAudioProcessor::getMidiLearnableParameterIds();
    ASSERT_EQ (controls.size(), learnable.size());

    juce::StringArray hooked;

    for (auto* control : controls)
    {
        if (auto* knob = dynamic_cast<Editor::KnobControl*> (control))
        {
            EXPECT_TRUE (knob->midiLearnEnabled);
            hooked.add (knob->parameterId);
        }
        else if (auto* choiceKnob = dynamic_cast<Editor::ChoiceKnobControl*> (control))
        {
            EXPECT_TRUE (choiceKnob->midiLearnEnabled);
            hooked.add (choiceKnob->parameterId);
        }
    }

    hooked.sort (false);
    auto expected = learnable;
    expected.sort (false);
    EXPECT_EQ (hooked, expected);

    // The generator knobs carry no learnable ID, so a right-click there arms nothing.
    EXPECT_FALSE (Access::lfoPanel (*editor, 0).rate->midiLearnEnabled);
    EXPECT_FALSE (Access::wanderPanel (*editor, 0).offset->midiLearnEnabled);
}

TEST_F (MidiLearnFeedback, NoticeStaysInsideTheWindow)
{
    const int width = editor->getWidth(), height = editor->getHeight();
    juce::Component marker;
    editor->addAndMakeVisible (marker);

    const juce::String text ("MIDI LEARN CANCELLED");

    struct Case { juce::Rectangle<int> anchor; const char* where; };
    for (const auto& [anchor, where] : { Case { { width - 10, height - 10, 10, 10 }, "bottom right" },
                                         Case { { 0, -40, 10, 10 }, "above the top left" },
                                         Case { { width / 2, height - 40, 40, 10 }, "near the bottom" } })
    {
        marker.setBounds (anchor);
        editor->showMidiLearnNotice (text, &marker);
        const auto bounds = notice().getBounds();

        EXPECT_GE (bounds.getX(), 4) << where;
        EXPECT_GE (bounds.getY(), 4) << where;
        EXPECT_LE (bounds.getRight(), width - 4) << where;
        EXPECT_LE (bounds.getBottom(), height - 4) << where;
    }

    // Bottom right: pushed left and up to exactly the margins.
    marker.setBounds (width - 10, height - 10, 10, 10);
    editor->showMidiLearnNotice (text, &marker);
    EXPECT_EQ (notice().getRight(), width - 4);
    EXPECT_EQ (notice().getY(), height - 30);

    // Without a control the notice is centred on the window.
    editor->showMidiLearnNotice (text, nullptr);
    EXPECT_NEAR (notice().getBounds().getCentreX(), width / 2, 1);
    EXPECT_EQ (notice().getY(), height / 2 + 2);
}

TEST_F (MidiLearnFeedback, NoticeHidesOnlyAfterTheLatestNoticeAndNeverWhileArmed)
{
    // Each look at the notice is taken inside a one-shot timer, which the framework fires after
    // every delayed hide that fell due before it and before any that falls due after it, however
    // late a busy machine runs them.
    auto& knob = carrierKnob();
    juce::String seen;
    const auto look = [&] { seen = noticeText(); };

    rightClick (knob.slider);
    ASSERT_TRUE (EditorTestHarness::pumpPastDelay (noticeLifetimeMs + 500, look));
    EXPECT_TRUE (seen.startsWith ("MIDI LEARN:")) << "stays while the learn is armed: " << seen;

    rightClick (knob.slider); // cancelled: its hide falls due 3000 ms from now
    EditorTestHarness::pumpMessages (1500); // by the clock, so the two hides fall due 1.5 s apart
    editor->showMidiLearnNotice ("MIDI LEARN CANCELLED", &knob);

    ASSERT_TRUE (EditorTestHarness::pumpPastDelay (noticeLifetimeMs - 750, look)); // halfway between the two hides
    EXPECT_EQ (seen, "MIDI LEARN CANCELLED") << "the older notice's hide does nothing";

    ASSERT_TRUE (EditorTestHarness::pumpPastDelay (750 + 500, look)); // past the latest notice's hide
    EXPECT_EQ (seen, "(hidden)");
}

TEST_F (MidiLearnFeedback, ClosingTheEditorWithANoticeUpLeavesNothingBehind)
{
    rightClick (carrierKnob().slider);
    rightClick (carrierKnob().slider);
    ASSERT_TRUE (notice().isVisible());

    closeEditor(); // the delayed hide fires into nothing (the sanitizer build checks it)
    EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty());
    ASSERT_TRUE (EditorTestHarness::pumpPastDelay (noticeLifetimeMs + 500)) << "past the closed editor's delayed hide";

    // An armed learn does not outlive the editor either.
    openEditor();
    mouseOnEditor();
    rightClick (carrierKnob().slider);
    ASSERT_FALSE (processor.getMidiLearnTargetParameterId().isEmpty());
    closeEditor();
    EXPECT_TRUE (processor.getMidiLearnTargetParameterId().isEmpty());
    EXPECT_TRUE (EditorTestHarness::pumpPastDelay (noticeLifetimeMs + 500)) << "past the closed editor's delayed hide";
}
