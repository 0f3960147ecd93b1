/*
 * Places the editor's controls by hand and switches between its two pages. Each resize lays out
 * the top bar, then only the page that is showing, then the overlays that cover the window. The
 * page choice and sub-page index are kept as editor state that the layout reads, so the switching
 * methods store them first, adjust visibility and button states, and then call resized()
 * themselves. The same state decides what the randomise action changes.
 */
#include "EditorParts.h"

// Pages, sub-pages and the window layout. Everything is integer arithmetic on slots taken from
// a row: a slot is as wide as asked while there is room, then narrower, then empty.

namespace
{
// The content starts 12 px below the bar (74 + 12 = 86). With a 12 px margin on the far sides too,
// the pages subtract 24 from the width and 98 (86 + 12) from the height; change these together.
constexpr int topBarHeight = 74;
constexpr int contentX = 12, contentY = 86;

/** A row (or column) from which slots are taken in order. */
struct Run
{
    // Their sum stays constant while slots are taken, so a finished run always ends at its
    // original right edge.
    int position, remaining;

    /** The next slot: as long as asked while there is room, then what is left. */
    juce::Range<int> take (int size)
    {
        // A negative size gives an empty slot, and so does an exhausted run. With 30 px left,
        // asking for 46 returns 30, and the next request returns 0 at the same end position.
        const int length = juce::jlimit (0, juce::jmax (0, remaining), size);
        const juce::Range<int> slot (position, position + length);
        position += length;
        remaining -= length;
        return slot;
    }
};

// Callers subtract insets freely, so a negative width or height becomes zero here; the position is
// kept as given.
juce::Rectangle<int> rect (int x, int y, int w, int h) { return { x, y, juce::jmax (0, w), juce::jmax (0, h) }; }

juce::Rectangle<int> insetHorizontally (juce::Range<int> slot, int inset, int y, int h)
{
    // A slot narrower than both insets ends up empty: 3 px with an inset of 2 gives -1, which
    // rect() turns into 0.
    return rect (slot.getStart() + inset, y, slot.getLength() - 2 * inset, h);
}

void setBoundsIfPresent (juce::Component* c, juce::Rectangle<int> bounds)
{
    if (c != nullptr)
        c->setBounds (bounds);
}
} // namespace

void BrimvaleAudioProcessorEditor::resized()
{
    layoutTopBar();

    // The hidden page keeps stale bounds, which is why showMainPage() and showModulationPage()
    // call resized() after changing the flag.
    if (modulationPageVisible)
        layoutModulationPage();
    else
        layoutMainPage();

    layoutOverlays();
    recordEditorSize();
}

void BrimvaleAudioProcessorEditor::layoutTopBar()
{
    // At full height the text controls span 12 to 62 and the icons 15 to 59, so both are centred
    // on 37, the middle of the 74 px bar.
    const int topH = juce::jmin (getHeight(), topBarHeight);
    const int textY = 12, textH = juce::jmax (0, topH - 24);
    const int iconY = juce::jmax (0, topH - 20) / 2 - 12;

    const auto placeText = [&] (juce::Component& c, juce::Range<int> slot) { c.setBounds (insetHorizontally (slot, 2, textY, textH)); };
    // Icons keep their 44 px size and are only centred on the slot. In a squeezed slot they extend
    // past its edges instead of shrinking.
    const auto placeIcon = [&] (juce::Component& c, juce::Range<int> slot)
    { c.setBounds (slot.getStart() + slot.getLength() / 2 - 22, iconY, 44, 44); };

    Run row { 14, juce::jmax (0, getWidth() - 28) };

    // The right-hand group first, from the row's right end.
    const int groupWidth = juce::jmin (row.remaining, 432);
    // 432 is the exact sum of the slots and gaps below with the undo/redo button present. At a
    // window width of 1000 the row holds 972 px, so the group starts at 14 + 540 = 554. Adding a
    // control here means raising 432, otherwise the last buttons shrink.
    Run group { row.position + row.remaining - groupWidth, groupWidth };
    row.remaining -= groupWidth;

    placeText (limiterModeBox, group.take (128));
    group.take (6);
    placeIcon (helpButton, group.take (46));

    if (undoRedoButton != nullptr)
    {
        // The gap is taken only along with the button, so without it the later buttons move left
        // and the 48 spare pixels stay at the right end.
        group.take (2);
        placeIcon (*undoRedoButton, group.take (46));
    }

    group.take (2);
    placeText (saveButton, group.take (66));
    group.take (2);
    placeText (*loadButton, group.take (66));
    group.take (2);
    placeText (initButton, group.take (66));

    // Then the rest from the left; what is left over in between stays empty.
    const auto logo = row.take (244);
    // With the dice button the left group needs 738 px, so all slots get full size from a window
    // width of 738 + 432 + 28 = 1198. Below that the shortage falls on the last slots first,
    // starting with the dice button.
    logoHotspot->setBounds (rect (logo.getStart(), 6, logo.getLength(), topH - 20));
    row.take (4);
    placeText (mainPageButton, row.take (76));
    placeText (modulationPageButton, row.take (104));
    row.take (4);
    placeText (effectOrderButton, row.take (160));
    row.take (4);
    placeText (frequencyDisplayBox, row.take (92));

    if (diceButton != nullptr)
    {
        row.take (4);
        placeIcon (*diceButton, row.take (46));
    }
}

void BrimvaleAudioProcessorEditor::layoutMainPage()
{
    // The card layout indexes knobs 0 to 9 and dereferences the wave and master knobs, so nothing
    // is placed until all of them exist. resized() still goes on to the overlays.
    if (ringWaveKnob == nullptr || amWaveKnob == nullptr || masterMixKnob == nullptr || masterOutputKnob == nullptr
        || ringKnobs.size() < 10 || amKnobs.size() < 10)
        return;

    const int W = juce::jmax (0, getWidth() - 24), H = juce::jmax (0, getHeight() - 98);
    // Order 0 puts the ring card and its display on the left; any other value swaps both pairs.
    // The two choices below must stay in step.
    const bool ringFirst = currentEffectOrder() == 0;

    // Bottom strip, a gap, and the cards' row above.
    const int stripH = juce::jmin (H, 150);
    // The strip has priority over the cards. H = 500 gives strip 150, gap 8 and cards 342; H = 100
    // gives the strip everything and the cards no height.
    const int cardsH = H - stripH - juce::jmin (H - stripH, 8);
    const int stripTop = contentY + H - stripH;

    Run cards { contentX, W };
    // 34 is the two 12 px margins plus the 10 px gap. The right card takes the rest, including an
    // odd pixel: a width of 1001 gives 483 and 484.
    const auto left = cards.take (juce::jmax (0, (getWidth() - 34) / 2));
    cards.take (10);
    const auto right = cards.take (cards.remaining);

    auto& firstCard = ringFirst ? *ringCard : *amCard;
    auto& secondCard = ringFirst ? *amCard : *ringCard;
    firstCard.setBounds (rect (left.getStart(), contentY, left.getLength(), cardsH));
    secondCard.setBounds (rect (right.getStart(), contentY, right.getLength(), cardsH));

    // Works in card-relative coordinates and reads the card's current size, so the cards' bounds
    // must be set before this runs. 54 px are kept above the knobs and 10 below.
    const auto layoutCard = [] (juce::Component& card, std::vector<std::unique_ptr<KnobControl>>& knobs, juce::Component& waveKnob)
    {
        const int IW = juce::jmax (0, card.getWidth() - 20), IH = juce::jmax (0, card.getHeight() - 64);
        const int row1H = IH / 2, row2H = IH - IH / 2;

        Run row1 { 10, IW };
        for (size_t k = 0; k < 5; ++k)
        {
            const auto s = row1.take (juce::jmax (1, IW / 6));
            knobs[k]->setBounds (rect (s.getStart(), 54, s.getLength(), row1H));
        }
        // The wave knob takes the sixth column plus the division remainder: with IW = 200 the five
        // knobs get 33 each and it gets 35.
        const auto waveSlot = row1.take (row1.remaining);
        waveKnob.setBounds (rect (waveSlot.getStart(), 54, waveSlot.getLength(), row1H));

        Run row2 { 10, IW };
        for (size_t k = 5; k < 10; ++k)
        {
            // The last knob absorbs the remainder so the row ends flush: IW = 203 gives four slots
            // of 40 and one of 43.
            const auto s = row2.take (k < 9 ? juce::jmax (1, IW / 5) : row2.remaining);
            knobs[k]->setBounds (rect (s.getStart(), 54 + row1H, s.getLength(), row2H));
        }
    };

    layoutCard (*ringCard, ringKnobs, *ringWaveKnob);
    layoutCard (*amCard, amKnobs, *amWaveKnob);

    // The strip: first stage's display, master knobs, second stage's display.
    const int BW = juce::jmax (0, getWidth() - 40), BH = juce::jmax (0, stripH - 16), by = stripTop + 8;
    // About 30% of the strip within fixed limits: BW = 1200 gives 360, while 900 is raised to 300
    // and 1400 is cut to 380.
    const int M = juce::jlimit (300, 380, (int) ((float) BW * 0.3f));

    Run strip { 20, BW };
    // The left display asks for at least 150 px, so in a narrow window the right one loses space
    // first. BW = 500 gives left 150, master 300 and only 30 for the right.
    const auto leftDisplay = strip.take (juce::jmax (150, (BW - M - 20) / 2));
    strip.take (10);
    const auto master = strip.take (M);
    strip.take (10);
    const auto rightDisplay = strip.take (strip.remaining);

    auto& firstDisplay = ringFirst ? *ringWaveDisplay : *amWaveDisplay;
    auto& secondDisplay = ringFirst ? *amWaveDisplay : *ringWaveDisplay;
    firstDisplay.setBounds (rect (leftDisplay.getStart(), by, leftDisplay.getLength(), BH));
    secondDisplay.setBounds (rect (rightDisplay.getStart(), by, rightDisplay.getLength(), BH));

    const int knobAreaW = juce::jmax (0, master.getLength() - 28), knobAreaH = juce::jmax (0, stripH - 24);
    const int knobX = master.getStart() + 14, knobY = stripTop + 12;
    masterMixKnob->setBounds (rect (knobX, knobY, knobAreaW / 2, knobAreaH));
    // Takes the odd pixel when the area does not halve evenly.
    masterOutputKnob->setBounds (rect (knobX + knobAreaW / 2, knobY, knobAreaW - knobAreaW / 2, knobAreaH));
}

void BrimvaleAudioProcessorEditor::layoutModulationPage()
{
    const int W = juce::jmax (0, getWidth() - 24), H = juce::jmax (0, getHeight() - 98);
    // From here on, positions are relative to the page, and further down to the sub-page and the
    // panel, not to the window.
    modulationPage.setBounds (contentX, contentY, W, H);

    const int cw = W, ch = H;
    const int headerH = juce::jmin (ch, 54);
    const int bodyH = ch - headerH;

    // Header: the three sub-page buttons, then the source displays of the sub-page.
    Run header { 5, juce::jmax (0, cw - 10) };
    const auto placeSubPageButton = [&] (juce::Component& button, int size)
    {
        const auto s = header.take (size);
        button.setBounds (rect (s.getStart() + 1, 6, s.getLength() - 2, headerH - 12));
    };
    placeSubPageButton (*lfoSubPageButton, 88);
    placeSubPageButton (*wanderSubPageButton, 100);
    placeSubPageButton (*matrixSubPageButton, 92);
    header.take (8);

    // The matrix sub-page shows all eight displays, the other two show four: 0 to 3 for LFO, 4 to
    // 7 for wander. This must match the visibility rule in setModulationSubPage().
    const int count = modulationSubPage == 2 ? 8 : 4;
    const int spacing = modulationSubPage == 2 ? 3 : 5;
    const int firstDisplay = modulationSubPage == 1 ? 4 : 0;
    // The 62 px minimum can ask for more than the header holds; the run then narrows or empties
    // the last displays.
    const int displayW = juce::jmax (62, (header.remaining - spacing * (count - 1)) / count);

    for (int k = 0; k < count; ++k)
    {
        const auto s = header.take (displayW);
        sourceDisplays[(size_t) (firstDisplay + k)]->setBounds (rect (s.getStart(), 5, s.getLength(), headerH - 10));

        if (k < count - 1)
            header.take (spacing);
    }

    // Body: all three sub-pages share it; only the one shown is filled.
    const int bodyGap = juce::jmin (bodyH, 5);
    const auto subPageBounds = rect (0, headerH + bodyGap, cw, bodyH - bodyGap);
    lfoPage.setBounds (subPageBounds);
    wanderPage.setBounds (subPageBounds);
    matrixPage.setBounds (subPageBounds);

    const int pw = subPageBounds.getWidth(), ph = subPageBounds.getHeight();

    if (modulationSubPage == 0 || modulationSubPage == 1)
    {
        // 13 is the 7 px gap between cells plus 6 px left free at the right and bottom edges. The
        // size allows for two columns and two rows, so a fifth generator would land below the
        // page.
        const int cellW = juce::jmax (0, (pw - 13) / 2), cellH = juce::jmax (0, (ph - 13) / 2);

        for (int i = 0; i < BrimvaleAudioProcessor::numGenerators; ++i)
        {
            const auto bounds = rect ((i % 2) * (cellW + 7), (i / 2) * (cellH + 7), cellW, cellH);
            // Cells of the panel's 4 x 2 control grid, inset 3 px.
            const int AW = juce::jmax (0, bounds.getWidth() - 10), AH = juce::jmax (0, bounds.getHeight() - 36);
            const int C = AW / 4, Rh = AH / 2;
            // The last column and row take the division remainder. A panel 203 px wide has AW =
            // 193 and C = 48, so three columns are 42 wide and the last is 43.
            const auto cell = [&] (int column, int row)
            {
                return rect (8 + column * C, 35 + row * Rh, column == 3 ? AW - 3 * C - 6 : C - 6, row == 1 ? AH - Rh - 6 : Rh - 6);
            };

            if (modulationSubPage == 0)
            {
                auto& c = lfoPanels[(size_t) i];
                c.panel->setBounds (bounds);
                setBoundsIfPresent (c.wave.get(), cell (0, 0));
                // Rate and division share one cell, here and in the wander panels. Visibility is
                // not decided here, so both are always given bounds.
                setBoundsIfPresent (c.rate.get(), cell (1, 0));
                setBoundsIfPresent (c.division.get(), cell (1, 0));
                setBoundsIfPresent (c.sync.get(), cell (2, 0));
                setBoundsIfPresent (c.phase.get(), cell (3, 0));
                setBoundsIfPresent (c.unipolar.get(), cell (0, 1));
                setBoundsIfPresent (c.retrigger.get(), cell (1, 1));
                setBoundsIfPresent (c.fade.get(), cell (2, 1));
                setBoundsIfPresent (c.offset.get(), cell (3, 1));
            }
            else
            {
                auto& c = wanderPanels[(size_t) i];
                c.panel->setBounds (bounds);
                setBoundsIfPresent (c.rate.get(), cell (0, 0));
                setBoundsIfPresent (c.division.get(), cell (0, 0));
                setBoundsIfPresent (c.sync.get(), cell (1, 0));
                setBoundsIfPresent (c.feel.get(), cell (2, 0));
                setBoundsIfPresent (c.smooth.get(), cell (3, 0));
                setBoundsIfPresent (c.range.get(), cell (0, 1));
                setBoundsIfPresent (c.unipolar.get(), cell (1, 1));
                setBoundsIfPresent (c.retrigger.get(), cell (2, 1));
                setBoundsIfPresent (c.offset.get(), cell (3, 1));
            }
        }
    }
    else
    {
        // Two columns of twelve rows; rows are not clipped when the page is too short for them.
        const int AW = juce::jmax (0, pw - 8), AH = juce::jmax (0, ph - 8);
        Run columns { 4, AW };
        // 20 is the two 4 px margins plus the 12 px gap: pw = 1000 gives two columns of 490.
        const auto leftColumn = columns.take ((pw - 20) / 2);
        columns.take (12);
        const auto rightColumn = columns.take (columns.remaining);
        const int RH = juce::jlimit (28, 48, AH / 12);

        for (int r = 0; r < BrimvaleAudioProcessor::numMatrixRows; ++r)
        {
            auto& c = matrixRows[(size_t) r];
            const auto column = r < 12 ? leftColumn : rightColumn;
            // Row 14 goes to the right column at index 2, so y = 4 + 2 * RH.
            const int y = 4 + (r % 12) * RH;
            Run row { column.getStart(), column.getLength() };

            // The first three slots use 348 px and depth gets what is left, 142 in a 490 px
            // column. In a column of 348 or less it is empty.
            const auto enable = row.take (54);
            const auto source = row.take (118);
            const auto destination = row.take (176);
            const auto depth = row.take (row.remaining);
            c.enable->setBounds (rect (enable.getStart(), y, enable.getLength(), RH - 3));
            c.source->setBounds (insetHorizontally (source, 2, y + 4, RH - 11));
            c.destination->setBounds (insetHorizontally (destination, 2, y + 4, RH - 11));
            c.depth->setBounds (insetHorizontally (depth, 2, y + 3, RH - 9));
        }
    }
}

void BrimvaleAudioProcessorEditor::layoutOverlays()
{
    // Both overlays must exist before the first resize. If both are visible, the about overlay
    // ends on top because it is raised last.
    for (auto* overlay : std::initializer_list<juce::Component*> { presetBrowser.get(), aboutOverlay.get() })
    {
        overlay->setBounds (getLocalBounds());

        if (overlay->isVisible())
            overlay->toFront (true);
    }
}

void BrimvaleAudioProcessorEditor::showMainPage()
{
    // Set before resized(), which picks the page to lay out from this flag.
    modulationPageVisible = false;
    modulationPage.setVisible (false);

    for (auto* c : std::initializer_list<juce::Component*> { ringCard.get(), amCard.get(), masterMixKnob.get(),
                                                              masterOutputKnob.get(), ringWaveDisplay.get(), amWaveDisplay.get() })
        if (c != nullptr)
            c->setVisible (true);

    // The buttons only mirror the state here; no notification is sent, so updating them does not
    // trigger their click handling.
    mainPageButton.setToggleState (true, juce::dontSendNotification);
    modulationPageButton.setToggleState (false, juce::dontSendNotification);
    resized();
    repaint();
}

void BrimvaleAudioProcessorEditor::showModulationPage()
{
    modulationPageVisible = true;
    modulationPage.setVisible (true);

    for (auto* c : std::initializer_list<juce::Component*> { ringCard.get(), amCard.get(), masterMixKnob.get(),
                                                              masterOutputKnob.get(), ringWaveDisplay.get(), amWaveDisplay.get() })
        if (c != nullptr)
            c->setVisible (false);

    mainPageButton.setToggleState (false, juce::dontSendNotification);
    modulationPageButton.setToggleState (true, juce::dontSendNotification);
    resized();
    repaint();
}

void BrimvaleAudioProcessorEditor::setModulationSubPage (int index)
{
    // Out-of-range requests go to the nearest sub-page, so 7 selects the matrix.
    modulationSubPage = juce::jlimit (0, 2, index);

    lfoPage.setVisible (modulationSubPage == 0);
    wanderPage.setVisible (modulationSubPage == 1);
    matrixPage.setVisible (modulationSubPage == 2);
    lfoSubPageButton->setToggleState (modulationSubPage == 0, juce::dontSendNotification);
    wanderSubPageButton->setToggleState (modulationSubPage == 1, juce::dontSendNotification);
    matrixSubPageButton->setToggleState (modulationSubPage == 2, juce::dontSendNotification);

    // Displays 0 to 3 are hidden only on the wander sub-page and the rest only on the LFO one, so
    // the matrix shows both groups.
    for (size_t i = 0; i < sourceDisplays.size(); ++i)
        sourceDisplays[i]->setVisible (i < 4 ? modulationSubPage != 1 : modulationSubPage != 0);

    updateSourceDisplays();
    // While the main page is showing this lays out that page instead; the new sub-page gets its
    // bounds when showModulationPage() runs.
    resized();
    repaint();
}

void BrimvaleAudioProcessorEditor::randomiseForCurrentPage (bool alternate)
{
    auto& p = audioProcessor;

    if (! modulationPageVisible)
    {
        if (alternate)
            p.randomiseAll();
        else
            p.randomiseEffectParameters();

        refreshAll();
        return;
    }

    // The MODULATION page follows through its attachments and the timer.
    switch (modulationSubPage)
    {
        case 0: p.randomiseLfoTiming (alternate); break;
        case 1: p.randomiseWanderTiming (alternate); break;
        // The clamp in setModulationSubPage() leaves only 2, the matrix, for this branch.
        default:
            if (alternate)
                p.scrambleMatrixRoutes();
            else
                p.randomiseMatrixAssignments();
            break;
    }
}
