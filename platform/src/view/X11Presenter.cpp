#include "view/X11Presenter.h"

#include "view/FrameBuffer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef VELMORA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>
#endif

namespace Tarvo {
namespace API {

#ifdef VELMORA_HAVE_X11

namespace {

Display* g_Display = nullptr;
bool g_DisplayTried = false;
int g_Errors = 0;
XErrorHandler g_Previous = nullptr;

Display* TheDisplay()
{
    // Opened once, on first need, and kept for the life of the process.
    if (!g_DisplayTried) {
        g_DisplayTried = true;
        const char* name = std::getenv("DISPLAY");
        if (name && *name)
            g_Display = XOpenDisplay(nullptr);
    }
    return g_Display;
}

int TrapError(Display* display, XErrorEvent* event)
{
    if (display == g_Display) {
        ++g_Errors;
        return 0;
    }
    // Errors of another Xlib connection are not ours to swallow.
    return g_Previous ? g_Previous(display, event) : 0;
}

// Installs the platform's error handler for its lifetime; Failed() syncs and
// tells whether any request made since construction caused an error.
class ErrorTrap
{
public:
    ErrorTrap() : m_Before(g_Errors)
    {
        m_Previous = XSetErrorHandler(TrapError);
        if (m_Previous != TrapError)
            g_Previous = m_Previous;
    }
    ~ErrorTrap() { XSetErrorHandler(m_Previous); }
    bool Failed()
    {
        XSync(g_Display, False);
        return g_Errors != m_Before;
    }
    // After requests that all waited for their replies: their errors are in.
    bool FailedWithoutSync() const { return g_Errors != m_Before; }

private:
    XErrorHandler m_Previous;
    int m_Before;
};

int ShiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int BitsOf(unsigned long mask)
{
    int bits = 0;
    for (mask >>= ShiftOf(mask); mask & 1; mask >>= 1)
        ++bits;
    return bits;
}

unsigned long Scale(std::uint32_t channel8, unsigned long mask)
{
    int bits = BitsOf(mask);
    unsigned long value = bits >= 8 ? channel8 << (bits - 8) : channel8 >> (8 - bits);
    return (value << ShiftOf(mask)) & mask;
}

enum class Owner { Mine, Unknown, Foreign };

// Whose window this is, from the first of it and its ancestors that carries
// _NET_WM_PID. Call with an ErrorTrap in place.
Owner OwnerOf(Window window)
{
    Atom pidAtom = XInternAtom(g_Display, "_NET_WM_PID", True);
    if (pidAtom == 0)
        return Owner::Unknown;  // no window on this display carries one
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    for (int depth = 0; window != 0 && depth < 64; ++depth) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(g_Display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            bool found = type == XA_CARDINAL && format == 32 && items == 1;
            unsigned long pid = found ? *reinterpret_cast<unsigned long*>(data) : 0;
            XFree(data);
            if (found) {
                if (pid != static_cast<unsigned long>(getpid()))
                    return Owner::Foreign;
                // The same process id on another host is another process.
                unsigned char* machine = nullptr;
                if (host[0] &&
                    XGetWindowProperty(g_Display, window, XA_WM_CLIENT_MACHINE, 0, 64, False, XA_STRING, &type, &format,
                                       &items, &after, &machine) == Success &&
                    machine) {
                    bool other = type == XA_STRING && format == 8 &&
                                 std::string(reinterpret_cast<char*>(machine), items) != host;
                    XFree(machine);
                    if (other)
                        return Owner::Foreign;
                }
                return Owner::Mine;
            }
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(g_Display, window, &root, &parent, &children, &count))
            return Owner::Unknown;
        if (children)
            XFree(children);
        if (parent == root)
            break;
        window = parent;
    }
    return Owner::Unknown;
}

} // namespace

struct X11Presenter::Impl
{
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    std::vector<char> pixels;

    void DropImage()
    {
        if (image) {
            image->data = nullptr;  // the pixels are ours
            XDestroyImage(image);
            image = nullptr;
        }
        pixels.clear();
        pixels.shrink_to_fit();
    }
};

std::unique_ptr<X11Presenter> X11Presenter::Attach(long window)
{
    // X resource ids have 29 bits; anything else is certainly no window.
    if (window <= 0 || static_cast<unsigned long>(window) > 0x1FFFFFFFul)
        return nullptr;
    Display* display = TheDisplay();
    if (!display)
        return nullptr;
    XWindowAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    ErrorTrap trap;
    Status status = XGetWindowAttributes(display, static_cast<Window>(window), &attributes);
    if (trap.Failed() || !status)
        return nullptr;
    // Never draw on a root window (a counter handed out as a handle may
    // happen to name one), nor into input-only windows or visuals without
    // colour masks.
    if (static_cast<Window>(window) == attributes.root || attributes.c_class != InputOutput || !attributes.visual)
        return nullptr;
    if (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)
        return nullptr;
    Owner owner = OwnerOf(static_cast<Window>(window));
    if (trap.Failed() || owner == Owner::Foreign)
        return nullptr;
    GC gc = XCreateGC(display, static_cast<Window>(window), 0, nullptr);
    if (trap.Failed() || !gc) {
        if (gc)
            XFreeGC(display, gc);
        return nullptr;
    }
    std::unique_ptr<X11Presenter> presenter(new X11Presenter);
    presenter->m_Impl = std::make_unique<Impl>();
    presenter->m_Impl->window = static_cast<Window>(window);
    presenter->m_Impl->visual = attributes.visual;
    presenter->m_Impl->depth = attributes.depth;
    presenter->m_Impl->gc = gc;
    presenter->m_Active = true;
    presenter->m_Owned = owner == Owner::Mine;
    presenter->m_Width = attributes.width;
    presenter->m_Height = attributes.height;
    return presenter;
}

X11Presenter::~X11Presenter()
{
    Release();
}

void X11Presenter::Release()
{
    if (!m_Impl)
        return;
    if (g_Display) {
        ErrorTrap trap;
        if (m_Impl->gc)
            XFreeGC(g_Display, m_Impl->gc);
        m_Impl->gc = nullptr;
        m_Impl->DropImage();
        trap.Failed();
    }
    m_Impl.reset();
    m_Active = false;
}

bool X11Presenter::Confirm()
{
    if (!m_Active)
        return false;
    if (m_Owned)
        return true;
    ErrorTrap trap;
    Owner owner = OwnerOf(m_Impl->window);
    if (trap.Failed() || owner == Owner::Foreign) {
        Release();
        return false;
    }
    m_Owned = owner == Owner::Mine;
    return m_Owned;
}

bool X11Presenter::QuerySize(int& width, int& height)
{
    if (!IsActive())
        return false;
    XWindowAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    ErrorTrap trap;
    Status status = XGetWindowAttributes(g_Display, m_Impl->window, &attributes);
    if (trap.FailedWithoutSync() || !status) {
        Release();
        return false;
    }
    m_Width = width = attributes.width;
    m_Height = height = attributes.height;
    return true;
}

bool X11Presenter::Put(const FrameBuffer& frame)
{
    if (!IsActive())
        return false;
    if (frame.IsEmpty())
        return true;
    Impl& impl = *m_Impl;
    ErrorTrap trap;
    if (!impl.image || impl.image->width != frame.width || impl.image->height != frame.height) {
        impl.DropImage();
        impl.image = XCreateImage(g_Display, impl.visual, static_cast<unsigned>(impl.depth), ZPixmap, 0, nullptr,
                                  static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height), 32, 0);
        if (!impl.image) {
            Release();
            return false;
        }
        impl.pixels.assign(static_cast<std::size_t>(impl.image->bytes_per_line) * frame.height, 0);
        impl.image->data = impl.pixels.data();
    }
    XImage* image = impl.image;
    const std::uint32_t* source = frame.color.data();
    bool native32 = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000ul && image->green_mask == 0xFF00ul &&
                    image->blue_mask == 0xFFul && image->byte_order == (ImageByteOrder(g_Display));
    const std::uint16_t probe = 1;
    bool littleEndianHost = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    if (native32 && (image->byte_order == LSBFirst) == littleEndianHost) {
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(image->data + static_cast<std::size_t>(y) * image->bytes_per_line,
                        source + static_cast<std::size_t>(y) * frame.width, static_cast<std::size_t>(frame.width) * 4);
    } else {
        // Any other true-colour layout: compose each pixel from the visual's masks.
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                std::uint32_t argb = source[static_cast<std::size_t>(y) * frame.width + x];
                unsigned long pixel = Scale(argb >> 16 & 0xFF, image->red_mask) |
                                      Scale(argb >> 8 & 0xFF, image->green_mask) | Scale(argb & 0xFF, image->blue_mask);
                XPutPixel(image, x, y, pixel);
            }
        }
    }
    XPutImage(g_Display, impl.window, impl.gc, image, 0, 0, 0, 0, static_cast<unsigned>(frame.width),
              static_cast<unsigned>(frame.height));
    if (trap.Failed()) {
        Release();
        return false;
    }
    return true;
}

bool X11Presenter::HasDisplay()
{
    return TheDisplay() != nullptr;
}

#else  // no X11: views draw into memory only

struct X11Presenter::Impl
{
};

std::unique_ptr<X11Presenter> X11Presenter::Attach(long)
{
    return nullptr;
}

X11Presenter::~X11Presenter() = default;

void X11Presenter::Release()
{
    m_Impl.reset();
    m_Active = false;
}

bool X11Presenter::QuerySize(int&, int&)
{
    return false;
}

bool X11Presenter::Confirm()
{
    return false;
}

bool X11Presenter::Put(const FrameBuffer&)
{
    return false;
}

bool X11Presenter::HasDisplay()
{
    return false;
}

#endif

} // namespace API
} // namespace Tarvo
