#include "BrimvaleAudioProcessor.h"
#include "UndoTransactionNames.h"

// Every change the system makes outside a control gesture goes through these two setters,
// each one complete host gesture; actions open their named undo transaction first.

namespace
{
// The value-tree state records parameter changes into the undo manager on its own timer.
// Writing them out now puts changes made before this point into the transaction that was
// open when they were made, not into whatever transaction happens to be open later.
void recordPendingParameterChanges (juce::AudioProcessorValueTreeState& state)
{
    (void) state.copyState();
}

bool differs (float a, float b) noexcept { return std::abs (a - b) > 1.0e-7f; }
} // namespace

void BrimvaleAudioProcessor::beginUndoTransaction (const juce::String& name)
{
    recordPendingParameterChanges (apvts);
    undoManager.beginNewTransaction (name);
}

void BrimvaleAudioProcessor::setParameterNormalisedValue (const juce::String& parameterId, float normalisedValue)
{
    auto* parameter = apvts.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    const float target = juce::jlimit (0.0f, 1.0f, normalisedValue);

    if (! differs (parameter->getValue(), target))
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (target);
    parameter->endChangeGesture();
}

void BrimvaleAudioProcessor::setParameterPlainValue (const juce::String& parameterId, float plainValue)
{
    auto* parameter = apvts.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    setParameterNormalisedValue (parameterId, range.convertTo0to1 (range.snapToLegalValue (plainValue)));
}

bool BrimvaleAudioProcessor::undo()
{
    // A change made just before the click is the one the user means to undo.
    recordPendingParameterChanges (apvts);

    if (! undoManager.canUndo())
        return false;

    const bool undone = undoManager.undo();

    if (undone)
    {
        dspResetPending.exchange (true);
        reloadMidiCcMappingsFromState();
    }

    return undone;
}

bool BrimvaleAudioProcessor::redo()
{
    recordPendingParameterChanges (apvts);

    if (! undoManager.canRedo())
        return false;

    const bool redone = undoManager.redo();

    if (redone)
    {
        dspResetPending.exchange (true);
        reloadMidiCcMappingsFromState();
    }

    return redone;
}

void BrimvaleAudioProcessor::initialiseAllParameters()
{
    beginUndoTransaction (UndoTransactionNames::initialiseAll);

    for (auto* each : getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (each);

        if (parameter == nullptr)
            continue;

        const float defaultValue = parameter->getDefaultValue();

        if (! differs (parameter->getValue(), defaultValue))
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (defaultValue);
        parameter->endChangeGesture();
    }

    dspResetPending.exchange (true);
}

void BrimvaleAudioProcessor::initialiseEffectStage (bool ringStageSelected)
{
    if (! compoundActionInProgress)
        beginUndoTransaction (ringStageSelected ? UndoTransactionNames::initialiseRingStage
                                                : UndoTransactionNames::initialiseAmplitudeStage);

    struct PlainValue
    {
        const char* parameterId;
        float value;
    };

    // The layout's defaults, in the order the stage's controls are laid out.
    static constexpr PlainValue ringDefaults[] {
        { ParameterIds::ringFrequency, 440.0f }, { ParameterIds::ringFine, 0.0f }, { ParameterIds::ringPhase, 0.0f },
        { ParameterIds::ringStereoPhase, 0.0f }, { ParameterIds::ringFeedback, 0.0f }, { ParameterIds::ringShape, 0.0f },
        { ParameterIds::ringDrive, 0.0f }, { ParameterIds::ringSpread, 0.0f }, { ParameterIds::ringWidth, 100.0f },
        { ParameterIds::ringMix, 100.0f }, { ParameterIds::ringWave, (float) EffectWaveform::sine }
    };

    static constexpr PlainValue amplitudeDefaults[] {
        { ParameterIds::amFrequency, 5.0f }, { ParameterIds::amDepth, 100.0f }, { ParameterIds::amPhase, 0.0f },
        { ParameterIds::amStereoPhase, 0.0f }, { ParameterIds::amBias, 0.0f }, { ParameterIds::amShape, 0.0f },
        { ParameterIds::amDrive, 0.0f }, { ParameterIds::amSpread, 0.0f }, { ParameterIds::amWidth, 100.0f },
        { ParameterIds::amMix, 100.0f }, { ParameterIds::amWave, (float) EffectWaveform::sine }
    };

    const auto& defaults = ringStageSelected ? ringDefaults : amplitudeDefaults;

    for (const auto& entry : defaults)
        setParameterPlainValue (entry.parameterId, entry.value);

    dspResetPending.exchange (true);
}

void BrimvaleAudioProcessor::swapEffectOrder()
{
    if (! compoundActionInProgress)
        beginUndoTransaction (UndoTransactionNames::swapEffectOrder);

    auto* parameter = apvts.getParameter (ParameterIds::effectOrder);

    if (parameter == nullptr)
        return;

    // Always a change: "Ring > AM" is 0, "AM > Ring" is 1.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);
    parameter->endChangeGesture();
}
