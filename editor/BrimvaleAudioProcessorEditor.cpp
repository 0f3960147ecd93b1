/*
 * Builds the editor's tree of child components, connects its buttons to the processor and to the
 * window's own methods, and takes it all down again. The constructor creates children, callbacks
 * and parameter attachments first, then spreads the look-and-feel, settles the size, brings texts
 * and panels up to date, and starts the timer at the very end. Callbacks that may change many
 * parameters at once call the processor first and refreshAll() afterwards. The destructor stops
 * the timer and saves the size while the members those steps use still exist.
 */
#include "EditorParts.h"

#include <BinaryData.h>

// Construction, destruction and the top bar's actions.

namespace
{
// The knobs of one effect card, in card order (row 1 left to right, then row 2).
struct StageKnob
{
    const char* parameterId;
    const char* caption;
    // Runs on without gaps across both tables: 0 to 9 for ring, 10 to 19 for AM. The constructor
    // gives 20 and 21 to the two master knobs, so renumbering one group affects the others.
    int destinationIndex;
    bool isFrequency;
};

// The waveform selector is absent because it is a ChoiceKnobControl, built separately in the
// constructor and given no destination index.
constexpr StageKnob ringStageKnobs[] {
    { ParameterIds::ringFrequency, "CARRIER", 0, true },
    { ParameterIds::ringFine, "FINE", 1, false },
    { ParameterIds::ringPhase, "PHASE", 2, false },
    { ParameterIds::ringStereoPhase, "STEREO PHASE", 3, false },
    { ParameterIds::ringFeedback, "FEEDBACK", 4, false },
    { ParameterIds::ringShape, "SHAPE", 5, false },
    { ParameterIds::ringDrive, "DRIVE", 6, false },
    { ParameterIds::ringSpread, "SPREAD", 7, false },
    { ParameterIds::ringWidth, "WIDTH", 8, false },
    { ParameterIds::ringMix, "MIX", 9, false },
};

constexpr StageKnob amStageKnobs[] {
    { ParameterIds::amFrequency, "RATE", 10, true },
    { ParameterIds::amDepth, "DEPTH", 11, false },
    { ParameterIds::amPhase, "PHASE", 12, false },
    { ParameterIds::amStereoPhase, "STEREO PHASE", 13, false },
    { ParameterIds::amBias, "BIAS", 14, false },
    { ParameterIds::amShape, "SHAPE", 15, false },
    { ParameterIds::amDrive, "DRIVE", 16, false },
    { ParameterIds::amSpread, "SPREAD", 17, false },
    { ParameterIds::amWidth, "WIDTH", 18, false },
    { ParameterIds::amMix, "MIX", 19, false },
};

using KnobList = std::vector<std::unique_ptr<BrimvaleAudioProcessorEditor::KnobControl>>;

// Taking the table by array reference lets the compiler deduce n (10 for either table), so no
// count can drift from the entries. The list owns the knobs and the card holds them as children
// without owning them.
template <size_t n>
void buildStageKnobs (BrimvaleAudioProcessor& processor, const StageKnob (&table)[n], juce::Component& card, KnobList& knobs)
{
    for (const auto& k : table)
    {
        knobs.push_back (std::make_unique<BrimvaleAudioProcessorEditor::KnobControl> (processor, k.parameterId, k.caption, unitSuffixForParameter (k.parameterId),
                                                 k.destinationIndex, k.isFrequency));
        // The card keeps a pointer to the knob itself. When the vector grows it moves the
        // unique_ptrs but not the knobs, so children added earlier stay valid.
        card.addAndMakeVisible (*knobs.back());
    }
}
} // namespace

BrimvaleAudioProcessorEditor::BrimvaleAudioProcessorEditor (BrimvaleAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      lookAndFeel (std::make_unique<BrimLookAndFeel>()),
      logoHotspot (std::make_unique<RightClickLabel>()),
      loadButton (std::make_unique<DualActionTextButton> ("LOAD")),
      ringCard (std::make_unique<EffectCard> (p, "RING MODULATION", true)),
      amCard (std::make_unique<EffectCard> (p, "AMPLITUDE MODULATION", false)),
      ringWaveDisplay (std::make_unique<EffectWaveDisplay> (p, true)),
      amWaveDisplay (std::make_unique<EffectWaveDisplay> (p, false)),
      lfoSubPageButton (std::make_unique<DualActionTextButton> ("LFOs")),
      wanderSubPageButton (std::make_unique<DualActionTextButton> ("WANDER")),
      matrixSubPageButton (std::make_unique<DualActionTextButton> ("MATRIX")),
      presetBrowser (std::make_unique<PresetBrowser> (p)),
      aboutOverlay (std::make_unique<AboutOverlay>())
{
    // The array starts out holding null pointers; it must be filled before the loop below
    // dereferences each entry to add it to the page.
    for (auto& display : sourceDisplays)
        display = std::make_unique<SourceWaveDisplay>();

    auto& state = audioProcessor.getValueTreeState();

    // 1-2: look and logo
    setLookAndFeel (lookAndFeel.get());
    logoImage = juce::ImageFileFormat::loadFrom (BinaryData::BrimvaleLogo_png, (size_t) BinaryData::BrimvaleLogo_pngSize);

    // 3-7: logo hotspot, help, pages, effect order, Hz/Note
    logoHotspot->setText ({}, juce::dontSendNotification);
    // The hotspot itself takes clicks, its children do not.
    logoHotspot->setInterceptsMouseClicks (true, false);
    logoHotspot->onRightClick = [this] { showAboutOverlay(); };
    addAndMakeVisible (*logoHotspot);

    // The button flips its own state before onClick runs, so the callback reads the new state, not
    // the old one.
    helpButton.setClickingTogglesState (true);
    helpButton.onClick = [this]
    {
        helpEnabled = helpButton.getToggleState();
        applyHelpTooltips();
    };
    addAndMakeVisible (helpButton);

    mainPageButton.onClick = [this] { showMainPage(); };
    modulationPageButton.onClick = [this] { showModulationPage(); };
    addAndMakeVisible (mainPageButton);
    addAndMakeVisible (modulationPageButton);

    effectOrderButton.onClick = [this] { audioProcessor.swapEffectOrder(); };
    addAndMakeVisible (effectOrderButton);

    // Item IDs start at 1 because a ComboBox uses 0 for "nothing selected". The items must be in
    // place before the attachment is made, since it selects the parameter's current item straight
    // away.
    frequencyDisplayBox.addItem ("Hz", 1);
    frequencyDisplayBox.addItem ("Note", 2);
    frequencyDisplayBox.setComponentID ("FrequencyDisplayMode");
    frequencyDisplayBox.setScrollWheelEnabled (false);
    addAndMakeVisible (frequencyDisplayBox);
    frequencyDisplayAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, ParameterIds::frequencyDisplay, frequencyDisplayBox);
    // Set after the attachment, so its initial selection does not trigger an update while the
    // knobs are still unbuilt. The constructor makes that first call itself near its end.
    frequencyDisplayBox.onChange = [this] { updateFrequencyDisplayMode(); };

    // 8-12: dice, undo/redo, presets, Init, limiter
    diceButton = std::make_unique<DiceButton> (BinaryData::diceIcon_svg, BinaryData::diceIcon_svgSize);
    diceButton->onClick = [this] { randomiseForCurrentPage (false); };
    diceButton->onRightClick = [this] { randomiseForCurrentPage (true); };
    addAndMakeVisible (*diceButton);

    undoRedoButton = std::make_unique<SvgActionButton> (BinaryData::undoIcon_svg, BinaryData::undoIcon_svgSize);
    undoRedoButton->setAlternateIcon (BinaryData::redoIcon_svg, BinaryData::redoIcon_svgSize);
    undoRedoButton->onClick = [this] { undoOrRedo (false); };
    undoRedoButton->onRightClick = [this] { undoOrRedo (true); };
    addAndMakeVisible (*undoRedoButton);

    saveButton.onClick = [this]
    {
        // The browser is fitted to the window at each opening, so it covers the size the window
        // has at that moment.
        presetBrowser->openForSave (BrimvaleAudioProcessor::getPresetFolder());
        presetBrowser->setBounds (getLocalBounds());
    };
    loadButton->onClick = [this]
    {
        presetBrowser->openForLoad (BrimvaleAudioProcessor::getPresetFolder());
        presetBrowser->setBounds (getLocalBounds());
    };
    loadButton->onRightClick = [this] { initialiseAll(); };
    addAndMakeVisible (saveButton);
    addAndMakeVisible (*loadButton);

    initButton.onClick = [this] { initialiseAll(); };
    addAndMakeVisible (initButton);

    // The first item gets ID 1, the next 2 and so on; as with the frequency box, the list has to
    // be filled before the attachment.
    limiterModeBox.addItemList (BrimvaleAudioProcessor::getLimiterModeNames(), 1);
    limiterModeBox.setComponentID ("LimiterMode");
    limiterModeBox.setScrollWheelEnabled (false);
    addAndMakeVisible (limiterModeBox);
    limiterModeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, ParameterIds::limiterMode, limiterModeBox);

    // 13-17: the MAIN page
    addAndMakeVisible (*ringCard);
    addAndMakeVisible (*amCard);

    buildStageKnobs (audioProcessor, ringStageKnobs, *ringCard, ringKnobs);
    ringWaveKnob = std::make_unique<ChoiceKnobControl> (audioProcessor, ParameterIds::ringWave, "WAVEFORM",
                                                        BrimvaleAudioProcessor::getEffectWaveformNames());
    // False means ring here and true means AM below, the reverse of the flag given to EffectCard
    // and EffectWaveDisplay.
    ringWaveKnob->enableWavePreview (false);
    ringCard->addAndMakeVisible (*ringWaveKnob);

    buildStageKnobs (audioProcessor, amStageKnobs, *amCard, amKnobs);
    amWaveKnob = std::make_unique<ChoiceKnobControl> (audioProcessor, ParameterIds::amWave, "WAVEFORM",
                                                      BrimvaleAudioProcessor::getEffectWaveformNames());
    amWaveKnob->enableWavePreview (true);
    amCard->addAndMakeVisible (*amWaveKnob);

    masterMixKnob = std::make_unique<KnobControl> (audioProcessor, ParameterIds::masterMix, "MASTER MIX", " %", 20, false);
    masterOutputKnob = std::make_unique<KnobControl> (audioProcessor, ParameterIds::masterOutput, "OUTPUT", " dB", 21, false);
    addAndMakeVisible (*masterMixKnob);
    addAndMakeVisible (*masterOutputKnob);
    addAndMakeVisible (*ringWaveDisplay);
    addAndMakeVisible (*amWaveDisplay);

    // 18-20: the MODULATION page
    addChildComponent (modulationPage);
    modulationPage.addAndMakeVisible (*lfoSubPageButton);
    modulationPage.addAndMakeVisible (*wanderSubPageButton);
    modulationPage.addAndMakeVisible (*matrixSubPageButton);
    // Visible to match sub-page 0, which is selected further down; the other two sub-pages start
    // hidden.
    modulationPage.addAndMakeVisible (lfoPage);
    modulationPage.addChildComponent (wanderPage);
    modulationPage.addChildComponent (matrixPage);

    // Children of the modulation page rather than of one sub-page, and added after the sub-pages,
    // so they lie in front of them. They start hidden.
    for (auto& display : sourceDisplays)
        modulationPage.addChildComponent (*display);

    lfoSubPageButton->onClick = [this] { setModulationSubPage (0); };
    wanderSubPageButton->onClick = [this] { setModulationSubPage (1); };
    matrixSubPageButton->onClick = [this] { setModulationSubPage (2); };
    lfoSubPageButton->onRightClick = [this]
    {
        // -1 lies outside the generator indices 0 to numGenerators - 1, as this button belongs to
        // no single panel.
        audioProcessor.randomiseLfo (-1);
        refreshAll();
    };
    wanderSubPageButton->onRightClick = [this]
    {
        audioProcessor.randomiseWander (-1);
        refreshAll();
    };
    matrixSubPageButton->onRightClick = [this]
    {
        audioProcessor.randomiseMatrixContiguous();
        refreshAll();
    };

    for (int i = 0; i < BrimvaleAudioProcessor::numGenerators; ++i)
        createLfoPanel (i);

    for (int i = 0; i < BrimvaleAudioProcessor::numGenerators; ++i)
        createWanderPanel (i);

    // Fetched once and passed by reference to each row, rather than rebuilt per row.
    const auto sourceNames = BrimvaleAudioProcessor::getModulationSourceNames();
    const auto destinationNames = BrimvaleAudioProcessor::getModulationDestinationNames();

    for (int r = 0; r < BrimvaleAudioProcessor::numMatrixRows; ++r)
        createMatrixRow (r, sourceNames, destinationNames);

    // 21: overlays
    addChildComponent (*presetBrowser);
    presetBrowser->onStateChanged = [this] { refreshAll(); };
    addChildComponent (*aboutOverlay);
    aboutOverlay->onClose = [this] { repaint(); };

    // Being added to the editor does not tell a child about the editor's look-and-feel, and some
    // take their colours when they are made (the matrix depth sliders' text boxes): tell them now.
    sendLookAndFeelChange();

    // 22-23: size. The layouts run from here on, but record nothing until the size is restored.
    setResizable (true, true);
    // Applying the limits also constrains the current bounds, so a new 0 x 0 editor grows to 1200
    // x 560 and resized() runs. The children must therefore exist by this point.
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    restoreEditorSize();
    sizeRestored = true;

    // 24-27
    lastEffectOrder = currentEffectOrder();
    // Needs the line before it: lastEffectOrder starts at -1, which is non-zero and would show "AM
    // >  RING" whatever the parameter says.
    updateEffectOrderText();

    showMainPage();
    setModulationSubPage (0);
    updateModulationPanels();
    updateSourceDisplays();
    updateFrequencyDisplayMode();
    // Searches the component tree for knobs to hook, so it must follow the creation of all panels
    // and rows; a knob added later would get no right-click handler.
    setUpMidiLearn();
    applyHelpTooltips();

    // Opaque tells JUCE not to draw what lies behind, so paint() has to cover the whole area.
    setOpaque (true);
    // 33 ms gives about 30 ticks a second.
    startTimer (timerIntervalMs);
}

BrimvaleAudioProcessorEditor::~BrimvaleAudioProcessorEditor()
{
    // The Timer base outlives this class's members during destruction, so ticks are stopped here,
    // while the members still exist.
    stopTimer();
    // The processor outlives the window, so a learn armed from here is not left waiting without an
    // editor to report it.
    audioProcessor.cancelMidiLearn();
    // Must come before settingsFile is released below.
    saveEditorSize();

    // No child may reach the look-and-feel while the members go.
    setLookAndFeel (nullptr);

    scaledLogoImage = {};
    logoImage = {};
    settingsFile.reset();
}

void BrimvaleAudioProcessorEditor::showAboutOverlay()
{
    aboutOverlay->setBounds (getLocalBounds());
    // Reopening shows the text from its start, not where it was last scrolled.
    aboutOverlay->textView.moveCaretToTop (false);
    aboutOverlay->setVisible (true);
    aboutOverlay->toFront (true);
}

void BrimvaleAudioProcessorEditor::initialiseAll()
{
    audioProcessor.initialiseAllParameters();
    refreshAll();
}

void BrimvaleAudioProcessorEditor::undoOrRedo (bool redo)
{
    // Nothing to undo or redo: nothing changed, so nothing to refresh.
    if (redo ? audioProcessor.redo() : audioProcessor.undo())
        refreshAll();
}

int BrimvaleAudioProcessorEditor::currentEffectOrder() const
{
    // The raw value is an atomic float in the parameter's own range, not normalised to 0..1, so
    // the cast yields the choice index.
    return (int) audioProcessor.getValueTreeState().getRawParameterValue (ParameterIds::effectOrder)->load();
}

void BrimvaleAudioProcessorEditor::updateEffectOrderText()
{
    // Reads the cached order rather than the parameter, so callers set lastEffectOrder first.
    effectOrderButton.setButtonText (lastEffectOrder != 0 ? "AM  >  RING" : "RING  >  AM");
}

juce::AudioProcessorEditor* BrimvaleAudioProcessor::createEditor()
{
    // The caller takes ownership and deletes the editor.
    return new BrimvaleAudioProcessorEditor (*this);
}
