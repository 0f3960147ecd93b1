/*
 * Drives effect cards with a simulated mouse and checks the results in the drag host, the cards'
 * hover state and the processor's parameters and undo history. The fixture tests work on two lone
 * cards over one processor; the last test repeats the drop in the full editor, where the page
 * layout must follow. Cases share one processor, so where parameters matter a case first sets its
 * values, then clears the undo history, then takes the snapshot it compares against. Each press is
 * paired with a release before the next begins.
 */
#include "PanelTestSupport.h"

using namespace PanelTestSupport;

namespace
{
// The two cards side by side in a drag-and-drop host, at the size the window gives them.
class EffectCardTest : public ::testing::Test
{
protected:
    // Both cards are placed before the mouse driver is built on their host. They span x 0 to 583
    // and 600 to 1183, both ending at y 364, so a point beyond those bounds is over the host
    // alone.
    EffectCardTest()
    {
        host.addAndMakeVisible (ring);
        host.addAndMakeVisible (am);
        ring.setBounds (0, 0, 583, 364);
        am.setBounds (600, 0, 583, 364);
        mouse = std::make_unique<EditorTestHarness::MouseDriver> (host);
    }

    // The driver refers to the host, so it goes first, while the host is still on the desktop.
    ~EffectCardTest() override
    {
        mouse.reset();
        host.removeFromDesktop();
    }

    float plain (const char* id) { return ProcessorTestHelpers::plainValue (processor, id); }
    Editor::EffectCard& card (bool isRing) { return isRing ? ring : am; }

    /** Accent pixels where the hover overlay writes "SWAP ORDER": the right end of the header. */
    int swapOrderTextPixels (Editor::EffectCard& c)
    {
        const auto image = EditorTestHarness::snapshot (c);
        // On a card 583 wide this samples x 468 to 568 and y 8 to 38, so accent-coloured drawing
        // elsewhere on the card does not count.
        return countPixelsNear (image, { c.getWidth() - 115, 8, 100, 30 }, Palette::accent);
    }

    // Declaration order matters: the private HOME exists before the processor is constructed, and
    // the cards, which hold on to the processor, are destroyed before it and before their host.
    EditorTestHarness::ScopedTemporaryHome home;
    BrimvaleAudioProcessor processor;
    DragHost host;
    Editor::EffectCard ring { processor, "RING MODULATION", true };
    Editor::EffectCard am { processor, "AMPLITUDE MODULATION", false };
    std::unique_ptr<EditorTestHarness::MouseDriver> mouse;
};
} // namespace

TEST_F (EffectCardTest, LeftDragStartsOnlyBeyondFivePixelsAndOncePerPress)
{
    const struct { juce::Point<float> offset; bool starts; } cases[] {
        { { 5.0f, 0.0f }, false },
        { { 3.0f, 4.0f }, false }, // exactly 5
        { { 4.0f, 4.0f }, true },  // 5.66 rounds to 6
        { { 0.0f, -6.0f }, true },
    };

    const juce::Point<float> start { 200.0f, 150.0f };

    // Each case jumps from the press to its offset in one move, so the distance from the press
    // point alone decides whether a drag starts.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.offset.toString());
        mouse->press (ring, start);
        mouse->dragTo (ring, start + c.offset);
        EXPECT_EQ (host.isDragAndDropActive(), c.starts);
        EXPECT_EQ (Access::dragStarted (ring), c.starts);

        if (c.starts)
        {
            EXPECT_EQ (host.getCurrentDragDescription().toString(), "effectcard:ring");
        }

        mouse->release (ring, start + c.offset);
        settleDrag (host);
        EXPECT_FALSE (host.isDragAndDropActive());
        EXPECT_FALSE (Access::dragStarted (ring)) << "the release clears the press's flags";
    }

    // A drag called off with Escape while the button is still down stays off until the next press.
    mouse->press (ring, start);
    // Ten pixels is well past the threshold, so there is a drag for Escape to cancel.
    mouse->dragTo (ring, start + juce::Point<float> (10.0f, 0.0f));
    ASSERT_TRUE (host.isDragAndDropActive());
    escapeTheDrag (host);
    ASSERT_FALSE (host.isDragAndDropActive());
    // Forty pixels from the same press would start a second drag if cancelling had also cleared
    // the press's flag.
    mouse->dragTo (ring, start + juce::Point<float> (40.0f, 0.0f));
    EXPECT_FALSE (host.isDragAndDropActive());
    mouse->release (ring, start + juce::Point<float> (40.0f, 0.0f));

    // The same ten-pixel move works again after a fresh press, so the cancel blocked one press and
    // not the card.
    mouse->press (ring, start);
    mouse->dragTo (ring, start + juce::Point<float> (10.0f, 0.0f));
    EXPECT_TRUE (host.isDragAndDropActive());
    mouse->release (ring, start + juce::Point<float> (10.0f, 0.0f));
    settleDrag (host);
}

TEST_F (EffectCardTest, RightPressInTheHeaderInitialisesItsStageAndNeverDrags)
{
    // The rows at y 44 and 45 pin the header's lower edge from both sides.
    const struct { bool isRing; float y; bool initialises; const char* stepName; } cases[] {
        { true, 44.0f, true, UndoTransactionNames::initialiseRingStage }, // the header's last row
        { false, 3.0f, true, UndoTransactionNames::initialiseAmplitudeStage },
        { true, 45.0f, false, "" },
        { false, 300.0f, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.isRing ? "ring" : "am") + " y " + juce::String (c.y));
        // Both stages get values away from those a reset gives, so a reset shows in one stage and
        // an unwanted change shows in the other.
        processor.setParameterPlainValue (ParameterIds::ringMix, 40.0f);
        processor.setParameterPlainValue (ParameterIds::ringFrequency, 1000.0f);
        processor.setParameterPlainValue (ParameterIds::amDepth, 30.0f);
        processor.setParameterPlainValue (ParameterIds::amWave, 3.0f);
        clearUndoHistory (processor);
        const auto before = ParameterSnapshot::take (processor);

        auto& target = card (c.isRing);
        const juce::Point<float> start { 250.0f, c.y };
        mouse->press (target, start, juce::ModifierKeys::rightButtonModifier);

        // The pointer ends 200 across and 160 down from the press, far past the left-drag
        // threshold. Checking after every step also catches a drag that starts midway.
        for (int step = 1; step <= 8; ++step)
        {
            mouse->dragTo (target, start + juce::Point<float> (25.0f * (float) step, 20.0f * (float) step));
            EXPECT_FALSE (host.isDragAndDropActive());
        }

        mouse->release (target, start + juce::Point<float> (200.0f, 160.0f));
        settleDrag (host);
        EXPECT_FALSE (Access::dragStarted (target));

        if (c.initialises)
        {
            EXPECT_EQ (plain (c.isRing ? ParameterIds::ringMix : ParameterIds::amDepth), 100.0f);
            // The ring case expects 1000 to return to 440, the amplitude case expects wave 3 to
            // return to 0.
            EXPECT_NEAR (plain (c.isRing ? ParameterIds::ringFrequency : ParameterIds::amWave), c.isRing ? 440.0f : 0.0f, 0.01f);
            EXPECT_EQ (plain (c.isRing ? ParameterIds::amDepth : ParameterIds::ringMix), c.isRing ? 30.0f : 40.0f) << "the other stage keeps its values";
            EXPECT_TRUE (isOneUndoStep (processor, 0, before, c.stepName));
        }
        else
        {
            // A right press below the header must leave no trace: neither an undo step nor a
            // changed parameter.
            EXPECT_TRUE (undoSteps (processor).isEmpty());
            EXPECT_TRUE (ParameterSnapshot::differences (before, ParameterSnapshot::take (processor)).isEmpty());
        }
    }
}

TEST_F (EffectCardTest, DropOnTheOtherCardSwapsTheOrderOnceAndOnItselfIsRefused)
{
    const struct { bool fromRing, toRing; bool swaps; } cases[] {
        { true, false, true },
        { false, true, true },
        { true, true, false },
        { false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fromRing ? "ring" : "am") + " onto " + (c.toRing ? "ring" : "am"));
        // Without this reset the second swap would start from 1 and flip back to 0, failing the
        // check for 1 below.
        processor.setParameterPlainValue (ParameterIds::effectOrder, 0.0f);
        clearUndoHistory (processor);
        const auto before = ParameterSnapshot::take (processor);

        auto& from = card (c.fromRing);
        auto& to = card (c.toRing);
        const juce::Point<float> start { 300.0f, 200.0f };
        mouse->press (from, start);
        // A short move on the source card starts the drag before the pointer heads for the target.
        mouse->dragTo (from, start + juce::Point<float> (10.0f, 0.0f));
        ASSERT_TRUE (host.isDragAndDropActive());

        // Over the target: highlighted with its overlay only when it takes the drop.
        mouse->dragTo (to, { 400.0f, 250.0f });
        EXPECT_EQ (Access::dragHover (to), c.swaps);
        // A refused drop may leave up to 30 accent pixels here, while an accepted one must show
        // more.
        EXPECT_EQ (swapOrderTextPixels (to) > 30, c.swaps);
        // This is the card that is not the target; when a card is dropped on the other, it is the
        // source itself.
        EXPECT_FALSE (Access::dragHover (card (! c.toRing)));

        // Leaving it takes the overlay away; coming back brings it again.
        mouse->dragTo (host, { 1250.0f, 800.0f });
        // The point (1250, 800) is right of and below both cards.
        EXPECT_FALSE (Access::dragHover (to));
        EXPECT_EQ (swapOrderTextPixels (to), 0);
        mouse->dragTo (to, { 420.0f, 260.0f });
        EXPECT_EQ (Access::dragHover (to), c.swaps);

        mouse->release (to, { 420.0f, 260.0f });
        settleDrag (host);
        EXPECT_FALSE (Access::dragHover (to));

        if (c.swaps)
        {
            EXPECT_EQ (plain (ParameterIds::effectOrder), 1.0f);
            EXPECT_TRUE (isOneUndoStep (processor, 0, before, UndoTransactionNames::swapEffectOrder));
        }
        else
        {
            EXPECT_EQ (plain (ParameterIds::effectOrder), 0.0f);
            EXPECT_TRUE (undoSteps (processor).isEmpty());
        }
    }
}

using EffectCardInEditorTest = EditorFixture;

TEST_F (EffectCardInEditorTest, DroppingOneCardOnTheOtherSwapsTheirPlaces)
{
    auto& e = openEditor();
    auto& mouse = mouseOnEditor();
    auto& ring = Access::ringCard (e);
    auto& am = Access::amCard (e);
    // The swap is later recognised by this order reversing, so it must hold at the start.
    ASSERT_LT (ring.getX(), am.getX());
    clearUndoHistory (processor);
    const auto before = ParameterSnapshot::take (processor);

    // A drag that begins on a knob turns the knob; the card stays put.
    auto& carrier = *Access::ringKnobs (e).front();
    // Thirty pixels would be enough to drag the card if the press reached it instead of the knob.
    mouse.press (carrier, centreOf (carrier));
    mouse.dragTo (carrier, centreOf (carrier) + juce::Point<float> (0.0f, -30.0f));
    EXPECT_FALSE (e.isDragAndDropActive());
    mouse.release (carrier, centreOf (carrier) + juce::Point<float> (0.0f, -30.0f));
    // Turning the knob changed a parameter, so the history is emptied and a new baseline taken;
    // the swap is then judged alone.
    clearUndoHistory (processor);
    const auto afterKnob = ParameterSnapshot::take (processor);
    // Exactly one difference shows both that the knob really turned and that nothing else moved
    // with it.
    EXPECT_EQ (ParameterSnapshot::differences (before, afterKnob), juce::StringArray { ParameterIds::ringFrequency });

    // Both points lie in the header, where a right press would initialise the stage; a left press
    // there still drags.
    dragAndDrop (mouse, ring, { 300.0f, 20.0f }, am, { 300.0f, 20.0f });
    EXPECT_EQ (plainValue (ParameterIds::effectOrder), 1.0f);
    // The timer lays the page out in the new order.
    EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return ring.getX() > am.getX() && Access::effectOrderButton (e).getButtonText() == "AM  >  RING"; }))
        << "the timer's layout in the new order: ring card at x " << ring.getX() << ", AM card at x " << am.getX()
        << ", order button \"" << Access::effectOrderButton (e).getButtonText() << "\"";
    // Compared with the snapshot after the knob turn, since the earlier one would also differ in
    // the ring frequency.
    EXPECT_TRUE (isOneUndoStep (processor, 0, afterKnob, UndoTransactionNames::swapEffectOrder));
}
