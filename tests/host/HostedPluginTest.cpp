/*
 * Loads the built bundle into fresh instances and checks what comes back through the hosting
 * interface: description, parameter layout, buses, latency, audio and saved state. The tests that
 * process audio follow one path: loadOrFail, prepareToPlay, blocks of signal sent through
 * processBlock, checks on what the buffer then holds, and releaseResources. The buffer is
 * processed in place, so it is refilled before every block. Expected names, defaults and latencies
 * are written out here as plain values, so a deliberate change to the plug-in's layout has to be
 * repeated here by hand.
 */
#include "EditorTestHarness.h"
#include "HostedPlugin.h"
#include "Spectrum.h"

#include <gtest/gtest.h>

// What a host sees from the outside of the built VST3 bundle.

namespace
{
// Uses EXPECT because gtest's ASSERT macros return without a value and so only work in void
// functions. A failed load therefore still returns null, and each caller needs its own ASSERT_NE
// before touching the instance.
std::unique_ptr<juce::AudioPluginInstance> loadOrFail (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::String error;
    auto plugin = HostedPlugin::load (sampleRate, blockSize, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// The reference names of the layout, built independently of the plug-in's own code.
juce::StringArray expectedParameterNames()
{
    // Order is part of the contract: a name's index plus one is its layout position. These 26 take
    // positions 1 to 26, so "AM Mix" is 20 and "Master Output" is 22.
    juce::StringArray names { "Ring Carrier Frequency", "Ring Fine Tune", "Ring Phase", "Ring Stereo Phase",
                              "Ring Feedback", "Ring Shape", "Ring Drive", "Ring Spread", "Ring Width", "Ring Mix",
                              "AM Modulator Frequency", "AM Depth", "AM Phase", "AM Stereo Phase", "AM Bias",
                              "AM Shape", "AM Drive", "AM Spread", "AM Width", "AM Mix", "Master Mix",
                              "Master Output", "Ring Waveform", "AM Waveform", "Effect Order", "Frequency Display" };

    // Positions 27 to 62, nine per LFO: LFO n starts at 27 + 9 x (n - 1), so "LFO 1 Division" is
    // 30.
    for (int n = 1; n <= 4; ++n)
        for (auto* suffix : { " Wave", " Rate", " Sync", " Division", " Phase", " Unipolar", " Retrigger", " Fade In", " Offset" })
            names.add ("LFO " + juce::String (n) + suffix);

    // Positions 63 to 98, so "Wander 1 Period" is 65.
    for (int n = 1; n <= 4; ++n)
        for (auto* suffix : { " Rate", " Sync", " Period", " Feel", " Smooth", " Range", " Unipolar", " Retrigger", " Offset" })
            names.add ("Wander " + juce::String (n) + suffix);

    // Positions 99 to 194, four per slot: "Mod 1 Enabled" is 99 and "Mod 24 Depth" is 194.
    for (int n = 1; n <= 24; ++n)
        for (auto* suffix : { " Enabled", " Source", " Destination", " Depth" })
            names.add ("Mod " + juce::String (n) + suffix);

    names.add ("Output Limiter");
    return names;
}

// Writes the same sine to every channel. The caller keeps phaseSamples between calls, starting at
// 0, so that consecutive blocks join without a jump; a click at each block edge would spread
// energy over the spectrum and raise peaks.
void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double sampleRate, float amplitude, int64_t& phaseSamples)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The phase comes from the absolute sample number in double precision, not from a running
        // sum, so rounding errors don't build up over many blocks.
        const auto value = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) (phaseSamples + i) / sampleRate);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, value);
    }

    phaseSamples += buffer.getNumSamples();
}
} // namespace

TEST (HostedPlugin, DescriptionMatchesTheProductIdentity)
{
    ASSERT_TRUE (HostedPlugin::getBundle().isDirectory()) << HostedPlugin::getBundle().getFullPathName();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, HostedPlugin::getBundle().getFullPathName());
    // Must stop the test on failure, since the first entry is dereferenced next.
    ASSERT_EQ (descriptions.size(), 1);

    const auto& description = *descriptions[0];
    EXPECT_EQ (description.name, "Brimvale");
    EXPECT_EQ (description.manufacturerName, "Brimhollowfield");
    EXPECT_EQ (description.version, "0.1.0");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (HostedPlugin, ExposesTheLayoutInOrderWithDefaultsPlusBypass)
{
    auto plugin = loadOrFail();
    ASSERT_NE (plugin, nullptr);

    const auto expected = expectedParameterNames();
    // 26 + 4 x 9 + 4 x 9 + 24 x 4 + 1 = 195.
    ASSERT_EQ (expected.size(), 195);

    const auto& parameters = plugin->getParameters();
    // At least one more than the layout, for the bypass. Further host-side parameters may follow,
    // and the lower bound keeps the indexing below in range.
    ASSERT_GE (parameters.size(), 196);

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (parameters[i]->getName (100), expected[i]) << "position " << i + 1;

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // A zero-based index: the layout fills 0 to 194, so the bypass comes directly after it.
    EXPECT_EQ (parameters.indexOf (bypass), 195);

    // Defaults as normalised values: the centred frequencies sit at 0.5, switches and choices at their index.
    struct Default { int position; float normalised; };
    // Positions count from 1, as in expectedParameterNames. A choice is its index over the last
    // index: 4/15 is index 4 of 0 to 15, and 0.2 at position 195 is limiter mode 1 of 0 to 5.
    for (const auto& d : { Default { 1, 0.5f }, Default { 9, 0.5f }, Default { 10, 1.0f }, Default { 11, 0.5f },
                           Default { 22, 24.0f / 36.0f }, Default { 28, 0.5f }, Default { 29, 1.0f }, Default { 30, 4.0f / 15.0f },
                           Default { 65, 15.0f / 20.0f }, Default { 99, 0.0f }, Default { 195, 0.2f } })
    {
        // A fresh instance has to start at its defaults, so the current value and the reported
        // default are checked separately.
        EXPECT_NEAR (parameters[d.position - 1]->getValue(), d.normalised, 1e-3f) << "position " << d.position;
        EXPECT_NEAR (parameters[d.position - 1]->getDefaultValue(), d.normalised, 1e-3f) << "position " << d.position;
    }
}

TEST (HostedPlugin, BusesProgramsAndAudio)
{
    auto plugin = loadOrFail (48000.0, 512);
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    // The VST3 wrapper publishes a program list only for more than one program: the host sees none.
    EXPECT_LE (plugin->getNumPrograms(), 1);
    EXPECT_EQ (plugin->getProgramName (0), "");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    plugin->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int64_t phase = 0;

    for (int block = 0; block < 20; ++block)
    {
        fillSine (buffer, 1000.0, 48000.0, 0.5f, phase);
        plugin->processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
    }

    // Silence is finite too, so the last block must also carry signal. It starts 9728 samples in,
    // far beyond the latency.
    EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.01f);
    plugin->releaseResources();
}

namespace
{
// Host parameter index of a layout position (1-based), as a DAW addresses it.
juce::AudioProcessorParameter& hostParameter (juce::AudioPluginInstance& plugin, int position)
{
    // The position must lie between 1 and the parameter count: JUCE's array returns null for an
    // index out of range, and this dereferences it. The reference is valid only while the plug-in
    // lives.
    return *plugin.getParameters()[position - 1];
}

constexpr int amMixPosition = 20;
constexpr int limiterModePosition = 195;

// Modes run from 0 to 5, so mode 2 becomes 0.4.
float limiterModeNormalised (int mode) { return (float) mode / 5.0f; }

// The plug-in reports a latency change to its host asynchronously, as in a real DAW: true once
// the host has taken the expected latency.
bool hostHasLatency (juce::AudioPluginInstance& plugin, int expected)
{
    return EditorTestHarness::pumpUntil ([&] { return plugin.getLatencySamples() == expected; });
}
} // namespace

TEST (HostedPlugin, ReportsTheLookAheadAsLatency)
{
    struct Case { double rate; int latency; };
    // Each latency is 1.5 ms in whole samples: 44100 x 0.0015 = 66.15 gives 66, and 96000 x 0.0015
    // gives 144.
    for (const auto& c : { Case { 44100.0, 66 }, Case { 48000.0, 72 }, Case { 96000.0, 144 } })
    {
        auto plugin = loadOrFail (c.rate, 256);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (c.rate, 256);
        EXPECT_TRUE (hostHasLatency (*plugin, c.latency)) << c.rate << ": the host has " << plugin->getLatencySamples();
        EXPECT_EQ (plugin->getLatencySamples(), c.latency) << c.rate;
        plugin->releaseResources();
    }
}

TEST (HostedPlugin, BypassIsAnExactDelayOfTheLatency)
{
    auto plugin = loadOrFail (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    EXPECT_TRUE (hostHasLatency (*plugin, 72)) << "the host has " << plugin->getLatencySamples();
    const int latency = plugin->getLatencySamples();
    // The comparison at the end subtracts this from an unsigned index, so a wrong latency has to
    // stop the test here.
    ASSERT_EQ (latency, 72);

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);

    // Noise rather than a sine, because a periodic signal could also match at a wrong delay. The
    // fixed seed makes a failure repeatable.
    juce::Random random (42);
    std::vector<float> input, output[2];
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8; ++block)
    {
        for (int i = 0; i < 256; ++i)
        {
            const float value = random.nextFloat() * 2.0f - 1.0f;
            input.push_back (value);
            buffer.setSample (0, i, value);
            // A different signal on the right exposes swapped or mixed channels. Scaling by -0.5
            // is exact in binary floating point, which allows the exact comparison below.
            buffer.setSample (1, i, -0.5f * value);
        }

        plugin->processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            output[channel].insert (output[channel].end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + 256);
    }

    // The first block may still carry the switch to bypass; from then on the path is a pure delay.
    for (size_t i = 512; i < output[0].size(); ++i)
    {
        // The first index is 512, so the lookup starts at input[440] and never goes below zero.
        ASSERT_EQ (output[0][i], input[i - (size_t) latency]) << i;
        ASSERT_EQ (output[1][i], -0.5f * input[i - (size_t) latency]) << i;
    }

    plugin->releaseResources();
}

TEST (HostedPlugin, RingModulatesASineIntoItsSidebands)
{
    constexpr double rate = 48000.0;
    auto plugin = loadOrFail (rate, 512);
    ASSERT_NE (plugin, nullptr);

    // Takes the AM stage out of the result, which would otherwise add sidebands of its own.
    hostParameter (*plugin, amMixPosition).setValueNotifyingHost (0.0f);
    plugin->prepareToPlay (rate, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    std::vector<float> output;
    int64_t phase = 0;

    for (int block = 0; block < 40; ++block)
    {
        fillSine (buffer, 1000.0, rate, 0.5f, phase);
        plugin->processBlock (buffer, midi);

        // Skips 8 x 512 = 4096 samples, about 85 ms, and leaves 32 blocks or 16384 samples to
        // measure.
        if (block >= 8) // past the 25 ms frequency glide and the look-ahead
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }

    const auto amplitude = [&] (double frequency) { return Spectrum::toneAmplitude (output.data(), (int) output.size(), frequency, rate); };

    // 0.5 x sin(1000) x sin(440) = 0.25 x (cos(560) - cos(1440))
    EXPECT_NEAR (amplitude (560.0), 0.25, 0.02);
    EXPECT_NEAR (amplitude (1440.0), 0.25, 0.02);
    // Neither the input nor the carrier may leak through: the product of two sines holds only
    // their sum and difference.
    EXPECT_LT (amplitude (1000.0), 0.005);
    EXPECT_LT (amplitude (440.0), 0.005);
    plugin->releaseResources();
}

TEST (HostedPlugin, LimitingModesHoldTheCeilingForALoudInput)
{
    for (int mode : { 1, 2 })
    {
        auto plugin = loadOrFail (48000.0, 512);
        ASSERT_NE (plugin, nullptr);
        hostParameter (*plugin, limiterModePosition).setValueNotifyingHost (limiterModeNormalised (mode));
        plugin->prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        int64_t phase = 0;
        // Gathered from the first block on, so an overshoot while the limiter first reacts counts
        // as well.
        float peak = 0.0f;

        for (int block = 0; block < 40; ++block)
        {
            fillSine (buffer, 997.0, 48000.0, 3.98f, phase); // +12 dB
            plugin->processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                peak = juce::jmax (peak, buffer.getMagnitude (channel, 0, 512));
        }

        EXPECT_LE (peak, 0.96605f) << "mode " << mode;
        // Keeps a muted or heavily attenuated output from passing as limited.
        EXPECT_GT (peak, 0.5f) << "mode " << mode;
        plugin->releaseResources();
    }
}

TEST (HostedPlugin, StateSavedFromOneInstanceRestoresIntoAnother)
{
    auto first = loadOrFail();
    auto second = loadOrFail();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    juce::Random random (2024);
    const auto& parameters = first->getParameters();

    // Covers the layout only; the bypass at index 195 keeps its value.
    for (int i = 0; i < 195; ++i)
        parameters[i]->setValueNotifyingHost (random.nextFloat());

    juce::MemoryBlock state;
    first->getStateInformation (state);
    // Two empty blocks would compare equal at the end, so the saved state must have content first.
    ASSERT_GT (state.getSize(), 9u);

    second->setStateInformation (state.getData(), (int) state.getSize());

    // The plug-in snaps each value to its parameter's steps and choices, so compare what it shows,
    // and the saved blocks byte for byte.
    for (int i = 0; i < 195; ++i)
    {
        auto* expected = parameters[i];
        auto* restored = second->getParameters()[i];
        EXPECT_EQ (restored->getCurrentValueAsText(), expected->getCurrentValueAsText()) << expected->getName (100);
    }

    juce::MemoryBlock restoredState;
    second->getStateInformation (restoredState);
    // Equal bytes also cover saved content that no parameter text shows, and require that saving
    // the same state twice gives the same block.
    EXPECT_EQ (restoredState, state);
}
