#pragma once

#include "ChannelFrequencies.h"
#include "ShaperAndDrive.h"
#include "SteppedControlCache.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cstdint>

// Amplitude modulator: input (with drive) times a unipolar gain contour built from a shaped,
// biased bipolar modulator and blended with unity by depth; width and equal-power mix as the ring stage.
class AmplitudeModulationStage
{
public:
    static constexpr uint32_t randomSeed = 0x414D4F44; // "AMOD"

    void prepare (double newSampleRate);
    void reset() noexcept;

    /** Processes [startSample, startSample + numSamples) in place; plain units as the caller scales them. */
    void process (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                  float frequencyHz, float depth, int waveform, float phaseDegrees,
                  float stereoPhaseDegrees, float bias, float shape, float driveDb,
                  float spreadCents, float width, float mix) noexcept;

    double sampleRate = 44100.0;
    double phaseFraction[2] {};
    int64_t cycleCount[2] {};
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> frequencySmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> depthSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> biasSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shapeSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> spreadSmoother;

private:
    // Caches of pure functions of the controls, kept across calls so that steady controls cost no
    // transcendental per call. They never change what the stage outputs.
    TanhShaper shaper;
    SpreadRatioCache spread;
    SteppedControlCache steppedControls;
};
