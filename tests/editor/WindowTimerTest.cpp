/*
 * Measures which areas of the editor a single timer tick invalidates. Each test puts the editor
 * into a RepaintRecordingHost, whose peer collects rectangles instead of painting, and calls the
 * tick directly rather than waiting for the timer. The collected region is then compared with
 * component bounds in editor coordinates, which match the peer's because the editor sits at the
 * host's origin.
 */
#include "WindowTestSupport.h"

// What one timer tick marks for repainting, seen by the window that hosts the editor: only what
// the tick's steps change.

namespace
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;
using Rects = juce::RectangleList<int>;

// The pointers are dereferenced unchecked, so each component must exist.
Rects areasOf (Editor& e, std::initializer_list<juce::Component*> components)
{
    Rects areas;
    for (auto* c : components)
        areas.add (WindowTestSupport::boundsInEditor (e, *c));
    return areas;
}

/** True when every repainted pixel lies in the allowed areas. */
bool within (const Rects& repainted, const Rects& allowed)
{
    // Subtracting from a copy leaves the caller's region intact. An empty region passes, so this
    // check alone cannot show that anything was repainted.
    auto outside = repainted;
    outside.subtract (allowed);
    return outside.isEmpty();
}

// The counterpart to within: it fails if even part of the area was not marked, and so catches a
// display that stopped updating.
bool covers (const Rects& repainted, juce::Rectangle<int> area)
{
    auto missing = Rects (area);
    missing.subtract (repainted);
    return missing.isEmpty();
}
} // namespace

class WindowTimer : public EditorFixture
{
protected:
    /** One tick's repaints, after earlier ticks have brought everything up to date. */
    Rects repaintsOfOneTick (Editor& e, WindowTestSupport::RepaintRecordingHost& host, std::function<void()> beforeTick = {})
    {
        Access::timerTick (e);
        Access::timerTick (e);

        if (beforeTick)
            beforeTick();

        // Cleared after beforeTick, so repaints from settling, page changes or the callback itself
        // are not counted as the tick's.
        host.peer().repainted.clear();
        Access::timerTick (e);
        return host.peer().repainted;
    }
};

TEST_F (WindowTimer, IdleTickOnMainRepaintsJustTheTwoStageDisplays)
{
    auto& e = openEditor();
    WindowTestSupport::RepaintRecordingHost host (e);

    const auto repainted = repaintsOfOneTick (e, host);
    const auto displays = areasOf (e, { &Access::ringWaveDisplay (e), &Access::amWaveDisplay (e) });

    EXPECT_TRUE (within (repainted, displays)) << repainted.getBounds().toString();
    EXPECT_TRUE (covers (repainted, WindowTestSupport::boundsInEditor (e, Access::ringWaveDisplay (e))));
    EXPECT_TRUE (covers (repainted, WindowTestSupport::boundsInEditor (e, Access::amWaveDisplay (e))));
}

TEST_F (WindowTimer, PlaybackTickAddsOnlyTheKnobsWhoseModulationMoved)
{
    // LFO 1 on the ring fine tune, Wander 1 on the AM depth, LFO 2 on the output.
    EditorPlayback::routeSomeModulation (processor);
    EditorPlayback::Player player (processor);
    auto& e = openEditor();
    WindowTestSupport::RepaintRecordingHost host (e);

    // One timer interval of audio is played between the settling ticks and the measured one, so
    // modulation has moved by the time the tick looks.
    const auto repainted = repaintsOfOneTick (e, host, [&] { player.play (Editor::timerIntervalMs); });
    auto& ringFine = *Access::ringKnobs (e)[1];
    const auto allowed = areasOf (e, { &Access::ringWaveDisplay (e), &Access::amWaveDisplay (e), &ringFine,
                                       Access::amKnobs (e)[1].get(), &Access::masterOutputKnob (e) });

    EXPECT_TRUE (within (repainted, allowed)) << repainted.getBounds().toString();
    // Only the ring fine tune knob has to repaint; the other two modulated knobs are allowed to
    // but not required to.
    EXPECT_TRUE (covers (repainted, WindowTestSupport::boundsInEditor (e, ringFine)));
}

TEST_F (WindowTimer, IdleTickOnTheMatrixRepaintsNothingButSourceDisplays)
{
    auto& e = openEditor();
    WindowTestSupport::RepaintRecordingHost host (e);
    e.showModulationPage();
    e.setModulationSubPage (2);

    // All source displays are collected as allowed areas. There is no covers check, so a tick that
    // repaints nothing passes as well.
    Rects displays;
    for (int i = 0; i < Editor::numSourceDisplays; ++i)
        displays.add (WindowTestSupport::boundsInEditor (e, Access::sourceDisplay (e, i)));

    const auto repainted = repaintsOfOneTick (e, host);
    EXPECT_TRUE (within (repainted, displays)) << repainted.getBounds().toString();
}
