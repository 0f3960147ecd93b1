/*
 * Builds the plug-in's whole parameter set and later resolves it into pointers for quick reading.
 * Small factory helpers wrap the JUCE parameter classes, and the add functions group them into
 * global, LFO, Wander and matrix families that createParameterLayout joins in a fixed order. The
 * choice lists and ID builders are shared with other code, so a list position or an ID suffix is a
 * contract: stored values, the randomise actions and cacheParameterPointers rely on it. The
 * caching step looks parameters up by ID, so it needs apvts to have been built from this layout
 * first.
 */
#include "BrimvaleAudioProcessor.h"

#include <cmath>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using FloatParameter = juce::AudioParameterFloat;
using ChoiceParameter = juce::AudioParameterChoice;
using BoolParameter = juce::AudioParameterBool;

// JUCE's version hint, shared by the IDs that makeId builds. The Audio Unit wrapper orders
// parameters by it, so a parameter added in a later release should carry a higher hint of its own
// rather than raise this one.
constexpr int parameterVersion = 1;

juce::ParameterID makeId (const juce::String& id) { return { id, parameterVersion }; }

// The default value comes before the interval here but last in makeCentred. All are floats, so
// arguments in the wrong order still compile.
std::unique_ptr<FloatParameter> makeLinear (const juce::String& id, const juce::String& name,
                                             float start, float end, float defaultValue, float interval = 0.1f)
{
    return std::make_unique<FloatParameter> (makeId (id), name, juce::NormalisableRange<float> (start, end, interval), defaultValue);
}

// The centre sets the skew of the control, not its default. LFO Fade In, for example, has 1.0 at
// mid-travel yet starts at 0.0.
std::unique_ptr<FloatParameter> makeCentred (const juce::String& id, const juce::String& name, float start, float end,
                                              float centre, float interval, float defaultValue)
{
    return std::make_unique<FloatParameter> (makeId (id), name,
                                             BrimvaleAudioProcessor::makeCentredRange (start, end, centre, interval),
                                             defaultValue);
}

// The raw value of a choice is its index held as a float, so reordering a list changes what an
// already stored index means, and changing its length shifts normalised automation.
std::unique_ptr<ChoiceParameter> makeChoice (const juce::String& id, const juce::String& name,
                                              const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<ChoiceParameter> (makeId (id), name, choices, defaultIndex);
}

std::unique_ptr<BoolParameter> makeBool (const juce::String& id, const juce::String& name, bool defaultValue)
{
    return std::make_unique<BoolParameter> (makeId (id), name, defaultValue);
}

// The first 22 entries, from the ring frequency to the master output, follow the same order as the
// names in getModulationDestinationNames after "Off".
void addGlobalParameters (Layout& layout)
{
    namespace id = ParameterIds;
    const auto waveforms = BrimvaleAudioProcessor::getEffectWaveformNames();

    layout.add (makeCentred (id::ringFrequency, "Ring Carrier Frequency", 0.1f, 20000.0f, 440.0f, 0.001f, 440.0f),
                     makeLinear (id::ringFine, "Ring Fine Tune", -100.0f, 100.0f, 0.0f),
                     makeLinear (id::ringPhase, "Ring Phase", 0.0f, 360.0f, 0.0f),
                     makeLinear (id::ringStereoPhase, "Ring Stereo Phase", -180.0f, 180.0f, 0.0f),
                     makeLinear (id::ringFeedback, "Ring Feedback", -95.0f, 95.0f, 0.0f),
                     makeLinear (id::ringShape, "Ring Shape", 0.0f, 100.0f, 0.0f),
                     makeLinear (id::ringDrive, "Ring Drive", 0.0f, 12.0f, 0.0f),
                     makeLinear (id::ringSpread, "Ring Spread", 0.0f, 100.0f, 0.0f),
                     makeLinear (id::ringWidth, "Ring Width", 0.0f, 200.0f, 100.0f),
                     makeLinear (id::ringMix, "Ring Mix", 0.0f, 100.0f, 100.0f),
                     makeCentred (id::amFrequency, "AM Modulator Frequency", 0.05f, 20000.0f, 5.0f, 0.001f, 5.0f),
                     makeLinear (id::amDepth, "AM Depth", 0.0f, 100.0f, 100.0f),
                     makeLinear (id::amPhase, "AM Phase", 0.0f, 360.0f, 0.0f),
                     makeLinear (id::amStereoPhase, "AM Stereo Phase", -180.0f, 180.0f, 0.0f),
                     makeLinear (id::amBias, "AM Bias", -100.0f, 100.0f, 0.0f),
                     makeLinear (id::amShape, "AM Shape", 0.0f, 100.0f, 0.0f),
                     makeLinear (id::amDrive, "AM Drive", 0.0f, 12.0f, 0.0f),
                     makeLinear (id::amSpread, "AM Spread", 0.0f, 100.0f, 0.0f),
                     makeLinear (id::amWidth, "AM Width", 0.0f, 200.0f, 100.0f),
                     makeLinear (id::amMix, "AM Mix", 0.0f, 100.0f, 100.0f),
                     makeLinear (id::masterMix, "Master Mix", 0.0f, 100.0f, 100.0f),
                     makeLinear (id::masterOutput, "Master Output", -24.0f, 12.0f, 0.0f),
                     makeChoice (id::ringWave, "Ring Waveform", waveforms, 0),
                     makeChoice (id::amWave, "AM Waveform", waveforms, 0),
                     makeChoice (id::effectOrder, "Effect Order", { "Ring > AM", "AM > Ring" }, 0),
                     makeChoice (id::frequencyDisplay, "Frequency Display", { "Hz", "Note" }, 0));
}

// Takes a zero-based index but shows a one-based number: index 0 gives the name "LFO 1 Rate" and
// the ID "lfo1Rate".
void addLfoParameters (Layout& layout, int index)
{
    const auto prefix = "LFO " + juce::String (index + 1);
    // These suffixes must match the entries of ParameterIds::lfoSuffixes. With a mismatch the
    // lookup in cacheParameterPointers finds no parameter and stores a null pointer.
    const auto idFor = [index] (const char* suffix) { return BrimvaleAudioProcessor::makeLfoParameterId (index, suffix); };

    // Division defaults to index 4, which is "1/4" in the LFO list. The phase passes an interval
    // of 1.0 in place of the usual 0.1.
    layout.add (makeChoice (idFor ("Wave"), prefix + " Wave", BrimvaleAudioProcessor::getLfoWaveformNames(), 0),
                     makeCentred (idFor ("Rate"), prefix + " Rate", 0.01f, 20.0f, 0.5f, 0.001f, 0.5f),
                     makeBool (idFor ("Sync"), prefix + " Sync", true),
                     makeChoice (idFor ("Division"), prefix + " Division", BrimvaleAudioProcessor::getLfoDivisionNames(), 4),
                     makeLinear (idFor ("Phase"), prefix + " Phase", 0.0f, 360.0f, 0.0f, 1.0f),
                     makeBool (idFor ("Unipolar"), prefix + " Unipolar", true),
                     makeBool (idFor ("Retrigger"), prefix + " Retrigger", true),
                     makeCentred (idFor ("Fade"), prefix + " Fade In", 0.0f, 10.0f, 1.0f, 0.01f, 0.0f),
                     makeLinear (idFor ("Offset"), prefix + " Offset", -100.0f, 100.0f, 0.0f));
}

// Has the same number of parameters as an LFO, nine, which lets cacheParameterPointers fill both
// families in one loop over the slots.
void addWanderParameters (Layout& layout, int index)
{
    const auto prefix = "Wander " + juce::String (index + 1);
    const auto idFor = [index] (const char* suffix) { return BrimvaleAudioProcessor::makeWanderParameterId (index, suffix); };

    // The Division suffix is shown to the user as "Period". Its default, index 15, is "2 bars" in
    // the Wander list; the same index in the LFO list would be "4 bars".
    layout.add (makeCentred (idFor ("Rate"), prefix + " Rate", 0.005f, 2.0f, 0.08f, 0.001f, 0.08f),
                     makeBool (idFor ("Sync"), prefix + " Sync", false),
                     makeChoice (idFor ("Division"), prefix + " Period", BrimvaleAudioProcessor::getWanderDivisionNames(), 15),
                     makeLinear (idFor ("Feel"), prefix + " Feel", 0.0f, 100.0f, 50.0f),
                     makeLinear (idFor ("Smooth"), prefix + " Smooth", 0.0f, 100.0f, 80.0f),
                     makeLinear (idFor ("Range"), prefix + " Range", 0.0f, 100.0f, 100.0f),
                     makeBool (idFor ("Unipolar"), prefix + " Unipolar", true),
                     makeBool (idFor ("Retrigger"), prefix + " Retrigger", true),
                     makeLinear (idFor ("Offset"), prefix + " Offset", -100.0f, 100.0f, 0.0f));
}

// A new row starts disabled, with source and destination at "Off" and no depth, so it routes
// nothing until it is set up.
void addMatrixRowParameters (Layout& layout, int row)
{
    const auto prefix = "Mod " + juce::String (row + 1);
    const auto idFor = [row] (const char* suffix) { return BrimvaleAudioProcessor::makeMatrixParameterId (row, suffix); };

    layout.add (makeBool (idFor ("Enabled"), prefix + " Enabled", false),
                     makeChoice (idFor ("Source"), prefix + " Source", BrimvaleAudioProcessor::getModulationSourceNames(), 0),
                     makeChoice (idFor ("Destination"), prefix + " Destination", BrimvaleAudioProcessor::getModulationDestinationNames(), 0),
                     makeLinear (idFor ("Depth"), prefix + " Depth", -100.0f, 100.0f, 0.0f));
}
} // namespace

// Hosts that address parameters by position depend on this order, so inserting one in the middle
// moves those after it.
juce::AudioProcessorValueTreeState::ParameterLayout BrimvaleAudioProcessor::createParameterLayout()
{
    // Each family is added in one step, so the host sees exactly this order.
    Layout layout;
    addGlobalParameters (layout);

    for (int n = 0; n < numGenerators; ++n)
        addLfoParameters (layout, n);

    for (int n = 0; n < numGenerators; ++n)
        addWanderParameters (layout, n);

    for (int row = 0; row < numMatrixRows; ++row)
        addMatrixRowParameters (layout, row);

    // Index 1 is "Transparent", so the limiter is on by default. It stands apart from the other
    // global parameters, at the end of the layout.
    layout.add (makeChoice (ParameterIds::limiterMode, "Output Limiter", getLimiterModeNames(), 1));
    return layout;
}

// Serves both the ring and AM waveform choices, so an edit here changes both at once.
juce::StringArray BrimvaleAudioProcessor::getEffectWaveformNames()
{
    return { "Sine", "Triangle", "Saw Up", "Square", "Saw Down", "Pulse 25%", "Half Sine", "Absolute Sine",
             "Exponential", "S&H", "Smooth Random" };
}

juce::StringArray BrimvaleAudioProcessor::getLfoWaveformNames()
{
    return { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Smooth Random" };
}

// The order here defines the stored index and is not the order of length: the two longest periods
// come last, after the shortest notes.
juce::StringArray BrimvaleAudioProcessor::getLfoDivisionNames()
{
    return { "1/1", "1/1T", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T",
             "1/16", "1/16T", "1/32", "1/32T", "1/64", "1/64T", "2 bars", "4 bars" };
}

// Lists indices into getLfoDivisionNames from the 1/64 pair up to "4 bars", so a menu can be
// sorted without touching stored values. It must stay a permutation of that list: a new division
// needs its index added here too.
std::vector<int> BrimvaleAudioProcessor::getLfoDivisionDisplayOrder()
{
    return { 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15 };
}

juce::StringArray BrimvaleAudioProcessor::getWanderDivisionNames()
{
    return { "1/64", "1/64T", "1/32", "1/32T", "1/16", "1/16T", "1/8", "1/8T", "1/4", "1/4T", "1/2",
             "1/2T", "1/1", "1/1T", "1 bar", "2 bars", "4 bars", "8 bars", "16 bars", "32 bars", "64 bars" };
}

// Positions must agree with ModulationSource: 0 is off, 1 to 4 the LFOs, 5 to 8 the Wanders and 9
// to 12 the performance sources. The randomise actions treat these as contiguous runs.
juce::StringArray BrimvaleAudioProcessor::getModulationSourceNames()
{
    return { "Off", "LFO 1", "LFO 2", "LFO 3", "LFO 4", "Wander 1", "Wander 2", "Wander 3", "Wander 4",
             "Mod Wheel", "Velocity", "Aftertouch", "Input Env" };
}

// Index 0 means no destination, so real ones start at 1, and code that draws one at random adds 1
// to a zero-based number.
juce::StringArray BrimvaleAudioProcessor::getModulationDestinationNames()
{
    return { "Off", "Ring Frequency", "Ring Fine", "Ring Phase", "Ring Stereo Phase", "Ring Feedback",
             "Ring Shape", "Ring Drive", "Ring Spread", "Ring Width", "Ring Mix", "AM Frequency", "AM Depth",
             "AM Phase", "AM Stereo Phase", "AM Bias", "AM Shape", "AM Drive", "AM Spread", "AM Width",
             "AM Mix", "Master Mix", "Master Output" };
}

juce::StringArray BrimvaleAudioProcessor::getLimiterModeNames()
{
    return { "Limiter Off", "Transparent", "Punch", "Soft Clip", "Hard Clip", "Saturate" };
}

// The ID is the key under which a value is found, so changing the prefix or numbering cuts the
// link to values stored under the old one.
juce::String BrimvaleAudioProcessor::makeLfoParameterId (int index, const juce::String& suffix)
{
    return "lfo" + juce::String (index + 1) + suffix;
}

juce::String BrimvaleAudioProcessor::makeWanderParameterId (int index, const juce::String& suffix)
{
    return "wander" + juce::String (index + 1) + suffix;
}

// Rows are zero-based in code and one-based in the ID: row 4 with "Depth" gives "mod5Depth".
juce::String BrimvaleAudioProcessor::makeMatrixParameterId (int row, const juce::String& suffix)
{
    return "mod" + juce::String (row + 1) + suffix;
}

juce::NormalisableRange<float> BrimvaleAudioProcessor::makeCentredRange (float start, float end, float centre, float interval)
{
    const float skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    return { start, end, interval, skew, false };
}

// Resolves the string IDs once, so later reads are plain atomic loads. The pointers refer to
// objects owned by apvts and are valid only as long as it is; an unknown ID yields null.
void BrimvaleAudioProcessor::cacheParameterPointers()
{
    for (int d = 0; d < numDestinations; ++d)
    {
        destinationParameters[(size_t) d] = apvts.getParameter (ParameterIds::modulationDestinationIds[(size_t) d]);
        destinationValues[(size_t) d] = apvts.getRawParameterValue (ParameterIds::modulationDestinationIds[(size_t) d]);
        // Uses the parameter pointer stored two lines above, so it has to follow that lookup.
        destinationRanges[(size_t) d].attach (destinationParameters[(size_t) d]);
    }

    for (int n = 0; n < numGenerators; ++n)
    {
        // One slot number k indexes both suffix tables, so the two must have the same length even
        // though a given slot means different things in each.
        for (int k = 0; k < ParameterIds::numGeneratorSlots; ++k)
        {
            lfoParameterValues[n][k] = apvts.getRawParameterValue (makeLfoParameterId (n, ParameterIds::lfoSuffixes[(size_t) k]));
            wanderParameterValues[n][k] = apvts.getRawParameterValue (makeWanderParameterId (n, ParameterIds::wanderSuffixes[(size_t) k]));
        }
    }

    for (int row = 0; row < numMatrixRows; ++row)
        for (int k = 0; k < ParameterIds::numMatrixSlots; ++k)
            matrixParameterValues[row][k] = apvts.getRawParameterValue (makeMatrixParameterId (row, ParameterIds::matrixSuffixes[(size_t) k]));

    // These four are choices, so the atomics hold an index as a float and readers convert it to an
    // integer.
    effectOrderValue = apvts.getRawParameterValue (ParameterIds::effectOrder);
    limiterModeValue = apvts.getRawParameterValue (ParameterIds::limiterMode);
    ringWaveValue = apvts.getRawParameterValue (ParameterIds::ringWave);
    amWaveValue = apvts.getRawParameterValue (ParameterIds::amWave);
}
