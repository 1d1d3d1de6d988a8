#ifndef VEXLIB_SOCKETPORT_H
#define VEXLIB_SOCKETPORT_H

#include "ports/cominterface.h"
#include "ports/socketsettings.h"
#include "ports/tcpclient.h"
#include "streams/timing.h"

#include <string>

// The datalogger link over a TCP connection.
class SocketPort : public ComBase
{
public:
    SocketPort(const std::string& host, int port, Clock& clock = SystemClock());
    explicit SocketPort(const SocketSettings& settings, Clock& clock = SystemClock());

    // Connects within 3000 ms: 0 connected, -1 failed (also for a port outside 1..65535). The
    // host may be a name or an address of either IP family. Why it failed: OpenFailure.
    int Open() override;
    int Close() override;
    int Status() override { return -1; }
    // -1 once the peer has closed or the socket failed and nothing is left to deliver.
    int Read(char* buf, int len) override;
    int Write(const char* buf, int len) override;
    int Readv(char* buf, int len) override;
    int Writev(const char* buf, int len) override;
    void Sleep(int ms) override;
    // From any thread: the connect or the wait of a Readv or Writev in progress gives up at
    // once, or the next one does when none is running.
    void Abort() override { m_abort.Raise(); }
    void ClearAbort() override { m_abort.Take(); }
    std::string OpenFailure() const override { return m_openFailure; }
    // Host names are looked up there (tests stand in a name server that does not answer).
    void SetLookups(HostLookups& lookups) { m_client.set_lookups(lookups); }

private:
    // Why the connect that ended without an abort failed.
    std::string FailureText() const;
    // Delivers pending bytes, then what the socket holds now; the surplus stays pending.
    int Collect(char* buf, int len);
    int TakePending(char* buf, int len);

    TCP_client m_client;
    // Bytes received beyond what a caller asked for; neither Close nor Open empties it.
    std::string m_pending;
    size_t m_pendingPos = 0; // delivered bytes at its front; byte-by-byte reads stay cheap
    SocketSettings m_settings;
    Clock& m_clock;
    bool m_failed = false; // the peer closed or the socket failed
    std::string m_openFailure;
    AbortRequest m_abort;
};

#endif
