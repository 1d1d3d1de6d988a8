#ifndef TARVELA_SIGNALCLOSE_H
#define TARVELA_SIGNALCLOSE_H

#include <functional>
#include <memory>
#include <signal.h>
#include <wx/evtloopsrc.h>

// While it lives, SIGTERM, SIGINT and SIGHUP run close on the main thread. The signal handler
// only writes the signal number into a pipe that the event loop watches.
class CloseOnSignals : public wxEventLoopSourceHandler
{
public:
    explicit CloseOnSignals(std::function<void()> close);
    ~CloseOnSignals() override;
    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    std::function<void()> m_close;
    int m_pipe[2];
    wxEventLoopSource* m_source;
    struct sigaction m_previous[3];
};

// The three signals close the main window as its close box does.
std::unique_ptr<CloseOnSignals> CloseMainWindowOnSignals();

#endif
