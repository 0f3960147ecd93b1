/*
 * Lets tests and picture scenes read and drive the editor's private parts through static
 * functions, without keeping any state itself. Many accessors return references to the live
 * objects, so a test clicks the real buttons and sees later changes, and nothing obtained here may
 * be used after the editor is gone. Flags and numbers come back as copies and have to be read
 * again after each action. Friendship is not passed on to nested classes, so a nested class with
 * private members has to name this struct as a friend as well.
 */
#pragma once

#include "EditorParts.h"

// The one window the tests have into the editor's private members. Add accessors here (never a
// second definition of this struct elsewhere) when a test needs to see more.
struct BrimvaleEditorTestAccess
{
    using Editor = BrimvaleAudioProcessorEditor;

    // Members of the editor, in declaration order
    static juce::Label& midiLearnNotice (Editor& e) { return e.midiLearnNotice; }
    static juce::Array<juce::Component*>& midiLearnControls (Editor& e) { return e.midiLearnControls; }
    // Null when no control is armed, and also when the armed one has been deleted, since the safe
    // pointer clears itself.
    static juce::Component* midiLearnArmedControl (Editor& e) { return e.midiLearnArmedControl.getComponent(); }
    static const juce::String& lastMidiLearnTargetId (Editor& e) { return e.lastMidiLearnTargetId; }
    // The MIDI scenes take a value above zero to mean that a notice has been shown, and then wait
    // for its delayed hide before they finish.
    static int midiLearnNoticeSerial (Editor& e) { return e.midiLearnNoticeSerial; }
    // Here and wherever else an owning pointer is dereferenced, the object must already exist; a
    // null pointer is not caught.
    static Editor::BrimLookAndFeel& lookAndFeel (Editor& e) { return *e.lookAndFeel; }
    static Editor::RightClickLabel& logoHotspot (Editor& e) { return *e.logoHotspot; }
    static juce::TextButton& mainPageButton (Editor& e) { return e.mainPageButton; }
    static juce::TextButton& modulationPageButton (Editor& e) { return e.modulationPageButton; }
    static juce::TextButton& effectOrderButton (Editor& e) { return e.effectOrderButton; }
    static juce::TextButton& helpButton (Editor& e) { return e.helpButton; }
    static juce::ComboBox& frequencyDisplayBox (Editor& e) { return e.frequencyDisplayBox; }
    // Returned as a pointer, unlike most controls here, so a caller can test for null before using
    // it. The undo/redo button works the same way.
    static Editor::DiceButton* diceButton (Editor& e) { return e.diceButton.get(); }
    static Editor::SvgActionButton* undoRedoButton (Editor& e) { return e.undoRedoButton.get(); }
    static juce::TextButton& saveButton (Editor& e) { return e.saveButton; }
    static Editor::DualActionTextButton& loadButton (Editor& e) { return *e.loadButton; }
    static juce::TextButton& initButton (Editor& e) { return e.initButton; }
    static juce::ComboBox& limiterModeBox (Editor& e) { return e.limiterModeBox; }
    static Editor::EffectCard& ringCard (Editor& e) { return *e.ringCard; }
    static Editor::EffectCard& amCard (Editor& e) { return *e.amCard; }
    // The editor keeps ownership, so callers borrow the knobs and must not move them out of the
    // vector. Looking a knob up by its parameterId, as the MIDI scene does for "amDepth", does not
    // depend on the order.
    static std::vector<std::unique_ptr<Editor::KnobControl>>& ringKnobs (Editor& e) { return e.ringKnobs; }
    static std::vector<std::unique_ptr<Editor::KnobControl>>& amKnobs (Editor& e) { return e.amKnobs; }
    // The waveform knobs are separate members of another type, so a loop over ringKnobs or amKnobs
    // does not reach them.
    static Editor::ChoiceKnobControl& ringWaveKnob (Editor& e) { return *e.ringWaveKnob; }
    static Editor::ChoiceKnobControl& amWaveKnob (Editor& e) { return *e.amWaveKnob; }
    static Editor::KnobControl& masterMixKnob (Editor& e) { return *e.masterMixKnob; }
    static Editor::KnobControl& masterOutputKnob (Editor& e) { return *e.masterOutputKnob; }
    static Editor::EffectWaveDisplay& ringWaveDisplay (Editor& e) { return *e.ringWaveDisplay; }
    static Editor::EffectWaveDisplay& amWaveDisplay (Editor& e) { return *e.amWaveDisplay; }
    static juce::Component& modulationPage (Editor& e) { return e.modulationPage; }
    static Editor::DualActionTextButton& lfoSubPageButton (Editor& e) { return *e.lfoSubPageButton; }
    static Editor::DualActionTextButton& wanderSubPageButton (Editor& e) { return *e.wanderSubPageButton; }
    static Editor::DualActionTextButton& matrixSubPageButton (Editor& e) { return *e.matrixSubPageButton; }
    static juce::Component& lfoPage (Editor& e) { return e.lfoPage; }
    static juce::Component& wanderPage (Editor& e) { return e.wanderPage; }
    static juce::Component& matrixPage (Editor& e) { return e.matrixPage; }
    // Indexes count from 0 and are not checked here. A negative one turns into a huge number in
    // the cast, so callers have to stay in range. The same holds for the panels and matrix rows
    // below.
    static Editor::SourceWaveDisplay& sourceDisplay (Editor& e, int i) { return *e.sourceDisplays[(size_t) i]; }
    static Editor::LfoPanelControls& lfoPanel (Editor& e, int i) { return e.lfoPanels[(size_t) i]; }
    static Editor::WanderPanelControls& wanderPanel (Editor& e, int i) { return e.wanderPanels[(size_t) i]; }
    static Editor::MatrixRowControls& matrixRow (Editor& e, int r) { return e.matrixRows[(size_t) r]; }
    static Editor::PresetBrowser& presetBrowser (Editor& e) { return *e.presetBrowser; }
    static Editor::AboutOverlay& aboutOverlay (Editor& e) { return *e.aboutOverlay; }
    static juce::TooltipWindow& tooltipWindow (Editor& e) { return e.tooltipWindow; }
    // Null when the editor holds no settings file, so check it before use.
    static juce::PropertiesFile* settingsFile (Editor& e) { return e.settingsFile.get(); }
    static juce::Image& logoImage (Editor& e) { return e.logoImage; }
    static juce::Image& scaledLogoImage (Editor& e) { return e.scaledLogoImage; }
    static bool modulationPageVisible (Editor& e) { return e.modulationPageVisible; }
    static bool helpEnabled (Editor& e) { return e.helpEnabled; }
    static bool sizeRestored (Editor& e) { return e.sizeRestored; }
    static int modulationSubPage (Editor& e) { return e.modulationSubPage; }
    static int lastEffectOrder (Editor& e) { return e.lastEffectOrder; }
    // Runs one timer step at once, on the calling thread, without waiting for the interval. It
    // works on components and therefore belongs on the message thread. Scenes call it just before
    // a snapshot to bring the readouts up to date.
    static void timerTick (Editor& e) { e.timerCallback(); }

    // Private state of the nested classes
    static bool dragHover (Editor::EffectCard& c) { return c.dragHover; }
    static bool dragStarted (Editor::EffectCard& c) { return c.dragStarted; }
    // Overloads share a name across the nested classes, and the argument's type picks the right
    // one: a card and a panel can be queried with the same call.
    static bool dragHover (Editor::ModPanel& p) { return p.dragHover; }
    static bool dragStarted (Editor::ModPanel& p) { return p.dragStarted; }
    static bool hoverIsCopy (Editor::ModPanel& p) { return p.hoverIsCopy; }
    static bool dropHighlight (Editor::MatrixCombo& c) { return c.dropHighlight; }
    // Refers to the live samples, so a test that compares two moments has to copy the array before
    // the next tick. Its length is part of the type, which makes a changed historySize show up at
    // compile time wherever the size is written out.
    static const std::array<float, Editor::SourceWaveDisplay::historySize>& history (Editor::SourceWaveDisplay& d) { return d.history; }
    static int sourceIndex (Editor::SourceWaveDisplay& d) { return d.sourceIndex; }
    static Editor::PresetBrowser::Mode mode (Editor::PresetBrowser& b) { return b.mode; }
    // A view of the browser's own list. Copy it before an action that may change it, or the before
    // and after values will be the same object.
    static const std::vector<juce::File>& presetFiles (Editor::PresetBrowser& b) { return b.presetFiles; }
    static bool auditioned (Editor::PresetBrowser& b) { return b.auditioned; }
    // Also a reference to live data, so keep a copy when comparing the state before and after an
    // audition.
    static const juce::MemoryBlock& stateSnapshot (Editor::PresetBrowser& b) { return b.stateSnapshot; }
    static juce::Rectangle<int> panelBounds (Editor::PresetBrowser& b) { return b.panelBounds; }
    static juce::Label& titleLabel (Editor::PresetBrowser& b) { return b.titleLabel; }
    static juce::Label& subtitleLabel (Editor::PresetBrowser& b) { return b.subtitleLabel; }
    static juce::Label& statusLabel (Editor::PresetBrowser& b) { return b.statusLabel; }
    // Text can be inserted here directly, without key events. The save scene relies on the default
    // name being selected, so that the inserted text replaces it.
    static juce::TextEditor& nameEditor (Editor::PresetBrowser& b) { return b.nameEditor; }
    // Mouse positions given with this list are relative to its own top left corner, as in the load
    // scene's click at 80, 45.
    static juce::ListBox& presetList (Editor::PresetBrowser& b) { return b.presetList; }
    static juce::TextButton& actionButton (Editor::PresetBrowser& b) { return b.actionButton; }
    static juce::TextButton& cancelButton (Editor::PresetBrowser& b) { return b.cancelButton; }
    static juce::TextButton& refreshButton (Editor::PresetBrowser& b) { return b.refreshButton; }
    static juce::Rectangle<int> panelBounds (Editor::AboutOverlay& o) { return o.panelBounds; }
    static juce::Label& titleLabel (Editor::AboutOverlay& o) { return o.titleLabel; }
    static juce::TextButton& closeButton (Editor::AboutOverlay& o) { return o.closeButton; }

    // Controls and look

    // Window, layout, timer and size
    static bool timerRunning (Editor& e) { return e.isTimerRunning(); }
    // In milliseconds, and 0 while the timer is stopped, so read it together with timerRunning.
    static int timerInterval (Editor& e) { return e.getTimerInterval(); }
    // The reference is valid only as long as the panel; copy the string to keep it longer.
    static const juce::String& title (Editor::ModPanel& p) { return p.title; }
    static const juce::String& kind (Editor::ModPanel& p) { return p.kind; }
    static int panelIndex (Editor::ModPanel& p) { return p.panelIndex; }
    static const juce::File& presetFolder (Editor::PresetBrowser& b) { return b.presetFolder; }

    // Cards, panels, displays and matrix rows
    static bool headerRightClicked (Editor::EffectCard& c) { return c.headerRightClicked; }
    static const juce::String& label (Editor::SourceWaveDisplay& d) { return d.label; }
    /** The amount box the framework makes for a matrix row's depth slider (its only child). */
    static juce::Label& amountBox (Editor::MatrixRowControls& row) { return dynamic_cast<juce::Label&> (*row.depth->getChildComponent (0)); }

    // Preset browser and MIDI learn

    // About overlay and help
};
