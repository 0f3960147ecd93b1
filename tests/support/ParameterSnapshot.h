#pragma once

#include "BrimvaleAudioProcessor.h"

#include <map>

// Whole-processor parameter snapshots for tests that change many parameters at once.
namespace ParameterSnapshot
{
using Values = std::map<juce::String, float>; // parameter ID -> normalised value

inline Values take (BrimvaleAudioProcessor& processor)
{
    Values values;

    for (auto* each : processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (each))
            values[parameter->getParameterID()] = parameter->getValue();

    return values;
}

/** Sets every parameter to a seeded random legal value that differs from its default. */
inline void randomiseAwayFromDefaults (BrimvaleAudioProcessor& processor, juce::int64 seed)
{
    juce::Random random (seed);

    for (auto* each : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (each);

        if (parameter == nullptr)
            continue;

        const auto snap = [parameter] (float normalised)
        { return parameter->convertTo0to1 (parameter->convertFrom0to1 (normalised)); };

        const float defaultValue = parameter->getDefaultValue();
        float value = snap (random.nextFloat());

        if (std::abs (value - defaultValue) < 1.0e-4f)
            value = snap (defaultValue < 0.5f ? 1.0f : 0.0f);

        parameter->setValueNotifyingHost (value);
    }
}

/** IDs whose values differ by more than the tolerance (normalised). */
inline juce::StringArray differences (const Values& expected, const Values& actual, float tolerance = 1.0e-6f)
{
    juce::StringArray ids;

    for (const auto& [id, value] : expected)
    {
        const auto found = actual.find (id);

        if (found == actual.end() || std::abs (found->second - value) > tolerance)
            ids.add (id);
    }

    return ids;
}
} // namespace ParameterSnapshot
