#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstring>

/** One modulation destination's parameter range as plain numbers, for the matrix on the audio
    thread. Its conversions repeat the framework's NormalisableRange arithmetic operation for
    operation, so they give bit-identical results, but inline and without the virtual and
    std::function calls behind getValue and getNormalisableRange. It also remembers the last
    result of each conversion and redoes one only when its input changes: most destinations sit
    still or move once per sub-block, and the skewed frequency ranges cost a log and an exp.

    The caches make it single-threaded: only the audio thread may call the get functions. */
class DestinationRange
{
public:
    /** Takes over a parameter's range (nullptr: a missing parameter, which reads as 0). A range the
        plain arithmetic does not reproduce (custom mapping functions) keeps using the parameter. */
    void attach (juce::RangedAudioParameter* parameterToUse)
    {
        *this = {};
        parameter = parameterToUse;

        if (parameter == nullptr)
            return;

        const auto& range = parameter->getNormalisableRange();
        start = range.start;
        end = range.end;
        interval = range.interval;
        skew = range.skew;
        symmetricSkew = range.symmetricSkew;
        floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter);
        usesPlainArithmetic = floatParameter != nullptr && reproduces (range);
    }

    /** The parameter's normalised value, exactly as its getValue() returns it; 0 when missing. */
    float getNormalisedValue() noexcept
    {
        if (! usesPlainArithmetic)
            return parameter != nullptr ? parameter->getValue() : 0.0f;

        const auto value = floatParameter->get();
        const auto bits = toBits (value);

        if (! normalisedIsCurrent || bits != lastValueBits)
        {
            lastValueBits = bits;
            lastNormalised = convertTo0to1 (snapToLegalValue (value));
            normalisedIsCurrent = true;
        }

        return lastNormalised;
    }

    /** snapToLegalValue (convertFrom0to1 (normalised clamped to 0..1)) of the parameter's range,
        exactly as the framework computes it; 0 when the parameter is missing. */
    float getModulatedPlainValue (float normalised) noexcept
    {
        if (parameter == nullptr)
            return 0.0f;

        const auto bits = toBits (normalised);

        if (! plainIsCurrent || bits != lastModulatedBits)
        {
            lastModulatedBits = bits;
            const auto proportion = juce::jlimit (0.0f, 1.0f, normalised);

            if (usesPlainArithmetic)
            {
                lastPlain = snapToLegalValue (convertFrom0to1 (proportion));
            }
            else
            {
                const auto& range = parameter->getNormalisableRange();
                lastPlain = range.snapToLegalValue (range.convertFrom0to1 (proportion));
            }

            plainIsCurrent = true;
        }

        return lastPlain;
    }

    // The framework's three conversions, written out in the same operations and order.
    float convertTo0to1 (float v) const noexcept
    {
        const auto proportion = juce::jlimit (0.0f, 1.0f, (v - start) / (end - start));

        if (skew == 1.0f)
            return proportion;

        if (! symmetricSkew)
            return std::pow (proportion, skew);

        const auto distanceFromMiddle = 2.0f * proportion - 1.0f;
        return (1.0f + std::pow (std::abs (distanceFromMiddle), skew) * (distanceFromMiddle < 0.0f ? -1.0f : 1.0f)) / 2.0f;
    }

    float convertFrom0to1 (float proportion) const noexcept
    {
        proportion = juce::jlimit (0.0f, 1.0f, proportion);

        if (! symmetricSkew)
        {
            if (skew != 1.0f && proportion > 0.0f)
                proportion = std::exp (std::log (proportion) / skew);

            return start + (end - start) * proportion;
        }

        auto distanceFromMiddle = 2.0f * proportion - 1.0f;

        if (skew != 1.0f && distanceFromMiddle != 0.0f)
            distanceFromMiddle = std::exp (std::log (std::abs (distanceFromMiddle)) / skew) * (distanceFromMiddle < 0.0f ? -1.0f : 1.0f);

        return start + (end - start) / 2.0f * (1.0f + distanceFromMiddle);
    }

    float snapToLegalValue (float v) const noexcept
    {
        if (interval > 0.0f)
            v = start + interval * std::floor ((v - start) / interval + 0.5f);

        return (v <= start || end <= start) ? start : (v >= end ? end : v);
    }

    /** False when the parameter is missing or its range needs the framework's own functions. */
    bool usesPlainConversions() const noexcept { return usesPlainArithmetic; }

private:
    static uint32_t toBits (float value) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    // A range built with mapping functions of its own ignores start/end/skew arithmetic; such a
    // range shows itself by disagreeing with the plain conversions somewhere across 0..1.
    bool reproduces (const juce::NormalisableRange<float>& range) const noexcept
    {
        constexpr int numProbes = 64;

        for (int i = 0; i <= numProbes; ++i)
        {
            const auto proportion = (float) i / (float) numProbes;
            const auto plain = range.convertFrom0to1 (proportion);

            if (toBits (plain) != toBits (convertFrom0to1 (proportion))
                || toBits (range.snapToLegalValue (plain)) != toBits (snapToLegalValue (plain))
                || toBits (range.convertTo0to1 (plain)) != toBits (convertTo0to1 (plain)))
                return false;
        }

        return true;
    }

    juce::RangedAudioParameter* parameter = nullptr;
    juce::AudioParameterFloat* floatParameter = nullptr;
    float start = 0.0f, end = 1.0f, interval = 0.0f, skew = 1.0f;
    bool symmetricSkew = false;
    bool usesPlainArithmetic = false;

    bool normalisedIsCurrent = false;
    uint32_t lastValueBits = 0;
    float lastNormalised = 0.0f;
    bool plainIsCurrent = false;
    uint32_t lastModulatedBits = 0;
    float lastPlain = 0.0f;
};
