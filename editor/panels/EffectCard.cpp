/*
 * Turns mouse gestures on a stage's card into two processor calls: a right press in the header
 * resets the stage, and a drag carries the card's description to the other card, whose drop
 * handler asks the processor to swap the order. The press flags are set in mouseDown and mouseDrag
 * and cleared in mouseUp, while the hover flag set by the drop-target callbacks only decides
 * whether the highlight is painted over the children.
 */
#include "EffectCard.h"

#include "../look/Painters.h"
#include "../look/Palette.h"
#include "DragDescriptions.h"

BrimvaleAudioProcessorEditor::EffectCard::EffectCard (BrimvaleAudioProcessor& p, const juce::String& t, bool ring)
    : audioProcessor (p), title (t), isRing (ring)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void BrimvaleAudioProcessorEditor::EffectCard::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;
    headerRightClicked = e.mods.isRightButtonDown() && e.y <= headerHeight;

    if (headerRightClicked)
        audioProcessor.initialiseEffectStage (isRing);
}

void BrimvaleAudioProcessorEditor::EffectCard::mouseDrag (const juce::MouseEvent& e)
{
    // A press that reset the stage must not also become a drag, so its flag blocks this until the
    // button is released.
    if (dragStarted || headerRightClicked || e.mods.isRightButtonDown())
        return;

    if (e.getDistanceFromDragStart() <= dragThreshold)
        return;

    // Stays false when no drag could begin, for instance while another is still running, so the
    // next mouse move tries again.
    dragStarted = DragDescriptions::startDrag (*this, DragDescriptions::effectCard (isRing));
}

void BrimvaleAudioProcessorEditor::EffectCard::mouseUp (const juce::MouseEvent&)
{
    headerRightClicked = false;
    dragStarted = false;
}

void BrimvaleAudioProcessorEditor::EffectCard::paint (juce::Graphics& g)
{
    const auto stageColour = isRing ? Palette::accent : Palette::accentBlue;
    const float w = (float) juce::jmax (getWidth() - 2, 0);
    const float h = (float) juce::jmax (getHeight() - 2, 0);

    g.setColour (Palette::panel);
    g.fillRoundedRectangle (1.0f, 1.0f, w, h, 9.0f);

    drawGrid (g, { 3.0f, 3.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f) }, juce::Colour (0xff08080b), 0.52f, 31.0f);

    g.setColour (Palette::outline.brighter (0.12f));
    g.drawRoundedRectangle (1.0f, 1.0f, w, h, 9.0f, 1.2f);

    // The tint fades to nothing at the header's lower edge; on a card shorter than the header it
    // is squeezed to the card's height.
    const float hh = juce::jmin (h, (float) headerHeight);
    g.setGradientFill (juce::ColourGradient (stageColour.withAlpha (0.28f), 1.0f, 1.0f,
                                             stageColour.withAlpha (0.0f), 1.0f, hh + 1.0f, false));
    g.fillRoundedRectangle (1.0f, 1.0f, w, hh, 8.0f);

    g.setColour (stageColour);
    g.setFont (juce::Font (21.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<int> (1, 1, juce::roundToInt (w), juce::roundToInt (hh)), juce::Justification::centred, true);
}

void BrimvaleAudioProcessorEditor::EffectCard::paintOverChildren (juce::Graphics& g)
{
    if (! dragHover)
        return;

    const float w = (float) juce::jmax (getWidth() - 3, 0);
    const float h = (float) juce::jmax (getHeight() - 3, 0);

    g.setColour (Palette::accent.withAlpha (0.12f));
    g.fillRoundedRectangle (1.5f, 1.5f, w, h, 9.0f);

    g.setColour (Palette::accent);
    g.drawRoundedRectangle (1.5f, 1.5f, w, h, 9.0f, 2.5f);

    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText ("SWAP ORDER", juce::Rectangle<float> (15.5f, 1.5f, juce::jmax (w - 28.0f, 0.0f), juce::jmax (juce::jmin (h, (float) headerHeight), 0.0f)),
                juce::Justification::centredRight, true);
}

bool BrimvaleAudioProcessorEditor::EffectCard::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    // The ring card takes "effectcard:amplitude" and refuses its own "effectcard:ring", so a card
    // cannot be swapped with itself.
    return description.startsWith (DragDescriptions::effectCardPrefix) && description != DragDescriptions::effectCard (isRing);
}

void BrimvaleAudioProcessorEditor::EffectCard::itemDragEnter (const SourceDetails&)
{
    dragHover = true;
    repaint();
}

void BrimvaleAudioProcessorEditor::EffectCard::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void BrimvaleAudioProcessorEditor::EffectCard::itemDropped (const SourceDetails&)
{
    // A drop is not followed by itemDragExit, so the highlight has to be cleared here too.
    dragHover = false;
    repaint();

    // The editor's timer sees the new order and lays the cards out again.
    audioProcessor.swapEffectOrder();
}
