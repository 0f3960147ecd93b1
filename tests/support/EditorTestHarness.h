#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

namespace juce
{
// The framework's own step of its message loop (juce_linux_Messaging.cpp); the plug-in is not
// built with modal loops, so runDispatchLoopUntil is not there to call.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// What the editor tests and the snapshot program share: a private HOME, a message pump and a
// mouse that reaches components through their desktop window, as a user's mouse does.
namespace EditorTestHarness
{
/** A fresh, empty HOME for the life of the object (settings file and preset folder live there). */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
    {
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        folder = juce::File::createTempFile ("home");
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~ScopedTemporaryHome()
    {
        if (previousHome.isNotEmpty())
            ::setenv ("HOME", previousHome.toRawUTF8(), 1);

        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }

    /** ~/.config/Brimhollowfield/Brimvale.settings under this HOME. */
    juce::File settingsFile() const { return folder.getChildFile (".config/Brimhollowfield/Brimvale.settings"); }

private:
    juce::String previousHome;
    juce::File folder;
};

/** Puts the display's own pointer into the screen's bottom-right corner, off every window the
    tests open (at the top left, at most 1800 x 1100 on a 1920 x 1200 screen). A window mapped
    under the pointer gets a crossing event from the display server, whenever the server gets to
    it, and the framework turns that into a mouse move to the pointer: it would move the tests'
    mouse away from where the test put it. Call once, before the first window opens. Returns
    where the pointer goes. */
inline juce::Point<int> parkDisplayPointer()
{
    juce::Point<int> corner;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        corner = display->totalArea.getBottomRight() - juce::Point<int> (1, 1);

    juce::Desktop::setMousePosition (corner);
    return corner;
}

/** Dispatches every message that is waiting now. */
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Runs the message loop for at least the given time by the clock: timers, async calls and
    repaints happen. Only for what needs time itself to pass (a menu that ignores early releases,
    a double-click interval); to wait for something that can be seen, use pumpUntil. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    do
    {
        dispatchPendingMessages();
        juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounterHiRes() < end);
}

/** How long a wait for something observable may take: enough for the sanitized build on a
    machine whose every core is busy with other work. */
constexpr int patientWaitMilliseconds = 20000;

/** Runs the message loop until the condition holds, checking it after every round of messages;
    returns as soon as it holds, or false once the deadline has passed without it. Tests assert
    on the result and name what they waited for:
        ASSERT_TRUE (pumpUntil ([&] { return label.getText() == "1760 Hz"; })) << "the readout's refresh";
*/
template <typename Condition>
bool pumpUntil (Condition&& condition, int deadlineMilliseconds = patientWaitMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + deadlineMilliseconds;

    for (;;)
    {
        dispatchPendingMessages();

        if (condition())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;

        juce::Thread::sleep (1);
    }
}

/** Runs the message loop until a one-shot timer started now with the given delay has fired,
    and calls `atThatMoment` from inside it. The framework fires its timers in the order they
    fall due, however late a busy machine runs them, so the probe sees the work of every timer
    that fell due before it and of none that falls due after it. Give it a margin on either side:
    a timer's countdown starts at the timer thread's last wake-up, not at startTimer. Returns
    false if the one-shot has not fired by the deadline. */
inline bool pumpPastDelay (int delayMilliseconds, std::function<void()> atThatMoment = {})
{
    struct OneShot : juce::Timer
    {
        std::function<void()> probe;
        bool fired = false;

        void timerCallback() override
        {
            stopTimer();
            fired = true;

            if (probe)
                probe();
        }
    } oneShot;

    oneShot.probe = std::move (atThatMoment);
    oneShot.startTimer (delayMilliseconds);
    return pumpUntil ([&] { return oneShot.fired; }, delayMilliseconds + patientWaitMilliseconds);
}

/** Makes the component's window the active one, and runs the message loop until the process is
    in front; false if it never is. Tooltips show only in the active application, and with no
    window manager on the test display nobody activates the window the user points at. */
inline bool activateWindow (juce::Component& window)
{
    return pumpUntil ([&window]
    {
        if (auto* peer = window.getPeer())
            peer->grabFocus();

        return juce::Process::isForegroundProcess();
    });
}

/** True once a drag that ended has finished: the container drops its drag image on a 200 ms
    timer of its own, and the image's fade or snap-back is an animation of the desktop's. */
inline bool dragFinished (juce::DragAndDropContainer& container)
{
    return ! container.isDragAndDropActive() && ! juce::Desktop::getInstance().getAnimator().isAnimating();
}

/** The component's picture at scale 1, as createComponentSnapshot renders it. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** True when the two pictures have the same size and every pixel alike. */
inline bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** A mouse driven through the top-level component's desktop peer, so events go through the
    framework's own routing: hit tests, enter and exit, drags, drag-and-drop and popup menus. */
class MouseDriver
{
public:
    /** Puts the top-level component on the desktop at (0, 0) unless it already has a window. */
    explicit MouseDriver (juce::Component& topLevelComponent) : topLevel (topLevelComponent)
    {
        if (topLevel.getPeer() == nullptr)
        {
            topLevel.setTopLeftPosition (0, 0);
            topLevel.addToDesktop (0);
        }

        topLevel.setVisible (true);
        dispatchPendingMessages();
    }

    ~MouseDriver()
    {
        if (held.isAnyMouseButtonDown())
            send (lastPosition, {});
    }

    void moveTo (juce::Component& c, juce::Point<float> local) { send (toPeer (c, local), held); }

    void press (juce::Component& c, juce::Point<float> local, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        time += 1000; // far apart, so two presses never make a double click by accident
        moveTo (c, local);
        held = button;
        send (toPeer (c, local), held);
    }

    void dragTo (juce::Component& c, juce::Point<float> local) { send (toPeer (c, local), held); }

    void release (juce::Component& c, juce::Point<float> local)
    {
        held = {};
        send (toPeer (c, local), held);
    }

    void click (juce::Component& c, juce::Point<float> local, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        press (c, local, button);
        release (c, local);
    }

    void click (juce::Component& c) { click (c, c.getLocalBounds().getCentre().toFloat()); }
    void rightClick (juce::Component& c) { click (c, c.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::rightButtonModifier); }

    void doubleClick (juce::Component& c, juce::Point<float> local)
    {
        click (c, local);
        held = juce::ModifierKeys::leftButtonModifier;
        send (toPeer (c, local), held);
        held = {};
        send (toPeer (c, local), held);
    }

    /** A wheel turn over the component. */
    void wheel (juce::Component& c, juce::Point<float> local, float deltaY)
    {
        moveTo (c, local);
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        if (auto* peer = topLevel.getPeer())
            peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, toPeer (c, local), nextTime(), details);
    }

private:
    juce::Point<float> toPeer (juce::Component& c, juce::Point<float> local) const
    {
        return topLevel.getLocalPoint (&c, local);
    }

    juce::int64 nextTime() { return time += 10; }

    void send (juce::Point<float> peerPosition, juce::ModifierKeys buttons)
    {
        lastPosition = peerPosition;

        if (auto* peer = topLevel.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peerPosition, buttons,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    nextTime());
    }

    juce::Component& topLevel;
    juce::ModifierKeys held;
    juce::Point<float> lastPosition;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace EditorTestHarness
