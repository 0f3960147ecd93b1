#pragma once

#include "EditorFixture.h"
#include "ParameterSnapshot.h"
#include "ProcessorTestHelpers.h"
#include "UndoTransactionNames.h"

#include <set>

// What the card, panel, display and matrix tests share: a drag-and-drop host for lone
// components, drags and popup clicks through the real mouse path, pixel probes and an undo
// step check.
namespace PanelTestSupport
{
using Editor = BrimvaleAudioProcessorEditor;
using Access = BrimvaleEditorTestAccess;
using EditorTestHarness::pumpMessages;

/** A plain container for lone cards, panels, displays and selectors, drawn in the editor's look. */
class DragHost : public juce::Component, public juce::DragAndDropContainer
{
public:
    DragHost() { setLookAndFeel (&lookAndFeel); setSize (1300, 900); }
    ~DragHost() override { setLookAndFeel (nullptr); }

    Editor::BrimLookAndFeel lookAndFeel;
};

/** Drags any description the test gives it, for descriptions no real component makes. */
class DescriptionDragSource : public juce::Component
{
public:
    juce::String description;

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
            container != nullptr && ! container->isDragAndDropActive() && e.getDistanceFromDragStart() > 3)
            container->startDragging (description, this);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

/** Waits until a drag that ended has finished, drag image and all. */
inline void settleDrag (juce::DragAndDropContainer& container)
{
    EXPECT_TRUE (EditorTestHarness::pumpUntil ([&] { return EditorTestHarness::dragFinished (container); }))
        << "the drag that ended to finish (drag still active: " << container.isDragAndDropActive()
        << ", image still animating: " << juce::Desktop::getInstance().getAnimator().isAnimating() << ")";
}

/** Presses on one component, moves past every threshold, over the target and releases there. */
inline void dragAndDrop (EditorTestHarness::MouseDriver& mouse, juce::Component& from, juce::Point<float> start,
                         juce::Component& to, juce::Point<float> end)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&from);
    ASSERT_NE (container, nullptr) << "a drag source inside a drag-and-drop container";

    mouse.press (from, start);
    mouse.dragTo (from, start + juce::Point<float> (12.0f, 0.0f));
    mouse.dragTo (to, end);
    mouse.dragTo (to, end + juce::Point<float> (1.0f, 1.0f));
    mouse.release (to, end + juce::Point<float> (1.0f, 1.0f));
    settleDrag (*container);
}

/** Presses Escape on the drag in progress in the container, as the framework's drag image takes it. */
inline void escapeTheDrag (juce::Component& container)
{
    // The drag image is the container's child that is always on top.
    for (auto* child : container.getChildren())
        if (child->isAlwaysOnTop())
            child->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
}

inline juce::Point<float> centreOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

/** How many pixels in the area are close to the colour (alpha ignored: the snapshot is opaque where drawn). */
inline int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);

            if (std::abs (p.getRed() - colour.getRed()) <= tolerance && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (p.getBlue() - colour.getBlue()) <= tolerance)
                ++count;
        }

    return count;
}

/** The popup menu window open on the desktop, if any. */
inline juce::Component* findOpenPopupMenu()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            return c;

    return nullptr;
}

/** True while a popup menu window exists, shown or hidden: the framework deletes a closed menu's
    window in the same step in which it hands the menu's result to its callback. */
inline bool popupMenuWindowExists()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu")
            return true;

    return false;
}

/** Waits until every popup menu has closed and its result has been handed on. */
inline ::testing::AssertionResult popupMenusClosed()
{
    if (EditorTestHarness::pumpUntil ([] { return ! popupMenuWindowExists(); }))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "the popup menu to close and answer (its window is still "
                                         << (findOpenPopupMenu() != nullptr ? "shown)" : "there, hidden)");
}

/** Clicks the index-th item of the open popup with the mouse and waits until the menu has closed
    and answered. The menu asks the display server whether a button is held, which knows nothing
    of the test's mouse, unless the framework's own record of the buttons already says so; so the
    press is recorded there for its duration. */
inline void clickPopupItem (juce::Component& menu, int itemIndex)
{
    ASSERT_LT (itemIndex, menu.getNumChildComponents());
    auto& item = *menu.getChildComponent (itemIndex);
    EditorTestHarness::MouseDriver mouse (menu);
    const auto where = centreOf (item);

    mouse.moveTo (item, where);
    pumpMessages (300); // by the clock: the menu ignores releases in the first 250 ms after it opened
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    mouse.press (item, where);
    EditorTestHarness::dispatchPendingMessages();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
    mouse.release (item, where);
    EXPECT_TRUE (popupMenusClosed()) << "after a click on item " << itemIndex;
}

/** Opens a selector's popup with a click, as a user does, and waits for it to show; nullptr if
    it never does. */
inline juce::Component* openPopup (EditorTestHarness::MouseDriver& mouse, juce::ComboBox& box)
{
    mouse.click (box);
    EditorTestHarness::pumpUntil ([] { return findOpenPopupMenu() != nullptr; });
    return findOpenPopupMenu();
}

/** The undo history's step names, oldest first, with pending parameter changes recorded. */
inline juce::StringArray undoSteps (BrimvaleAudioProcessor& processor)
{
    ProcessorTestHelpers::flushUndoRecording (processor);
    return processor.getUndoManager().getUndoDescriptions();
}

/** Starts the undo history afresh, with everything set so far recorded and forgotten. */
inline void clearUndoHistory (BrimvaleAudioProcessor& processor)
{
    ProcessorTestHelpers::flushUndoRecording (processor);
    processor.getUndoManager().clearUndoHistory();
}

/** Exactly one new undo step with the given name, and undoing it brings back every parameter. */
inline ::testing::AssertionResult isOneUndoStep (BrimvaleAudioProcessor& processor, int stepsBefore,
                                                 const ParameterSnapshot::Values& before, const juce::String& name)
{
    const auto steps = undoSteps (processor);

    if (steps.size() != stepsBefore + 1)
        return ::testing::AssertionFailure() << steps.size() - stepsBefore << " new undo steps: " << steps.joinIntoString (" | ");

    if (processor.getUndoManager().getUndoDescription() != name)
        return ::testing::AssertionFailure() << "step named \"" << processor.getUndoManager().getUndoDescription() << "\"";

    processor.undo();
    const auto changed = ParameterSnapshot::differences (before, ParameterSnapshot::take (processor));

    if (! changed.isEmpty())
        return ::testing::AssertionFailure() << "one undo leaves " << changed.joinIntoString (", ");

    return ::testing::AssertionSuccess();
}
} // namespace PanelTestSupport
