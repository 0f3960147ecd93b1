#pragma once

#include "ChannelFrequencies.h"
#include "ShaperAndDrive.h"
#include "SteppedControlCache.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

// Ring modulator: input (with feedback and drive) times a shaped bipolar carrier,
// mid/side width on the wet pair, equal-power dry/wet mix. Channels 0 and 1 only.
class RingModulationStage
{
public:
    static constexpr uint32_t randomSeed = 0x52494E47; // "RING"

    void prepare (double newSampleRate);
    void reset() noexcept;

    /** Processes [startSample, startSample + numSamples) in place; plain units as the caller scales them. */
    void process (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                  float frequencyHz, float fineCents, int waveform, float phaseDegrees,
                  float stereoPhaseDegrees, float feedback, float shape, float driveDb,
                  float spreadCents, float width, float mix) noexcept;

    double sampleRate = 44100.0;
    double phaseFraction[2] {};
    int64_t cycleCount[2] {};
    float feedbackMemory[2] {};
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> frequencySmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> feedbackSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shapeSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> spreadSmoother;

private:
    // Caches of pure functions of the controls, kept across calls so that steady controls cost no
    // transcendental per call. They never change what the stage outputs.
    TanhShaper shaper;
    SpreadRatioCache spread;
    SteppedControlCache steppedControls;
};
