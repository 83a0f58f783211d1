// Views on real X11 windows: run under an X server (CTest label "xserver").

#include <VelmoraAPI/GlobalInstance.h>
#include <VelmoraAPI/TopoShapeConvert.h>

#include "FrameTools.h"
#include "RecordingListener.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace Tarvo::API;
using namespace VelmoraTest;

namespace {

// Runs views on live X11 windows and checks what reaches the screen. The fixture opens its own
// display connection, makes and marks windows on it, and reads them back as pixels; a view is
// handed only the window id. The tests then drive the view as a shell would, with OnSize, OnTimer,
// Redraw and RequestDraw, and compare the grabbed window with the view's own frame and the
// renderer's counters. Since changes to a window are only queued on the fixture's connection, they
// are followed by XSync before the view has to see them.
int g_TestErrors = 0;
// Xlib ignores the value returned here. Installing a handler matters because Xlib's default one
// prints the error and ends the process.
int CountTestErrors(Display*, XErrorEvent*)
{
    ++g_TestErrors;
    return 0;
}

// Holds one display connection per test, with helpers that make, mark and read windows through it.
// GoogleTest does not run the test body after a fatal failure or a skip in SetUp, so the helpers
// can rely on m_Display being open.
class X11PresentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without an X server the cases are skipped, unless the run requires
        // one (scripts/test under Xvfb), where a missing server is an error.
        const char* name = std::getenv("DISPLAY");
        // An unset and an empty DISPLAY are treated alike: no connection is tried.
        m_Display = (name && *name) ? XOpenDisplay(nullptr) : nullptr;
        if (!m_Display) {
            // Unset, empty or starting with '0' means not required, so the test is skipped; "1"
            // turns the same situation into a failure.
            const char* required = std::getenv("VELMORA_XSERVER_REQUIRED");
            ASSERT_FALSE(required && *required && *required != '0')
                << "no X server could be opened (DISPLAY=\"" << (name ? name : "") << "\")";
            GTEST_SKIP() << "no X server could be opened (DISPLAY=\"" << (name ? name : "") << "\")";
        }
    }
    void TearDown() override
    {
        // TearDown also runs after SetUp failed or skipped, when there is no connection to close.
        if (m_Display)
            XCloseDisplay(m_Display);
    }

    // Marks a window as a process's own, as toolkits mark their top-level
    // windows: its id in _NET_WM_PID and its host in WM_CLIENT_MACHINE.
    void MarkOwner(Window window, unsigned long pid, const std::string& host)
    {
        Atom pidAtom = XInternAtom(m_Display, "_NET_WM_PID", False);
        // Xlib takes format 32 data as an array of longs, whatever the size of a long, so pid has
        // to stay an unsigned long. A 32-bit integer would be read past its end where longs have
        // 64 bits.
        XChangeProperty(m_Display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        // The length counts the characters only; the terminating zero is not part of the property.
        XChangeProperty(m_Display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host.data()), static_cast<int>(host.size()));
        // Waits until the server has handled both properties, so that whoever looks at the window
        // next over another connection finds them.
        XSync(m_Display, False);
    }
    static std::string HostName()
    {
        // Zero-filled and passed one byte short, so the name is terminated even when gethostname
        // cuts a long one without ending it.
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        return host;
    }

    // Returns once the window is mapped, since its pixels can be read only while it is viewable.
    // Without a visual it gets the screen's default and depth is ignored. With mark set to false
    // it names no owner, and the caller may mark it later.
    Window MakeWindow(int width, int height, Visual* visual = nullptr, int depth = 0, bool mark = true)
    {
        int screen = DefaultScreen(m_Display);
        Window root = RootWindow(m_Display, screen);
        Window window;
        if (visual) {
            XSetWindowAttributes attributes;
            // A window whose visual or depth differs from its parent's needs its own colormap and
            // border pixel. The defaults are taken from the parent, and the server would refuse
            // the window with BadMatch.
            attributes.colormap = XCreateColormap(m_Display, root, visual, AllocNone);
            attributes.border_pixel = 0;
            attributes.background_pixel = 0;
            window = XCreateWindow(m_Display, root, 0, 0, width, height, 0, depth, InputOutput, visual,
                                   CWColormap | CWBorderPixel | CWBackPixel, &attributes);
        } else {
            window = XCreateSimpleWindow(m_Display, root, 0, 0, width, height, 0, BlackPixel(m_Display, screen),
                                         WhitePixel(m_Display, screen));
        }
        if (mark)
            MarkOwner(window, static_cast<unsigned long>(getpid()), HostName());
        // Has to come before XMapWindow: a MapNotify sent before the mask is set is never
        // delivered, and the loop below would wait forever.
        XSelectInput(m_Display, window, StructureNotifyMask);
        XMapWindow(m_Display, window);
        XEvent event;
        // Other structure events, such as a move or a reparenting by a window manager, may come
        // first; they are taken off the queue and dropped.
        do {
            XWindowEvent(m_Display, window, StructureNotifyMask, &event);
        } while (event.type != MapNotify);
        XSync(m_Display, False);
        return window;
    }

    // The window's pixels as 0xFFRRGGBB.
    Frame Grab(Window window, int width, int height)
    {
        Frame frame;
        // The rectangle must lie inside the window and the window must be viewable, or the server
        // answers with an error instead of an image.
        XImage* image = XGetImage(m_Display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        EXPECT_NE(image, nullptr);
        if (!image)
            return frame;
        frame.width = width;
        frame.height = height;
        // Takes one colour out of a pixel and scales it to 8 bits. Mask 0xFF0000 gives shift 16
        // and mask 0xFF, so the byte is used as it is. Mask 0xF800 gives shift 11 and mask 0x1F,
        // so 31 becomes 255 and 16 becomes 131. A zero mask gives 0, with 1 as divisor to avoid
        // dividing by zero.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            unsigned long value = (pixel >> shift) & mask;
            return static_cast<std::uint32_t>(mask == 0xFF ? value : value * 255 / (mask ? mask : 1));
        };
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                // The top byte is set to 0xFF whatever the window holds there, so the result can
                // be compared with frame pixels directly.
                frame.pixels.push_back(0xFF000000u | channel(p, image->red_mask) << 16 |
                                       channel(p, image->green_mask) << 8 | channel(p, image->blue_mask));
            }
        }
        XDestroyImage(image);
        return frame;
    }

    // The colour is the one the tests look for with IsWarmSurface, and the id is what a pick
    // reports to the listener.
    static void AddBox(View3d& view, int id)
    {
        EntitySceneNode node = TopoShapeConvert().ToEntityNode(TopoShape::MakeBox(30, 30, 30, Vector3(-15, -15, 0)), 0);
        node.SetId(id);
        node.SetColor(Vector3(0.9f, 0.5f, 0.1f));
        view.GetSceneManager().AddNode(node);
    }

    Display* m_Display = nullptr;
};

TEST_F(X11PresentTest, FrameIsPutIntoTheWindowAndPutBackOnRequest)
{
    Window window = MakeWindow(200, 150);
    View3d view = GlobalInstance::application.CreateView(static_cast<long>(window), 100, 100);
    ASSERT_TRUE(view.IsValid());
    view.OnSize(200, 150);
    view.ShowCoordinateAxis(true);
    AddBox(view, 1);
    view.OnTimer(false);
    view.Redraw();
    Renderer renderer = view.GetRenderer();
    EXPECT_TRUE(renderer.IsPresenting());
    EXPECT_EQ(renderer.GetWidth(), 200);
    EXPECT_EQ(renderer.GetHeight(), 150);
    // The two counters are told apart from here on: a picture drawn raises the first, a picture
    // put into the window the second. Size, axes and box together cost one of each.
    EXPECT_EQ(renderer.GetFramesRendered(), 1u);
    EXPECT_EQ(renderer.GetFramesPresented(), 1u);

    Frame frame = ReadFrame(view);
    Frame shown = Grab(window, 200, 150);
    EXPECT_EQ(shown.pixels, frame.pixels);
    EXPECT_GT(shown.Count(AxisX), 10);
    EXPECT_GT(shown.Count(AxisY), 10);
    EXPECT_GT(shown.Count(AxisZ), 10);
    EXPECT_GT(shown.Count(IsWarmSurface), 100);

    // Idle ticks put nothing into the window.
    for (int i = 0; i < 5; ++i) {
        view.OnTimer(false);
        view.Redraw();
    }
    EXPECT_EQ(view.GetRenderer().GetFramesPresented(), 1u);

    // Exposed after being wiped: a draw request puts the same frame back at once.
    XClearWindow(m_Display, window);
    XSync(m_Display, False);
    // Proves that the wipe took effect; otherwise the equality after the request would show
    // nothing.
    EXPECT_NE(Grab(window, 200, 150).pixels, frame.pixels);
    view.RequestDraw(true);
    EXPECT_EQ(view.GetRenderer().GetFramesPresented(), 2u);
    EXPECT_EQ(view.GetRenderer().GetFramesRendered(), 1u);
    EXPECT_EQ(Grab(window, 200, 150).pixels, frame.pixels);

    // Wiped while the view rests: a request for the next tick puts the frame
    // back at that tick, once.
    for (int i = 0; i < 3; ++i) {
        view.OnTimer(false);
        view.Redraw();
    }
    XClearWindow(m_Display, window);
    XSync(m_Display, False);
    view.RequestDraw(false);
    // Still 2, since the request with false waits for a tick. The three ticks that follow raise it
    // to 3 and not to 5.
    EXPECT_EQ(view.GetRenderer().GetFramesPresented(), 2u);
    for (int i = 0; i < 3; ++i) {
        view.OnTimer(false);
        view.Redraw();
    }
    EXPECT_EQ(view.GetRenderer().GetFramesPresented(), 3u);
    EXPECT_EQ(view.GetRenderer().GetFramesRendered(), 1u);
    EXPECT_EQ(Grab(window, 200, 150).pixels, frame.pixels);

    // A change while it rests is drawn and put into the window at the next tick.
    view.ShowCoordinateAxis(false);
    view.OnTimer(false);
    view.Redraw();
    EXPECT_EQ(view.GetRenderer().GetFramesRendered(), 2u);
    EXPECT_EQ(view.GetRenderer().GetFramesPresented(), 4u);
    EXPECT_EQ(Grab(window, 200, 150).Count(AxisX), 0);

    // The window itself was left alone: same size, still mapped, and no
    // event mask but the test's own.
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(m_Display, window, &attributes));
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 150);
    EXPECT_EQ(attributes.map_state, IsViewable);
    // This mask joins the selections of all clients, so events selected on the window over any
    // other connection would show up here too.
    EXPECT_EQ(attributes.all_event_masks, StructureNotifyMask);

    view.OnDestroy();
    EXPECT_FALSE(view.GetRenderer().IsPresenting());
    XDestroyWindow(m_Display, window);
    XSync(m_Display, False);
}

TEST_F(X11PresentTest, RendersAtTheWindowsRealSizeAndMapsInput)
{
    // As with a scale factor of 2: the shell says 100 x 100, the window has 200 x 200 pixels.
    Window window = MakeWindow(200, 200);
    // Collects the selections that the two clicks below cause.
    RecordingListener listener;
    View3d view = GlobalInstance::application.CreateView(static_cast<long>(window), 100, 100);
    view.OnSize(100, 100);
    view.ExecuteCommand("TopView", "");
    AddBox(view, 9);
    view.Redraw();
    EXPECT_EQ(view.GetRenderer().GetWidth(), 200);
    Frame frame = ReadFrame(view);
    ASSERT_EQ(frame.width, 200);
    ASSERT_EQ(frame.height, 200);
    int x0, y0, x1, y1;
    ASSERT_TRUE(frame.Bounds(IsWarmSurface, x0, y0, x1, y1));
    EXPECT_NEAR((x0 + x1) / 2.0, 100, 2);  // centred in the real pixels
    EXPECT_EQ(Grab(window, 200, 200).pixels, frame.pixels);

    // Picking hits under the cursor given in the shell's pixels.
    view.ExecuteCommand("Pick", "");
    InputEvent click;
    // Shell pixel (50, 50) is window pixel (100, 100), the middle of the box.
    click.SetMousePosition(Vector2(50, 50));
    click.SetLButtonDown();
    view.OnLButtonDown(click);
    view.ExecuteCommand("Pick", "");
    InputEvent outside;
    // The box's half width is (x1 - x0) / 4 in shell pixels, and the click lies 0.3 * (x1 - x0)
    // from the centre. For a box from 40 to 160 the edge is at shell pixel 80 and the click at 86,
    // window pixel 172. Taken unscaled, 86 would still hit the box.
    outside.SetMousePosition(Vector2(50 + 0.6f * (x1 - x0) / 2, 50));  // just right of the box in shell pixels
    outside.SetLButtonDown();
    view.OnLButtonDown(outside);
    // A click beside the box is reported as well, as an empty set, so two entries are expected.
    // The assertion guards the indexing below.
    ASSERT_EQ(listener.selections.size(), 2u);
    EXPECT_EQ(listener.selections[0], std::set<int>({9}));
    EXPECT_TRUE(listener.selections[1].empty());
    view.OnDestroy();
    XDestroyWindow(m_Display, window);
}

TEST_F(X11PresentTest, FollowsTheWindowWhenItIsResized)
{
    Window window = MakeWindow(200, 150);
    View3d view = GlobalInstance::application.CreateView(static_cast<long>(window), 100, 100);
    view.OnSize(200, 150);
    view.Redraw();

    XResizeWindow(m_Display, window, 300, 220);
    XSync(m_Display, False);
    view.OnSize(300, 220);
    view.Redraw();
    EXPECT_EQ(view.GetRenderer().GetWidth(), 300);
    Frame shown = Grab(window, 300, 220);
    // This corner lies outside the old 200 x 150 area, so it shows that the added part is drawn
    // too.
    EXPECT_EQ(shown.At(299, 219), Background);
    EXPECT_EQ(shown.pixels, ReadFrame(view).pixels);

    // The toolkit may resize its window only after telling the view: the
    // ticks after a resize pick the real size up.
    view.OnSize(320, 240);
    XResizeWindow(m_Display, window, 320, 240);
    XSync(m_Display, False);
    view.OnTimer(false);
    view.Redraw();
    EXPECT_EQ(view.GetRenderer().GetWidth(), 320);
    EXPECT_EQ(Grab(window, 320, 240).At(319, 239), Background);
    view.OnDestroy();
    XDestroyWindow(m_Display, window);
}

TEST_F(X11PresentTest, BogusHandlesDrawIntoMemoryOnly)
{
    // The handler is shared by all connections of the process, so errors raised through the view's
    // calls would be counted here if they were not caught first.
    XErrorHandler previous = XSetErrorHandler(CountTestErrors);
    g_TestErrors = 0;
    // Small numbers, an id that looks plausible, the root window, which exists but is not a window
    // to draw into, a negative value, and one wider than the 32 bits of an X id.
    const long handles[] = {1, 2, 0x1FFFFFF0, static_cast<long>(DefaultRootWindow(m_Display)), -5, 0x7FFFFFFFFFL};
    for (long handle : handles) {
        View3d view = GlobalInstance::application.CreateView(handle, 100, 100);
        EXPECT_TRUE(view.IsValid());
        view.ShowCoordinateAxis(true);
        view.OnSize(64, 48);
        view.Redraw();
        view.RequestDraw(true);
        EXPECT_FALSE(view.GetRenderer().IsPresenting()) << handle;
        EXPECT_EQ(view.GetRenderer().GetFramesPresented(), 0u);
        EXPECT_EQ(ReadFrame(view).width, 64);
        view.OnDestroy();
    }
    // The platform's errors went to its own handler, and ours is back in place.
    EXPECT_EQ(XSetErrorHandler(previous), CountTestErrors);
    EXPECT_EQ(g_TestErrors, 0);
}

// No error handler is installed here, so an X error that reached Xlib's default handler would end
// the whole test run.
TEST_F(X11PresentTest, DestroyedWindowTurnsPresentingOffNotTheProcess)
{
    Window window = MakeWindow(120, 90);
    View3d view = GlobalInstance::application.CreateView(static_cast<long>(window), 120, 90);
    view.ShowCoordinateAxis(true);
    view.Redraw();
    ASSERT_TRUE(view.GetRenderer().IsPresenting());
    XDestroyWindow(m_Display, window);
    XSync(m_Display, False);

    // Changes the picture, so the next tick has something new to draw while its window is gone.
    view.ExecuteCommand("TopView", "");
    view.OnTimer(false);
    view.Redraw();
    EXPECT_FALSE(view.GetRenderer().IsPresenting());
    view.RequestDraw(true);
    view.OnSize(60, 40);
    view.OnTimer(true);
    view.Redraw();
    EXPECT_EQ(ReadFrame(view).width, 60);  // still drawing, into memory
    view.OnDestroy();
}

TEST_F(X11PresentTest, WindowOfAnotherDepthGetsAnImageOfItsOwnVisual)
{
    XVisualInfo info;
    if (!XMatchVisualInfo(m_Display, DefaultScreen(m_Display), 32, TrueColor, &info))
        GTEST_SKIP() << "the server has no 32-bit TrueColor visual";
    Window window = MakeWindow(80, 60, info.visual, 32);
    View3d view = GlobalInstance::application.CreateView(static_cast<long>(window), 80, 60);
    view.ShowCoordinateAxis(true);
    view.Redraw();
    ASSERT_TRUE(view.GetRenderer().IsPresenting());
    EXPECT_EQ(view.GetRenderer().GetFramesPresented(), 1u);
    Frame shown = Grab(window, 80, 60);
    Frame frame = ReadFrame(view);
    ASSERT_EQ(shown.pixels.size(), frame.pixels.size());
    // Only the three colour bytes are compared, because Grab fills in the top one itself.
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        ASSERT_EQ(shown.pixels[i] & 0xFFFFFF, frame.pixels[i] & 0xFFFFFF) << i;
    view.OnDestroy();
    XDestroyWindow(m_Display, window);
}

// Only windows of this process are drawn into: a window id met on a display
// may be another program's window there.
TEST_F(X11PresentTest, DrawsOnlyIntoWindowsOfThisProcess)
{
    struct Case
    {
        const char* what;
        bool mark;
        unsigned long pid;  // 0: this process
        std::string host;   // empty: this host
        bool child;         // the view's window is a child of the marked one
        bool drawn;
    };
    // The child cases leave the child itself unmarked, so the answer has to come from the window
    // above it. The host case uses our own process id, which says nothing on another machine.
    const Case cases[] = {
        {"own top-level window", true, 0, "", false, true},
        {"child of an own top-level window", true, 0, "", true, true},
        {"another process's window", true, static_cast<unsigned long>(getpid()) + 1, "", false, false},
        {"child of another process's window", true, static_cast<unsigned long>(getpid()) + 1, "", true, false},
        {"same process id on another host", true, 0, "elsewhere.example", false, false},
        {"window that names no process", false, 0, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window top = MakeWindow(160, 120, nullptr, 0, false);
        if (c.mark)
            MarkOwner(top, c.pid ? c.pid : static_cast<unsigned long>(getpid()), c.host.empty() ? HostName() : c.host);
        Window target = top;
        if (c.child) {
            // Needs no wait for MapNotify: its parent is already viewable, so the child is too
            // once XSync returns.
            target = XCreateSimpleWindow(m_Display, top, 10, 10, 120, 90, 0, 0, WhitePixel(m_Display, DefaultScreen(m_Display)));
            XMapWindow(m_Display, target);
            XSync(m_Display, False);
        }
        XClearWindow(m_Display, target);
        XSync(m_Display, False);
        const int w = c.child ? 120 : 160, h = c.child ? 90 : 120;
        // Taken before the view exists, as the reference for the cases in which nothing may be
        // drawn.
        Frame blank = Grab(target, w, h);

        View3d view = GlobalInstance::application.CreateView(static_cast<long>(target), w, h);
        view.OnSize(w, h);
        view.ShowCoordinateAxis(true);
        view.Redraw();
        view.RequestDraw(true);
        EXPECT_EQ(view.GetRenderer().IsPresenting(), c.drawn);
        EXPECT_EQ(view.GetRenderer().GetFramesPresented() > 0, c.drawn);
        Frame shown = Grab(target, w, h);
        if (c.drawn)
            EXPECT_EQ(shown.pixels, ReadFrame(view).pixels);
        else
            EXPECT_EQ(shown.pixels, blank.pixels);  // untouched
        view.OnDestroy();
        // Destroys the child along with it.
        XDestroyWindow(m_Display, top);
        XSync(m_Display, False);
    }
}

TEST_F(X11PresentTest, WindowMarkedOnlyAfterTheViewIsCreatedIsDrawnOnceItIs)
{
    // A toolkit may set its marks only after it handed out the window.
    Window window = MakeWindow(160, 120, nullptr, 0, false);
    View3d view = GlobalInstance::application.CreateView(static_cast<long>(window), 160, 120);
    view.OnSize(160, 120);
    view.Redraw();
    EXPECT_FALSE(view.GetRenderer().IsPresenting());
    MarkOwner(window, static_cast<unsigned long>(getpid()), HostName());
    // The same view starts presenting without being created anew, so the owner is looked up again
    // after creation.
    view.RequestDraw(true);
    EXPECT_TRUE(view.GetRenderer().IsPresenting());
    EXPECT_EQ(Grab(window, 160, 120).pixels, ReadFrame(view).pixels);
    view.OnDestroy();
    XDestroyWindow(m_Display, window);

    // Marked as another's later on: never drawn into.
    window = MakeWindow(160, 120, nullptr, 0, false);
    view = GlobalInstance::application.CreateView(static_cast<long>(window), 160, 120);
    view.OnSize(160, 120);
    // The host matches and only the process id differs, which is enough to keep the view out of
    // the window through both a direct request and a forced tick.
    MarkOwner(window, static_cast<unsigned long>(getpid()) + 1, HostName());
    view.RequestDraw(true);
    view.OnTimer(true);
    EXPECT_FALSE(view.GetRenderer().IsPresenting());
    EXPECT_EQ(view.GetRenderer().GetFramesPresented(), 0u);
    view.OnDestroy();
    XDestroyWindow(m_Display, window);
    XSync(m_Display, False);
}

} // namespace
