#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// One Wander generator's running state: a random walk with a one-pole lag.
struct WanderState
{
    float smoothedValue = 0.0f;
    float targetValue = 0.0f;
    double samplesUntilStep = 0.0;
    bool retriggerWasOn = false;

    // The lag coefficient for the last (smooth, sub-block length, sample rate): it changes only
    // with them, so the exp is taken once per change rather than every sub-block.
    float lagSmooth = std::numeric_limits<float>::quiet_NaN();
    int lagNumSamples = -1;
    double lagSampleRate = std::numeric_limits<double>::quiet_NaN();
    double lagCoefficient = 0.0;
};

/** The Wander's settings for one sub-block: rate in Hz, the percentages scaled to 0..1 (offset -1..1). */
struct WanderSettings
{
    float rateHz = 0.08f;
    float feel = 0.5f;
    float smooth = 0.8f;
    float range = 1.0f;
    bool unipolar = true;
    bool retrigger = true;
    float offset = 0.0f;
};

/** Beats per step of a WanderDivision index (clamped to 0..20). */
double getWanderDivisionBeats (int division) noexcept;

/** bpm / 60 / beats of the division, in double precision, returned as float. */
float computeWanderSyncRateHz (double bpm, int division) noexcept;

/** Advances one Wander over numSamples and returns its new value. */
float advanceWanderState (WanderState& state, const WanderSettings& settings, int numSamples,
                          double sampleRate, bool transportRetrigger, juce::Random& random) noexcept;

/** One sub-block of the input peak follower: fast rise, slower fall. */
float advanceInputEnvelope (float level, float peak) noexcept;
