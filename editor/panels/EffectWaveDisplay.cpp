/*
 * Draws a stage's scope samples as a line across a framed box with a caption strip on top. Each
 * paint takes a fresh copy from the processor and keeps nothing between calls, so the trace moves
 * only when something repaints the component.
 */
#include "EffectWaveDisplay.h"

#include "../look/Painters.h"
#include "../look/Palette.h"

#include <array>

BrimvaleAudioProcessorEditor::EffectWaveDisplay::EffectWaveDisplay (BrimvaleAudioProcessor& p, bool ring) : audioProcessor (p), isRing (ring)
{
    // Presses fall through to whatever lies behind the display, so it does not block clicks or
    // drags there.
    setInterceptsMouseClicks (false, false);
}

void BrimvaleAudioProcessorEditor::EffectWaveDisplay::paint (juce::Graphics& g)
{
    // Copied without synchronising with the audio thread: a trace may mix two writes.
    std::array<float, BrimvaleAudioProcessor::scopeSize> samples {};
    audioProcessor.copyScopeSamples (isRing, samples.data());

    const auto stageColour = isRing ? Palette::accent : Palette::accentBlue;
    const float w = (float) juce::jmax (getWidth() - 2, 0);
    const float h = (float) juce::jmax (getHeight() - 2, 0);
    const juce::Rectangle<float> frame { 1.0f, 1.0f, w, h };

    g.setColour (juce::Colour (0xf0111114));
    g.fillRoundedRectangle (frame, 6.0f);
    drawGrid (g, frame, Palette::muted, 0.09f, 18.0f);
    g.setColour (Palette::muted.withAlpha (0.5f));
    g.drawRoundedRectangle (frame, 6.0f, 1.0f);

    const float th = juce::jmin (h, 20.0f);
    g.setColour (stageColour.withAlpha (0.9f));
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText (isRing ? "RING MODULATION STAGE" : "AMPLITUDE MODULATION STAGE",
                juce::Rectangle<int> (1, 1, juce::roundToInt (w), juce::roundToInt (th)), juce::Justification::centred, true);

    // With h = 100 the caption takes 20, ph is 72 and midY is 61, so a full-scale sample reaches
    // about 31 pixels either way.
    const float ph = juce::jmax (h - th - 8.0f, 0.0f);
    const float midY = th + 5.0f + ph / 2.0f;
    const float left = 8.0f;
    const float pw = juce::jmax (w - 14.0f, 0.0f);

    if (pw > 0.0f)
    {
        g.setColour (Palette::muted.withAlpha (0.22f));
        g.fillRect (juce::Rectangle<float> (left, (float) (int) midY, pw, 1.0f));
    }

    juce::Path trace;
    const int last = BrimvaleAudioProcessor::scopeSize - 1;

    for (int i = 0; i <= last; ++i)
    {
        // Dividing by last puts the final sample exactly on the right edge, which needs scopeSize
        // to be at least 2. Samples beyond full scale are clipped, and the minus sign makes
        // positive values point up.
        const juce::Point<float> point { left + pw * (float) i / (float) last,
                                         midY - juce::jlimit (-1.0f, 1.0f, samples[(size_t) i]) * ph * 0.43f };

        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    g.setColour (stageColour.withAlpha (0.86f));
    g.strokePath (trace, juce::PathStrokeType (1.35f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
