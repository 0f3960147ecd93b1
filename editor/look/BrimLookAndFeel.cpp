/*
 * Draws the editor's buttons, combo boxes, rotary knobs and tooltips in one dark style. The
 * constructor sets the colours that stock JUCE drawing looks up, while the overrides paint their
 * shapes directly. A tooltip whose text passes WavePreviewTooltip::isPreview becomes a small
 * waveform picture: getTooltipBounds gives it a fixed size, and drawTooltip passes it to
 * drawWavePreview, which reads its settings from fields in the text. Component IDs set elsewhere
 * select a few special looks, so they must match the strings here.
 */
#include "BrimLookAndFeel.h"
#include "Painters.h"
#include "Palette.h"
#include "WavePreviewTooltip.h"

namespace
{
// Fills drawn with explicit values rather than palette entries.
const juce::Colour buttonFace { 0xff202024 };
const juce::Colour knobRim { 0xff0d0d10 };
const juce::Colour tooltipFill { 0xfa111114 };

constexpr int wavePreviewWidth = 260, wavePreviewHeight = 112;
// 96 points make 95 line segments across the plot.
constexpr int wavePreviewPoints = 96;

/** The text split at every "|", an empty trailing field included. */
juce::StringArray splitFields (const juce::String& text)
{
    // Empty fields are kept because drawWavePreview finds its values by position: "a||b" gives
    // three fields, the middle one empty.
    juce::StringArray fields;
    int start = 0;

    for (;;)
    {
        const int bar = text.indexOfChar (start, '|');

        if (bar < 0)
        {
            fields.add (text.substring (start));
            return fields;
        }

        fields.add (text.substring (start, bar));
        start = bar + 1;
    }
}

/** The leading decimal integer as atoi reads it (white space, then a sign, then digits; 0 without
    digits), saturated instead of overflowing on a long digit run. */
int leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;

    // Either sign is consumed, but only a minus sets the flag.
    if (*p == '+' || *p == '-')
        negative = (p.getAndAdvance() == '-');

    juce::int64 magnitude = 0;

    // The cap is one above the largest int, so that the smallest int can still be reached after
    // negation. Capping at every digit also keeps the next multiplication by ten well inside 64
    // bits.
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = juce::jmin ((juce::int64) std::numeric_limits<int>::max() + 1, magnitude * 10 + (*p - '0'));

    const auto value = negative ? -magnitude : magnitude;
    // Positive input can still be one too large here, so 2147483648 comes out as 2147483647.
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(), (juce::int64) std::numeric_limits<int>::max(), value);
}
} // namespace

BrimvaleAudioProcessorEditor::BrimLookAndFeel::BrimLookAndFeel()
{
    setColour (juce::Slider::textBoxTextColourId, Palette::text);
    setColour (juce::Slider::textBoxBackgroundColourId, Palette::panel);
    setColour (juce::Slider::textBoxOutlineColourId, Palette::outline);
    setColour (juce::ComboBox::backgroundColourId, buttonFace);
    setColour (juce::ComboBox::textColourId, Palette::text);
    setColour (juce::ComboBox::outlineColourId, Palette::muted.withAlpha (0.55f));
    setColour (juce::PopupMenu::backgroundColourId, buttonFace);
    setColour (juce::PopupMenu::textColourId, Palette::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accent.withAlpha (0.72f));
    setColour (juce::TextButton::textColourOffId, Palette::text);
    setColour (juce::TextButton::textColourOnId, Palette::white);
    setColour (juce::ToggleButton::textColourId, Palette::text);
    setColour (juce::ToggleButton::tickColourId, Palette::accent);
    setColour (juce::ToggleButton::tickDisabledColourId, Palette::accentBlue.withAlpha (0.45f));
}

//==============================================================================
void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The 1 px inset leaves room for the outline, which is stroked half outside the rectangle. The
    // lower limit of zero prevents a negative size on a tiny button.
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 2), (float) juce::jmax (0, button.getHeight() - 2));
    const bool on = button.getToggleState();

    auto fill = on ? Palette::accent.withAlpha (0.74f) : buttonFace;

    // Hover and press adjust the fill in turn, so a button pressed under the mouse is brightened
    // first and then darkened.
    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.08f);

    if (shouldDrawButtonAsDown)
        fill = fill.darker (0.12f);

    g.setColour (fill);
    g.fillRoundedRectangle (r, 5.0f);

    g.setColour (on ? Palette::accent : Palette::muted.withAlpha (0.52f));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
}

juce::Font BrimvaleAudioProcessorEditor::BrimLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The help toggle's "?" stands alone, so it is drawn larger and bold.
    if (button.getButtonText() == "?")
        return juce::Font (juce::jmin (0.58f * (float) buttonHeight, 25.0f), juce::Font::bold);

    // The text scales with the button up to a cap: a 28 px button gets about 9.5, and anything
    // above roughly 44 px stays at 15.
    return juce::Font (juce::jmin (0.34f * (float) buttonHeight, 15.0f), juce::Font::plain);
}

//==============================================================================
void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                                                  int, int, int, int, juce::ComboBox& box)
{
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2));

    g.setColour (buttonFace);
    g.fillRoundedRectangle (r, 3.0f);

    // Passing true also counts focus held by a child of the box, such as its text field.
    g.setColour (box.hasKeyboardFocus (true) ? Palette::accent : Palette::muted.withAlpha (0.55f));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    const float w = (float) width, midY = (float) height * 0.5f;
    juce::Path arrow;
    // The arrow is placed from the right edge, 7 px wide and centred 11 px in, so it keeps its
    // place whatever the box's width.
    arrow.addTriangle (w - 14.5f, midY - 2.0f, w - 7.5f, midY - 2.0f, w - 11.0f, midY + 2.5f);
    g.setColour (Palette::accent);
    g.fillPath (arrow);
}

juce::Font BrimvaleAudioProcessorEditor::BrimLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The two top-bar selectors read larger than the panels' selectors.
    const auto& id = box.getComponentID();
    // Both names are component IDs, so a box without one of them gets the smaller font.
    return juce::Font (id == "FrequencyDisplayMode" || id == "LimiterMode" ? 15.0f : 11.5f, juce::Font::plain);
}

//==============================================================================
juce::Font BrimvaleAudioProcessorEditor::BrimLookAndFeel::getPopupMenuFont()
{
    return juce::Font (11.5f, juce::Font::plain);
}

void BrimvaleAudioProcessorEditor::BrimLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                                               int& idealWidth, int& idealHeight)
{
    LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);

    // The stock size is computed first and then narrowed: separators are 7 px high, other items 18
    // to 22 px, and no item asks for more than 220 px of width.
    idealHeight = isSeparator ? 7 : juce::jlimit (18, 22, idealHeight);
    idealWidth = juce::jmin (idealWidth, 220);
}

//==============================================================================
void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                                      float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                                                      juce::Slider& slider)
{
    const float innerW = (float) juce::jmax (0, width - 6), innerH = (float) juce::jmax (0, height - 6);
    // The dial is the largest circle that fits inside a 3 px margin, centred when the area is not
    // square. An 80 by 80 area gives a radius of 37 with left and top at 3.
    const float radius = juce::jmin (innerW, innerH) * 0.5f;
    const float diameter = 2.0f * radius;
    const float left = (float) x + 3.0f + innerW * 0.5f - radius;
    const float top = (float) y + 3.0f + innerH * 0.5f - radius;
    const float cx = left + radius, cy = top + radius;
    // sliderPos is the position along the rotary range from 0 to 1, so 0.5 points halfway between
    // the two end angles.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // This is read only while painting; RoundSlider repaints on mouse enter and exit so that the
    // halo appears and disappears.
    const bool hovered = slider.isMouseOverOrDragging();

    if (hovered)
    {
        const float haloSize = juce::jmax (0.0f, diameter + 8.0f);
        g.setColour (Palette::accent.withAlpha (0.08f));
        g.fillEllipse (left - 4.0f, top - 4.0f, haloSize, haloSize);
    }

    // The master knobs sit on the window's background and recede a little while idle.
    const bool translucent = slider.getComponentID() == "MasterKnob" && ! hovered;
    g.setColour (translucent ? Palette::outline.withAlpha (0.9f) : Palette::outline);
    g.fillEllipse (left, top, diameter, diameter);

    g.setColour (knobRim);
    g.drawEllipse (left, top, diameter, diameter, 1.5f);

    juce::Path path;
    // The value arc runs from the start angle to the current position, 3 px inside the rim, so it
    // has no length at the minimum.
    path.addCentredArc (cx, cy, radius - 3.0f, radius - 3.0f, 0.0f, rotaryStartAngle, angle, true);
    g.setColour (Palette::accent);
    g.strokePath (path, juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    path.clear();
    // The pointer is built upright around the origin, starting 7 px inside the rim. At a radius of
    // 37 it spans y from -30 to -7.8.
    path.addRoundedRectangle (-1.2f, 7.0f - radius, 2.4f, 0.6f * radius, 1.2f);
    g.setColour (Palette::text);
    // Rotation has to come before the translation: it turns the pointer about the origin, which is
    // the dial's centre only until the shape is moved.
    g.fillPath (path, juce::AffineTransform::rotation (angle).translated (cx, cy));
}

//==============================================================================
juce::Rectangle<int> BrimvaleAudioProcessorEditor::BrimLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                                                      juce::Rectangle<int> parentArea)
{
    if (! WavePreviewTooltip::isPreview (tipText))
        return LookAndFeel_V4::getTooltipBounds (tipText, screenPos, parentArea);

    const int minX = parentArea.getX() + 4, minY = parentArea.getY() + 4;
    // If the parent area is smaller than the preview, the upper limit would fall below the lower
    // one; jmax keeps the range valid for jlimit and pins the tip to the top left.
    const int maxX = juce::jmax (minX, parentArea.getRight() - (wavePreviewWidth + 4));
    const int maxY = juce::jmax (minY, parentArea.getBottom() - (wavePreviewHeight + 4));

    // The tip sits right of and below the mouse until it meets an edge. In an area 1920 px wide
    // starting at 0, a mouse at x 1800 gets a tip at 1656.
    return { juce::jlimit (minX, maxX, screenPos.x + 12), juce::jlimit (minY, maxY, screenPos.y + 18), wavePreviewWidth, wavePreviewHeight };
}

void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    if (WavePreviewTooltip::isPreview (text))
        drawWavePreview (g, text, width, height);
    else
        LookAndFeel_V4::drawTooltip (g, text, width, height);
}

void BrimvaleAudioProcessorEditor::BrimLookAndFeel::drawWavePreview (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // Field 1 picks the colour, field 2 the waveform and field 3 the title; field 0 is not read
    // here. A "|" inside the title would cut it short, since later fields are ignored.
    const auto fields = splitFields (text);
    // Missing fields fall back to the accent colour, waveform 0 and the title "Waveform". A fourth
    // field that is present but empty leaves the title blank.
    const auto stageColour = fields.size() >= 2 && fields[1] == "AM" ? Palette::accentBlue : Palette::accent;
    const int waveIndex = fields.size() >= 3 ? leadingInteger (fields[2]) : 0;
    const auto title = fields.size() >= 4 ? fields[3] : juce::String ("Waveform");

    const float innerW = (float) juce::jmax (0, width - 2), innerH = (float) juce::jmax (0, height - 2);
    const juce::Rectangle<float> r (1.0f, 1.0f, innerW, innerH);

    g.setColour (tooltipFill);
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (stageColour.withAlpha (0.88f));
    g.drawRoundedRectangle (r, 6.0f, 1.2f);

    const juce::Rectangle<float> content (13.0f, 9.0f, juce::jmax (0.0f, innerW - 24.0f), juce::jmax (0.0f, innerH - 16.0f));
    // Title, gap and plot take their share of the height in that order, each limited to what is
    // left, so a short tooltip shrinks the plot first.
    const float titleHeight = juce::jmin (24.0f, content.getHeight());
    const float rest = content.getHeight() - titleHeight;
    const float gap = juce::jmin (3.0f, rest);

    g.setColour (stageColour);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (title, content.withHeight (titleHeight), juce::Justification::centredLeft, true);

    // At 260 by 112 the plot starts at (15, 38) and measures 230 by 63.
    const juce::Rectangle<float> plot (content.getX() + 2.0f, content.getY() + titleHeight + gap + 2.0f,
                                       juce::jmax (0.0f, content.getWidth() - 4.0f), juce::jmax (0.0f, rest - gap - 4.0f));

    if (plot.getWidth() > 0.0f)
    {
        g.setColour (Palette::muted.withAlpha (0.22f));
        g.drawHorizontalLine ((int) plot.getCentreY(), plot.getX(), plot.getRight());
    }

    juce::Path curve;

    for (int i = 0; i < wavePreviewPoints; ++i)
    {
        // Dividing by one less than the point count makes t reach exactly 1, so the curve ends at
        // the plot's right edge.
        const float t = (float) i / (float) (wavePreviewPoints - 1);
        // The value is subtracted because y grows downwards: a value of 1 lies 42 % of the plot's
        // height above the centre line, about 26 px at the fixed size.
        const juce::Point<float> point (plot.getX() + plot.getWidth() * t,
                                        plot.getCentreY() - plot.getHeight() * 0.42f * waveformPreviewValue (waveIndex, t));

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    g.setColour (stageColour);
    g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
