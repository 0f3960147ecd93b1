#include "BrimLookAndFeel.h"

BrimvaleAudioProcessorEditor::BrimLookAndFeel::BrimLookAndFeel() {}

void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& c, bool h, bool d)
{
    LookAndFeel_V4::drawButtonBackground (g, b, c, h, d);
}

juce::Font BrimvaleAudioProcessorEditor::BrimLookAndFeel::getTextButtonFont (juce::TextButton& b, int h) { return LookAndFeel_V4::getTextButtonFont (b, h); }

void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawComboBox (juce::Graphics& g, int w, int h, bool d, int bx, int by, int bw, int bh, juce::ComboBox& box)
{
    LookAndFeel_V4::drawComboBox (g, w, h, d, bx, by, bw, bh, box);
}

juce::Font BrimvaleAudioProcessorEditor::BrimLookAndFeel::getComboBoxFont (juce::ComboBox& box) { return LookAndFeel_V4::getComboBoxFont (box); }
juce::Font BrimvaleAudioProcessorEditor::BrimLookAndFeel::getPopupMenuFont() { return LookAndFeel_V4::getPopupMenuFont(); }

void BrimvaleAudioProcessorEditor::BrimLookAndFeel::getIdealPopupMenuItemSize (const juce::String& t, bool s, int sh, int& w, int& h)
{
    LookAndFeel_V4::getIdealPopupMenuItemSize (t, s, sh, w, h);
}

void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h, float p, float a0, float a1, juce::Slider& s)
{
    LookAndFeel_V4::drawRotarySlider (g, x, y, w, h, p, a0, a1, s);
}

juce::Rectangle<int> BrimvaleAudioProcessorEditor::BrimLookAndFeel::getTooltipBounds (const juce::String& t, juce::Point<int> p, juce::Rectangle<int> a)
{
    return LookAndFeel_V4::getTooltipBounds (t, p, a);
}

void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& t, int w, int h) { LookAndFeel_V4::drawTooltip (g, t, w, h); }
void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawWavePreview (juce::Graphics&, const juce::String&, int, int) {}
