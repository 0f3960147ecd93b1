#include "EditorTestAccess.h"

#include <gtest/gtest.h>

// The learned-controller badge painted on a plain image over an 80 px dial at (20, 30), and the
// controller texts of the notices.

namespace
{
const juce::Rectangle<int> dial { 20, 30, 80, 80 };
constexpr int carrierTarget = 0; // ringFrequency

juce::Image paintBadge (BrimvaleAudioProcessor& processor, const juce::String& parameterId = "ringFrequency")
{
    juce::Image image (juce::Image::ARGB, 130, 130, true);
    juce::Graphics g (image);
    drawMidiLearnBadge (g, dial, processor, parameterId);
    return image;
}

/** The first and last columns of a row that hold anything. */
juce::Range<int> paintedColumns (const juce::Image& image, int y)
{
    int first = -1, last = -1;

    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y).getAlpha() > 0)
        {
            if (first < 0)
                first = x;
            last = x;
        }

    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

/** The badge's columns in a row through its middle: the nearly opaque run that ends at its
    right edge (the faint learn glow beside it does not count). */
juce::Range<int> badgeColumns (const juce::Image& image, int y)
{
    int x = dial.getRight() + 3;

    while (x >= 0 && image.getPixelAt (x, y).getAlpha() >= 0xd0)
        --x;

    return { x + 1, dial.getRight() + 4 };
}

int paintedPixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return count;
}
} // namespace

TEST (MidiLearnBadge, NamesTheLearnedControllerAtTheDialsTopRight)
{
    BrimvaleAudioProcessor processor;
    EXPECT_EQ (paintedPixels (paintBadge (processor)), 0) << "an unmapped knob that is not learning carries no badge";

    processor.setMidiCcMapping (0, { 74, 1, carrierTarget, false, true });
    const auto cc74 = paintBadge (processor);

    // 13 px high from 3 px above the dial (y 27..40), its right edge 4 px beyond the dial's
    // (x 104); the 1 px outline lies half outside both.
    const auto badgeRow = badgeColumns (cc74, 33);
    EXPECT_EQ (paintedColumns (cc74, 33).getEnd(), dial.getRight() + 5);
    EXPECT_GT (badgeRow.getLength(), 20);
    EXPECT_EQ (paintedColumns (cc74, 25).getLength(), 0);
    EXPECT_GT (paintedColumns (cc74, 26).getLength(), 0);
    EXPECT_GT (paintedColumns (cc74, 40).getLength(), 0);
    EXPECT_EQ (paintedColumns (cc74, 41).getLength(), 0);
    EXPECT_EQ (paintedColumns (cc74, 70).getLength(), 0) << "no ring while not learning";

    // The outline is the accent at alpha 230; the fill is nearly opaque dark.
    const auto middle = badgeRow.getStart() + 2;
    EXPECT_EQ (cc74.getPixelAt (middle, 33).getAlpha(), 0xee);
    const auto outline = cc74.getPixelAt (badgeRow.getStart() + badgeRow.getLength() / 2, 27);
    EXPECT_GT (outline.getBlue(), outline.getRed() + 60);

    // Pitch bend reads "PB", narrower than "CC74"; the other knob's badge is not drawn here.
    processor.setMidiCcMapping (0, { 128, 1, carrierTarget, false, true });
    const auto pitchBend = paintBadge (processor);
    EXPECT_EQ (paintedColumns (pitchBend, 33).getEnd(), dial.getRight() + 5);
    EXPECT_LT (badgeColumns (pitchBend, 33).getLength(), badgeRow.getLength());
    EXPECT_EQ (paintedPixels (paintBadge (processor, "amDepth")), 0);
}

TEST (MidiLearnBadge, ArmedLearnDrawsADashedRingAndAFullAlphaQuestionBadge)
{
    BrimvaleAudioProcessor processor;
    processor.setMidiCcMapping (0, { 74, 1, carrierTarget, false, true });
    const auto mapped = paintBadge (processor);

    ASSERT_GE (processor.beginMidiLearn ("ringFrequency"), 0);
    const auto learning = paintBadge (processor);

    // The ring (radius 40.5 about the dial's centre, 60, 70) is dashed: along its left side,
    // some pixels are painted and some are gaps; the dial's middle stays clear.
    int painted = 0, gaps = 0;

    for (int y = 50; y <= 90; ++y)
    {
        const auto x = juce::roundToInt (60.0 - std::sqrt (40.5 * 40.5 - (y - 70.0) * (y - 70.0)));
        (learning.getPixelAt (x, y).getAlpha() > 100 ? painted : gaps) += 1;
    }

    EXPECT_GT (painted, 5);
    EXPECT_GT (gaps, 5);
    EXPECT_EQ (learning.getPixelAt (60, 70).getAlpha(), 0);

    // "MIDI?" is wider than "CC74", and its outline is drawn at full alpha.
    EXPECT_GT (badgeColumns (learning, 33).getLength(), badgeColumns (mapped, 33).getLength());
    const auto topOf = [] (const juce::Image& image, int x) { return image.getPixelAt (x, 26).getAlpha(); };
    const auto x = dial.getRight() - 6;
    EXPECT_GT (topOf (learning, x), topOf (mapped, x));
}

TEST (MidiLearnBadge, DescribesControllersWithAndWithoutChannel)
{
    const std::vector<std::tuple<int, int, juce::String>> cases {
        { 74, 1, "CC 74 (ch 1)" }, { 74, 0, "CC 74" }, { 0, 16, "CC 0 (ch 16)" }, { 128, 3, "Pitch Bend (ch 3)" }, { 128, 0, "Pitch Bend" },
    };

    for (const auto& [cc, channel, text] : cases)
        EXPECT_EQ (describeMidiController (cc, channel), text);
}
