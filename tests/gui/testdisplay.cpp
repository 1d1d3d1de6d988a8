#include "testdisplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

pid_t g_xvfb = -1;
pid_t g_wm = -1;
// A connection held to the display until the toolkit has its own: an X server that loses its
// last client resets, and refuses clients while it does (the test before has just left).
void* g_held = nullptr;

using CloseDisplay = int (*)(void*);

CloseDisplay Closer()
{
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    return x11 ? reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay")) : nullptr;
}

// Whether the display in DISPLAY accepts a client within timeout; that client is held.
bool DisplayAnswers(std::chrono::milliseconds timeout)
{
    const char* name = getenv("DISPLAY");
    if (!name || !*name)
        return false;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!x11 || !Closer())
        return false;
    using OpenDisplay = void* (*)(const char*);
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    const auto end = Clock::now() + timeout;
    while (open) {
        if ((g_held = open(nullptr)) != nullptr)
            return true;
        if (Clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Starts Xvfb on a free display number, which it reports through a pipe once it is ready.
bool StartXvfb()
{
    int ready[2];
    if (pipe(ready) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        return false;
    }
    std::string number;
    pollfd wait = {ready[0], POLLIN, 0};
    char c;
    while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }
    g_xvfb = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

// Whether a window manager runs on the held display: it names its check window on the root.
bool WindowManagerRuns()
{
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using RootWindow = unsigned long (*)(void*);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                unsigned long*, int*, unsigned long*, unsigned long*,
                                unsigned char**);
    using Free = int (*)(void*);
    const auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    const auto root = reinterpret_cast<RootWindow>(dlsym(x11, "XDefaultRootWindow"));
    const auto get = reinterpret_cast<GetProperty>(dlsym(x11, "XGetWindowProperty"));
    const auto xfree = reinterpret_cast<Free>(dlsym(x11, "XFree"));
    if (!g_held || !intern || !root || !get || !xfree)
        return false;
    const unsigned long check = intern(g_held, "_NET_SUPPORTING_WM_CHECK", 0);
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    const int status = get(g_held, root(g_held), check, 0, 1, 0, 0 /* AnyPropertyType */, &type,
                           &format, &items, &after, &data);
    if (data)
        xfree(data);
    return status == 0 && items == 1;
}

// Starts the window manager named by TARVELA_TEST_WM (if any) on the private display and waits
// until it manages the screen.
bool StartWindowManager()
{
    const char* wm = getenv("TARVELA_TEST_WM");
    if (!wm || !*wm)
        return true;
    const pid_t pid = fork();
    if (pid == 0) {
        // Its own notes are not the program's: they would spoil the check of standard error.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp(wm, wm, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return false;
    g_wm = pid;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
        if (WindowManagerRuns())
            return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            g_wm = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "the window manager %s did not start\n", wm);
    return false;
}

} // namespace

bool EnsureDisplay()
{
    if (DisplayAnswers(std::chrono::seconds(5)))
        return true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::fprintf(stderr, "no display answers: starting a private Xvfb\n");
        if (StartXvfb() && DisplayAnswers(std::chrono::seconds(5)) && StartWindowManager())
            return true;
        StopPrivateDisplay();
    }
    return false;
}

void ReleaseDisplay()
{
    if (g_held)
        Closer()(g_held);
    g_held = nullptr;
}

void StopPrivateDisplay()
{
    ReleaseDisplay();
    if (g_wm > 0) {
        kill(g_wm, SIGTERM);
        waitpid(g_wm, nullptr, 0);
        g_wm = -1;
    }
    if (g_xvfb <= 0)
        return;
    kill(g_xvfb, SIGTERM);
    waitpid(g_xvfb, nullptr, 0);
    g_xvfb = -1;
}
