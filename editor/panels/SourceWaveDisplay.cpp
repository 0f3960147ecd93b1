/*
 * Plots the latest modulation values as a scrolling trace and serves as the handle for dragging
 * that source elsewhere. pushValue shifts a fixed history and adds the newest value at its end,
 * and paint joins the entries from left to right, oldest first. setSource must give an index of
 * zero or more before a drag can start; until then the trace still draws but mouseDrag does
 * nothing.
 */
#include "SourceWaveDisplay.h"

#include "../look/Painters.h"
#include "../look/Palette.h"
#include "DragDescriptions.h"

#include <algorithm>

BrimvaleAudioProcessorEditor::SourceWaveDisplay::SourceWaveDisplay()
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void BrimvaleAudioProcessorEditor::SourceWaveDisplay::setSource (int index, const juce::String& text)
{
    // Repeating the current source and label must leave the history alone, or each refresh would
    // wipe the trace.
    if (index == sourceIndex && text == label)
        return;

    sourceIndex = index;
    label = text;
    history.fill (0.0f);
    repaint();
}

void BrimvaleAudioProcessorEditor::SourceWaveDisplay::pushValue (float value)
{
    // Shifting towards the front drops the oldest entry. A forward copy works on the overlapping
    // ranges because the destination starts before the source.
    std::copy (history.begin() + 1, history.end(), history.begin());
    history.back() = juce::jlimit (-1.0f, 1.0f, value);

    // Hidden displays keep their history moving but cost no painting.
    if (isShowing())
        repaint();
}

void BrimvaleAudioProcessorEditor::SourceWaveDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (sourceIndex < 0 || e.mods.isRightButtonDown())
        return;

    if (e.getDistanceFromDragStart() <= dragThreshold)
        return;

    // No flag of its own: one drag at a time is the container's rule.
    DragDescriptions::startDrag (*this, DragDescriptions::modSource (sourceIndex + 1));
}

void BrimvaleAudioProcessorEditor::SourceWaveDisplay::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const juce::Rectangle<float> frame { 1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0) };

    g.setColour (juce::Colour (0xff111114));
    g.fillRoundedRectangle (frame, 4.0f);
    drawGrid (g, frame, Palette::muted, 0.095f, 14.0f);
    g.setColour (Palette::muted.withAlpha ((juce::uint8) 115));
    g.drawRoundedRectangle (frame, 4.0f, 1.0f);

    // The plot sits right of a label column.
    const float innerW = (float) juce::jmax (w - 12, 0);
    const float innerH = (float) juce::jmax (h - 10, 0);
    // A narrow display gives its width to the label first. With w = 84, innerW is 72, labelW 30,
    // x0 36 and plotW 42; at w = 42 or less plotW is 0.
    const float labelW = juce::jmin (30.0f, innerW);
    const float x0 = 6.0f + labelW;
    const float plotW = innerW - labelW;
    const float centre = 5.0f + innerH / 2.0f;

    if (plotW > 0.0f)
    {
        g.setColour (Palette::muted.withAlpha ((juce::uint8) 56));
        g.fillRect (juce::Rectangle<float> (x0, (float) (int) centre, plotW, 1.0f));
    }

    juce::Path trace;
    const int last = historySize - 1;

    for (int i = 0; i <= last; ++i)
    {
        // Screen y grows downwards, so positive values are subtracted. With innerH 30 and centre
        // 20, a value of 1 lands at 7.4, inside the frame.
        const juce::Point<float> point { x0 + plotW * (float) i / (float) last, centre - innerH * history[(size_t) i] * 0.42f };

        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    g.setColour (Palette::accent.withAlpha ((juce::uint8) 224));
    g.strokePath (trace, juce::PathStrokeType (1.25f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (Palette::text.withAlpha ((juce::uint8) 173));
    g.setFont (juce::Font (9.5f, juce::Font::bold));
    g.drawText (label, juce::Rectangle<int> (1, 1, juce::jmax (juce::jmin (w - 2, 34), 0), juce::jmax (h - 2, 0)), juce::Justification::centred, true);
}
