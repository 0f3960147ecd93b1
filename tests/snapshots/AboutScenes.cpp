#include "SnapshotScenes.h"

#include "EditorTestAccess.h"
#include "EditorTestHarness.h"

// The about overlay over the window, and a help tooltip over a knob with help switched on.

namespace
{
using Access = BrimvaleEditorTestAccess;

struct OpenEditor
{
    EditorTestHarness::ScopedTemporaryHome home;
    BrimvaleAudioProcessor processor;
    std::unique_ptr<BrimvaleAudioProcessorEditor> editor { dynamic_cast<BrimvaleAudioProcessorEditor*> (processor.createEditorIfNeeded()) };
    std::unique_ptr<EditorTestHarness::MouseDriver> mouse { editor != nullptr ? new EditorTestHarness::MouseDriver (*editor) : nullptr };
};

} // namespace

static const SnapshotScene::Registration aboutScene { "about.png", []
{
    OpenEditor open;

    if (open.editor == nullptr)
        return juce::Image();

    open.mouse->rightClick (Access::logoHotspot (*open.editor));

    if (! SnapshotScene::waitFor ("the about overlay", [&] { return Access::aboutOverlay (*open.editor).isVisible(); }))
        return juce::Image();

    return EditorTestHarness::snapshot (*open.editor);
} };

static const SnapshotScene::Registration helpTooltipScene { "help-tooltip.png", []
{
    OpenEditor open;

    if (open.editor == nullptr)
        return juce::Image();

    auto& e = *open.editor;

    if (! EditorTestHarness::activateWindow (e))
    {
        std::cerr << "gave up waiting for the window to take the focus\n";
        return juce::Image();
    }

    open.mouse->click (Access::helpButton (e));

    // The ring stage's CARRIER knob: its help text and the MIDI-learn hint of a learnable knob.
    // The tooltip window places itself at the system pointer, so take that there too.
    auto& knob = Access::ringKnobs (e).front()->slider;
    juce::Desktop::setMousePosition (knob.localPointToGlobal (knob.getLocalBounds().getCentre()));
    open.mouse->moveTo (knob, knob.getLocalBounds().getCentre().toFloat());

    if (! SnapshotScene::waitFor ("the help tooltip over the CARRIER knob", [&] { return Access::tooltipWindow (e).isVisible(); }))
        return juce::Image();

    return EditorTestHarness::snapshot (e);
} };
