#pragma once

#include "EditorFixture.h"
#include "EditorPlayback.h"

// What the window's tests share: a settings file written by hand, the editor's children seen
// from the editor, and a host window that records what is marked for repainting.
namespace WindowTestSupport
{
/** A settings file in the framework's XML format with the given values (or raw text). */
inline void writeSettingsFile (const EditorTestHarness::ScopedTemporaryHome& home, const juce::String& contents)
{
    const auto file = home.settingsFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithText (contents);
}

inline juce::String settingsXml (const juce::String& width, const juce::String& height, const juce::String& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
           "  <VALUE name=\"editorWidth\" val=\"" + width + "\"/>\n"
           "  <VALUE name=\"editorHeight\" val=\"" + height + "\"/>\n"
           "  <VALUE name=\"editorSizeVersion\" val=\"" + version + "\"/>\n</PROPERTIES>\n";
}

/** The component's bounds in the editor's coordinates. */
inline juce::Rectangle<int> boundsInEditor (juce::Component& editor, juce::Component& c)
{
    return editor.getLocalArea (c.getParentComponent(), c.getBounds());
}

/** A window without a native window behind it: it keeps every rectangle the editor marks for
    repainting and paints nothing, so a test sees exactly what a timer tick invalidates. */
class RepaintRecordingPeer : public juce::ComponentPeer
{
public:
    RepaintRecordingPeer (juce::Component& c, int windowStyle) : juce::ComponentPeer (c, windowStyle), bounds (c.getBounds()) {}

    juce::RectangleList<int> repainted;

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override
    {
        bounds = newBounds;
        handleMovedOrResized();
    }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& area) override { repainted.add (area); }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
};

/** Holds the editor at (0, 0) in a RepaintRecordingPeer's window. */
class RepaintRecordingHost : public juce::Component
{
public:
    explicit RepaintRecordingHost (juce::Component& content)
    {
        setBounds (content.getBounds().withZeroOrigin());
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
    }

    ~RepaintRecordingHost() override
    {
        removeAllChildren(); // the test owns the editor
        removeFromDesktop();
    }

    RepaintRecordingPeer& peer() { return *dynamic_cast<RepaintRecordingPeer*> (getPeer()); }

    juce::ComponentPeer* createNewPeer (int style, void*) override { return new RepaintRecordingPeer (*this, style); }
};
} // namespace WindowTestSupport
