#include "SnapshotScenes.h"

#include "PlayingEditor.h"

// Drags caught halfway, through the real mouse path: a card held over the other card, an LFO
// panel over another LFO panel, a Wander display over a Wander panel and over a matrix row's
// source selector. The framework's ghost of the dragged component hangs from the mouse; each
// picture grabs its source near one corner so the ghost covers little of the highlighted target.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

struct DragScene : PlayingEditor
{
    std::unique_ptr<EditorTestHarness::MouseDriver> mouse;

    explicit DragScene (int subPage)
    {
        // On the desktop before the displays fill: the window's first messages may run a tick of
        // the real timer, and the fill's own ticks then push that one out of every history.
        showPage (subPage);
        mouse = std::make_unique<EditorTestHarness::MouseDriver> (*editor);
        fillDisplays();
    }

    ~DragScene()
    {
        mouse.reset(); // lets go of the button: the drag ends without a drop target under it
        SnapshotScene::waitFor ("the held drag to end", [this] { return EditorTestHarness::dragFinished (*editor); });
        editor.reset();
    }

    /** Grabs the source, carries it to the point on the target and renders the window there. */
    juce::Image holdOver (juce::Component& source, juce::Point<float> grab, juce::Component& target, juce::Point<float> over)
    {
        mouse->press (source, grab);
        mouse->dragTo (source, grab + juce::Point<float> (12.0f, 0.0f));
        mouse->dragTo (target, over - juce::Point<float> (2.0f, 2.0f));
        mouse->dragTo (target, over);
        // Rendered at once: the picture needs no repaint pass, and the drag must not be left to the message loop.
        auto image = EditorTestHarness::snapshot (*editor);

        // Away from every target before letting go, so the picture's drag drops nothing.
        mouse->dragTo (*editor, { 1190.0f, 80.0f });
        return image;
    }
};
} // namespace

static const SnapshotScene::Registration cardSwapHover { "card-swap-hover.png", []
{
    DragScene scene (-1);
    auto& ring = Access::ringCard (*scene.editor);
    auto& am = Access::amCard (*scene.editor);
    return scene.holdOver (ring, { 12.0f, 22.0f }, am, { 540.0f, 330.0f });
} };

static const SnapshotScene::Registration panelSwapHover { "panel-swap-hover.png", []
{
    DragScene scene (0);
    auto& lfo2 = *Access::lfoPanel (*scene.editor, 1).panel;
    auto& lfo4 = *Access::lfoPanel (*scene.editor, 3).panel;
    return scene.holdOver (lfo2, { 12.0f, 14.0f }, lfo4, { 520.0f, 190.0f });
} };

static const SnapshotScene::Registration panelCopyHover { "panel-copy-hover.png", []
{
    DragScene scene (1);
    auto& w3 = Access::sourceDisplay (*scene.editor, 6);
    auto& wander1 = *Access::wanderPanel (*scene.editor, 0).panel;
    return scene.holdOver (w3, { 4.0f, 40.0f }, wander1, { 470.0f, 200.0f });
} };

static const SnapshotScene::Registration matrixDropHighlight { "matrix-drop-highlight.png", []
{
    DragScene scene (2);
    auto& w2 = Access::sourceDisplay (*scene.editor, 5);
    auto& row5Source = *Access::matrixRow (*scene.editor, 4).source;
    return scene.holdOver (w2, { 3.0f, 41.0f }, row5Source, { 108.0f, 23.0f });
} };
