#include "RingModulationStage.h"
#include "EffectWaveform.h"
#include "OscillatorPhase.h"
#include "VectorClones.h"
#include "WetDryMix.h"

namespace
{
constexpr float minimumTargetHz = 0.1f;
constexpr float minimumChannelHz = 0.05f;
constexpr float feedbackMemoryLimit = 2.0f;

// Bounds the returned wet sample whatever drive and shape do; a NaN (a non-finite input sample)
// is forgotten instead of being fed back for ever.
inline float clampFeedbackMemory (float wet) noexcept
{
    if (wet >= -feedbackMemoryLimit && wet <= feedbackMemoryLimit)
        return wet;

    if (wet > feedbackMemoryLimit)
        return feedbackMemoryLimit;

    return wet < -feedbackMemoryLimit ? -feedbackMemoryLimit : 0.0f;
}
} // namespace

void RingModulationStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    frequencySmoother.reset (sampleRate, 0.025);
    frequencySmoother.setCurrentAndTargetValue (440.0f);
    feedbackSmoother.reset (sampleRate, 0.020);
    feedbackSmoother.setCurrentAndTargetValue (0.0f);
    shapeSmoother.reset (sampleRate, 0.020);
    shapeSmoother.setCurrentAndTargetValue (0.0f);
    spreadSmoother.reset (sampleRate, 0.030);
    spreadSmoother.setCurrentAndTargetValue (0.0f);

    reset();
}

void RingModulationStage::reset() noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        phaseFraction[channel] = 0.0;
        cycleCount[channel] = 0;
        feedbackMemory[channel] = 0.0f;
    }
}

BRIMVALE_VECTOR_CLONES
void RingModulationStage::process (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                   float frequencyHz, float fineCents, int waveform, float phaseDegrees,
                                   float stereoPhaseDegrees, float feedback, float shape, float driveDb,
                                   float spreadCents, float width, float mix) noexcept
{
    const auto numChannels = std::min (2, buffer.getNumChannels());

    if (numChannels < 1)
        return;

    const auto maximumHz = static_cast<float> (0.45 * sampleRate);
    frequencySmoother.setTargetValue (frequencyHz < minimumTargetHz ? minimumTargetHz : std::min (maximumHz, frequencyHz));
    feedbackSmoother.setTargetValue (juce::jlimit (-0.95f, 0.95f, feedback));
    shapeSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, shape));
    spreadSmoother.setTargetValue (juce::jlimit (0.0f, 100.0f, spreadCents));

    if (numSamples <= 0)
        return;

    const auto fineRatio = steppedControls.getFineRatio (fineCents);
    const auto phaseCycles = phaseDegrees / 360.0f;
    const auto stereoCycles = stereoPhaseDegrees / 360.0f;
    const double phaseOffsets[2] { phaseCycles - 0.5f * stereoCycles, phaseCycles + 0.5f * stereoCycles };

    const auto drive = steppedControls.getDrive (driveDb);
    steppedControls.updateMix (mix);
    const auto wetGain = steppedControls.wetGain;
    const auto dryGain = steppedControls.dryGain;

    float* channelData[2] { buffer.getWritePointer (0, startSample),
                            numChannels > 1 ? buffer.getWritePointer (1, startSample) : nullptr };

    // The running state is worked on in local copies and stored back at the end: the compiler can
    // then keep it in registers, where members would be reloaded after every store to the audio
    // (which, as far as it knows, might alias them).
    auto frequencyRamp = frequencySmoother;
    auto feedbackRamp = feedbackSmoother;
    auto shapeRamp = shapeSmoother;
    auto spreadRamp = spreadSmoother;
    auto runShaper = shaper;
    auto runSpread = spread;
    double phase[2] { phaseFraction[0], phaseFraction[1] };
    int64_t cycles[2] { cycleCount[0], cycleCount[1] };
    float memory[2] { feedbackMemory[0], feedbackMemory[1] };
    const auto rate = sampleRate;

    const auto channelFrequency = [fineRatio, maximumHz] (float frequency, float spreadRatio)
    {
        return clampChannelFrequency (frequency * fineRatio * spreadRatio, minimumChannelHz, maximumHz);
    };

    // Each sample is computed exactly as one pass through the stage would, but in short runs of
    // separate loops: the oscillator bookkeeping, the carrier shapes and the waveshaper have no
    // dependence from one sample to the next, so the CPU overlaps their long arithmetic chains
    // instead of waiting on each sample in turn. Only the feedback path is truly sequential.
    constexpr int runLength = 16;
    double positions[2][runLength];
    double* const positionRuns[2] { positions[0], positions[1] };
    double increments[2][runLength];
    double* const incrementRuns[2] { increments[0], increments[1] };
    float frequencies[runLength];
    float spreads[runLength];
    float carriers[2][runLength];
    float wet[2][runLength];
    float driven[2][runLength];
    float feedbackAmounts[runLength];
    float gainedFeedback[runLength];
    float gainedInputs[2][runLength];
    float scaledCarriers[2][runLength];
    float shapeAmounts[runLength];

    for (int runStart = 0; runStart < numSamples; runStart += runLength)
    {
        const auto count = std::min (runLength, numSamples - runStart);
        auto feedbackIsOff = true;
        auto shapeIsSteady = true;

        if (! (frequencyRamp.isSmoothing() || feedbackRamp.isSmoothing() || shapeRamp.isSmoothing() || spreadRamp.isSmoothing()))
        {
            // No ramp is moving: every sample of the run sees the same values (a ramp at rest returns
            // its target without changing), so they and the phase increments are computed once.
            const auto frequency = frequencyRamp.getNextValue();
            const auto feedbackAmount = feedbackRamp.getNextValue();
            const auto shapeAmount = shapeRamp.getNextValue();
            runSpread.update (spreadRamp.getNextValue());
            const float spreadRatios[2] { runSpread.lowerRatio, runSpread.upperRatio };

            std::fill (feedbackAmounts, feedbackAmounts + count, feedbackAmount);
            std::fill (shapeAmounts, shapeAmounts + count, shapeAmount);
            feedbackIsOff = feedbackAmount == 0.0f;

            const double steadyIncrements[2] { static_cast<double> (channelFrequency (frequency, spreadRatios[0])) / rate,
                                               static_cast<double> (channelFrequency (frequency, spreadRatios[1])) / rate };

            const double* steady[2] { steadyIncrements, steadyIncrements + 1 };
            advanceOscillatorsOverRun (phase, cycles, phaseOffsets, numChannels, steady, 0, positionRuns, count);
        }
        else
        {
            // The ramps' values sample by sample, then the increments and positions they give.
            for (int i = 0; i < count; ++i)
            {
                frequencies[i] = frequencyRamp.getNextValue();
                feedbackAmounts[i] = feedbackRamp.getNextValue();
                shapeAmounts[i] = shapeRamp.getNextValue();
                spreads[i] = spreadRamp.getNextValue();
                feedbackIsOff = feedbackIsOff && feedbackAmounts[i] == 0.0f;
                shapeIsSteady = shapeIsSteady && shapeAmounts[i] == shapeAmounts[0];
            }

            computeRampedIncrements (frequencies, spreads, count, numChannels, fineRatio, minimumChannelHz, maximumHz,
                                     rate, runSpread, incrementRuns);
            advanceOscillatorsOverRun (phase, cycles, phaseOffsets, numChannels, incrementRuns, 1, positionRuns, count);
        }

        for (int channel = 0; channel < numChannels; ++channel)
            fillEffectWaveformValues (waveform, positions[channel], count, channel, randomSeed, carriers[channel]);

        float* const shapedChannels[2] { carriers[0], carriers[1] };
        runShaper.applyToChannels (shapedChannels, numChannels, shapeAmounts, shapeIsSteady, count);

        // Input plus returned wet sample, driven, times the carrier. Without feedback in this run
        // the memory term is zero, so leaving it out keeps the samples independent and only the
        // last wet sample needs remembering.
        if (feedbackIsOff)
        {
            for (int channel = 0; channel < numChannels; ++channel)
            {
                drive.applyToRun (channelData[channel] + runStart, driven[channel], count);

                for (int i = 0; i < count; ++i)
                    wet[channel][i] = carriers[channel][i] * driven[channel][i];

                memory[channel] = clampFeedbackMemory (wet[channel][count - 1]);
            }
        }
        else
        {
            // Every sample waits on the one before through the drive's tanh: this loop's speed is
            // that chain's latency, so everything that does not depend on the memory is worked out
            // first, in loops that vectorise: the drive's gain times the input and the feedback
            // amount, and the carrier over the drive's normaliser, which rides into the tanh.
            if (drive.active)
            {
                for (int i = 0; i < count; ++i)
                    gainedFeedback[i] = drive.gain * feedbackAmounts[i];

                for (int channel = 0; channel < numChannels; ++channel)
                {
                    for (int i = 0; i < count; ++i)
                    {
                        gainedInputs[channel][i] = drive.gain * channelData[channel][runStart + i];
                        scaledCarriers[channel][i] = carriers[channel][i] / drive.normaliser;
                    }
                }

                for (int i = 0; i < count; ++i)
                {
                    for (int channel = 0; channel < numChannels; ++channel)
                    {
                        wet[channel][i] = drive.applyPrescaled (gainedFeedback[i] * memory[channel] + gainedInputs[channel][i],
                                                                scaledCarriers[channel][i]);
                        memory[channel] = clampFeedbackMemory (wet[channel][i]);
                    }
                }
            }
            else
            {
                for (int i = 0; i < count; ++i)
                {
                    for (int channel = 0; channel < numChannels; ++channel)
                    {
                        wet[channel][i] = carriers[channel][i] * (feedbackAmounts[i] * memory[channel] + channelData[channel][runStart + i]);
                        memory[channel] = clampFeedbackMemory (wet[channel][i]);
                    }
                }
            }
        }

        float* const wetRuns[2] { wet[0], wet[1] };
        mixWetRun (wetRuns, channelData, runStart, numChannels, count, width, wetGain, dryGain);
    }

    frequencySmoother = frequencyRamp;
    feedbackSmoother = feedbackRamp;
    shapeSmoother = shapeRamp;
    spreadSmoother = spreadRamp;
    shaper = runShaper;
    spread = runSpread;

    for (int channel = 0; channel < 2; ++channel)
    {
        phaseFraction[channel] = phase[channel];
        cycleCount[channel] = cycles[channel];
        feedbackMemory[channel] = memory[channel];
    }
}
