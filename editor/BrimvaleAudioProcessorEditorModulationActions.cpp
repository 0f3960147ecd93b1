#include "EditorParts.h"
#include "UndoTransactionNames.h"

// What the LFO and Wander panels and the matrix rows do when used; the source displays and the
// rate or division each panel shows. Every action is one processor operation, which owns the
// undo step; the panel actions then refresh the editor even when the operation changed nothing.

void BrimvaleAudioProcessorEditor::installLfoPanelActions (int index)
{
    auto& panel = *lfoPanels[(size_t) index].panel;

    panel.onTitleRightClick = [this, index]
    {
        audioProcessor.randomiseLfo (index);
        refreshAll();
    };

    // The target first: dropping LFO 4's panel on LFO 1's is "Swap LFO 1 / 4".
    panel.onSwapDrop = [this, index] (int droppedIndex)
    {
        audioProcessor.swapLfos (index, droppedIndex);
        refreshAll();
    };

    panel.onCopyDrop = [this, index] (int sourceIndex)
    {
        audioProcessor.copyLfo (sourceIndex, index);
        refreshAll();
    };
}

void BrimvaleAudioProcessorEditor::installWanderPanelActions (int index)
{
    auto& panel = *wanderPanels[(size_t) index].panel;

    panel.onTitleRightClick = [this, index]
    {
        audioProcessor.randomiseWander (index);
        refreshAll();
    };

    panel.onSwapDrop = [this, index] (int droppedIndex)
    {
        audioProcessor.swapWanders (index, droppedIndex);
        refreshAll();
    };

    panel.onCopyDrop = [this, index] (int sourceIndex)
    {
        audioProcessor.copyWander (sourceIndex, index);
        refreshAll();
    };
}

void BrimvaleAudioProcessorEditor::installMatrixRowActions (int row)
{
    auto& controls = matrixRows[(size_t) row];

    // The attachment opens its own unnamed transaction when the value changes, and the enabling
    // joins it; when it does not change, the enabling lands in the named one.
    controls.source->onBeforeUserChoice = [this] { audioProcessor.beginUndoTransaction (UndoTransactionNames::matrixSourceChoice); };
    controls.destination->onBeforeUserChoice = [this] { audioProcessor.beginUndoTransaction (UndoTransactionNames::matrixDestinationChoice); };

    controls.source->onAfterUserChoice = [this, row]
    {
        if (matrixRows[(size_t) row].source->getSelectedItemIndex() > 0)
            audioProcessor.enableMatrixRow (row);
    };

    controls.destination->onAfterUserChoice = [this, row]
    {
        if (matrixRows[(size_t) row].destination->getSelectedItemIndex() > 0)
            audioProcessor.enableMatrixRow (row);
    };

    // Only the source selector takes dropped source displays.
    controls.source->onSourceDrop = [this, row] (int sourceNumber) { audioProcessor.assignMatrixSource (row, sourceNumber); };

    controls.enable->onRightClick = [this, row] { audioProcessor.clearMatrixRow (row); };
}

void BrimvaleAudioProcessorEditor::updateSourceDisplays()
{
    // Every display moves on every call, shown or not, so the histories stay continuous.
    for (int i = 0; i < numSourceDisplays; ++i)
    {
        auto& display = *sourceDisplays[(size_t) i];
        display.setSource (i, i < 4 ? "LFO" + juce::String (i + 1) : "W" + juce::String (i - 3));
        display.pushValue (audioProcessor.getModulationSourceValue (i));
    }
}

void BrimvaleAudioProcessorEditor::updateModulationPanels()
{
    // The rate knob and the division selector share one cell: exactly one of them shows.
    auto& state = audioProcessor.getValueTreeState();

    for (int i = 0; i < BrimvaleAudioProcessor::numGenerators; ++i)
    {
        auto& lfo = lfoPanels[(size_t) i];
        const bool lfoSynced = state.getRawParameterValue (BrimvaleAudioProcessor::makeLfoParameterId (i, "Sync"))->load() > 0.5f;
        lfo.rate->setVisible (! lfoSynced);
        lfo.division->setVisible (lfoSynced);
    }

    for (int i = 0; i < BrimvaleAudioProcessor::numGenerators; ++i)
    {
        auto& wander = wanderPanels[(size_t) i];
        const bool wanderSynced = state.getRawParameterValue (BrimvaleAudioProcessor::makeWanderParameterId (i, "Sync"))->load() > 0.5f;
        wander.rate->setVisible (! wanderSynced);
        wander.division->setVisible (wanderSynced);
    }
}
