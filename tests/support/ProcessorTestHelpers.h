#pragma once

#include "BrimvaleAudioProcessor.h"

#include <optional>

// Small host-side helpers shared by the processor tests.
namespace ProcessorTestHelpers
{
/** A play head whose position the test sets before each block. */
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;

    void set (bool playing, std::optional<double> ppq, std::optional<double> bpm)
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        if (ppq) info.setPpqPosition (*ppq);
        if (bpm) info.setBpm (*bpm);
        position = info;
    }
};

/** The framework records parameter changes into the undo manager on its own timer; a state copy flushes them now. */
inline void flushUndoRecording (BrimvaleAudioProcessor& processor) { (void) processor.getValueTreeState().copyState(); }

inline float plainValue (BrimvaleAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

inline void setPlain (BrimvaleAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double sampleRate, float amplitude, int64_t startSample = 0)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) (startSample + i) / sampleRate);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, value);
    }
}

/** The largest absolute sample difference between two buffers of the same size. */
inline float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float difference = 0.0f;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            difference = juce::jmax (difference, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));

    return difference;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
} // namespace ProcessorTestHelpers
