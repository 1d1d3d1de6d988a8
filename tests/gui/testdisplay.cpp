#include "testdisplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

pid_t g_xvfb = -1;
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

// The window manager of all the tests of the process, when TARVELA_TEST_WM asks for one.
std::unique_ptr<WindowManager> g_wm;
bool g_wmShared = false;

bool StartWindowManager()
{
    const char* wm = getenv("TARVELA_TEST_WM");
    if (!wm || !*wm)
        return true;
    g_wm.reset(new WindowManager);
    g_wmShared = g_wm->Running();
    return g_wmShared;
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
    g_wmShared = false;
    g_wm.reset();
    if (g_xvfb <= 0)
        return;
    kill(g_xvfb, SIGTERM);
    waitpid(g_xvfb, nullptr, 0);
    g_xvfb = -1;
}

WindowManager::WindowManager() : m_pid(-1)
{
    // The display has one already (TARVELA_TEST_WM): this is that one.
    if (g_wmShared)
        return;
    // openbox runs its start-up command once it manages the screen.
    char folder[] = "/tmp/tarvela-wm-XXXXXX";
    if (!mkdtemp(folder))
        return;
    const std::string ready = std::string(folder) + "/ready";
    const pid_t pid = fork();
    if (pid == 0) {
        // Its own notes are not the program's: they would spoil the check of standard error.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("openbox", "openbox", "--sm-disable", "--startup", ("touch " + ready).c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return;
    m_pid = pid;
    struct stat st;
    // A bound for an openbox that never starts: one starved of the processor takes ten seconds.
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (stat(ready.c_str(), &st) != 0 && Clock::now() < end && waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (stat(ready.c_str(), &st) != 0) {
        std::fprintf(stderr, "openbox did not start\n");
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        m_pid = -1;
    }
    unlink(ready.c_str());
    rmdir(folder);
}

WindowManager::~WindowManager()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

bool WindowManager::Running() const
{
    return m_pid > 0 || g_wmShared;
}
