/*
 * Fills one slot of the editor's LFO, Wander or matrix arrays per call, building each control and
 * binding it to the processor parameter whose ID is made from the slot index and a suffix. The LFO
 * and Wander methods put their controls inside a panel, while a matrix row's controls sit directly
 * on the matrix page. The slots own the controls through unique_ptr; the parent components only
 * refer to them. Each method ends by installing actions, which dereference the controls, so that
 * call has to stay last.
 */
#include "EditorParts.h"

// Building the LFO and Wander panels' controls and the matrix rows. What they do when used is
// installed at the end of each (BrimvaleAudioProcessorEditorModulationActions.cpp).

void BrimvaleAudioProcessorEditor::createLfoPanel (int index)
{
    auto& p = audioProcessor;
    auto& c = lfoPanels[(size_t) index];
    const auto id = [index] (const char* suffix) { return BrimvaleAudioProcessor::makeLfoParameterId (index, suffix); };

    // The title counts from 1 and the index from 0: index 0 gives "LFO 1".
    c.panel = std::make_unique<ModPanel> ("LFO " + juce::String (index + 1), "lfo", index);
    lfoPage.addAndMakeVisible (*c.panel);

    // An empty order vector lists the choices in the parameter's own order.
    c.wave = std::make_unique<ComboControl> (p, id ("Wave"), "SHAPE", BrimvaleAudioProcessor::getLfoWaveformNames(), std::vector<int>());
    c.rate = std::make_unique<KnobControl> (p, id ("Rate"), "RATE", " Hz", -1, false);
    c.sync = std::make_unique<ToggleControl> (p, id ("Sync"), "SYNC");
    // This list has its own display order, so an entry's position in the box need not equal the
    // parameter's choice index.
    c.division = std::make_unique<ComboControl> (p, id ("Division"), "DIVISION", BrimvaleAudioProcessor::getLfoDivisionNames(),
                                                 BrimvaleAudioProcessor::getLfoDivisionDisplayOrder());
    c.phase = std::make_unique<KnobControl> (p, id ("Phase"), "PHASE", " deg", -1, false);
    c.unipolar = std::make_unique<ToggleControl> (p, id ("Unipolar"), "UNI");
    c.retrigger = std::make_unique<ToggleControl> (p, id ("Retrigger"), "RETRIG");
    c.fade = std::make_unique<KnobControl> (p, id ("Fade"), "FADE IN", " s", -1, false);
    c.offset = std::make_unique<KnobControl> (p, id ("Offset"), "OFFSET", " %", -1, false);

    // The element type is spelled out because the pointers have different classes and would not
    // deduce to one list type. Both rate and division become visible here; updateModulationPanels
    // later hides one, depending on whether Sync is above 0.5.
    for (auto* control : std::initializer_list<juce::Component*> { c.wave.get(), c.rate.get(), c.sync.get(),
                                                                   c.division.get(), c.phase.get(), c.unipolar.get(),
                                                                   c.retrigger.get(), c.fade.get(), c.offset.get() })
        c.panel->addAndMakeVisible (control);

    installLfoPanelActions (index);
}

void BrimvaleAudioProcessorEditor::createWanderPanel (int index)
{
    auto& p = audioProcessor;
    auto& c = wanderPanels[(size_t) index];
    const auto id = [index] (const char* suffix) { return BrimvaleAudioProcessor::makeWanderParameterId (index, suffix); };

    c.panel = std::make_unique<ModPanel> ("WANDER " + juce::String (index + 1), "wander", index);
    wanderPage.addAndMakeVisible (*c.panel);

    c.rate = std::make_unique<KnobControl> (p, id ("Rate"), "RATE", " Hz", -1, false);
    c.sync = std::make_unique<ToggleControl> (p, id ("Sync"), "SYNC");
    // Captioned PERIOD although its parameter suffix is "Division"; unlike the LFO's, this list
    // keeps the parameter's own order.
    c.division = std::make_unique<ComboControl> (p, id ("Division"), "PERIOD", BrimvaleAudioProcessor::getWanderDivisionNames(),
                                                 std::vector<int>());
    c.feel = std::make_unique<KnobControl> (p, id ("Feel"), "FEEL", " %", -1, false);
    c.smooth = std::make_unique<KnobControl> (p, id ("Smooth"), "SMOOTH", " %", -1, false);
    c.range = std::make_unique<KnobControl> (p, id ("Range"), "RANGE", " %", -1, false);
    c.unipolar = std::make_unique<ToggleControl> (p, id ("Unipolar"), "UNI");
    c.retrigger = std::make_unique<ToggleControl> (p, id ("Retrigger"), "RETRIG");
    c.offset = std::make_unique<KnobControl> (p, id ("Offset"), "OFFSET", " %", -1, false);

    for (auto* control : std::initializer_list<juce::Component*> { c.rate.get(), c.sync.get(), c.division.get(),
                                                                   c.feel.get(), c.smooth.get(), c.range.get(),
                                                                   c.unipolar.get(), c.retrigger.get(), c.offset.get() })
        c.panel->addAndMakeVisible (control);

    installWanderPanelActions (index);
}

void BrimvaleAudioProcessorEditor::createMatrixRow (int row, const juce::StringArray& sourceNames,
                                                    const juce::StringArray& destinationNames)
{
    auto& state = audioProcessor.getValueTreeState();
    auto& c = matrixRows[(size_t) row];
    const auto id = [row] (const char* suffix) { return BrimvaleAudioProcessor::makeMatrixParameterId (row, suffix); };

    c.enable = std::make_unique<RightClickToggle>();
    // Padded to two digits: row 0 reads "01" and row 9 reads "10".
    c.enable->setButtonText (juce::String (row + 1).paddedLeft ('0', 2));

    c.source = std::make_unique<MatrixCombo>();
    c.destination = std::make_unique<MatrixCombo>();
    // Item IDs start at 1 because a ComboBox reserves 0 for no selection. The lists must be filled
    // before attaching, since the attachment scales the parameter to the item count: with 5
    // entries, a normalised 0.5 selects index 2, the third entry. The order matters too, as the
    // row's actions enable it only for an index above 0.
    c.source->addItemList (sourceNames, 1);
    c.destination->addItemList (destinationNames, 1);
    // With the wheel enabled, scrolling over a box would change the row's routing.
    c.source->setScrollWheelEnabled (false);
    c.destination->setScrollWheelEnabled (false);

    c.depth = std::make_unique<MatrixDepthSlider>();

    matrixPage.addAndMakeVisible (*c.enable);
    matrixPage.addAndMakeVisible (*c.source);
    matrixPage.addAndMakeVisible (*c.destination);
    matrixPage.addAndMakeVisible (*c.depth);

    // Attached last, so each control starts out showing its parameter.
    using Apvts = juce::AudioProcessorValueTreeState;
    // Each attachment keeps a reference to its control and unregisters from it on destruction, so
    // it must be destroyed before that control.
    c.enableAttachment = std::make_unique<Apvts::ButtonAttachment> (state, id ("Enabled"), *c.enable);
    c.sourceAttachment = std::make_unique<Apvts::ComboBoxAttachment> (state, id ("Source"), *c.source);
    c.destinationAttachment = std::make_unique<Apvts::ComboBoxAttachment> (state, id ("Destination"), *c.destination);
    c.depthAttachment = std::make_unique<Apvts::SliderAttachment> (state, id ("Depth"), *c.depth);
    c.depth->fitTextBoxToRange(); // the range and its texts come with the attachment

    installMatrixRowActions (row);
}
