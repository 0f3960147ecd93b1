#include "RoundSlider.h"

BrimvaleAudioProcessorEditor::RoundSlider::RoundSlider() : juce::Slider (RotaryHorizontalVerticalDrag, NoTextBox)
{
    setTextBoxStyle (NoTextBox, false, 0, 0);
    setMouseDragSensitivity (170);
}

void BrimvaleAudioProcessorEditor::RoundSlider::mouseDown (const juce::MouseEvent& e)
{
    rightPressTaken = e.mods.isRightButtonDown() && onRightClick != nullptr;

    if (rightPressTaken)
        onRightClick(); // on the press, so learning a knob needs no release over it
    else
        Slider::mouseDown (e);
}

void BrimvaleAudioProcessorEditor::RoundSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! rightPressTaken)
        Slider::mouseDrag (e);
}

void BrimvaleAudioProcessorEditor::RoundSlider::mouseUp (const juce::MouseEvent& e)
{
    if (rightPressTaken)
        rightPressTaken = false;
    else
        Slider::mouseUp (e);
}

void BrimvaleAudioProcessorEditor::RoundSlider::mouseEnter (const juce::MouseEvent& e)
{
    Slider::mouseEnter (e);
    repaint(); // the hover halo
}

void BrimvaleAudioProcessorEditor::RoundSlider::mouseExit (const juce::MouseEvent& e)
{
    Slider::mouseExit (e);
    repaint();
}

bool BrimvaleAudioProcessorEditor::RoundSlider::hitTest (int x, int y)
{
    // Only the dial answers, not the corners of its square nor a thin ring inside the edge.
    const float radius = juce::jmax (1.0f, (float) juce::jmin (getWidth(), getHeight()) * 0.5f - 3.0f);
    const float dx = (float) x - (float) getWidth() * 0.5f, dy = (float) y - (float) getHeight() * 0.5f;
    return dx * dx + dy * dy <= radius * radius;
}
