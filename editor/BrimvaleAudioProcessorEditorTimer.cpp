#include "EditorParts.h"

// The 33 ms timer and the full refresh after bulk changes. The controls themselves follow their
// parameters through their attachments; the timer brings readouts, rings and displays along,
// and each of those repaints only when what it shows changed.

void BrimvaleAudioProcessorEditor::timerCallback()
{
    updateFrequencyDisplayMode();

    const int order = currentEffectOrder();

    if (order != lastEffectOrder)
    {
        lastEffectOrder = order;
        updateEffectOrderText();

        // The MODULATION page picks the order up at its next layout.
        if (! modulationPageVisible)
            layoutMainPage();
    }

    for (auto& knob : ringKnobs)
        knob->refreshValueText();

    for (auto& knob : amKnobs)
        knob->refreshValueText();

    for (auto* knob : { ringWaveKnob.get(), amWaveKnob.get() })
        if (knob != nullptr)
            knob->refreshValueText();

    for (auto* knob : { masterMixKnob.get(), masterOutputKnob.get() })
        if (knob != nullptr)
            knob->refreshValueText();

    for (auto& lfo : lfoPanels)
        for (auto* knob : { lfo.rate.get(), lfo.phase.get(), lfo.fade.get(), lfo.offset.get() })
            if (knob != nullptr)
                knob->refreshValueText();

    for (auto& wander : wanderPanels)
        for (auto* knob : { wander.rate.get(), wander.feel.get(), wander.smooth.get(), wander.range.get(), wander.offset.get() })
            if (knob != nullptr)
                knob->refreshValueText();

    updateModulationPanels();
    updateSourceDisplays();

    ringWaveDisplay->repaint();
    amWaveDisplay->repaint();

    pollMidiLearn();
}

void BrimvaleAudioProcessorEditor::refreshAll()
{
    lastEffectOrder = -1; // the next tick rewrites the order text and, on MAIN, the card layout
    updateModulationPanels();
    updateSourceDisplays();
    updateFrequencyDisplayMode();
    resized();
    repaint();
}

void BrimvaleAudioProcessorEditor::updateFrequencyDisplayMode()
{
    // setShowNoteNames leaves a knob alone when its mode already matches.
    const bool showNotes = frequencyDisplayBox.getSelectedId() == 2;

    for (auto& knob : ringKnobs)
        if (knob != nullptr)
            knob->setShowNoteNames (showNotes);

    for (auto& knob : amKnobs)
        if (knob != nullptr)
            knob->setShowNoteNames (showNotes);
}
