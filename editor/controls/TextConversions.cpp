/*
 * Turns knob values into text and typed text back into values. The parsers write their output
 * argument only on success, so a caller's value survives bad input. Note names use equal
 * temperament with A4 at 440 Hz and note number 69 in both directions, which lets a displayed note
 * be typed back in.
 */
#include "TextConversions.h"

#include <cmath>
#include <cstdlib>

namespace
{
const char* const noteNames[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

/** strtod over the whole text: false when it reads nothing or a value that is not finite. */
bool readFiniteNumber (const juce::String& text, double& value)
{
    const char* start = text.toRawUTF8();
    char* end = nullptr;
    const double result = std::strtod (start, &end);

    if (end == start || ! std::isfinite (result))
        return false;

    value = result;
    return true;
}
} // namespace

juce::String unitSuffixForParameter (const juce::String& parameterId)
{
    struct Row
    {
        std::initializer_list<const char*> substrings;
        const char* suffix;
    };

    // First match wins: "masterOutput" is a level, "lfo1Rate" a frequency.
    static const Row rows[] {
        { { "frequency", "LowCut", "HighCut" }, " Hz" },
        { { "Feedback", "Damping", "Spread", "Width", "Mix", "Brightness", "Harmonicity", "Feel", "Smooth", "Range", "Depth",
            "Bias", "Shape", "Offset" }, " %" },
        { { "Fine" }, " ct" },
        { { "Drive", "Output" }, " dB" },
        { { "Decay", "Fade" }, " s" },
        { { "Rate" }, " Hz" },
        { { "Phase" }, " deg" },
    };

    // Row order settles IDs that match twice: one holding both "Mix" and "Drive" gets " %". An ID
    // without a match gets no suffix.
    for (const auto& row : rows)
        for (const auto* substring : row.substrings)
            if (parameterId.containsIgnoreCase (substring))
                return row.suffix;

    return {};
}

bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    return trimmed.isNotEmpty() && readFiniteNumber (trimmed, value);
}

bool parseFrequencyText (const juce::String& text, double& hz)
{
    // Upper-casing makes a flat sign a "B", so "Bb" becomes "BB": the first letter is the note,
    // the second the flat.
    const auto s = text.trim().toUpperCase().removeCharacters (" \t\r\n");

    if (s.isEmpty())
        return false;

    static const juce::String letters ("CDEFGAB");
    static constexpr int letterSemitones[7] { 0, 2, 4, 5, 7, 9, 11 };
    const int letter = letters.indexOfChar (s[0]);

    // Text that does not start with a note letter is read as Hz, so "440 Hz" gives 440.
    if (letter < 0)
        return parseNumber (s, hz);

    const int length = s.length();
    // Reading past the end yields 0, which is neither digit nor sign, so the scans below stop by
    // themselves.
    const auto at = [&s, length] (int i) { return i < length ? s[i] : (juce::juce_wchar) 0; };

    int semitone = letterSemitones[letter];
    int p = 1;

    if (length > 1 && s[1] == '#')
    {
        ++semitone;
        p = 2;
    }
    else if (length > 1 && s[1] == 'B')
    {
        --semitone;
        p = 2;
    }

    // The octave's digit run is read as a double: a long run then gives an infinite or zero
    // frequency, which is refused below, where an int would overflow.
    const bool negativeOctave = at (p) == '-' && isDigit (at (p + 1));
    int digit = negativeOctave ? p + 1 : p;
    // A name without an octave counts as octave 0, so "A" gives 27.5 Hz.
    double octave = 0.0;

    if (isDigit (at (digit)))
    {
        while (isDigit (at (digit)))
            octave = octave * 10.0 + (double) (at (digit++) - '0');

        if (negativeOctave)
            octave = -octave;

        p = digit;
    }

    double cents = 0.0;

    // A minus straight after the note name was already taken as the octave's sign, so "A-25" means
    // octave -25 while "A4-25" means 25 cents below A4.
    if (at (p) == '+' || at (p) == '-')
    {
        int end = p + 1;

        while (isDigit (at (end)) || at (end) == '.')
            ++end;

        if (! readFiniteNumber (s.substring (p, end), cents))
            return false;

        p = end;

        if (at (p) == 'C')
            ++p;
    }

    // Unlike plain numbers, note names allow no trailing text: "A4X" is refused.
    if (p != length)
        return false;

    // For "A4" this is 9 + 48 + 12 = 69, which gives exactly 440 Hz.
    const double noteNumber = (double) semitone + 12.0 * octave + 12.0 + cents / 100.0;
    const double result = 440.0 * std::pow (2.0, (noteNumber - 69.0) / 12.0);

    if (! std::isfinite (result) || result <= 0.0)
        return false;

    hz = result;
    return true;
}

juce::String frequencyToNoteName (double hz)
{
    // Written as a negated comparison so that NaN is caught as well.
    if (! (hz > 0.0) || ! std::isfinite (hz))
        return "--";

    const double x = 12.0 * std::log2 (hz / 440.0) + 69.0;
    // Rounding to the nearest note keeps the cents within -50 to 50: 450 Hz is about 69.39, shown
    // as "A4+39c".
    const int n = (int) std::round (x);
    const int cents = (int) std::round ((x - (double) n) * 100.0);

    // Rounded down below note 0 too, so the text reads back as the same note.
    const int octave = (int) std::floor ((double) n / 12.0) - 1;
    // The remainder of a negative number is negative in C++, so it is shifted into 0 to 11: note
    // -1 becomes 11 and reads as B-2.
    const int pitchClass = ((n % 12) + 12) % 12;

    return juce::String (noteNames[pitchClass]) + juce::String (octave) + (cents >= 0 ? "+" : "") + juce::String (cents) + "c";
}
