/*
 * Paints a knob's MIDI state on top of its dial and puts a controller into words. Each paint asks
 * the processor afresh which parameter is armed and which controller is mapped, so a change shows
 * at the next repaint. The armed state adds a glow and a ring, and takes precedence over an
 * existing mapping in the badge text.
 */
#include "MidiLearnBadge.h"

#include "../look/Palette.h"

#include <cmath>

namespace
{
// One past the 0 to 127 range of MIDI controller numbers, so pitch bend can share the same integer
// without a clash.
constexpr int pitchBendController = 128;
}

void drawMidiLearnBadge (juce::Graphics& g, juce::Rectangle<int> dialBounds, BrimvaleAudioProcessor& processor,
                         const juce::String& parameterId)
{
    const bool learning = processor.getMidiLearnTargetParameterId() == parameterId;
    const auto dial = dialBounds.toFloat();

    if (learning)
    {
        // 1.4 Hz, from the wall clock: the poll repaints the dial every tick while armed.
        const auto seconds = juce::Time::getMillisecondCounterHiRes() / 1000.0;
        // Shifts the sine from -1..1 to 0..1, so the glow's alpha below swings between 0.12 and
        // 0.30.
        const auto pulse = (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 1.4 * seconds) + 0.5);

        const juce::Rectangle<float> inner (dial.getX() + 1.0f, dial.getY() + 1.0f, juce::jmax (dial.getWidth() - 2.0f, 0.0f),
                                            juce::jmax (dial.getHeight() - 2.0f, 0.0f));

        g.setColour (Palette::accent.withAlpha (0.12f + 0.18f * pulse));
        // The 7-pixel stroke reaches beyond the dial's bounds, so the caller's clip must leave
        // room around the dial.
        g.drawEllipse (inner.expanded (5.0f), 7.0f);

        juce::Path ring, dashedRing;
        ring.addEllipse (inner.expanded (1.5f));
        const float dashes[] { 5.0f, 4.0f };
        juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (dashedRing, ring, dashes, 2);

        g.setColour (Palette::accent.withAlpha (0.55f + 0.45f * pulse));
        g.fillPath (dashedRing);
    }

    const int cc = processor.getMidiCcForParameter (parameterId);

    // A negative number means that no controller is mapped; an armed knob still goes on to get its
    // badge.
    if (cc < 0 && ! learning)
        return;

    const juce::String text = learning ? juce::String ("MIDI?")
                                       : (cc == pitchBendController ? juce::String ("PB") : "CC" + juce::String (cc));

    const juce::Font font (9.5f, juce::Font::bold);
    const float badgeWidth = font.getStringWidthFloat (text) + 8.0f;
    // The badge overhangs the dial's right edge by 4 pixels. With that edge at 100 and text 22
    // wide, it runs from 74 to 104.
    const juce::Rectangle<float> badge (dial.getRight() - badgeWidth + 4.0f, dial.getY() - 3.0f, badgeWidth, 13.0f);

    g.setColour (juce::Colour (0xee0b0b10));
    g.fillRoundedRectangle (badge, 6.0f);

    g.setColour (Palette::accent.withAlpha ((juce::uint8) (learning ? 255 : 230)));
    g.drawRoundedRectangle (badge, 6.0f, 1.0f);
    g.setFont (font);
    g.drawText (text, badge, juce::Justification::centred, true);
}

juce::String describeMidiController (int ccNumber, int channel)
{
    auto text = ccNumber == pitchBendController ? juce::String ("Pitch Bend") : "CC " + juce::String (ccNumber);

    if (channel > 0)
        text << " (ch " << channel << ")";

    return text;
}
