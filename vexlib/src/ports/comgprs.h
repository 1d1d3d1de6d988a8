#ifndef VEXLIB_COMGPRS_H
#define VEXLIB_COMGPRS_H

#include "ports/cominterface.h"
#include "streams/timing.h"

#include <atomic>
#include <boost/shared_ptr.hpp>

// A datalogger that goes on line over GPRS when called: ring its GSM number through the modem
// (a call nobody should answer), wait, then carry all data over the TCP port.
class ComGprs : public ComBase
{
public:
    ComGprs(boost::shared_ptr<ComInterface> modem, boost::shared_ptr<ComInterface> tcp,
            Clock& clock = SystemClock());

    // Set by the connection builder together with the modem's number; Open fails until then.
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Ring, wait, connect: the TCP port's result, or -1.
    int Open() override;
    // The TCP port only: the modem was closed by its unanswered call.
    int Close() override { return m_tcp->Close(); }
    int Status() override { return m_tcp->Status(); }
    int Read(char* buf, int len) override { return m_tcp->Read(buf, len); }
    int Write(const char* buf, int len) override { return m_tcp->Write(buf, len); }
    int Readv(char* buf, int len) override { return m_tcp->Readv(buf, len); }
    int Writev(const char* buf, int len) override { return m_tcp->Writev(buf, len); }
    void Sleep(int ms) override { m_tcp->Sleep(ms); }
    // From any thread: the Open in progress (or the next one) gives up at once, wherever it is:
    // the ring, the waits or the TCP connect; and so does a wait of the TCP port.
    void Abort() override;
    void ClearAbort() override;
    // The TCP port's: an unanswered ring is the expected outcome of the modem.
    std::string OpenFailure() const override { return m_tcp->OpenFailure(); }

private:
    boost::shared_ptr<ComInterface> m_modem;
    boost::shared_ptr<ComInterface> m_tcp;
    std::atomic<bool> m_ringing{false}; // set when Open begins, stays set
    bool m_enabled = false;
    std::atomic<bool> m_onTcp{false}; // the TCP port is connecting or carries the link
    AbortRequest m_abort;
    Clock& m_clock;
};

#endif
