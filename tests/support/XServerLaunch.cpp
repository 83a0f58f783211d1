// velmora-xserver-launch PROGRAM [ARGS...]: runs a test that needs an X server.
// When no X server can be opened (DISPLAY unset, or nothing answers there) it
// says so and exits with 77, which CTest reports as "skipped" for these tests,
// so that a plain `ctest` without a display is green and names what it left
// out. With VELMORA_XSERVER_REQUIRED set (scripts/test, which starts Xvfb) a
// missing server is an error instead.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#ifdef VELMORA_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace {

constexpr int SkipExitCode = 77;

bool CanOpenDisplay(const char* name)
{
    if (!name || !*name)
        return false;
#ifdef VELMORA_HAVE_X11
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    XCloseDisplay(display);
#endif
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const char* name = std::getenv("DISPLAY");
    const char* required = std::getenv("VELMORA_XSERVER_REQUIRED");
    const bool mustRun = required && *required && *required != '0';
    bool open = CanOpenDisplay(name);
    // A server that must be there may be resetting (an X server does that
    // when its last client leaves): it is asked again for up to two seconds.
    for (int attempt = 0; !open && mustRun && name && *name && attempt < 20; ++attempt) {
        usleep(100 * 1000);
        open = CanOpenDisplay(name);
    }
    if (!open) {
        std::fprintf(stderr, "%s: no X server could be opened (DISPLAY=\"%s\"): %s\n", argv[1], name ? name : "",
                     mustRun ? "failed, an X server is required" : "skipped");
        return mustRun ? 1 : SkipExitCode;
    }
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
