#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading the framework's "VC2!" XML state block (magic, 32-bit little-endian text length,
// UTF-8 XML on one line, a zero byte) from data the host or a file hands us.
//
// The framework's parser (and the tree built from its result) recurses once per nesting
// level, so a deeply nested block overflows the stack. Entities declared in a DTD, and an
// '&' without a nearby ';', can turn text into markup that a depth count cannot see.
// Blocks are therefore checked before parsing: no DTD, plain entities only, bounded size
// and depth, processing instructions only before the document element. Nothing this system
// writes comes near those bounds.
namespace PluginStateXml
{
/** Larger XML texts are refused; a real state is a few tens of kilobytes. */
inline constexpr int maxTextBytes = 16 * 1024 * 1024;

/** Deeper documents are refused; the state itself is three levels deep. */
inline constexpr int maxElementDepth = 64;

/** The XML of a state block, or nullptr when the block is not one we can safely read.
    Header checks are the framework's: at least 9 bytes, the magic, a positive length;
    only the bytes actually present after the header are read, and they must be valid UTF-8. */
std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes);

/** True when the text is a single document element whose structure the framework's parser
    reads the way a plain XML reader would: no DOCTYPE, no declarations other than comments,
    processing instructions before the document element and CDATA, entities of letters, digits
    and '#' only, no more than maxDepth nested elements, and no attribute named twice in one
    element. */
bool isPlainDocument (const juce::String& text, int maxDepth);

/** Exponents with more significant digits than this are refused (the framework's number parser
    would overflow reading them); 9 digits reach far past the range of a double either way. */
inline constexpr int maxExponentDigits = 9;

/** True when the text is a finite decimal number (optional blanks, sign, digits, fraction,
    exponent of at most maxExponentDigits significant digits) and nothing else. */
bool isDecimalNumber (const juce::String& text);

/** Optional leading blanks and sign, then the digits up to the first other character;
    0 when there are no digits. Saturates instead of overflowing. */
int parseLeadingInteger (const juce::String& text);
} // namespace PluginStateXml
