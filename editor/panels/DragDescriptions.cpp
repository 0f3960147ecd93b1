#include "DragDescriptions.h"

#include <climits>
#include <cstdint>

namespace
{
// The blanks C's isspace knows in the "C" locale.
bool isCBlank (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

int DragDescriptions::numberAfterColon (const juce::String& description)
{
    const int colon = description.indexOfChar (':');

    if (colon < 0)
        return 0;

    auto p = description.getCharPointer() + (colon + 1);

    while (isCBlank (*p))
        ++p;

    bool negative = false;

    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }

    // Kept within the int range at every digit, so a long run of digits saturates.
    const std::int64_t limit = negative ? -(std::int64_t) INT_MIN : (std::int64_t) INT_MAX;
    std::int64_t value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (limit, value * 10 + (std::int64_t) (*p - '0'));

    return (int) (negative ? -value : value);
}

bool DragDescriptions::startDrag (juce::Component& source, const juce::String& description)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&source);

    if (container == nullptr || container->isDragAndDropActive())
        return false;

    // An empty image: the framework drags a snapshot of the source.
    container->startDragging (description, &source, juce::ScaledImage(), false, nullptr, nullptr);
    return true;
}
