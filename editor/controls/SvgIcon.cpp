#include "SvgIcon.h"
#include "../look/Palette.h"

std::unique_ptr<juce::Drawable> createSvgIcon (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return nullptr;

    auto drawable = juce::Drawable::createFromImageData (data, (size_t) size);

    // The artwork is drawn in black or in 0xff1c274c; both become the accent.
    if (drawable != nullptr)
    {
        drawable->replaceColour (Palette::black, Palette::accent);
        drawable->replaceColour (juce::Colour (0xff1c274c), Palette::accent);
    }

    return drawable;
}
