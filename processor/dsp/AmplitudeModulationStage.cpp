#include "AmplitudeModulationStage.h"
#include "EffectWaveform.h"
#include "FastMath.h"
#include "OscillatorPhase.h"
#include "VectorClones.h"
#include "WetDryMix.h"

namespace
{
constexpr float minimumTargetHz = 0.05f;
constexpr float minimumChannelHz = 0.02f;
} // namespace

void AmplitudeModulationStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    frequencySmoother.reset (sampleRate, 0.025);
    frequencySmoother.setCurrentAndTargetValue (5.0f);
    depthSmoother.reset (sampleRate, 0.020);
    depthSmoother.setCurrentAndTargetValue (1.0f);
    biasSmoother.reset (sampleRate, 0.020);
    biasSmoother.setCurrentAndTargetValue (0.0f);
    shapeSmoother.reset (sampleRate, 0.020);
    shapeSmoother.setCurrentAndTargetValue (0.0f);
    spreadSmoother.reset (sampleRate, 0.030);
    spreadSmoother.setCurrentAndTargetValue (0.0f);

    reset();
}

void AmplitudeModulationStage::reset() noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        phaseFraction[channel] = 0.0;
        cycleCount[channel] = 0;
    }
}

BRIMVALE_VECTOR_CLONES
void AmplitudeModulationStage::process (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                        float frequencyHz, float depth, int waveform, float phaseDegrees,
                                        float stereoPhaseDegrees, float bias, float shape, float driveDb,
                                        float spreadCents, float width, float mix) noexcept
{
    const auto numChannels = std::min (2, buffer.getNumChannels());

    if (numChannels < 1)
        return;

    const auto maximumHz = static_cast<float> (0.45 * sampleRate);
    frequencySmoother.setTargetValue (frequencyHz < minimumTargetHz ? minimumTargetHz : std::min (maximumHz, frequencyHz));
    depthSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, depth));
    biasSmoother.setTargetValue (juce::jlimit (-1.0f, 1.0f, bias));
    shapeSmoother.setTargetValue (juce::jlimit (0.0f, 1.0f, shape));
    spreadSmoother.setTargetValue (juce::jlimit (0.0f, 100.0f, spreadCents));

    if (numSamples <= 0)
        return;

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
    auto depthRamp = depthSmoother;
    auto biasRamp = biasSmoother;
    auto shapeRamp = shapeSmoother;
    auto spreadRamp = spreadSmoother;
    auto runShaper = shaper;
    auto runSpread = spread;
    double phase[2] { phaseFraction[0], phaseFraction[1] };
    int64_t cycles[2] { cycleCount[0], cycleCount[1] };
    const auto rate = sampleRate;

    const auto channelFrequency = [maximumHz] (float frequency, float spreadRatio)
    {
        return clampChannelFrequency (frequency * spreadRatio, minimumChannelHz, maximumHz);
    };

    // Each sample is computed exactly as one pass through the stage would, but in short runs of
    // separate loops, so the CPU overlaps the samples' long arithmetic chains (shape, waveshaper,
    // drive) instead of waiting on each sample in turn.
    constexpr int runLength = 16;
    double positions[2][runLength];
    double* const positionRuns[2] { positions[0], positions[1] };
    double increments[2][runLength];
    double* const incrementRuns[2] { increments[0], increments[1] };
    float frequencies[runLength];
    float spreads[runLength];
    float modulators[2][runLength];
    float wet[2][runLength];
    float driven[2][runLength];
    float depthAmounts[runLength];
    float biasAmounts[runLength];
    float shapeAmounts[runLength];

    for (int runStart = 0; runStart < numSamples; runStart += runLength)
    {
        const auto count = std::min (runLength, numSamples - runStart);
        auto shapeIsSteady = true;

        if (! (frequencyRamp.isSmoothing() || depthRamp.isSmoothing() || biasRamp.isSmoothing()
               || shapeRamp.isSmoothing() || spreadRamp.isSmoothing()))
        {
            // No ramp is moving: every sample of the run sees the same values (a ramp at rest returns
            // its target without changing), so they and the phase increments are computed once.
            const auto frequency = frequencyRamp.getNextValue();
            std::fill (depthAmounts, depthAmounts + count, depthRamp.getNextValue());
            std::fill (biasAmounts, biasAmounts + count, biasRamp.getNextValue());
            std::fill (shapeAmounts, shapeAmounts + count, shapeRamp.getNextValue());
            runSpread.update (spreadRamp.getNextValue());
            const float spreadRatios[2] { runSpread.lowerRatio, runSpread.upperRatio };

            const double steadyIncrements[2] { static_cast<double> (channelFrequency (frequency, spreadRatios[0])) / rate,
                                               static_cast<double> (channelFrequency (frequency, spreadRatios[1])) / rate };

            const double* steady[2] { steadyIncrements, steadyIncrements + 1 };
            advanceOscillatorsOverRun (phase, cycles, phaseOffsets, numChannels, steady, 0, positionRuns, count);
        }
        else
        {
            // The ramps' values sample by sample, then the increments and positions they give
            // (a ratio of 1 multiplies exactly, so the frequency is the ramp's times the spread).
            for (int i = 0; i < count; ++i)
            {
                frequencies[i] = frequencyRamp.getNextValue();
                depthAmounts[i] = depthRamp.getNextValue();
                biasAmounts[i] = biasRamp.getNextValue();
                shapeAmounts[i] = shapeRamp.getNextValue();
                spreads[i] = spreadRamp.getNextValue();
                shapeIsSteady = shapeIsSteady && shapeAmounts[i] == shapeAmounts[0];
            }

            computeRampedIncrements (frequencies, spreads, count, numChannels, 1.0f, minimumChannelHz, maximumHz,
                                     rate, runSpread, incrementRuns);
            advanceOscillatorsOverRun (phase, cycles, phaseOffsets, numChannels, incrementRuns, 1, positionRuns, count);
        }

        for (int channel = 0; channel < numChannels; ++channel)
            fillEffectWaveformValues (waveform, positions[channel], count, channel, randomSeed, modulators[channel]);

        float* const shapedChannels[2] { modulators[0], modulators[1] };
        runShaper.applyToChannels (shapedChannels, numChannels, shapeAmounts, shapeIsSteady, count);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            drive.applyToRun (channelData[channel] + runStart, driven[channel], count);

            for (int i = 0; i < count; ++i)
            {
                // Map the biased modulator from -1..1 to 0..1, then blend with unity by depth.
                const auto depthAmount = depthAmounts[i];
                const auto contour = ((EffectMath::clampToUnitRange (modulators[channel][i] + biasAmounts[i]) + 1.0f) * 0.5f) * depthAmount
                                   + (1.0f - depthAmount);
                wet[channel][i] = driven[channel][i] * contour;
            }
        }

        float* const wetRuns[2] { wet[0], wet[1] };
        mixWetRun (wetRuns, channelData, runStart, numChannels, count, width, wetGain, dryGain);
    }

    frequencySmoother = frequencyRamp;
    depthSmoother = depthRamp;
    biasSmoother = biasRamp;
    shapeSmoother = shapeRamp;
    spreadSmoother = spreadRamp;
    shaper = runShaper;
    spread = runSpread;

    for (int channel = 0; channel < 2; ++channel)
    {
        phaseFraction[channel] = phase[channel];
        cycleCount[channel] = cycles[channel];
    }
}
