/*
 * Runs tables of text through the conversions between typed text and numbers: frequencies as
 * numbers or note names, plain numbers, note names built from frequencies, and the unit suffix
 * chosen from a parameter id. The parsers return whether they accepted the text and write their
 * output argument only then, so the tests preset it with a value they can recognise. A sweep at
 * the end of the note tests feeds the names produced by one function into the parser of the other.
 */
#include "ControlTestSupport.h"

#include <cmath>

namespace
{
double noteHz (double noteNumber) { return 440.0 * std::pow (2.0, (noteNumber - 69.0) / 12.0); }
} // namespace

TEST (TextConversions, FrequencyTextAcceptedForms)
{
    // A note number is the semitone within the octave plus 12 * (octave + 1): "Eb2" is 3 + 36 =
    // 39. A signed number directly after the letter is the octave if it has a minus, as in "C-1",
    // while "A+100" is A0 plus 100 cents, note 22. After an octave either sign starts the cents,
    // so "A4-12" is note 68.88.
    const std::pair<const char*, double> accepted[] {
        { "A4", 440.0 }, { "a4", 440.0 }, { "  a4\t", 440.0 },
        { "C4", noteHz (60) }, { "C#3", noteHz (49) }, { "c#3", noteHz (49) },
        { "Eb2", noteHz (39) }, { "eb2", noteHz (39) }, { "Bb-1", noteHz (10) },
        { "CB", noteHz (11) },                   // C flat: the B of the octave below
        { "B#", noteHz (24) },                   // B sharp of octave 0 is C1
        { "G", noteHz (19) }, { "A", 27.5 },     // no octave: octave 0
        { "C-1", noteHz (0) }, { "B-2+41c", noteHz (-1 + 0.41) },
        { "A4+25c", noteHz (69.25) }, { "A4-12", noteHz (68.88) }, { "A4 + 25 c", noteHz (69.25) },
        { "A4+12.5c", noteHz (69.125) }, { "A+100", noteHz (22) }, { "A4+1200c", 880.0 },
        { "440", 440.0 }, { " 440 ", 440.0 }, { "1e3", 1000.0 }, { "2.5E2", 250.0 }, { "-5", -5.0 },
        { "12abc", 12.0 },                        // a plain number ignores what follows it
        { ".5", 0.5 }, { "1 000", 1000.0 },       // spaces are removed first
    };

    for (const auto& [text, expected] : accepted)
    {
        double hz = -1.0;
        ASSERT_TRUE (parseFrequencyText (text, hz)) << "\"" << text << "\"";
        // The tolerance scales with the expected value, so low and high notes are held to the same
        // relative precision.
        EXPECT_NEAR (hz, expected, std::abs (expected) * 1.0e-9) << "\"" << text << "\"";
    }
}

TEST (TextConversions, FrequencyTextRefusedFormsLeaveTheValue)
{
    // "A-20c" fails because -20 is taken as the octave, which leaves a stray "c". The long run of
    // digits at the end is a single entry, since adjacent string literals are joined.
    const char* refused[] {
        "", "   ", "H4", "A4x", "A4+", "A4+c", "A-20c", "A-", "A4+25cc", "A4+25x", "A##4", "Ab#4", "A4-+5",
        "xyz", "inf", "nan", "1e999", "-1e999",
        // Octave runs far beyond any int: the frequency becomes infinite or zero and is refused.
        "A99999999999", "A-99999999999", "C#4000000000000000000000",
        "A4+1e999",                              // the cents text stops at the "e"
        "A4+99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
    };

    for (const auto* text : refused)
    {
        // The preset value shows that a refused text leaves the caller's number untouched.
        double hz = 123.0;
        EXPECT_FALSE (parseFrequencyText (text, hz)) << "\"" << text << "\"";
        EXPECT_EQ (hz, 123.0) << "\"" << text << "\"";
    }
}

TEST (TextConversions, PlainNumbers)
{
    const std::pair<const char*, double> accepted[] { { "12", 12.0 }, { " -5 ", -5.0 }, { "1e3", 1000.0 }, { "12abc", 12.0 }, { "+.25", 0.25 } };

    for (const auto& [text, expected] : accepted)
    {
        double value = 0.0;
        EXPECT_TRUE (parseNumber (text, value)) << text;
        EXPECT_DOUBLE_EQ (value, expected) << text;
    }

    // "1e400" is too large for a double, and is refused just as the written infinities are.
    for (const auto* text : { "", "  ", "abc", "-", "inf", "-infinity", "nan", "1e400" })
    {
        double value = 7.0;
        EXPECT_FALSE (parseNumber (text, value)) << text;
        EXPECT_EQ (value, 7.0) << text;
    }
}

TEST (TextConversions, NoteNamesRoundTripToTheCent)
{
    // The name is that of the nearest note, with the rest rounded to whole cents. 7.9 Hz lies
    // about 59 cents below C-1, so it is named from B-2 as +41. Zero, negative and non-finite
    // input gives "--".
    const std::pair<double, const char*> named[] {
        { 440.0, "A4+0c" }, { 261.63, "C4+0c" }, { 450.0, "A4+39c" }, { 430.0, "A4-40c" },
        { 8.0, "C-1-38c" }, { 7.9, "B-2+41c" }, { 1.0, "C-4-38c" }, { 27.5, "A0+0c" }, { 20000.0, "D#10+8c" },
        { 0.0, "--" }, { -3.0, "--" }, { std::nan (""), "--" }, { std::numeric_limits<double>::infinity(), "--" },
    };

    for (const auto& [hz, text] : named)
        EXPECT_EQ (frequencyToNoteName (hz), juce::String (text)) << hz;

    // Every name reads back within half a cent of the frequency it names, below note 0 as well.
    for (double hz = 0.05; hz < 21000.0; hz *= 1.0137)
    {
        const auto text = frequencyToNoteName (hz);
        double back = 0.0;
        ASSERT_TRUE (parseFrequencyText (text, back)) << text;
        // Rounding to a whole cent can be off by at most half a cent, which sets this limit.
        EXPECT_NEAR (1200.0 * std::log2 (back / hz), 0.0, 0.5) << hz << " Hz -> " << text;
    }
}

TEST (TextConversions, UnitSuffixOfEveryBoundParameter)
{
    std::vector<std::pair<juce::String, juce::String>> expected {
        { "ringFrequency", " Hz" }, { "ringFine", " ct" }, { "ringPhase", " deg" }, { "ringStereoPhase", " deg" },
        { "ringFeedback", " %" }, { "ringShape", " %" }, { "ringDrive", " dB" }, { "ringSpread", " %" },
        { "ringWidth", " %" }, { "ringMix", " %" },
        { "amFrequency", " Hz" }, { "amDepth", " %" }, { "amPhase", " deg" }, { "amStereoPhase", " deg" },
        { "amBias", " %" }, { "amShape", " %" }, { "amDrive", " dB" }, { "amSpread", " %" },
        { "amWidth", " %" }, { "amMix", " %" }, { "masterMix", " %" }, { "masterOutput", " dB" },
        { "ringWave", "" }, { "effectOrder", "" }, { "limiterMode", "" },
    };

    // The knobs of the generator panels are given their suffixes by the editor; the table agrees.
    for (int i = 0; i < BrimvaleAudioProcessor::numGenerators; ++i)
    {
        for (const auto& [suffix, unit] : { std::pair<const char*, const char*> { "Rate", " Hz" }, { "Phase", " deg" }, { "Fade", " s" },
                                            { "Offset", " %" }, { "Wave", "" }, { "Division", "" }, { "Sync", "" } })
            expected.emplace_back (BrimvaleAudioProcessor::makeLfoParameterId (i, suffix), unit);

        for (const auto& [suffix, unit] : { std::pair<const char*, const char*> { "Rate", " Hz" }, { "Feel", " %" }, { "Smooth", " %" },
                                            { "Range", " %" }, { "Offset", " %" }, { "Retrigger", "" } })
            expected.emplace_back (BrimvaleAudioProcessor::makeWanderParameterId (i, suffix), unit);
    }

    for (int row = 0; row < BrimvaleAudioProcessor::numMatrixRows; ++row)
        expected.emplace_back (BrimvaleAudioProcessor::makeMatrixParameterId (row, "Depth"), " %");

    BrimvaleAudioProcessor processor;

    for (const auto& [id, unit] : expected)
    {
        // The suffix is looked up from the id text alone, so a misspelt or renamed id could still
        // get a matching unit; this check ties each row to a parameter that exists.
        ASSERT_NE (processor.getValueTreeState().getParameter (id), nullptr) << id;
        EXPECT_EQ (unitSuffixForParameter (id), unit) << id;
    }

    // Row order decides: case is ignored, and the first matching row wins.
    EXPECT_EQ (unitSuffixForParameter ("FREQUENCYRATE"), " Hz");
    // "fadeMix" contains both a word for seconds and one for percent; the percent row comes
    // earlier and wins.
    EXPECT_EQ (unitSuffixForParameter ("fadeMix"), " %");
    EXPECT_EQ (unitSuffixForParameter ("filterLowCut"), " Hz");
}
