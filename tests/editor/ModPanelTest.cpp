/*
 * Simulated presses, drags and releases go to modulation panels and source displays inside a small
 * drag host, and the tests check when a drag starts, what it carries and which targets accept it.
 * The panels' callbacks append to one shared log, so a test reads the log to learn what was
 * requested and of which panel. Tables of cases run through one fixture, which means every drag
 * has to be released and settled before the next press. The last test needs no mouse: it compares
 * pixels of a panel snapshot to find the divider lines.
 */
#include "PanelTestSupport.h"

using namespace PanelTestSupport;

namespace
{
// Two LFO panels, two Wander panels and two source displays in a drag-and-drop host, at the
// sizes the window gives them; each panel logs what its callbacks are asked to do.
class ModPanelTest : public ::testing::Test
{
protected:
    ModPanelTest()
    {
        // In the order of the panel loop below: LFO 2 top left, LFO 4 top right, Wander 1 bottom
        // left, Wander 3 bottom right.
        const juce::Rectangle<int> places[] { { 0, 0, 581, 225 }, { 600, 0, 581, 225 }, { 0, 240, 581, 225 }, { 600, 240, 581, 225 } };
        int place = 0;

        for (auto* panel : { &lfo2, &lfo4, &wander1, &wander3 })
        {
            host.addAndMakeVisible (*panel);
            panel->setBounds (places[place++]);
            // Captured by value, so each log entry names the panel whose callback ran. For a drop
            // that is the target, and the number is the dragged generator's zero-based index: "LFO
            // 4 swap 1" means LFO 2 landed on LFO 4.
            const auto name = Access::title (*panel);
            panel->onTitleRightClick = [this, name] { log.add (name + " randomise"); };
            panel->onSwapDrop = [this, name] (int p) { log.add (name + " swap " + juce::String (p)); };
            panel->onCopyDrop = [this, name] (int s) { log.add (name + " copy " + juce::String (s)); };
        }

        // The source index counts from zero across both kinds, while the drag description is one
        // higher: index 1 is carried as "modsource:2" and index 6 as "modsource:7". The third
        // display gets no source, so that a drag from it can be shown to be refused.
        lfo2Display.setSource (1, "LFO2");
        w3Display.setSource (6, "W3");
        int x = 0;

        // The list type is spelled out because the pointers have different classes and would not
        // deduce to one element type. Steps of 230 px under 215 px wide components leave 15 px
        // between neighbours.
        for (auto* c : std::initializer_list<juce::Component*> { &lfo2Display, &w3Display, &unassignedDisplay, &anyDescription })
        {
            host.addAndMakeVisible (*c);
            c->setBounds (x, 480, 215, 44);
            x += 230;
        }

        mouse = std::make_unique<EditorTestHarness::MouseDriver> (host);
    }

    // The mouse driver was built on the host, so it goes first, while the host is still on the
    // desktop.
    ~ModPanelTest() override
    {
        mouse.reset();
        host.removeFromDesktop();
    }

    /** Accent pixels where the hover overlay writes its text: the right end of the title row. */
    static int hoverTextPixels (Editor::ModPanel& panel)
    {
        const auto image = EditorTestHarness::snapshot (panel);
        // For a 581 px wide panel this is x 421 to 545 and y 4 to 27, inside the title row.
        return countPixelsNear (image, { panel.getWidth() - 160, 4, 125, 24 }, Palette::accent);
    }

    // Declared before the panels and displays so that it is destroyed after them; each child can
    // then still detach itself from a living parent.
    DragHost host;
    Editor::ModPanel lfo2 { "LFO 2", "lfo", 1 };
    Editor::ModPanel lfo4 { "LFO 4", "lfo", 3 };
    Editor::ModPanel wander1 { "WANDER 1", "wander", 0 };
    Editor::ModPanel wander3 { "WANDER 3", "wander", 2 };
    Editor::SourceWaveDisplay lfo2Display, w3Display, unassignedDisplay;
    DescriptionDragSource anyDescription;
    juce::StringArray log;
    std::unique_ptr<EditorTestHarness::MouseDriver> mouse;
};
} // namespace

TEST_F (ModPanelTest, DragsStartAtTheirThresholdsWithTheLeftButtonOnly)
{
    const auto left = juce::ModifierKeys::leftButtonModifier, right = juce::ModifierKeys::rightButtonModifier;
    // A null description means that no drag may start. Thresholds are tested from both sides, 5
    // and 6 px for a panel, 4 and 5 px for a display. The offset (3, 4) is exactly 5 px long, so
    // the distance is measured in a straight line and not per axis.
    const struct { const char* name; juce::Component* source; juce::Point<float> offset; juce::ModifierKeys button; const char* carries; } cases[] {
        { "panel 5 px", &lfo2, { 5.0f, 0.0f }, left, nullptr },
        { "panel 6 px", &lfo2, { 6.0f, 0.0f }, left, "lfo:1" },
        { "panel 6 px down", &wander3, { 0.0f, 6.0f }, left, "wander:2" },
        { "panel, right button", &lfo2, { 200.0f, 100.0f }, right, nullptr },
        { "display 4 px", &w3Display, { 4.0f, 0.0f }, left, nullptr },
        { "display 5 px", &w3Display, { 3.0f, 4.0f }, left, "modsource:7" },
        { "LFO display 5 px", &lfo2Display, { 5.0f, 0.0f }, left, "modsource:2" },
        { "display, right button", &w3Display, { 150.0f, -100.0f }, right, nullptr },
        { "display without a source", &unassignedDisplay, { 50.0f, 0.0f }, left, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::Point<float> from { 100.0f, 20.0f }; // in a panel's title row
        mouse->press (*c.source, from, c.button);

        // In steps, so a drag that must not start is tried many times on the way.
        for (int step = 1; step <= 4; ++step)
            mouse->dragTo (*c.source, from + c.offset * ((float) step / 4.0f));

        EXPECT_EQ (host.isDragAndDropActive(), c.carries != nullptr);

        if (c.carries != nullptr)
        {
            EXPECT_EQ (host.getCurrentDragDescription().toString(), c.carries);
        }

        mouse->release (*c.source, from + c.offset);
        settleDrag (host);
    }

    // The log is not cleared between cases, so this one check also proves that no release onto the
    // source itself caused a swap or a copy.
    EXPECT_EQ (log.joinIntoString (", "), "LFO 2 randomise") << "the one right press in a title; nothing was dropped";
}

TEST_F (ModPanelTest, OneDragPerPress)
{
    const juce::Point<float> start { 300.0f, 100.0f };
    mouse->press (lfo2, start);
    mouse->dragTo (lfo2, start + juce::Point<float> (10.0f, 0.0f));
    ASSERT_TRUE (host.isDragAndDropActive());
    EXPECT_TRUE (Access::dragStarted (lfo2));

    // Escape ends the drag while the button is still held, so the next move belongs to the same
    // press and must not start another drag.
    escapeTheDrag (host);
    ASSERT_FALSE (host.isDragAndDropActive());
    mouse->dragTo (lfo2, start + juce::Point<float> (40.0f, 10.0f));
    EXPECT_FALSE (host.isDragAndDropActive()) << "no second drag before the next press";
    mouse->release (lfo2, start + juce::Point<float> (40.0f, 10.0f));

    mouse->press (lfo2, start);
    // The press itself clears the flag, before any movement; otherwise the flag left by the
    // escaped drag would block this one too.
    EXPECT_FALSE (Access::dragStarted (lfo2));
    mouse->dragTo (lfo2, start + juce::Point<float> (10.0f, 0.0f));
    EXPECT_TRUE (host.isDragAndDropActive());
    mouse->release (lfo2, start + juce::Point<float> (10.0f, 0.0f));
    settleDrag (host);
}

TEST_F (ModPanelTest, RightPressInTheTitleRowRandomises)
{
    // The title row covers y 0 to 27: 27 is its last row and 28 the first one below it.
    const struct { float y; juce::ModifierKeys button; bool randomises; } cases[] {
        { 27.0f, juce::ModifierKeys::rightButtonModifier, true },
        { 0.0f, juce::ModifierKeys::rightButtonModifier, true },
        { 28.0f, juce::ModifierKeys::rightButtonModifier, false },
        { 10.0f, juce::ModifierKeys::leftButtonModifier, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("y " + juce::String (c.y));
        log.clear();
        mouse->click (wander3, { 200.0f, c.y }, c.button);
        EXPECT_EQ (log.joinIntoString (", "), c.randomises ? "WANDER 3 randomise" : "");
    }
}

TEST_F (ModPanelTest, DropsSwapWithPanelsAndCopyFromDisplaysOfTheirKindOnly)
{
    // A null description drags the component's own; otherwise the text is given to the free-form
    // source. Panel descriptions count from zero within their kind, display descriptions from one
    // across both kinds, so "modsource:7" is Wander 3 and reaches the copy callback as 2. A target
    // that does not highlight must also log nothing on release.
    const struct { juce::Component* source; const char* description; Editor::ModPanel* target; bool highlights, isCopy; const char* action; } cases[] {
        { &lfo2, nullptr, &lfo4, true, false, "LFO 4 swap 1" },
        { &lfo4, nullptr, &lfo2, true, false, "LFO 2 swap 3" },
        { &lfo2, nullptr, &lfo2, false, false, "" },       // itself
        { &lfo2, nullptr, &wander1, false, false, "" },    // the other kind
        { &wander1, nullptr, &wander3, true, false, "WANDER 3 swap 0" },
        { &w3Display, nullptr, &wander1, true, true, "WANDER 1 copy 2" },
        { &w3Display, nullptr, &wander3, false, false, "" }, // its own generator
        { &w3Display, nullptr, &lfo4, false, false, "" },
        { &lfo2Display, nullptr, &lfo4, true, true, "LFO 4 copy 1" },
        { &lfo2Display, nullptr, &wander1, false, false, "" },
        // Descriptions no component makes
        { &anyDescription, "lfo:4", &lfo2, false, false, "" },         // no such generator
        { &anyDescription, "lfo:-1", &lfo2, false, false, "" },
        { &anyDescription, "lfo: 3", &lfo2, true, false, "LFO 2 swap 3" },
        { &anyDescription, "lfo3", &lfo2, false, false, "" },
        { &anyDescription, "modsource:4", &lfo2, true, true, "LFO 2 copy 3" },
        { &anyDescription, "modsource:5", &lfo2, false, false, "" },   // Wander 1
        { &anyDescription, "modsource:8", &wander1, true, true, "WANDER 1 copy 3" },
        { &anyDescription, "modsource:9", &wander1, false, false, "" }, // Mod Wheel
        { &anyDescription, "effectcard:ring", &lfo2, false, false, "" },
    };

    for (const auto& c : cases)
    {
        // Set before the press, because the description has to be in place when the drag starts.
        if (c.description != nullptr)
            anyDescription.description = c.description;

        SCOPED_TRACE ((c.description != nullptr ? juce::String (c.description) : juce::String ("drag")) + " onto " + Access::title (*c.target));
        log.clear();

        const juce::Point<float> start { 150.0f, 20.0f };
        mouse->press (*c.source, start);
        // 12 px is past both thresholds, so one move starts the drag from a panel or a display
        // alike.
        mouse->dragTo (*c.source, start + juce::Point<float> (12.0f, 0.0f));
        ASSERT_TRUE (host.isDragAndDropActive());

        mouse->dragTo (*c.target, { 300.0f, 120.0f });
        EXPECT_EQ (Access::dragHover (*c.target), c.highlights);
        EXPECT_EQ (hoverTextPixels (*c.target) > 30, c.highlights);

        if (c.highlights)
        {
            EXPECT_EQ (Access::hoverIsCopy (*c.target), c.isCopy);
        }

        // This point is right of and below every panel, whose edges end at x 1181 and y 465, so
        // the target must drop its highlight and overlay text.
        mouse->dragTo (host, { 1250.0f, 800.0f });
        EXPECT_FALSE (Access::dragHover (*c.target));
        EXPECT_EQ (hoverTextPixels (*c.target), 0);

        // Entering a second time shows that leaving did not spoil the target for the real drop.
        mouse->dragTo (*c.target, { 310.0f, 130.0f });
        mouse->release (*c.target, { 310.0f, 130.0f });
        settleDrag (host);
        EXPECT_FALSE (Access::dragHover (*c.target));
        EXPECT_EQ (log.joinIntoString (", "), c.action);
    }
}

TEST_F (ModPanelTest, CellDividersFallBetweenTheControlCells)
{
    // 581 x 225: the cells span x 6..575 and y 33..220; halves round away from zero (290.5 -> 291).
    const auto image = EditorTestHarness::snapshot (lfo2);
    const auto brightness = [&image] (int x, int y) { return image.getPixelAt (x, y).getBrightness(); };

    // Quarters of the 569 px span from x 6: 6 + 142.25 = 148.25 gives 148, 6 + 284.5 = 290.5 gives
    // 291, and 6 + 426.75 = 432.75 gives 433. Each line must be brighter than the pixel on either
    // side, so it is one pixel wide and at exactly that column.
    for (const int x : { 148, 291, 433 })
    {
        SCOPED_TRACE (x);
        for (const int y : { 40, 100, 170, 215 })
        {
            EXPECT_GT (brightness (x, y), brightness (x - 1, y) + 0.05f) << "y " << y;
            EXPECT_GT (brightness (x, y), brightness (x + 1, y) + 0.05f) << "y " << y;
        }

        EXPECT_LT (brightness (x, 31), brightness (x, 34) - 0.05f) << "the lines start at y 33";
    }

    // The horizontal line halves the 187 px height: 33 + 93.5 = 126.5, rounded to 127. The sampled
    // columns keep clear of the three vertical lines.
    for (const int x : { 20, 200, 560 })
    {
        EXPECT_GT (brightness (x, 127), brightness (x, 126) + 0.05f) << "x " << x;
        EXPECT_GT (brightness (x, 127), brightness (x, 128) + 0.05f) << "x " << x;
    }
}
