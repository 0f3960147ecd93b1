#include "PluginStateXml.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
// The magic of the framework's XML state blocks: "VC2!" as a little-endian word.
constexpr juce::uint32 magicXmlNumber = 0x21324356;

bool isBlank (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }
bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
bool isAsciiLetter (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Names are held to ASCII: the framework's notion of a name character beyond ASCII follows
// the C locale, so anything else is refused rather than guessed at.
bool isNameChar (char c) noexcept
{
    return isAsciiLetter (c) || isDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

bool startsWith (const char* p, const char* prefix) noexcept
{
    return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
}

// Moves p past the next occurrence of terminator; false when there is none.
bool skipPast (const char*& p, const char* terminator) noexcept
{
    const auto* found = std::strstr (p, terminator);

    if (found == nullptr)
        return false;

    p = found + std::strlen (terminator);
    return true;
}

// '&' must start a short entity of letters, digits and '#' closed by ';'. Anything looser
// lets the framework's reader take the text up to some later ';' as markup.
bool skipEntity (const char*& p) noexcept
{
    jassert (*p == '&');
    const auto* start = ++p;

    while (isAsciiLetter (*p) || isDigit (*p) || *p == '#')
        if (++p - start > 12)
            return false;

    if (*p != ';' || p == start)
        return false;

    ++p;
    return true;
}

// After '<' of a start tag: name, attributes, then '>' or "/>".
// A repeated attribute name is an error, as in any XML reader: the framework would keep both,
// reading the first back but writing the last, so the state would change on its own round trip.
bool skipStartTag (const char*& p, bool& selfClosing)
{
    if (! isNameChar (*p))
        return false;

    while (isNameChar (*p))
        ++p;

    std::vector<std::string_view> attributeNames;

    for (;;)
    {
        while (isBlank (*p))
            ++p;

        if (p[0] == '/' && p[1] == '>')
        {
            p += 2;
            selfClosing = true;
            return true;
        }

        if (*p == '>')
        {
            ++p;
            selfClosing = false;
            return true;
        }

        if (! isNameChar (*p))
            return false;

        const auto* nameStart = p;

        while (isNameChar (*p))
            ++p;

        const std::string_view name (nameStart, (size_t) (p - nameStart));

        if (std::find (attributeNames.begin(), attributeNames.end(), name) != attributeNames.end())
            return false;

        attributeNames.push_back (name);

        while (isBlank (*p))
            ++p;

        if (*p++ != '=')
            return false;

        while (isBlank (*p))
            ++p;

        const char quote = *p++;

        if (quote != '"' && quote != '\'')
            return false;

        while (*p != quote)
        {
            if (*p == 0)
                return false;

            if (*p == '&')
            {
                if (! skipEntity (p))
                    return false;
            }
            else
            {
                ++p;
            }
        }

        ++p;
    }
}
} // namespace

namespace PluginStateXml
{
std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return {};

    if (juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    // A length with the top bit set reads as negative and is refused with zero.
    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredLength <= 0)
        return {};

    const int available = juce::jmin (sizeInBytes - 8, declaredLength);

    if (available > maxTextBytes)
        return {};

    // The framework's UTF-8 reader steps over a multi-byte character by its first byte alone, so
    // a broken sequence next to the end of the text would carry it past the terminator.
    if (! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data) + 8, available))
        return {};

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data) + 8, available);

    if (! isPlainDocument (text, maxElementDepth))
        return {};

    return juce::parseXML (text);
}

bool isPlainDocument (const juce::String& text, int maxDepth)
{
    const char* p = text.toRawUTF8();
    int depth = 0;

    for (;;)
    {
        if (depth == 0)
            while (isBlank (*p))
                ++p;

        if (*p == 0)
            return false; // no root, or the root is not closed

        if (*p != '<')
        {
            if (depth == 0)
                return false; // text outside the document element

            while (*p != '<')
            {
                if (*p == 0)
                    return false;

                if (*p == '&')
                {
                    if (! skipEntity (p))
                        return false;
                }
                else
                {
                    ++p;
                }
            }

            continue;
        }

        if (startsWith (p, "<!--"))
        {
            p += 4;

            if (! skipPast (p, "-->"))
                return false;

            continue;
        }

        if (startsWith (p, "<?"))
        {
            // Inside an element, the framework's reader loops forever on a processing instruction
            // that text follows (it skips the instruction, then rolls back to it to read the
            // text). Only the prolog may hold one; this system never writes one elsewhere.
            if (depth > 0)
                return false;

            p += 2;

            if (! skipPast (p, "?>"))
                return false;

            continue;
        }

        if (startsWith (p, "<![CDATA["))
        {
            if (depth == 0)
                return false;

            p += 9;

            if (! skipPast (p, "]]>"))
                return false;

            continue;
        }

        if (p[1] == '!')
            return false; // DOCTYPE or another declaration

        if (p[1] == '/')
        {
            if (depth == 0)
                return false;

            p += 2;

            if (! skipPast (p, ">"))
                return false;

            if (--depth == 0)
                return true; // whatever follows the document element is never read

            continue;
        }

        ++p;

        if (++depth > maxDepth)
            return false;

        bool selfClosing = false;

        if (! skipStartTag (p, selfClosing))
            return false;

        if (selfClosing && --depth == 0)
            return true;
    }
}

bool isDecimalNumber (const juce::String& text)
{
    const char* p = text.toRawUTF8();

    while (isBlank (*p))
        ++p;

    if (*p == '+' || *p == '-')
        ++p;

    int mantissaDigits = 0;

    while (isDigit (*p))
    {
        ++p;
        ++mantissaDigits;
    }

    if (*p == '.')
    {
        ++p;

        while (isDigit (*p))
        {
            ++p;
            ++mantissaDigits;
        }
    }

    if (mantissaDigits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        if (! isDigit (*p))
            return false;

        while (*p == '0')
            ++p;

        // The framework reads the exponent into an int without a bound, so a longer run of
        // digits overflows inside its parser; no value worth keeping has such an exponent.
        int exponentDigits = 0;

        while (isDigit (*p))
        {
            ++p;

            if (++exponentDigits > maxExponentDigits)
                return false;
        }
    }

    while (isBlank (*p))
        ++p;

    return *p == 0 && std::isfinite (text.getDoubleValue());
}

int parseLeadingInteger (const juce::String& text)
{
    const char* p = text.toRawUTF8();

    while (isBlank (*p))
        ++p;

    const bool negative = *p == '-';

    if (*p == '+' || *p == '-')
        ++p;

    long long magnitude = 0;

    while (isDigit (*p))
    {
        magnitude = juce::jmin (magnitude * 10 + (*p - '0'), (long long) INT_MAX + 1);
        ++p;
    }

    if (negative)
        return (int) -magnitude;

    return (int) juce::jmin (magnitude, (long long) INT_MAX);
}
} // namespace PluginStateXml
