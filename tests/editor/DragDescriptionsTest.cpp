#include "PanelTestSupport.h"

#include <climits>

TEST (DragDescriptions, NumberAfterTheFirstColonReadsAsAtoiWithoutOverflow)
{
    const struct { const char* text; int expected; } cases[] {
        { "modsource:7", 7 },
        { "lfo:0", 0 },
        { "wander: \t\n 3", 3 },     // leading blanks
        { "lfo:+2", 2 },
        { "lfo:-3x", -3 },           // digits end at the first non-digit
        { "lfo:12:5", 12 },
        { "a:b:5", 0 },              // only the first colon counts
        { "lfo:", 0 },
        { "lfo:x1", 0 },
        { "lfo:+-1", 0 },
        { "lfo:- 1", 0 },
        { "no colon 5", 0 },
        { "", 0 },
        { "n:2147483647", INT_MAX },
        { "n:2147483648", INT_MAX },  // saturates
        { "n:99999999999999999999999", INT_MAX },
        { "n:-2147483648", INT_MIN },
        { "n:-99999999999999999999999", INT_MIN },
        { "n:0007", 7 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DragDescriptions::numberAfterColon (c.text), c.expected) << '"' << c.text << '"';

    // Characters beyond ASCII before the colon do not shift the reading.
    EXPECT_EQ (DragDescriptions::numberAfterColon (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9:42"))), 42);
}
