/*
 * Drives the built editor with simulated mouse clicks and checks what each button does to the
 * pages, the parameters and the undo history. Two pieces of state carry most tests: the undo
 * history, which is cleared just before an action so that its steps can be counted, and the last
 * effect order seen by the editor, which refreshAll sets to -1 and a timer tick sets back. A test
 * therefore ticks and clears first, acts next, and looks at both before the next tick. Actions
 * under test differ in whether they refresh, so that mark is checked in both states.
 */
#include "WindowTestSupport.h"

// The top bar's and the pages' actions, through real mouse events on the built editor.

namespace
{
using P = BrimvaleAudioProcessor;
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;

// Pointers into the open editor, usable only until it is closed.
std::vector<juce::Component*> mainPageComponents (Editor& e)
{
    return { &Access::ringCard (e), &Access::amCard (e), &Access::ringWaveDisplay (e),
             &Access::amWaveDisplay (e), &Access::masterMixKnob (e), &Access::masterOutputKnob (e) };
}
} // namespace

class WindowActions : public EditorFixture
{
protected:
    /** Opens the editor, runs a tick so the order is shown, and forgets the undo history so far. */
    Editor& open()
    {
        // The tick has to come first: it takes away the mark refreshedSinceLastTick looks for, so
        // a later mark must come from the action under test.
        auto& e = openEditor();
        Access::timerTick (e);
        forgetUndoHistory();
        return e;
    }

    void forgetUndoHistory()
    {
        (void) processor.getValueTreeState().copyState(); // parameter changes reach the undo manager on a timer
        // Clearing without collecting the pending changes first would let them appear afterwards
        // as extra steps.
        processor.getUndoManager().clearUndoHistory();
    }

    /** refreshAll marks the effect order as unknown until the next tick: the mark shows it ran. */
    bool refreshedSinceLastTick (Editor& e) { return Access::lastEffectOrder (e) == -1; }

    // Collects pending parameter changes before reading the name, so the newest step is complete
    // when it is asked for.
    juce::String lastUndoName()
    {
        (void) processor.getValueTreeState().copyState();
        return processor.getUndoManager().getUndoDescription();
    }

    // Like lastUndoName, this collects pending changes first; otherwise a count taken right after
    // a click could be too low.
    int undoSteps()
    {
        (void) processor.getValueTreeState().copyState();
        return processor.getUndoManager().getUndoDescriptions().size();
    }
};

TEST_F (WindowActions, PageAndSubPageButtonsSwitchWhatIsShown)
{
    auto& e = open();
    auto& driver = mouseOnEditor();

    // Which of the sub-pages and source displays show, per sub-page: the page and its displays.
    const auto expectModulation = [&e] (int subPage)
    {
        SCOPED_TRACE (subPage);
        EXPECT_TRUE (Access::modulationPage (e).isShowing());
        // isVisible tests the component's own flag, whereas isShowing also needs each parent to be
        // visible. Main page components must be hidden themselves, not merely covered.
        for (auto* c : mainPageComponents (e))
            EXPECT_FALSE (c->isVisible());
        EXPECT_FALSE (Access::mainPageButton (e).getToggleState());
        EXPECT_TRUE (Access::modulationPageButton (e).getToggleState());

        EXPECT_EQ (Access::lfoPage (e).isShowing(), subPage == 0);
        EXPECT_EQ (Access::wanderPage (e).isShowing(), subPage == 1);
        EXPECT_EQ (Access::matrixPage (e).isShowing(), subPage == 2);
        EXPECT_EQ (Access::lfoSubPageButton (e).getToggleState(), subPage == 0);
        EXPECT_EQ (Access::wanderSubPageButton (e).getToggleState(), subPage == 1);
        EXPECT_EQ (Access::matrixSubPageButton (e).getToggleState(), subPage == 2);

        // Sub-page 0 shows displays 0 to 3, sub-page 1 shows the others and sub-page 2 shows all.
        // For i = 5 on sub-page 1 both comparisons are false, hence equal, and the display is
        // expected.
        for (int i = 0; i < Editor::numSourceDisplays; ++i)
            EXPECT_EQ (Access::sourceDisplay (e, i).isShowing(), subPage == 2 || (i < 4) == (subPage == 0)) << i;
    };

    driver.click (Access::modulationPageButton (e));
    expectModulation (0);
    driver.click (Access::wanderSubPageButton (e));
    expectModulation (1);
    driver.click (Access::matrixSubPageButton (e));
    expectModulation (2);
    driver.click (Access::lfoSubPageButton (e));
    expectModulation (0);
    // Leaves a sub-page other than the first selected, so that the return to MODULATION below can
    // tell remembering from starting over.
    driver.click (Access::matrixSubPageButton (e));

    driver.click (Access::mainPageButton (e));
    EXPECT_FALSE (Access::modulationPage (e).isVisible());
    for (auto* c : mainPageComponents (e))
        EXPECT_TRUE (c->isShowing());
    EXPECT_TRUE (Access::mainPageButton (e).getToggleState());
    EXPECT_FALSE (Access::modulationPageButton (e).getToggleState());

    // Back on MODULATION the last sub-page is still there.
    driver.click (Access::modulationPageButton (e));
    expectModulation (2);

    // Out-of-range sub-pages are clamped.
    e.setModulationSubPage (5);
    expectModulation (2);
    e.setModulationSubPage (-1);
    expectModulation (0);
}

TEST_F (WindowActions, EffectOrderTextAndCardsFollowTheParameterWithinOneTick)
{
    auto& e = open();
    auto& driver = mouseOnEditor();
    auto& order = Access::effectOrderButton (e);

    const auto expectOrder = [&] (bool ringFirst)
    {
        EXPECT_EQ (order.getButtonText(), ringFirst ? "RING  >  AM" : "AM  >  RING");
        // Only the left-to-right relation is compared, which keeps the check independent of the
        // editor's size and margins.
        EXPECT_EQ (Access::ringCard (e).getX() < Access::amCard (e).getX(), ringFirst);
        EXPECT_EQ (Access::ringWaveDisplay (e).getX() < Access::amWaveDisplay (e).getX(), ringFirst);
    };

    // By the button, by the processor's action, by undo and by the parameter itself.
    driver.click (order);
    // The click changes the parameter at once, while the text and the cards wait for the tick.
    EXPECT_EQ (plainValue (ParameterIds::effectOrder), 1.0f);
    Access::timerTick (e);
    expectOrder (false);

    processor.swapEffectOrder();
    Access::timerTick (e);
    expectOrder (true);

    // This reverts the swap just made, so AM is first again.
    processor.undo();
    Access::timerTick (e);
    expectOrder (false);

    processor.setParameterPlainValue (ParameterIds::effectOrder, 0.0f);
    Access::timerTick (e);
    expectOrder (true);

    // A change while MODULATION shows rewrites the text; the cards move when MAIN comes back.
    e.showModulationPage();
    processor.swapEffectOrder();
    Access::timerTick (e);
    EXPECT_EQ (order.getButtonText(), "AM  >  RING");
    e.showMainPage();
    expectOrder (false);

    // After refreshAll the next tick writes the text even though the order did not change.
    order.setButtonText ("stale");
    // The tick compares the order with the last one it saw. Without the -1 left by refreshAll it
    // would find them equal and keep "stale".
    e.refreshAll();
    Access::timerTick (e);
    expectOrder (false);
}

TEST_F (WindowActions, UndoRedoButtonStepsTheProcessorAndRefreshesOnlyWhenItDid)
{
    auto& e = open();
    auto& driver = mouseOnEditor();
    auto& button = *Access::undoRedoButton (e);

    // Nothing to undo or redo: nothing happens, no refresh.
    driver.click (button);
    driver.rightClick (button);
    // open() ended with a tick, so a mark here could only come from one of the two clicks.
    EXPECT_FALSE (refreshedSinceLastTick (e));

    processor.setParameterPlainValue (ParameterIds::ringMix, 25.0f);
    // With the 25 kept out of the history, the randomising below is the only step, and undoing it
    // must lead back to 25.
    forgetUndoHistory();
    // Called on the processor directly, so the refresh checked below is the undo's and not that of
    // a dice click.
    processor.randomiseEffectParameters();
    const float randomised = plainValue (ParameterIds::ringMix);
    // If the random value happened to be 25, the undo below would prove nothing.
    ASSERT_NE (randomised, 25.0f);

    driver.click (button);
    EXPECT_EQ (plainValue (ParameterIds::ringMix), 25.0f);
    EXPECT_TRUE (refreshedSinceLastTick (e));
    // The slider is checked as well as the parameter, since the refresh has to reach the knobs.
    EXPECT_DOUBLE_EQ (Access::ringKnobs (e)[9]->slider.getValue(), 25.0);

    // Clears the mark left by the undo, so the last check can only pass through the redo.
    Access::timerTick (e);
    driver.rightClick (button); // redo fires on the press; the release does not undo
    EXPECT_EQ (plainValue (ParameterIds::ringMix), randomised);
    EXPECT_TRUE (refreshedSinceLastTick (e));
}

TEST_F (WindowActions, InitAndLoadRightClickEachLeaveOneUndoStepNamedInit)
{
    // Both gestures must have the same result, so they share one body and differ only in the
    // button pressed.
    const struct { const char* gesture; bool rightClickOnLoad; } cases[] { { "INIT click", false }, { "LOAD right-click", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gesture);
        auto& e = open();
        auto& driver = mouseOnEditor();

        // These three values differ from what Init sets, 100, 100 and 0, so each check below sees
        // a real change.
        processor.setParameterPlainValue (ParameterIds::ringMix, 30.0f);
        processor.setParameterPlainValue (ParameterIds::amDepth, 40.0f);
        processor.setParameterPlainValue (P::makeMatrixParameterId (0, "Enabled"), 1.0f);
        forgetUndoHistory();

        if (c.rightClickOnLoad)
            driver.rightClick (Access::loadButton (e));
        else
            driver.click (Access::initButton (e));

        EXPECT_EQ (plainValue (ParameterIds::ringMix), 100.0f);
        EXPECT_EQ (plainValue (ParameterIds::amDepth), 100.0f);
        EXPECT_EQ (plainValue (P::makeMatrixParameterId (0, "Enabled")), 0.0f);
        // Several parameters change, yet they must share one step; a single click on undo then
        // restores them all.
        EXPECT_EQ (undoSteps(), 1);
        EXPECT_EQ (lastUndoName(), "Init");
        EXPECT_TRUE (refreshedSinceLastTick (e));
        // A left click on LOAD opens the browser, so its right click must be kept from doing that
        // too.
        EXPECT_FALSE (Access::presetBrowser (e).isVisible());

        // One undo step brings all of it back.
        driver.click (*Access::undoRedoButton (e));
        EXPECT_EQ (plainValue (ParameterIds::ringMix), 30.0f);
        EXPECT_EQ (plainValue (ParameterIds::amDepth), 40.0f);
        EXPECT_EQ (plainValue (P::makeMatrixParameterId (0, "Enabled")), 1.0f);
        // The next pass opens a new editor on the same processor; e and driver must not be used
        // after this.
        closeEditor();
    }
}

TEST_F (WindowActions, DiceRandomisesWhatThePageShows)
{
    // Each page pairs the left button with one action and the right with another, told apart by
    // the name of the undo step. Only the two main page actions refresh the editor. subPage has no
    // effect in those two rows.
    const struct { bool modulation; int subPage; bool right; juce::String transaction; bool refreshes; } cases[] {
        { false, 0, false, "Randomise effect parameters", true },
        { false, 0, true, "Randomise effects + order + LFOs + matrix", true },
        { true, 0, false, "Randomise LFO timing", false },
        { true, 0, true, "Randomise LFO timing + mode", false },
        { true, 1, false, "Randomise Wander timing", false },
        { true, 1, true, "Randomise Wander timing + mode", false },
        { true, 2, false, "Randomise matrix assignments", false },
        { true, 2, true, "Scramble matrix routes", false },
    };

    auto& e = open();
    auto& driver = mouseOnEditor();
    EditorPlayback::routeSomeModulation (processor); // routes for the matrix actions to act on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.transaction);

        if (c.modulation)
        {
            e.showModulationPage();
            e.setModulationSubPage (c.subPage);
        }
        else
        {
            e.showMainPage();
        }

        // Ticks and clears only after the page switch, so anything the switch itself did is not
        // counted as the dice's work. The cases share one editor and processor, and values left by
        // one carry into the next.
        Access::timerTick (e);
        forgetUndoHistory();
        auto& dice = *Access::diceButton (e);

        if (c.right)
            driver.rightClick (dice);
        else
            driver.click (dice);

        EXPECT_EQ (undoSteps(), 1);
        EXPECT_EQ (lastUndoName(), c.transaction);
        EXPECT_EQ (refreshedSinceLastTick (e), c.refreshes);
        // Rolling the dice must leave the user on the page where it was clicked.
        EXPECT_EQ (Access::modulationPageVisible (e), c.modulation);
    }
}

TEST_F (WindowActions, SubPageRightClicksRandomiseTheirGeneratorsAndRefresh)
{
    // The button text only labels a failure; subPage selects which button is clicked.
    const struct { const char* button; int subPage; juce::String transaction; } cases[] {
        { "LFOs", 0, "Randomise LFO shapes + timing" },
        { "WANDER", 1, "Randomise Wander timing" },
        { "MATRIX", 2, "Randomise matrix (contiguous)" },
    };

    auto& e = open();
    auto& driver = mouseOnEditor();
    e.showModulationPage();
    // The middle sub-page is shown throughout, so a right click that switched by mistake would be
    // noticed for LFOs and MATRIX.
    e.setModulationSubPage (1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        Access::timerTick (e);
        forgetUndoHistory();
        auto& button = c.subPage == 0 ? Access::lfoSubPageButton (e)
                     : c.subPage == 1 ? Access::wanderSubPageButton (e)
                                      : Access::matrixSubPageButton (e);

        driver.rightClick (button);
        EXPECT_EQ (undoSteps(), 1);
        EXPECT_EQ (lastUndoName(), c.transaction);
        // Unlike the dice on these same pages, the sub-page buttons do refresh the editor.
        EXPECT_TRUE (refreshedSinceLastTick (e));
        EXPECT_EQ (Access::modulationSubPage (e), 1); // the right button does not switch
    }
}

TEST_F (WindowActions, SaveAndLoadOpenThePresetBrowserOverTheWholeEditor)
{
    auto& e = open();
    auto& driver = mouseOnEditor();
    auto& browser = Access::presetBrowser (e);
    // Resized before the browser opens, so its bounds must follow the current size of the editor.
    e.setSize (1300, 700);

    const struct { juce::Component* button; Editor::PresetBrowser::Mode mode; } cases[] {
        { &Access::saveButton (e), Editor::PresetBrowser::save },
        { &Access::loadButton (e), Editor::PresetBrowser::load },
    };

    for (const auto& c : cases)
    {
        driver.click (*c.button);
        EXPECT_TRUE (browser.isVisible());
        EXPECT_EQ (Access::mode (browser), c.mode);
        EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (0, 0, 1300, 700));
        EXPECT_EQ (Access::presetFolder (browser), P::getPresetFolder());
        // The folder has to lie inside the test's own home folder, which keeps the test away from
        // the user's presets.
        EXPECT_TRUE (Access::presetFolder (browser).isAChildOf (home.getFolder()));
        // Closed after each case; otherwise the visibility check for LOAD could pass on the
        // browser left open by SAVE.
        browser.close();
    }
}

TEST_F (WindowActions, LogoRightClickOpensTheAboutTextFromTheTopAndHelpToggles)
{
    auto& e = open();
    auto& driver = mouseOnEditor();
    auto& about = Access::aboutOverlay (e);

    driver.click (Access::logoHotspot (e));
    EXPECT_FALSE (about.isVisible());

    // Moves the caret away from the start, so that position 0 below proves that opening resets it.
    about.textView.moveCaretToEnd (false);
    driver.rightClick (Access::logoHotspot (e));
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (about.getBounds(), e.getLocalBounds());
    EXPECT_EQ (about.textView.getCaretPosition(), 0);
    // Later children are drawn in front of earlier ones, so a higher index than a card's puts the
    // overlay above it.
    EXPECT_EQ (e.getIndexOfChildComponent (&about) > e.getIndexOfChildComponent (&Access::ringCard (e)), true);

    auto& help = Access::helpButton (e);
    // The overlay covers the whole editor and would receive the click meant for the help button.
    about.setVisible (false);
    driver.click (help);
    // The button's state and the editor's own flag are checked together after each click, as the
    // two must not drift apart.
    EXPECT_TRUE (help.getToggleState());
    EXPECT_TRUE (Access::helpEnabled (e));
    driver.click (help);
    EXPECT_FALSE (help.getToggleState());
    EXPECT_FALSE (Access::helpEnabled (e));
}
