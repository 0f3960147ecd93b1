#pragma once

struct _XDisplay;

/** A top-level X11 window of the host's own, that an editor view is embedded in. */
class HostWindow
{
public:
    /** Throws std::runtime_error without a display. */
    HostWindow (unsigned int width, unsigned int height);
    ~HostWindow();

    /** What attached() is given for "X11EmbedWindowID". */
    void* getParentHandle() const;

    /** Windows embedded in this one now. */
    unsigned int countChildWindows() const;

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

private:
    _XDisplay* display = nullptr; // Xlib stays out of the header: its macros clash with the test framework
    unsigned long window = 0;
};
