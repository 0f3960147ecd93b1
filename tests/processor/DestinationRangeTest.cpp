#include "BrimvaleAudioProcessor.h"
#include "dsp/DestinationRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// DestinationRange stands in for the framework's range conversions on the audio path, so it must
// agree with them to the last bit, for every destination's range and for inputs the matrix can
// produce (and some it should not), including after its caches have seen other values.
namespace
{
uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// A dense sweep of 0..1, the floats closest to both ends, and values outside the range.
std::vector<float> proportionsToTry()
{
    std::vector<float> values;
    constexpr int steps = 1 << 18;

    for (int i = 0; i <= steps; ++i)
        values.push_back ((float) i / (float) steps);

    auto low = 0.0f, high = 1.0f;

    for (int i = 0; i < 2048; ++i)
    {
        low = std::nextafter (low, 1.0f);
        high = std::nextafter (high, 0.0f);
        values.push_back (low);
        values.push_back (high);
    }

    for (const auto v : { -0.0f, -0.25f, 1.25f, -1.0e30f, 1.0e30f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN() })
        values.push_back (v);

    return values;
}

struct Destinations
{
    BrimvaleAudioProcessor processor;

    juce::RangedAudioParameter* parameter (int d)
    {
        return processor.getValueTreeState().getParameter (ParameterIds::modulationDestinationIds[(size_t) d]);
    }
};
} // namespace

TEST (DestinationRangeTest, ModulatedValuesMatchTheFrameworkBitForBit)
{
    auto destinations = std::make_unique<Destinations>();
    const auto proportions = proportionsToTry();

    for (int d = 0; d < ParameterIds::numDestinations; ++d)
    {
        auto* parameter = destinations->parameter (d);
        ASSERT_NE (parameter, nullptr) << d;
        const auto& range = parameter->getNormalisableRange();

        DestinationRange cached;
        cached.attach (parameter);
        ASSERT_TRUE (cached.usesPlainConversions()) << d;

        int mismatches = 0;

        for (const auto p : proportions)
        {
            const auto expected = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p)));
            mismatches += bitsOf (cached.getModulatedPlainValue (p)) != bitsOf (expected) ? 1 : 0;

            // Each conversion on its own too, on unsnapped values across and beyond the range.
            const auto plain = range.start + (range.end - range.start) * (1.4f * p - 0.2f);
            mismatches += bitsOf (cached.convertFrom0to1 (p)) != bitsOf (range.convertFrom0to1 (p)) ? 1 : 0;
            mismatches += bitsOf (cached.snapToLegalValue (plain)) != bitsOf (range.snapToLegalValue (plain)) ? 1 : 0;
            mismatches += bitsOf (cached.convertTo0to1 (plain)) != bitsOf (range.convertTo0to1 (plain)) ? 1 : 0;
        }

        EXPECT_EQ (mismatches, 0) << ParameterIds::modulationDestinationIds[(size_t) d];
    }
}

TEST (DestinationRangeTest, NormalisedValueFollowsTheParameterLikeGetValue)
{
    auto destinations = std::make_unique<Destinations>();
    constexpr int steps = 1 << 16;

    for (int d = 0; d < ParameterIds::numDestinations; ++d)
    {
        auto* parameter = destinations->parameter (d);
        DestinationRange cached;
        cached.attach (parameter);

        // The default value first (the parameter may never have been set), then a sweep that
        // changes the value at every step, then repeats of one value served from the cache.
        EXPECT_EQ (bitsOf (cached.getNormalisedValue()), bitsOf (parameter->getValue())) << d;
        int mismatches = 0;

        for (int i = 0; i <= steps; ++i)
        {
            parameter->setValue ((float) (((int64_t) i * 40503) % (steps + 1)) / (float) steps); // 64-bit: i * 40503 overflows int
            mismatches += bitsOf (cached.getNormalisedValue()) != bitsOf (parameter->getValue()) ? 1 : 0;
            mismatches += bitsOf (cached.getNormalisedValue()) != bitsOf (parameter->getValue()) ? 1 : 0;
        }

        EXPECT_EQ (mismatches, 0) << ParameterIds::modulationDestinationIds[(size_t) d];
    }
}

TEST (DestinationRangeTest, CachesNeverServeAStaleValue)
{
    auto destinations = std::make_unique<Destinations>();
    auto* frequency = destinations->parameter (0); // skewed, 0.001 Hz steps
    const auto& range = frequency->getNormalisableRange();
    DestinationRange cached;
    cached.attach (frequency);

    const auto expected = [&range] (float p) { return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p))); };

    // Alternating inputs, a value equal to an earlier one, -0 after +0, and a NaN that must not stick.
    for (const auto p : { 0.3f, 0.7f, 0.3f, 0.3f, 0.0f, -0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f })
    {
        const auto value = cached.getModulatedPlainValue (p);
        EXPECT_EQ (bitsOf (value), bitsOf (expected (p))) << p;
    }

    // A missing parameter reads as 0 both ways.
    DestinationRange missing;
    missing.attach (nullptr);
    EXPECT_EQ (missing.getNormalisedValue(), 0.0f);
    EXPECT_EQ (missing.getModulatedPlainValue (0.6f), 0.0f);
    EXPECT_FALSE (missing.usesPlainConversions());
}

TEST (DestinationRangeTest, RangesWithMappingFunctionsUseTheFramework)
{
    // A range whose mapping is a function of its own: start/end arithmetic would get it wrong.
    juce::NormalisableRange<float> squared (0.0f, 10.0f,
                                            [] (float s, float e, float p) { return s + (e - s) * p * p; },
                                            [] (float s, float e, float v) { return std::sqrt ((v - s) / (e - s)); });
    juce::AudioParameterFloat floatParameter (juce::ParameterID { "squared", 1 }, "Squared", squared, 2.5f);
    juce::RangedAudioParameter& parameter = floatParameter;

    DestinationRange cached;
    cached.attach (&parameter);
    EXPECT_FALSE (cached.usesPlainConversions());

    for (const auto p : { 0.0f, 0.2f, 0.5f, 0.9f, 1.0f })
    {
        EXPECT_EQ (cached.getModulatedPlainValue (p), squared.snapToLegalValue (squared.convertFrom0to1 (p))) << p;
        parameter.setValue (p);
        EXPECT_EQ (cached.getNormalisedValue(), parameter.getValue()) << p;
    }
}
