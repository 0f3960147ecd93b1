/*
 * Paints a modulation panel and makes it both the start and the target of drags. A drag carries
 * the kind and index; on the receiving side droppedPanelIndex and droppedSourceIndex turn a
 * description into a zero-based index or -1, and the interest check and the drop rest on both. The
 * panel changes no settings itself: a title right-click, a swap and a copy are passed to
 * callbacks, which may be left empty.
 */
#include "ModPanel.h"

#include "../look/Painters.h"
#include "../look/Palette.h"
#include "DragDescriptions.h"

// The kind must be exactly "lfo" or "wander" for source drops to be recognised, and the index is
// zero-based, since both are compared with what a drag carries.
BrimvaleAudioProcessorEditor::ModPanel::ModPanel (juce::String t, juce::String k, int index)
    : title (std::move (t)), kind (std::move (k)), panelIndex (index)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void BrimvaleAudioProcessorEditor::ModPanel::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;

    if (e.mods.isRightButtonDown() && e.y < titleHeight && onTitleRightClick != nullptr)
        onTitleRightClick();
}

void BrimvaleAudioProcessorEditor::ModPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (dragStarted || e.mods.isRightButtonDown())
        return;

    if (e.getDistanceFromDragStart() <= dragThreshold)
        return;

    // After a refusal the flag stays false and the next movement tries again; after a success it
    // holds until the next press.
    dragStarted = DragDescriptions::startDrag (*this, DragDescriptions::modPanel (kind, panelIndex));
}

void BrimvaleAudioProcessorEditor::ModPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto size = [] (int v) { return (float) juce::jmax (v, 0); };
    const juce::Rectangle<float> frame { 1.0f, 1.0f, size (w - 2), size (h - 2) };

    g.setColour (Palette::panel.withAlpha ((juce::uint8) 245));
    g.fillRoundedRectangle (frame, 7.0f);
    drawGrid (g, { 3.0f, 3.0f, size (w - 6), size (h - 6) }, Palette::muted, 0.145f, 24.0f);
    g.setColour (Palette::muted.withAlpha ((juce::uint8) 140));
    g.drawRoundedRectangle (frame, 7.0f, 1.0f);

    // Dividers between the four columns and two rows of control cells.
    const int cellsX = 6, cellsY = 33;
    // At 252 by 238 the cells cover 240 by 200: the vertical dividers fall at x = 66, 126 and 186,
    // the horizontal one at y = 133.
    const int cellsW = juce::jmax (w - 12, 0), cellsH = juce::jmax (h - 38, 0);
    g.setColour (Palette::muted.withAlpha ((juce::uint8) 110));

    if (cellsH > 0)
        for (int k = 1; k <= 3; ++k)
            g.fillRect ((int) std::round (cellsX + k * cellsW / 4.0), cellsY, 1, cellsH);

    if (cellsW > 0)
        g.fillRect (cellsX, (int) std::round (cellsY + cellsH / 2.0), cellsW, 1);

    g.setColour (Palette::accent);
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<int> (10, 3, juce::jmax (w - 20, 0), 23), juce::Justification::centredLeft, true);

    // The grip: two rows of three dots near the top right.
    g.setColour (Palette::muted.withAlpha ((juce::uint8) 140));

    for (const int x : { w - 22, w - 17, w - 12 })
        for (const int y : { 11, 16 })
            g.fillEllipse ((float) x, (float) y, 2.2f, 2.2f);
}

void BrimvaleAudioProcessorEditor::ModPanel::paintOverChildren (juce::Graphics& g)
{
    if (! dragHover)
        return;

    const int w = getWidth(), h = getHeight();
    const juce::Rectangle<float> frame { 1.5f, 1.5f, (float) juce::jmax (w - 3, 0), (float) juce::jmax (h - 3, 0) };

    g.setColour (Palette::accent.withAlpha ((juce::uint8) 31));
    g.fillRoundedRectangle (frame, 7.0f);
    g.setColour (Palette::accent);
    g.drawRoundedRectangle (frame, 7.0f, 2.5f);

    g.setFont (juce::Font (13.0f, juce::Font::bold));
    // The caption ends 33.5 pixels short of the panel's right edge, which keeps it left of the
    // grip dots that begin at 22.
    g.drawText (hoverIsCopy ? "COPY SETTINGS" : "SWAP SETTINGS",
                juce::Rectangle<float> (11.5f, 1.5f, (float) juce::jmax (w - 45, 0), (float) juce::jmax (juce::jmin (h - 3, titleHeight), 0)),
                juce::Justification::centredRight, true);
}

int BrimvaleAudioProcessorEditor::ModPanel::droppedPanelIndex (const SourceDetails& details) const
{
    const auto description = details.description.toString();

    // The kind has to match as well: "lfo:2" gives 2 on an LFO panel and -1 on a Wander panel.
    if (! description.startsWith (kind + ":"))
        return -1;

    // Only the generators there are: a panel of this kind never carries any other number.
    const int index = DragDescriptions::numberAfterColon (description);
    return juce::isPositiveAndBelow (index, BrimvaleAudioProcessor::numGenerators) ? index : -1;
}

int BrimvaleAudioProcessorEditor::ModPanel::droppedSourceIndex (const SourceDetails& details) const
{
    const auto description = details.description.toString();

    if (! description.startsWith (DragDescriptions::modSourcePrefix))
        return -1;

    // Source numbers 1-4 are the LFOs, 5-8 the Wander generators.
    const int number = DragDescriptions::numberAfterColon (description);
    // "modsource:6" on a Wander panel gives 6 - 5 = 1, the second generator; on an LFO panel 6 is
    // out of range and gives -1. A first of 0 marks a kind that takes no sources.
    const int first = kind == "lfo" ? 1 : kind == "wander" ? 5 : 0;

    if (first == 0 || number < first || number >= first + BrimvaleAudioProcessor::numGenerators)
        return -1;

    return number - first;
}

bool BrimvaleAudioProcessorEditor::ModPanel::isInterestedInDragSource (const SourceDetails& details)
{
    const int panel = droppedPanelIndex (details);
    const int source = droppedSourceIndex (details);
    // A panel refuses its own index in both forms, so it cannot be swapped with or copied onto
    // itself.
    return (panel >= 0 && panel != panelIndex) || (source >= 0 && source != panelIndex);
}

void BrimvaleAudioProcessorEditor::ModPanel::itemDragEnter (const SourceDetails& details)
{
    dragHover = true;
    // Enter is called only for accepted descriptions, so a valid source index means a copy and
    // anything else a swap.
    hoverIsCopy = droppedSourceIndex (details) >= 0;
    repaint();
}

void BrimvaleAudioProcessorEditor::ModPanel::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void BrimvaleAudioProcessorEditor::ModPanel::itemDropped (const SourceDetails& details)
{
    dragHover = false;
    repaint();

    const int panel = droppedPanelIndex (details);
    const int source = droppedSourceIndex (details);

    // The panel and source prefixes differ, so one drop runs at most one of the two callbacks.
    if (panel >= 0 && panel != panelIndex && onSwapDrop != nullptr)
        onSwapDrop (panel);

    if (source >= 0 && source != panelIndex && onCopyDrop != nullptr)
        onCopyDrop (source);
}
