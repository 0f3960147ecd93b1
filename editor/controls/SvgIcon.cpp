#include "SvgIcon.h"

std::unique_ptr<juce::Drawable> createSvgIcon (const void* data, int size) { return juce::Drawable::createFromImageData (data, (size_t) size); }
