#pragma once

#include "BrimvaleAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

// The plug-in's window. Its controls, panels and overlays are nested classes, each defined in
// its own file pair under editor/ (controls/, panels/, overlays/, look/); the window's own work
// is spread over BrimvaleAudioProcessorEditor*.cpp by subject: construction, modulation
// controls, layout, painting, timer, size, MIDI-learn feedback and help texts.
//
// The editor only reads what the processor publishes and acts through the processor's
// operations, which own the undo steps.
class BrimvaleAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::DragAndDropContainer,
                                     private juce::Timer
{
public:
    //==============================================================================
    // Look-and-feel (look/)
    class BrimLookAndFeel;

    // Knobs (controls/)
    class RoundSlider;
    class KnobControl;
    class ChoiceKnobControl;

    // Buttons, toggles and selectors (controls/)
    class ToggleControl;
    class ComboControl;
    class OrderedChoiceAttachment;
    class SvgActionButton;
    class DiceButton;
    class DualActionTextButton;
    class RightClickToggle;
    class RightClickLabel;

    // Panels and displays (panels/)
    class EffectCard;
    class EffectWaveDisplay;
    class ModPanel;
    class SourceWaveDisplay;
    class MatrixCombo;
    class MatrixDepthSlider;

    // Overlays (overlays/)
    class PresetBrowser;
    class AboutOverlay;

    /** The controls of one LFO panel, in the order the panel holds them. */
    struct LfoPanelControls
    {
        std::unique_ptr<ModPanel> panel;
        std::unique_ptr<ComboControl> wave;
        std::unique_ptr<KnobControl> rate;
        std::unique_ptr<ToggleControl> sync;
        std::unique_ptr<ComboControl> division;
        std::unique_ptr<KnobControl> phase;
        std::unique_ptr<ToggleControl> unipolar;
        std::unique_ptr<ToggleControl> retrigger;
        std::unique_ptr<KnobControl> fade;
        std::unique_ptr<KnobControl> offset;
    };

    /** The controls of one Wander panel, in the order the panel holds them. */
    struct WanderPanelControls
    {
        std::unique_ptr<ModPanel> panel;
        std::unique_ptr<KnobControl> rate;
        std::unique_ptr<ToggleControl> sync;
        std::unique_ptr<ComboControl> division;
        std::unique_ptr<KnobControl> feel;
        std::unique_ptr<KnobControl> smooth;
        std::unique_ptr<KnobControl> range;
        std::unique_ptr<ToggleControl> unipolar;
        std::unique_ptr<ToggleControl> retrigger;
        std::unique_ptr<KnobControl> offset;
    };

    /** One matrix row; the attachments come last so they go first. */
    struct MatrixRowControls
    {
        std::unique_ptr<RightClickToggle> enable;
        std::unique_ptr<MatrixCombo> source;
        std::unique_ptr<MatrixCombo> destination;
        std::unique_ptr<MatrixDepthSlider> depth;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> enableAttachment;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sourceAttachment;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> destinationAttachment;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> depthAttachment;
    };

    static constexpr int numSourceDisplays = 8;
    static constexpr int defaultWidth = 1200, defaultHeight = 620;
    static constexpr int minimumWidth = 1200, minimumHeight = 560;
    static constexpr int maximumWidth = 1800, maximumHeight = 1100;
    static constexpr int timerIntervalMs = 33;

    //==============================================================================
    explicit BrimvaleAudioProcessorEditor (BrimvaleAudioProcessor&);
    ~BrimvaleAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // Pages and layout
    void showMainPage();
    void showModulationPage();
    void setModulationSubPage (int index);
    void layoutMainPage();
    void layoutModulationPage();
    /** The dice: what it randomises depends on the page shown; the right click is the alternate. */
    void randomiseForCurrentPage (bool alternate);

    //==============================================================================
    // Timer, refresh and window size
    /** Brings every readout, panel and display up to date after many parameters changed at once. */
    void refreshAll();
    void updateFrequencyDisplayMode();
    void restoreEditorSize();
    void saveEditorSize();

    //==============================================================================
    // Modulation panels and source displays
    void updateSourceDisplays();
    void updateModulationPanels();

    //==============================================================================
    // MIDI-learn feedback
    void setUpMidiLearn();
    void midiLearnControlRightClicked (const juce::String& parameterId, juce::Component* control);
    void showMidiLearnNotice (const juce::String& text, juce::Component* nearControl);
    void pollMidiLearn();

    //==============================================================================
    // Help tooltips
    void applyHelpTooltips();

private:
    void timerCallback() override;

    // Construction steps that live with their subject
    void createLfoPanel (int index);
    void createWanderPanel (int index);
    void createMatrixRow (int row, const juce::StringArray& sourceNames, const juce::StringArray& destinationNames);
    void installLfoPanelActions (int index);
    void installWanderPanelActions (int index);
    void installMatrixRowActions (int row);
    void showAboutOverlay();
    void initialiseAll();
    void undoOrRedo (bool redo);
    int currentEffectOrder() const;
    void updateEffectOrderText();

    // Layout pieces
    void layoutTopBar();
    void layoutOverlays();
    void recordEditorSize();

    //==============================================================================
    // Members in declaration order: they are built in this order and destroyed in reverse.
    juce::Label midiLearnNotice;
    juce::Array<juce::Component*> midiLearnControls;
    juce::Component::SafePointer<juce::Component> midiLearnArmedControl;
    juce::String lastMidiLearnTargetId;
    int lastMidiMappingRevision = 0;
    int midiLearnNoticeSerial = 0;

    BrimvaleAudioProcessor& audioProcessor;
    std::unique_ptr<BrimLookAndFeel> lookAndFeel;

    std::unique_ptr<RightClickLabel> logoHotspot;
    juce::TextButton mainPageButton { "MAIN" };
    juce::TextButton modulationPageButton { "MODULATION" };
    juce::TextButton effectOrderButton;
    juce::TextButton helpButton { "?" };
    juce::ComboBox frequencyDisplayBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> frequencyDisplayAttachment;
    std::unique_ptr<DiceButton> diceButton;
    std::unique_ptr<SvgActionButton> undoRedoButton;
    juce::TextButton saveButton { "SAVE" };
    std::unique_ptr<DualActionTextButton> loadButton;
    juce::TextButton initButton { "INIT" };
    juce::ComboBox limiterModeBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> limiterModeAttachment;

    std::unique_ptr<EffectCard> ringCard;
    std::unique_ptr<EffectCard> amCard;
    std::vector<std::unique_ptr<KnobControl>> ringKnobs;
    std::vector<std::unique_ptr<KnobControl>> amKnobs;
    std::unique_ptr<ChoiceKnobControl> ringWaveKnob;
    std::unique_ptr<ChoiceKnobControl> amWaveKnob;
    std::unique_ptr<KnobControl> masterMixKnob;
    std::unique_ptr<KnobControl> masterOutputKnob;
    std::unique_ptr<EffectWaveDisplay> ringWaveDisplay;
    std::unique_ptr<EffectWaveDisplay> amWaveDisplay;

    juce::Component modulationPage;
    std::unique_ptr<DualActionTextButton> lfoSubPageButton;
    std::unique_ptr<DualActionTextButton> wanderSubPageButton;
    std::unique_ptr<DualActionTextButton> matrixSubPageButton;
    juce::Component lfoPage;
    juce::Component wanderPage;
    juce::Component matrixPage;
    std::array<std::unique_ptr<SourceWaveDisplay>, numSourceDisplays> sourceDisplays;
    std::array<LfoPanelControls, BrimvaleAudioProcessor::numGenerators> lfoPanels;
    std::array<WanderPanelControls, BrimvaleAudioProcessor::numGenerators> wanderPanels;
    std::array<MatrixRowControls, BrimvaleAudioProcessor::numMatrixRows> matrixRows;

    std::unique_ptr<PresetBrowser> presetBrowser;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    juce::TooltipWindow tooltipWindow { this, 450 };

    std::unique_ptr<juce::PropertiesFile> settingsFile;
    juce::Image logoImage;
    juce::Image scaledLogoImage;

    bool modulationPageVisible = false;
    bool helpEnabled = false;
    bool sizeRestored = false;
    int modulationSubPage = 0;
    int lastEffectOrder = -1;

    // Tests reach the members through this one struct (tests/support/EditorTestAccess.h).
    friend struct BrimvaleEditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrimvaleAudioProcessorEditor)
};
