/*
 * Turns the enabled matrix rows into destination values, publishes them through relaxed atomics
 * and records a thinned-out signal in two scope rings. applyModulationMatrix must run before
 * resolveDestinationValues, which uses the touched flags to choose between the modulated value and
 * the parameter's own. The scope path is separate: pushScopeSamples writes onward from a stored
 * position, and copyScopeSamples starts reading there.
 */
#include "BrimvaleAudioProcessor.h"
#include "dsp/VectorClones.h"

// The 24-row matrix, the values published for the editor and the editor's read operations.

BRIMVALE_VECTOR_CLONES
void BrimvaleAudioProcessor::applyModulationMatrix (float normalised[numDestinations], bool touched[numDestinations])
{
    using namespace ParameterIds;

    // The touched flags must be false on entry: one already set makes a row add to whatever
    // normalised happens to hold.
    for (int row = 0; row < numMatrixRows; ++row)
    {
        const auto* values = matrixParameterValues[row];

        if (values[matrixEnabled]->load (std::memory_order_relaxed) <= 0.5f)
            continue;

        const int source = (int) values[matrixSource]->load (std::memory_order_relaxed);
        const int destination = (int) values[matrixDestination]->load (std::memory_order_relaxed);

        if (source < 1 || source > numSources || destination < 1 || destination > numDestinations)
            continue;

        // Depth is scaled by 0.01 here and halved in the sum below: a source at 1.0 with depth 50
        // gives 1.0 * 0.5 * 0.5, a shift of 0.25 of the normalised range.
        const float depth = values[matrixDepth]->load (std::memory_order_relaxed) * 0.01f;
        const float sourceValue = modulationSourceValues[(size_t) (source - 1)].load (std::memory_order_relaxed);
        const auto d = (size_t) (destination - 1);

        // The first active row to reach a destination seeds it from the parameter's own position;
        // later rows add to that result.
        if (! touched[d])
        {
            touched[d] = true;
            normalised[d] = destinationRanges[d].getNormalisedValue(); // getValue() without the virtual call
        }

        // Each row clamps, so a later row starts from the clamped result of the earlier ones. As
        // max then min, the clamp jlimit gives (a NaN passes either way) without the branches,
        // which moving sources would keep mispredicting.
        normalised[d] = std::min (std::max (sourceValue * depth * 0.5f + normalised[d], 0.0f), 1.0f);
    }
}

BRIMVALE_VECTOR_CLONES
void BrimvaleAudioProcessor::resolveDestinationValues (const float normalised[numDestinations],
                                                       const bool touched[numDestinations],
                                                       float plain[numDestinations])
{
    for (size_t d = 0; d < (size_t) numDestinations; ++d)
    {
        if (touched[d])
        {
            modulatedDestinationValues[d].store (normalised[d], std::memory_order_relaxed);

            plain[d] = destinationRanges[d].getModulatedPlainValue (normalised[d]); // the range's snapped mapping
        }
        else
        {
            // Modulated values are clamped to 0 to 1, so a negative number marks an unmodulated
            // destination and sends getModulatedDestinationValue to the parameter itself.
            modulatedDestinationValues[d].store (-1.0f, std::memory_order_relaxed);
            plain[d] = destinationValues[d] != nullptr ? destinationValues[d]->load (std::memory_order_relaxed) : 0.0f;
        }
    }
}

BRIMVALE_VECTOR_CLONES
void BrimvaleAudioProcessor::pushScopeSamples (bool ringStageScope, const juce::AudioBuffer<float>& buffer,
                                               int startSample, int numSamples)
{
    const int ring = ringStageScope ? 0 : 1;
    const int channels = juce::jmin (2, buffer.getNumChannels());
    // With no channels the sum stays 0, and a divisor of 1 avoids dividing by zero.
    const float divisor = (float) juce::jmax (1, channels);
    // Long blocks are thinned to about four points: 512 samples give a step of 128 and 4 points,
    // while 6 samples give a step of 1 and 6 points.
    const int step = juce::jmax (1, numSamples / 4);
    int position = scopeWritePositions[ring].load (std::memory_order_relaxed);

    for (int j = 0; j < numSamples; j += step)
    {
        float sum = 0.0f;

        for (int channel = 0; channel < channels; ++channel)
            sum += buffer.getSample (channel, startSample + j);

        // A NaN (a broken input sample) would pass the clamp and reach the editor's drawing code.
        const float point = sum / divisor;
        scopeBuffers[ring][position].store (std::isnan (point) ? 0.0f : juce::jlimit (-1.5f, 1.5f, point), std::memory_order_relaxed);
        position = (position + 1) % scopeSize;
    }

    scopeWritePositions[ring].store (position, std::memory_order_relaxed);
}

//==============================================================================
float BrimvaleAudioProcessor::getModulationSourceValue (int sourceIndex) const
{
    return juce::isPositiveAndBelow (sourceIndex, numSources) ? modulationSourceValues[(size_t) sourceIndex].load() : 0.0f;
}

float BrimvaleAudioProcessor::getModulatedDestinationValue (int destinationIndex) const
{
    if (! juce::isPositiveAndBelow (destinationIndex, numDestinations))
        return 0.0f;

    const auto published = modulatedDestinationValues[(size_t) destinationIndex].load (std::memory_order_relaxed);

    if (published >= 0.0f)
        return published;

    auto* parameter = destinationParameters[(size_t) destinationIndex];
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

bool BrimvaleAudioProcessor::isDestinationModulated (int destinationIndex) const
{
    using namespace ParameterIds;

    if (! juce::isPositiveAndBelow (destinationIndex, numDestinations))
        return false;

    // This reads the row settings, not the published values, so an enabled row aimed here counts
    // whatever its source or depth. Rows number destinations from 1, hence the + 1.
    for (int row = 0; row < numMatrixRows; ++row)
        if (matrixParameterValues[row][matrixEnabled]->load() > 0.5f
            && (int) matrixParameterValues[row][matrixDestination]->load() == destinationIndex + 1)
            return true;

    return false;
}

void BrimvaleAudioProcessor::copyScopeSamples (bool ringStageScope, float* destination) const
{
    const int ring = ringStageScope ? 0 : 1;
    const int position = scopeWritePositions[ring].load (std::memory_order_relaxed);

    // The stored position is the slot to be written next, so it holds the oldest point: from
    // position 3 the copy runs round to slot 2. The destination needs room for scopeSize floats.
    for (int i = 0; i < scopeSize; ++i)
        destination[i] = scopeBuffers[ring][(position + i) % scopeSize].load (std::memory_order_relaxed);
}
