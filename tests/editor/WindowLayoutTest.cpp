/*
 * Compares the window's geometry with tables whose rows pair a component with its expected
 * rectangle. The builder functions take the numbers that change with the window size and derive
 * the others from them, so the same rules are tried at several sizes. A test opens the editor,
 * sets size, page or processing order, and then compares. The source displays move with the
 * sub-page, so it has to be selected before they are checked. The last test adds hit tests, which
 * show what lies in front.
 */
#include "WindowTestSupport.h"

// The window's rectangles at the default, the largest and the lowest size, worked out by hand
// from the layout rules; the processing order deciding the cards' sides; overlays over all.

namespace
{
using P = BrimvaleAudioProcessor;
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;
using R = juce::Rectangle<int>;

struct Expected
{
    const char* what;
    // Called at check time with the open editor, so a table can be built without one and holds no
    // pointer to a component.
    std::function<juce::Component&(Editor&)> component;
    R bounds; // in the component's parent
};

// The checks are not fatal, so one run reports each misplaced component by name.
void expectBounds (Editor& e, const std::vector<Expected>& table)
{
    for (const auto& row : table)
        EXPECT_EQ (row.component (e).getBounds(), row.bounds) << row.what;
}

// Everything up to the dice button is fixed from the left, and the rest hangs on rightGroupX. That
// is 754 at width 1200 and 1354 at 1800, so INIT ends 16 px before the right edge both times: 754
// + 430 = 1184.
std::vector<Expected> topBar (int rightGroupX)
{
    const int g = rightGroupX;
    return {
        { "logo", [] (Editor& e) -> juce::Component& { return Access::logoHotspot (e); }, { 14, 6, 244, 54 } },
        { "MAIN", [] (Editor& e) -> juce::Component& { return Access::mainPageButton (e); }, { 264, 12, 72, 50 } },
        { "MODULATION", [] (Editor& e) -> juce::Component& { return Access::modulationPageButton (e); }, { 340, 12, 100, 50 } },
        { "order", [] (Editor& e) -> juce::Component& { return Access::effectOrderButton (e); }, { 448, 12, 156, 50 } },
        { "Hz/Note", [] (Editor& e) -> juce::Component& { return Access::frequencyDisplayBox (e); }, { 612, 12, 88, 50 } },
        { "dice", [] (Editor& e) -> juce::Component& { return *Access::diceButton (e); }, { 707, 15, 44, 44 } },
        { "limiter", [] (Editor& e) -> juce::Component& { return Access::limiterModeBox (e); }, { g + 2, 12, 124, 50 } },
        { "help", [] (Editor& e) -> juce::Component& { return Access::helpButton (e); }, { g + 135, 15, 44, 44 } },
        { "undo/redo", [] (Editor& e) -> juce::Component& { return *Access::undoRedoButton (e); }, { g + 183, 15, 44, 44 } },
        { "SAVE", [] (Editor& e) -> juce::Component& { return Access::saveButton (e); }, { g + 232, 12, 62, 50 } },
        { "LOAD", [] (Editor& e) -> juce::Component& { return Access::loadButton (e); }, { g + 300, 12, 62, 50 } },
        { "INIT", [] (Editor& e) -> juce::Component& { return Access::initButton (e); }, { g + 368, 12, 62, 50 } },
    };
}

/** The MAIN page for the ring-first order: cards, the knobs of one card, displays, master knobs. */
std::vector<Expected> mainPage (R leftCard, R rightCard, int row1H, int row1Knob, int waveX, int row2Knob, int lastKnob,
                                R leftDisplay, R rightDisplay, R mix, R output)
{
    // WAVEFORM takes what five knobs leave of the first row. At the default size that is 583 - 20
    // - 5 x 93 = 98 px, starting at 10 + 5 x 93 = 475.
    std::vector<Expected> table {
        { "ring card", [] (Editor& e) -> juce::Component& { return Access::ringCard (e); }, leftCard },
        { "AM card", [] (Editor& e) -> juce::Component& { return Access::amCard (e); }, rightCard },
        { "ring display", [] (Editor& e) -> juce::Component& { return Access::ringWaveDisplay (e); }, leftDisplay },
        { "AM display", [] (Editor& e) -> juce::Component& { return Access::amWaveDisplay (e); }, rightDisplay },
        { "master mix", [] (Editor& e) -> juce::Component& { return Access::masterMixKnob (e); }, mix },
        { "output", [] (Editor& e) -> juce::Component& { return Access::masterOutputKnob (e); }, output },
        { "ring WAVEFORM", [] (Editor& e) -> juce::Component& { return Access::ringWaveKnob (e); }, { waveX, 54, leftCard.getWidth() - 20 - 5 * row1Knob, row1H } },
        { "AM WAVEFORM", [] (Editor& e) -> juce::Component& { return Access::amWaveKnob (e); }, { waveX, 54, rightCard.getWidth() - 20 - 5 * row1Knob, row1H } },
    };

    // The 64 are 54 px above the first row and 10 below the second. By default 364 - 64 - 150 =
    // 150, so both rows are equally high.
    const int row2H = leftCard.getHeight() - 64 - row1H;

    for (int k = 0; k < 10; ++k)
    {
        const bool row1 = k < 5;
        const int x = row1 ? 10 + k * row1Knob : 10 + (k - 5) * row2Knob;
        // Knob 9 takes the rest of an uneven division: of 563 px, four knobs of 112 use 448, which
        // leaves 115. Knob 7 starts at 10 + 2 x 112 = 234.
        const R bounds (x, row1 ? 54 : 54 + row1H, row1 ? row1Knob : (k == 9 ? lastKnob : row2Knob), row1 ? row1H : row2H);
        // One rectangle serves both cards, since they are equally large and bounds count from the
        // card's corner. k is copied because the lambda runs after the loop has ended.
        table.push_back ({ "ring knob", [k] (Editor& e) -> juce::Component& { return *Access::ringKnobs (e)[(size_t) k]; }, bounds });
        table.push_back ({ "AM knob", [k] (Editor& e) -> juce::Component& { return *Access::amKnobs (e)[(size_t) k]; }, bounds });
    }

    return table;
}

// Takes no arguments, as the default and the largest size expect the same rectangles.
std::vector<Expected> subPageButtons()
{
    return {
        { "LFOs", [] (Editor& e) -> juce::Component& { return Access::lfoSubPageButton (e); }, { 6, 6, 86, 42 } },
        { "WANDER", [] (Editor& e) -> juce::Component& { return Access::wanderSubPageButton (e); }, { 94, 6, 98, 42 } },
        { "MATRIX", [] (Editor& e) -> juce::Component& { return Access::matrixSubPageButton (e); }, { 194, 6, 90, 42 } },
    };
}

// first picks the source and k the place, so source 4 on the Wander page stands at x = 293, where
// source 0 stands on the LFO page. Four displays of 215 end at 293 + 4 x 215 + 3 x 5 = 1168.
std::vector<Expected> sourceDisplays (int first, int count, int width, int spacing, int height)
{
    std::vector<Expected> table;

    for (int k = 0; k < count; ++k)
        table.push_back ({ "source display", [i = first + k] (Editor& e) -> juce::Component& { return Access::sourceDisplay (e, i); },
                           { 293 + k * (width + spacing), 5, width, height } });

    return table;
}

/** The four panels of a 2 x 2 grid and, in panel 0, the LFO cells. */
std::vector<Expected> lfoPanels (int cellW, int cellH)
{
    std::vector<Expected> table;

    // i % 2 is the column and i / 2 the row, with 7 px between panels. Panel 3 starts at (588,
    // 232) by default.
    for (int i = 0; i < 4; ++i)
        table.push_back ({ "LFO panel", [i] (Editor& e) -> juce::Component& { return *Access::lfoPanel (e, i).panel; },
                           { (i % 2) * (cellW + 7), (i / 2) * (cellH + 7), cellW, cellH } });

    // Integer division drops the remainder: a panel of 581 x 225 gives AW 571, AH 189, C 142 and
    // Rh 94.
    const int AW = cellW - 10, AH = cellH - 36, C = AW / 4, Rh = AH / 2;
    // The last column and row get the dropped pixels back. Column 3 is 571 - 426 - 6 = 139 wide
    // and the others 136; row 1 is 89 high and row 0 is 88.
    const auto cell = [=] (int c, int r) { return R (8 + c * C, 35 + r * Rh, c == 3 ? AW - 3 * C - 6 : C - 6, r == 1 ? AH - Rh - 6 : Rh - 6); };
    using F = Editor::LfoPanelControls;
    // Rate and division name the same cell, so both must have the same rectangle, whichever of
    // them is visible.
    const struct { const char* what; std::function<juce::Component&(F&)> field; int c, r; } cells[] {
        { "wave", [] (F& f) -> juce::Component& { return *f.wave; }, 0, 0 },
        { "rate", [] (F& f) -> juce::Component& { return *f.rate; }, 1, 0 },
        { "division", [] (F& f) -> juce::Component& { return *f.division; }, 1, 0 },
        { "sync", [] (F& f) -> juce::Component& { return *f.sync; }, 2, 0 },
        { "phase", [] (F& f) -> juce::Component& { return *f.phase; }, 3, 0 },
        { "unipolar", [] (F& f) -> juce::Component& { return *f.unipolar; }, 0, 1 },
        { "retrigger", [] (F& f) -> juce::Component& { return *f.retrigger; }, 1, 1 },
        { "fade", [] (F& f) -> juce::Component& { return *f.fade; }, 2, 1 },
        { "offset", [] (F& f) -> juce::Component& { return *f.offset; }, 3, 1 },
    };

    // field is copied into the lambda because the cells array is gone once this function returns.
    for (const auto& c : cells)
        table.push_back ({ c.what, [field = c.field] (Editor& e) -> juce::Component& { return field (Access::lfoPanel (e, 0)); }, cell (c.c, c.r) });

    return table;
}

/** Panel 3 of the Wander grid and its cells: rate and period share the first. */
std::vector<Expected> wanderPanel (int cellW, int cellH)
{
    const int AW = cellW - 10, AH = cellH - 36, C = AW / 4, Rh = AH / 2;
    // Counted from the panel's own corner, so the place of panel 3 in the grid does not enter
    // here.
    const auto cell = [=] (int c, int r) { return R (8 + c * C, 35 + r * Rh, c == 3 ? AW - 3 * C - 6 : C - 6, r == 1 ? AH - Rh - 6 : Rh - 6); };
    using F = Editor::WanderPanelControls;
    const struct { const char* what; std::function<juce::Component&(F&)> field; int c, r; } cells[] {
        { "rate", [] (F& f) -> juce::Component& { return *f.rate; }, 0, 0 },
        { "period", [] (F& f) -> juce::Component& { return *f.division; }, 0, 0 },
        { "sync", [] (F& f) -> juce::Component& { return *f.sync; }, 1, 0 },
        { "feel", [] (F& f) -> juce::Component& { return *f.feel; }, 2, 0 },
        { "smooth", [] (F& f) -> juce::Component& { return *f.smooth; }, 3, 0 },
        { "range", [] (F& f) -> juce::Component& { return *f.range; }, 0, 1 },
        { "unipolar", [] (F& f) -> juce::Component& { return *f.unipolar; }, 1, 1 },
        { "retrigger", [] (F& f) -> juce::Component& { return *f.retrigger; }, 2, 1 },
        { "offset", [] (F& f) -> juce::Component& { return *f.offset; }, 3, 1 },
    };

    // The last panel shows the column offset and the row offset at once.
    std::vector<Expected> table {
        { "Wander panel 3", [] (Editor& e) -> juce::Component& { return *Access::wanderPanel (e, 3).panel; }, { cellW + 7, cellH + 7, cellW, cellH } },
    };

    for (const auto& c : cells)
        table.push_back ({ c.what, [field = c.field] (Editor& e) -> juce::Component& { return field (Access::wanderPanel (e, 3)); }, cell (c.c, c.r) });

    return table;
}

/** Rows 1, 12, 13 and 24 of the matrix: both columns, top and bottom. */
std::vector<Expected> matrixRows (int rightColumnX, int columnW, int RH)
{
    std::vector<Expected> table;

    // The first and last row of each column: an error in the row height adds up and is largest at
    // rows 11 and 23.
    for (const int r : { 0, 11, 12, 23 })
    {
        // r % 12 restarts the count in the right column. With rows of 37, row 23 lies at 4 + 11 x
        // 37 = 411, level with row 11.
        const int x0 = r < 12 ? 4 : rightColumnX, y = 4 + (r % 12) * RH;
        // Makes a getter from a pointer to member; auto accepts the members' different types. r
        // and member are copied because the getter runs after the loop.
        const auto at = [r] (auto member)
        { return [r, member] (Editor& e) -> juce::Component& { return *(Access::matrixRow (e, r).*member); }; };
        using M = Editor::MatrixRowControls;
        table.push_back ({ "enable", at (&M::enable), { x0, y, 54, RH - 3 } });
        // The selectors are centred on the enable button: with RH = 37 the button is 34 high and a
        // selector 26, which leaves 4 px above and below.
        table.push_back ({ "source", at (&M::source), { x0 + 56, y + 4, 114, RH - 11 } });
        table.push_back ({ "destination", at (&M::destination), { x0 + 174, y + 4, 172, RH - 11 } });
        // Ends 2 px before the column's right edge: 350 + (578 - 352) = 576.
        table.push_back ({ "depth", at (&M::depth), { x0 + 350, y + 3, columnW - 352, RH - 9 } });
    }

    return table;
}

juce::Component& page (Editor& e) { return Access::modulationPage (e); }
} // namespace

using WindowLayout = EditorFixture;

TEST_F (WindowLayout, DefaultSizeMatchesTheWorkedExample)
{
    auto& e = openEditor();
    // Fatal, because the rectangles below hold for this size alone.
    ASSERT_EQ (e.getBounds(), R (0, 0, 1200, 620));

    expectBounds (e, topBar (754));
    // The master section is 0.3 x 1160 = 348 wide. The displays share the rest less two gaps of
    // 10: (1160 - 348 - 20) / 2 = 396. The master knobs split 348 - 28 = 320.
    expectBounds (e, mainPage ({ 12, 86, 583, 364 }, { 605, 86, 583, 364 }, 150, 93, 475, 112, 115,
                               { 20, 466, 396, 134 }, { 784, 466, 396, 134 }, { 440, 470, 160, 126 }, { 600, 470, 160, 126 }));

    e.showModulationPage();
    // 12 px stay free at the left, right and bottom: 1200 - 24 = 1176 and 620 - 86 - 12 = 522.
    EXPECT_EQ (page (e).getBounds(), R (12, 86, 1176, 522));
    expectBounds (e, subPageButtons());
    expectBounds (e, sourceDisplays (0, 4, 215, 5, 44));
    expectBounds (e, lfoPanels (581, 225));
    // The sub-pages start 59 px down and fill the rest: 522 - 59 = 463.
    EXPECT_EQ (Access::lfoPage (e).getBounds(), R (0, 59, 1176, 463));
    EXPECT_EQ (Access::matrixPage (e).getBounds(), R (0, 59, 1176, 463));

    e.setModulationSubPage (1);
    expectBounds (e, sourceDisplays (4, 4, 215, 5, 44));
    expectBounds (e, wanderPanel (581, 225));

    // All eight displays now share the strip, so sources 0 to 3 become narrower than on the LFO
    // page.
    e.setModulationSubPage (2);
    expectBounds (e, sourceDisplays (0, 8, 107, 3, 44));
    // (463 - 8) / 12 = 37.9, cut to rows of 37.
    expectBounds (e, matrixRows (594, 578, 37));
}

TEST_F (WindowLayout, LargestSizeWidensTheGapInTheTopBarAndGrowsThePages)
{
    auto& e = openEditor();
    // JUCE lays the window out before setSize returns, so the bounds can be read at once.
    e.setSize (1800, 1100);

    // The right-hand group starts at 1354; between the dice slot (ending at 752) and it, 602 px stay empty.
    expectBounds (e, topBar (1354));
    EXPECT_EQ (Access::limiterModeBox (e).getX(), 1356);

    // Master section width 0.3 x 1760 is limited to 380.
    expectBounds (e, mainPage ({ 12, 86, 883, 844 }, { 905, 86, 883, 844 }, 390, 143, 725, 172, 175,
                               { 20, 946, 680, 134 }, { 1100, 946, 680, 134 }, { 724, 950, 176, 126 }, { 900, 950, 176, 126 }));

    e.showModulationPage();
    EXPECT_EQ (page (e).getBounds(), R (12, 86, 1776, 1002));
    expectBounds (e, subPageButtons());
    expectBounds (e, sourceDisplays (0, 4, 365, 5, 44));
    // The sub-page is 1002 - 59 = 943 high. Less 6 px at the bottom and the gap of 7, half of it
    // is 465.
    expectBounds (e, lfoPanels (881, 465));

    // Rows would be 77 px high; they stop at 48.
    e.setModulationSubPage (2);
    expectBounds (e, sourceDisplays (0, 8, 182, 3, 44));
    expectBounds (e, matrixRows (894, 878, 48));
}

// The width stays at its default, so horizontal positions do too. The 60 px of lost height come
// off the cards, while the top bar and displays keep theirs.
TEST_F (WindowLayout, LowestSizeShrinksCardsPanelsAndMatrixRows)
{
    auto& e = openEditor();
    e.setSize (1200, 560);

    expectBounds (e, topBar (754));
    // Both knob rows shrink alike: 304 - 64 = 240, or 120 each.
    expectBounds (e, mainPage ({ 12, 86, 583, 304 }, { 605, 86, 583, 304 }, 120, 93, 475, 112, 115,
                               { 20, 406, 396, 134 }, { 784, 406, 396, 134 }, { 440, 410, 160, 126 }, { 600, 410, 160, 126 }));

    e.showModulationPage();
    EXPECT_EQ (Access::lfoPage (e).getBounds(), R (0, 59, 1176, 403));
    expectBounds (e, lfoPanels (581, 195));

    // 462 - 59 = 403 high, 395 inside: rows of 32.
    e.setModulationSubPage (2);
    expectBounds (e, matrixRows (594, 578, 32));
}

TEST_F (WindowLayout, AmplitudeFirstPutsTheAmplitudeCardAndDisplayOnTheLeft)
{
    auto& e = openEditor();
    processor.setParameterPlainValue (ParameterIds::effectOrder, 1.0f);
    // Run by hand so that the editor takes up the new order without the test waiting for the
    // timer.
    Access::timerTick (e);

    // The default rectangles with the two stages exchanged.
    EXPECT_EQ (Access::amCard (e).getBounds(), R (12, 86, 583, 364));
    EXPECT_EQ (Access::ringCard (e).getBounds(), R (605, 86, 583, 364));
    EXPECT_EQ (Access::amWaveDisplay (e).getBounds(), R (20, 466, 396, 134));
    EXPECT_EQ (Access::ringWaveDisplay (e).getBounds(), R (784, 466, 396, 134));

    // The knobs travel with their cards.
    EXPECT_EQ (WindowTestSupport::boundsInEditor (e, *Access::amKnobs (e)[0]), R (22, 140, 93, 150));
    // The card's corner plus the place inside it: 605 + 10 = 615 and 86 + 54 = 140.
    EXPECT_EQ (WindowTestSupport::boundsInEditor (e, *Access::ringKnobs (e)[0]), R (615, 140, 93, 150));
}

TEST_F (WindowLayout, OverlaysCoverTheWholeEditorAndStayInFrontAfterAResize)
{
    auto& e = openEditor();
    auto& driver = mouseOnEditor();
    auto& about = Access::aboutOverlay (e);
    auto& browser = Access::presetBrowser (e);

    // Hidden overlays keep the editor's bounds too.
    e.setSize (1400, 700);
    EXPECT_EQ (about.getBounds(), e.getLocalBounds());
    EXPECT_EQ (browser.getBounds(), e.getLocalBounds());

    // Gives up at the first point where something else is hit; a child of the overlay counts as
    // the overlay. The size is read on each call, so the points stay inside the window after a
    // resize.
    const auto overlayIsHit = [&e] (juce::Component& overlay)
    {
        // Points over cards, knobs and the top bar: what the mouse reaches must be the overlay.
        for (const auto p : { juce::Point<int> (50, 200), juce::Point<int> (e.getWidth() / 2, e.getHeight() / 2),
                              juce::Point<int> (300, 30), juce::Point<int> (e.getWidth() - 30, e.getHeight() - 30) })
        {
            auto* hit = e.getComponentAt (p);
            if (hit != &overlay && ! overlay.isParentOf (hit))
                return false;
        }
        return true;
    };

    driver.rightClick (Access::logoHotspot (e));
    // Fatal, since a hidden overlay cannot be hit and the checks after it would tell nothing.
    ASSERT_TRUE (about.isVisible());
    e.setSize (1800, 1100);
    EXPECT_EQ (about.getBounds(), R (0, 0, 1800, 1100));
    EXPECT_TRUE (overlayIsHit (about));

    // The about overlay covers SAVE as well, so it has to go before that button is clicked.
    about.setVisible (false);
    driver.click (Access::saveButton (e));
    ASSERT_TRUE (browser.isVisible());
    // The browser was hidden during the resize to 1800 x 1100 and must still open at that size.
    EXPECT_EQ (browser.getBounds(), R (0, 0, 1800, 1100));
    // Shrinks the window with the browser showing, whereas the about overlay was tested while
    // growing.
    e.setSize (1250, 600);
    EXPECT_EQ (browser.getBounds(), R (0, 0, 1250, 600));
    EXPECT_TRUE (overlayIsHit (browser));
}
