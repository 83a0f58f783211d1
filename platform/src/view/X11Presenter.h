#pragma once

#include <memory>
#include <vector>

namespace Tarvo {
namespace API {

struct FrameBuffer;

// Puts a view's frame into its native X11 window through the platform's own
// Xlib connection. It draws only into a window of this process: the window
// or one of its ancestors must carry this process's id in _NET_WM_PID (as
// every toolkit sets on its top-level windows) and, when it says, this
// host's name in WM_CLIENT_MACHINE; a window id of another program (another
// display's id met on this one) is never drawn into. Every X call runs with the platform's error handler in
// place and is followed by a sync, so a bad or vanished window turns the
// presenter off instead of ending the process. The window itself is only
// read (its attributes) and drawn into; it is never resized, mapped or
// otherwise changed.
class X11Presenter
{
public:
    // A presenter for the window, or null when no display can be opened or
    // the handle is not a window that can be drawn into.
    static std::unique_ptr<X11Presenter> Attach(long window);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Drawing into the window: it is there and belongs to this process.
    bool IsActive() const { return m_Active && m_Owned; }
    // The window is there but has not (yet) shown that it belongs to this
    // process: nothing is drawn into it until Confirm() succeeds.
    bool IsPending() const { return m_Active && !m_Owned; }
    // Looks again whether the window belongs to this process. True when it
    // does; a window that names another process turns the presenter off.
    bool Confirm();
    // The window's real size in pixels. False (and the presenter turns off)
    // when the window cannot be read any more.
    bool QuerySize(int& width, int& height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Draws the frame at the window's top-left corner. False (and off) on an X error.
    bool Put(const FrameBuffer& frame);
    // Lets go of everything tied to the window.
    void Release();

    // Whether the platform's display connection is open (tests).
    static bool HasDisplay();

private:
    X11Presenter() = default;
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    bool m_Active = false;
    bool m_Owned = false;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace API
} // namespace Tarvo
