/*
 * In the real editor, these tests drop panels and source displays onto generator panels and check
 * the effect on the processor's parameters, the undo history and the visible controls. Each test
 * prepares parameters, brings up the LFO or Wander sub-page, acts through the mouse and then reads
 * the result back. Where undo is checked, the history is cleared and a snapshot taken after the
 * preparation, so that only the mouse action is measured. The last test plays audio instead and
 * compares the values published by the processor with a display's history.
 */
#include "EditorPlayback.h"
#include "PanelTestSupport.h"

using namespace PanelTestSupport;

namespace
{
// No editor is opened in advance, so a test can set up the processor first and choose when the
// editor appears.
class ModulationPanelActionsTest : public EditorFixture
{
protected:
    Editor& openOnSubPage (int subPage)
    {
        // An editor that is already open is reused, so a loop over cases can switch between
        // sub-pages 0 (LFO) and 1 (Wander) without reopening it.
        auto& e = editor != nullptr ? *editor : openEditor();
        e.showModulationPage();
        e.setModulationSubPage (subPage);
        mouseOnEditor();
        return e;
    }

    static juce::String lfoId (int i, const char* suffix) { return BrimvaleAudioProcessor::makeLfoParameterId (i, suffix); }
    static juce::String wanderId (int i, const char* suffix) { return BrimvaleAudioProcessor::makeWanderParameterId (i, suffix); }

    /** Every generator a rate of its own, so a copy or swap shows in the rates. */
    void distinctRates()
    {
        // LFO rates become 1, 2, 3 and so on, Wander rates 0.2, 0.4, 0.6 and so on. No two
        // generators of a kind share a rate, so the value found after a drop tells which one it
        // came from.
        for (int i = 0; i < BrimvaleAudioProcessor::numGenerators; ++i)
        {
            processor.setParameterPlainValue (lfoId (i, "Sync"), 0.0f);
            processor.setParameterPlainValue (lfoId (i, "Rate"), 1.0f + (float) i);
            processor.setParameterPlainValue (wanderId (i, "Sync"), 0.0f);
            processor.setParameterPlainValue (wanderId (i, "Rate"), 0.2f * (float) (i + 1));
        }

        // The writes above must not remain as undo steps, or the check for a single step would
        // count them.
        clearUndoHistory (processor);
    }

    // A press in the title row: no control sits there.
    static constexpr juce::Point<float> titleGrab { 200.0f, 14.0f };
};
} // namespace

TEST_F (ModulationPanelActionsTest, DropsSwapAndCopyGeneratorsInOneNamedStep)
{
    enum Source { lfoPanel, wanderPanel, display };
    // The rate is the one expected at the target after the drop: LFO 2 dropped on LFO 4 gives
    // lfo4Rate 2.0. For a display the source index runs across both kinds, so 6 is Wander 3 with
    // 0.2 * 3 = 0.6, while panel indices count within their kind.
    const struct { int subPage; Source from; int fromIndex; int toIndex; const char* step; const char* rateId; float rate; } cases[] {
        { 0, lfoPanel, 1, 3, "Swap LFO 4 / 2", "lfo4Rate", 2.0f },      // the target first
        { 0, lfoPanel, 3, 0, "Swap LFO 1 / 4", "lfo1Rate", 4.0f },
        { 0, display, 2, 0, "Copy LFO 3 to LFO 1", "lfo1Rate", 3.0f },  // the dragged generator first
        { 1, display, 6, 0, "Copy Wander 3 to Wander 1", "wander1Rate", 0.6f },
        { 1, wanderPanel, 1, 2, "Swap Wander 3 / 2", "wander3Rate", 0.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        auto& e = openOnSubPage (c.subPage);
        distinctRates();
        // Taken after the rates are set, as this is the state that the undo check compares
        // against.
        const auto before = ParameterSnapshot::take (processor);

        auto& target = c.subPage == 0 ? *Access::lfoPanel (e, c.toIndex).panel : *Access::wanderPanel (e, c.toIndex).panel;
        juce::Component& source = c.from == lfoPanel      ? static_cast<juce::Component&> (*Access::lfoPanel (e, c.fromIndex).panel)
                                  : c.from == wanderPanel ? static_cast<juce::Component&> (*Access::wanderPanel (e, c.fromIndex).panel)
                                                          : static_cast<juce::Component&> (Access::sourceDisplay (e, c.fromIndex));
        // Both ends of the drag have to be on the sub-page just opened, since a hidden component
        // could not take part in it.
        ASSERT_TRUE (source.isShowing() && target.isShowing());

        dragAndDrop (mouseOnEditor(), source, c.from == display ? juce::Point<float> (60.0f, 20.0f) : titleGrab, target, { 300.0f, 14.0f });

        EXPECT_NEAR (plainValue (c.rateId), c.rate, 1.0e-3f);
        EXPECT_TRUE (isOneUndoStep (processor, 0, before, c.step));
    }
}

TEST_F (ModulationPanelActionsTest, TitleRightClickRandomisesThatGeneratorAlone)
{
    const struct { int subPage; int index; const char* step; const char* prefix; } cases[] {
        { 0, 2, "Randomise LFO 3", "lfo3" },
        { 1, 1, "Randomise Wander 2", "wander2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        auto& e = openOnSubPage (c.subPage);
        distinctRates();
        const auto before = ParameterSnapshot::take (processor);
        auto& panel = c.subPage == 0 ? *Access::lfoPanel (e, c.index).panel : *Access::wanderPanel (e, c.index).panel;

        mouseOnEditor().click (panel, { 150.0f, 20.0f }, juce::ModifierKeys::rightButtonModifier);

        const auto changed = ParameterSnapshot::differences (before, ParameterSnapshot::take (processor));
        // Without this check an empty list would pass the loop below, even if the click had done
        // nothing.
        EXPECT_FALSE (changed.isEmpty());
        for (const auto& changedId : changed)
            EXPECT_TRUE (changedId.startsWith (c.prefix)) << changedId;

        EXPECT_TRUE (isOneUndoStep (processor, 0, before, c.step));
    }
}

TEST_F (ModulationPanelActionsTest, ACopyOrSwapThatChangesSyncSwitchesRateAndDivisionAtOnce)
{
    auto& e = openOnSubPage (0);
    processor.setParameterPlainValue (lfoId (0, "Sync"), 0.0f);
    processor.setParameterPlainValue (lfoId (1, "Sync"), 1.0f);
    processor.setParameterPlainValue (wanderId (0, "Sync"), 0.0f);
    processor.setParameterPlainValue (wanderId (1, "Sync"), 1.0f);
    // Called directly so that the panels follow the new Sync values without waiting for a timer.
    e.updateModulationPanels();

    auto& lfo1 = Access::lfoPanel (e, 0);
    ASSERT_TRUE (lfo1.rate->isVisible());
    ASSERT_FALSE (lfo1.division->isVisible());

    // The LFO2 display onto LFO 1: no timer tick runs between the release and the checks.
    auto& lfo2Display = Access::sourceDisplay (e, 1);
    // The drag is spelled out as single steps so that the checks can run straight after the
    // release, before settleDrag. LFO 2 has Sync on, so copying it to LFO 1 must replace the rate
    // knob with the division knob.
    mouseOnEditor().press (lfo2Display, { 60.0f, 20.0f });
    mouseOnEditor().dragTo (lfo2Display, { 70.0f, 20.0f });
    mouseOnEditor().dragTo (*lfo1.panel, { 300.0f, 14.0f });
    mouseOnEditor().release (*lfo1.panel, { 300.0f, 14.0f });
    EXPECT_FALSE (lfo1.rate->isVisible());
    EXPECT_TRUE (lfo1.division->isVisible());
    settleDrag (e);

    openOnSubPage (1);
    auto& wander1 = Access::wanderPanel (e, 0);
    auto& wander2 = Access::wanderPanel (e, 1);
    ASSERT_TRUE (wander1.rate->isVisible() && wander2.division->isVisible());

    // A swap changes both ends: Wander 1 receives Sync on and shows its division, Wander 2
    // receives Sync off and shows its rate. Checking both panels catches a refresh of the target
    // alone.
    mouseOnEditor().press (*wander2.panel, titleGrab);
    mouseOnEditor().dragTo (*wander2.panel, titleGrab + juce::Point<float> (10.0f, 0.0f));
    mouseOnEditor().dragTo (*wander1.panel, { 300.0f, 14.0f });
    mouseOnEditor().release (*wander1.panel, { 300.0f, 14.0f });
    EXPECT_TRUE (wander1.division->isVisible());
    EXPECT_FALSE (wander1.rate->isVisible());
    EXPECT_TRUE (wander2.rate->isVisible());
    EXPECT_FALSE (wander2.division->isVisible());
    settleDrag (e);
}

TEST_F (ModulationPanelActionsTest, SourceDisplaysShowTheirGeneratorsAndMoveWhileHidden)
{
    EditorPlayback::routeSomeModulation (processor);
    EditorPlayback::Player player (processor);
    auto& e = openEditor(); // the MAIN page: no source display shows

    // The four LFOs come first and then the four Wanders, the order in which the source indices
    // run.
    const char* labels[] { "LFO1", "LFO2", "LFO3", "LFO4", "W1", "W2", "W3", "W4" };

    for (int i = 0; i < Editor::numSourceDisplays; ++i)
    {
        auto& display = Access::sourceDisplay (e, i);
        EXPECT_EQ (Access::sourceIndex (display), i);
        EXPECT_EQ (Access::label (display), labels[i]);
        EXPECT_FALSE (display.isShowing());
    }

    std::vector<float> published;

    // No audio is played between the update and the read, so the value stored here is the one the
    // display was given in the same round.
    for (int call = 0; call < 3; ++call)
    {
        player.play (40.0);
        e.updateSourceDisplays();
        published.push_back (processor.getModulationSourceValue (0));
    }

    const auto& history = Access::history (Access::sourceDisplay (e, 0));
    // The newest value is at the end. The two sequences match only if each update appended one
    // value in order, even though the display is not showing.
    EXPECT_EQ (std::vector<float> (history.end() - 3, history.end()), published);
    // If the source stood still, equal histories would prove little, so the first and last values
    // must differ.
    EXPECT_NE (published.front(), published.back()) << "LFO 1 runs at 2 Hz";
}
