/*
 * Pins the parameter list that a host sees: order, IDs, names, ranges, defaults and choice labels.
 * Each test builds its own processor and reads the list back, either by host position through
 * parameterAt or by ID through the value tree state. A table samples fixed positions with literal
 * values, while the family test walks whole blocks of positions and compares them with the ID
 * builders. Positions in this code count from 1, whereas the list index and the builders'
 * arguments count from 0.
 */
#include "BrimvaleAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct ExpectedParameter
{
    int position; // 1-based host order
    const char* id;
    const char* name;
    // The first four describe the juce::NormalisableRange, and defaultValue is in plain units, not
    // 0 to 1. The skew is the exponent applied to the proportion, so a range centred on c has skew
    // = log(0.5) / log((c - start) / (end - start)). For lfo1Fade with centre 1 in 0 to 10 that is
    // log(0.5) / log(0.1) = 0.30103.
    float start, end, interval, skew, defaultValue;
};

// A sample across every family and kind; choices and bools report their index range.
const ExpectedParameter expectedParameters[] = {
    { 1, "ringFrequency", "Ring Carrier Frequency", 0.1f, 20000.0f, 0.001f, 0.18160f, 440.0f },
    { 2, "ringFine", "Ring Fine Tune", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f },
    { 5, "ringFeedback", "Ring Feedback", -95.0f, 95.0f, 0.1f, 1.0f, 0.0f },
    { 9, "ringWidth", "Ring Width", 0.0f, 200.0f, 0.1f, 1.0f, 100.0f },
    { 11, "amFrequency", "AM Modulator Frequency", 0.05f, 20000.0f, 0.001f, 0.083471f, 5.0f },
    { 12, "amDepth", "AM Depth", 0.0f, 100.0f, 0.1f, 1.0f, 100.0f },
    { 15, "amBias", "AM Bias", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f },
    { 22, "masterOutput", "Master Output", -24.0f, 12.0f, 0.1f, 1.0f, 0.0f },
    { 23, "ringWave", "Ring Waveform", 0.0f, 10.0f, 1.0f, 1.0f, 0.0f },
    { 25, "effectOrder", "Effect Order", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { 26, "frequencyDisplay", "Frequency Display", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { 27, "lfo1Wave", "LFO 1 Wave", 0.0f, 6.0f, 1.0f, 1.0f, 0.0f },
    { 28, "lfo1Rate", "LFO 1 Rate", 0.01f, 20.0f, 0.001f, 0.18690f, 0.5f },
    { 29, "lfo1Sync", "LFO 1 Sync", 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
    { 30, "lfo1Division", "LFO 1 Division", 0.0f, 15.0f, 1.0f, 1.0f, 4.0f },
    { 31, "lfo1Phase", "LFO 1 Phase", 0.0f, 360.0f, 1.0f, 1.0f, 0.0f },
    { 34, "lfo1Fade", "LFO 1 Fade In", 0.0f, 10.0f, 0.01f, 0.30103f, 0.0f },
    { 62, "lfo4Offset", "LFO 4 Offset", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f },
    { 63, "wander1Rate", "Wander 1 Rate", 0.005f, 2.0f, 0.001f, 0.21127f, 0.08f },
    { 64, "wander1Sync", "Wander 1 Sync", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { 65, "wander1Division", "Wander 1 Period", 0.0f, 20.0f, 1.0f, 1.0f, 15.0f },
    { 67, "wander1Smooth", "Wander 1 Smooth", 0.0f, 100.0f, 0.1f, 1.0f, 80.0f },
    { 98, "wander4Offset", "Wander 4 Offset", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f },
    { 99, "mod1Enabled", "Mod 1 Enabled", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { 100, "mod1Source", "Mod 1 Source", 0.0f, 12.0f, 1.0f, 1.0f, 0.0f },
    { 101, "mod1Destination", "Mod 1 Destination", 0.0f, 22.0f, 1.0f, 1.0f, 0.0f },
    { 194, "mod24Depth", "Mod 24 Depth", -100.0f, 100.0f, 0.1f, 1.0f, 0.0f },
    { 195, "limiterMode", "Output Limiter", 0.0f, 5.0f, 1.0f, 1.0f, 1.0f },
};

// Takes the 1-based host position, so position 27 reads list index 26. The cast is needed because
// getParameters() hands out the base class, which has neither the ID nor the range. The function
// returns a reference, and gtest's ASSERT macros only work in functions returning void, hence
// EXPECT here.
juce::RangedAudioParameter& parameterAt (BrimvaleAudioProcessor& processor, int position)
{
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[position - 1]);
    EXPECT_NE (parameter, nullptr);
    return *parameter;
}
} // namespace

TEST (ParameterLayout, HostOrderIdsNamesRangesAndDefaults)
{
    BrimvaleAudioProcessor processor;
    // The total is 22 modulation destinations, 4 single controls (23 to 26), 4 x 9 LFO, 4 x 9
    // Wander and 24 x 4 matrix parameters plus the limiter: 22 + 4 + 36 + 36 + 96 + 1 = 195. It is
    // an ASSERT because the table below indexes up to position 195.
    ASSERT_EQ (processor.getParameters().size(), 195);

    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE (expected.id);
        auto& parameter = parameterAt (processor, expected.position);
        const auto& range = parameter.getNormalisableRange();

        EXPECT_EQ (parameter.getParameterID(), expected.id);
        EXPECT_EQ (parameter.getName (100), expected.name);
        EXPECT_EQ (parameter.getLabel(), "");
        EXPECT_FLOAT_EQ (range.start, expected.start);
        EXPECT_FLOAT_EQ (range.end, expected.end);
        EXPECT_FLOAT_EQ (range.interval, expected.interval);
        // The table holds rounded skews, so this comparison needs a tolerance where start, end and
        // interval do not.
        EXPECT_NEAR (range.skew, expected.skew, 1e-4f);
        // getDefaultValue() is normalised. Converting it back through the skewed range gives plain
        // units with a small rounding error, which the tolerance absorbs.
        EXPECT_NEAR (range.convertFrom0to1 (parameter.getDefaultValue()), expected.defaultValue, 1e-4f);
        EXPECT_TRUE (parameter.isAutomatable());
        EXPECT_FALSE (parameter.isMetaParameter());
    }
}

TEST (ParameterLayout, EveryParameterHasVersionHintOneAndAUniqueId)
{
    BrimvaleAudioProcessor processor;
    std::set<juce::String> ids;

    for (auto* p : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getVersionHint(), 1) << parameter->getParameterID();
        // insert() returns false in second when the ID is already in the set, so a duplicate fails
        // at its second occurrence and is named in the message.
        EXPECT_TRUE (ids.insert (parameter->getParameterID()).second) << parameter->getParameterID();
    }
}

TEST (ParameterLayout, IndexedFamiliesFollowTheBuilders)
{
    BrimvaleAudioProcessor processor;

    // LFO blocks start at position 27 and Wander blocks at 63, nine positions per generator. For n
    // = 2, k = 1 the LFO position is 27 + 18 + 1 = 46, the second suffix of LFO 3. The last LFO
    // position is 27 + 27 + 8 = 62, directly before the first Wander.
    for (int n = 0; n < 4; ++n)
    {
        for (int k = 0; k < 9; ++k)
        {
            EXPECT_EQ (parameterAt (processor, 27 + 9 * n + k).getParameterID(),
                       BrimvaleAudioProcessor::makeLfoParameterId (n, ParameterIds::lfoSuffixes[(size_t) k]));
            EXPECT_EQ (parameterAt (processor, 63 + 9 * n + k).getParameterID(),
                       BrimvaleAudioProcessor::makeWanderParameterId (n, ParameterIds::wanderSuffixes[(size_t) k]));
        }
    }

    // Four positions per row from 99: row 23 with k = 3 gives 99 + 92 + 3 = 194, which is
    // mod24Depth.
    for (int row = 0; row < 24; ++row)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (parameterAt (processor, 99 + 4 * row + k).getParameterID(),
                       BrimvaleAudioProcessor::makeMatrixParameterId (row, ParameterIds::matrixSuffixes[(size_t) k]));

    // Destination d sits at host position d + 1. The destination choice list has "Off" at 0, so a
    // matrix row's destination value equals the host position of the parameter it drives, for
    // example 22 for the master output.
    for (int d = 0; d < 22; ++d)
        EXPECT_EQ (parameterAt (processor, d + 1).getParameterID(), ParameterIds::modulationDestinationIds[(size_t) d]);

    // Builders take a zero-based index and write a one-based number into the ID: 23 becomes
    // "mod24".
    EXPECT_EQ (BrimvaleAudioProcessor::makeMatrixParameterId (23, "Depth"), "mod24Depth");
    EXPECT_EQ (BrimvaleAudioProcessor::makeWanderParameterId (0, "Division"), "wander1Division");
    EXPECT_EQ (BrimvaleAudioProcessor::makeLfoParameterId (3, "Offset"), "lfo4Offset");
}

TEST (ParameterLayout, CentredRangesPutTheCentreAtHalfAndSnapToTheirInterval)
{
    BrimvaleAudioProcessor processor;
    auto& state = processor.getValueTreeState();

    struct Case { const char* id; float centre; };
    for (const auto& c : { Case { "ringFrequency", 440.0f }, Case { "amFrequency", 5.0f },
                           Case { "lfo2Rate", 0.5f }, Case { "lfo3Fade", 1.0f }, Case { "wander4Rate", 0.08f } })
    {
        // At the centre value the skewed proportion must be 0.5, so half of the control's travel
        // lies on either side of it.
        const auto& range = state.getParameter (c.id)->getNormalisableRange();
        EXPECT_NEAR (range.convertTo0to1 (c.centre), 0.5f, 1e-4f) << c.id;
    }

    // The centre of this range is 1, but the default is its start, 0, which stays at normalised 0
    // whatever the skew.
    EXPECT_FLOAT_EQ (state.getParameter ("lfo1Fade")->getDefaultValue(), 0.0f);

    struct SnapCase { const char* id; float value, snapped; };
    // Legal values are whole intervals counted from the start of the range: 12.34 with step 0.1
    // becomes 12.3, and 12.6 with step 1 becomes 13. The last case lies beyond the end and is
    // clamped to 12 instead.
    for (const auto& c : { SnapCase { "ringPhase", 12.34f, 12.3f }, SnapCase { "ringFrequency", 440.00049f, 440.0f },
                           SnapCase { "lfo1Fade", 1.234f, 1.23f }, SnapCase { "lfo1Phase", 12.6f, 13.0f },
                           SnapCase { "masterOutput", 20.0f, 12.0f } })
        EXPECT_NEAR (state.getParameter (c.id)->getNormalisableRange().snapToLegalValue (c.value), c.snapped, 1e-3f) << c.id;
}

TEST (ParameterLayout, ChoiceListsAndDivisionDisplayOrder)
{
    using P = BrimvaleAudioProcessor;
    // Each list length is one more than the end of the matching index range in the table above: 11
    // waveforms go with a range of 0 to 10.
    EXPECT_EQ (P::getEffectWaveformNames().size(), 11);
    EXPECT_EQ (P::getEffectWaveformNames()[3], "Square");
    EXPECT_EQ (P::getLfoWaveformNames().size(), 7);
    EXPECT_EQ (P::getLfoWaveformNames()[3], "Saw Down");
    EXPECT_EQ (P::getLfoDivisionNames().size(), 16);
    EXPECT_EQ (P::getWanderDivisionNames().size(), 21);
    EXPECT_EQ (P::getWanderDivisionNames()[15], "2 bars");
    EXPECT_EQ (P::getModulationSourceNames().size(), 13);
    EXPECT_EQ (P::getModulationSourceNames()[0], "Off");
    EXPECT_EQ (P::getModulationSourceNames()[12], "Input Env");
    EXPECT_EQ (P::getModulationDestinationNames().size(), 23);
    EXPECT_EQ (P::getModulationDestinationNames()[0], "Off");
    EXPECT_EQ (P::getModulationDestinationNames()[22], "Master Output");
    EXPECT_EQ (P::getLimiterModeNames(), juce::StringArray ({ "Limiter Off", "Transparent", "Punch", "Soft Clip", "Hard Clip", "Saturate" }));

    // Maps a place in the displayed list to the stored division index. order[0] = 12 shows "1/64"
    // first although it is stored as 12, and order[12] = 0 shows "1/1". Only the display is
    // rearranged, so the stored indices keep their meaning.
    const auto order = P::getLfoDivisionDisplayOrder();
    ASSERT_EQ (order.size(), 16u);
    EXPECT_EQ (order[0], 12);
    EXPECT_EQ (order[12], 0);
    EXPECT_EQ (order[14], 14);

    juce::StringArray shown;
    for (auto index : order)
        shown.add (P::getLfoDivisionNames()[index]);

    EXPECT_EQ (shown.joinIntoString (","), "1/64,1/64T,1/32,1/32T,1/16,1/16T,1/8,1/8T,1/4,1/4T,1/2,1/2T,1/1,1/1T,2 bars,4 bars");

    BrimvaleAudioProcessor processor;
    auto* order1 = dynamic_cast<juce::AudioParameterChoice*> (processor.getValueTreeState().getParameter ("effectOrder"));
    ASSERT_NE (order1, nullptr);
    EXPECT_EQ (order1->choices, juce::StringArray ({ "Ring > AM", "AM > Ring" }));
}
