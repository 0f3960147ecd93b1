#include "SnapshotScenes.h"

#include "PlayingEditor.h"

// The whole window: the MAIN page at the default, largest and smallest heights and with the
// amplitude stage first, and the three MODULATION sub-pages. Audio plays between timer ticks so
// scopes, source displays and modulation rings show what they show in use.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

/** The window with its displays filled, rendered at the given size. */
struct Scene : PlayingEditor
{
    using PlayingEditor::PlayingEditor;

    juce::Image render (int width = Editor::defaultWidth, int height = Editor::defaultHeight)
    {
        editor->setSize (width, height);
        fillDisplays();
        return EditorTestHarness::snapshot (*editor);
    }
};

juce::Image modulationPage (int subPage, std::function<void (BrimvaleAudioProcessor&)> setUp = {})
{
    Scene scene (setUp);
    scene.showPage (subPage);
    return scene.render();
}

void routeMatrixRows (BrimvaleAudioProcessor& processor)
{
    using P = BrimvaleAudioProcessor;
    // Rows 1-3 come from routeSomeModulation; these add a disabled row and rows in the right column.
    const struct { int row, source, destination; float depth; bool enabled; } routes[] {
        { 3, 6, 1, 25.0f, true }, { 4, 9, 21, -80.0f, true }, { 5, 12, 16, 50.0f, false },
        { 12, 3, 7, 15.0f, true }, { 13, 10, 19, -35.0f, true },
    };

    for (const auto& r : routes)
    {
        processor.setParameterPlainValue (P::makeMatrixParameterId (r.row, "Source"), (float) r.source);
        processor.setParameterPlainValue (P::makeMatrixParameterId (r.row, "Destination"), (float) r.destination);
        processor.setParameterPlainValue (P::makeMatrixParameterId (r.row, "Depth"), r.depth);
        processor.setParameterPlainValue (P::makeMatrixParameterId (r.row, "Enabled"), r.enabled ? 1.0f : 0.0f);
    }
}
} // namespace

static const SnapshotScene::Registration mainDefault { "main-1200x620.png", [] { return Scene().render(); } };

static const SnapshotScene::Registration mainAmFirst { "main-am-first.png", []
{
    return Scene ([] (BrimvaleAudioProcessor& p) { p.setParameterPlainValue (ParameterIds::effectOrder, 1.0f); }).render();
} };

static const SnapshotScene::Registration mainLargest { "main-1800x1100.png", [] { return Scene().render (1800, 1100); } };
static const SnapshotScene::Registration mainLowest { "main-1200x560.png", [] { return Scene().render (1200, 560); } };

static const SnapshotScene::Registration modLfo { "mod-lfo.png", [] { return modulationPage (0); } };
static const SnapshotScene::Registration modWander { "mod-wander.png", []
{
    // Livelier than the default rates, so the four displays show the generators wandering.
    return modulationPage (1, [] (BrimvaleAudioProcessor& p)
    {
        for (int n = 0; n < BrimvaleAudioProcessor::numGenerators; ++n)
        {
            p.setParameterPlainValue (BrimvaleAudioProcessor::makeWanderParameterId (n, "Rate"), 1.0f + 0.3f * (float) n);
            p.setParameterPlainValue (BrimvaleAudioProcessor::makeWanderParameterId (n, "Feel"), 90.0f);
            p.setParameterPlainValue (BrimvaleAudioProcessor::makeWanderParameterId (n, "Smooth"), 15.0f);
        }
    });
} };
static const SnapshotScene::Registration modMatrix { "mod-matrix.png", [] { return modulationPage (2, routeMatrixRows); } };
