/*
 * Forwards termination signals to the event loop through a pipe. The handler writes one byte per
 * signal to a non-blocking pipe. The loop's input source then calls OnReadWaiting, which drains
 * the pipe and runs the close callback once per wakeup. The destructor puts the previous handlers
 * back before closing the pipe.
 */
#include "signalclose.h"

#include "mainframe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe; -1 while nobody listens.
volatile sig_atomic_t g_signalPipe = -1;

extern "C" void WriteSignal(int signal)
{
    // errno is saved and restored because write may change it under the interrupted code.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    if (g_signalPipe >= 0)
        (void)!write(g_signalPipe, &byte, 1);
    errno = saved;
}

} // namespace

CloseOnSignals::CloseOnSignals(std::function<void()> close) : m_close(std::move(close)), m_source(nullptr)
{
    // Without a pipe no handler is installed, and the destructor does nothing.
    if (pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    m_source = wxEventLoopBase::AddSourceForFD(m_pipe[0], this, wxEVENT_SOURCE_INPUT);
    g_signalPipe = m_pipe[1];
    struct sigaction action = {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &action, &m_previous[i]);
}

CloseOnSignals::~CloseOnSignals()
{
    if (m_pipe[0] < 0)
        return;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
    g_signalPipe = -1;
    delete m_source;
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void CloseOnSignals::OnReadWaiting()
{
    unsigned char buf[16];
    bool caught = false;
    // Reads until the pipe is empty; being non-blocking, it ends instead of waiting, and several
    // signals still give one close.
    while (read(m_pipe[0], buf, sizeof buf) > 0)
        caught = true;
    if (caught)
        m_close();
}

std::unique_ptr<CloseOnSignals> CloseMainWindowOnSignals()
{
    return std::make_unique<CloseOnSignals>([] {
        if (MainFrame* frame = dynamic_cast<MainFrame*>(wxTheApp->GetTopWindow()))
            frame->CloseWhenFree();
    });
}
