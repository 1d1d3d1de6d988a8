#include "ports/comgprs.h"

#include "streams/progress.h"

namespace {

const int kAfterRingMs = 7000;
const int kAfterConnectMs = 1000;

} // namespace

ComGprs::ComGprs(boost::shared_ptr<ComInterface> modem, boost::shared_ptr<ComInterface> tcp,
                 Clock& clock)
    : m_modem(modem), m_tcp(tcp), m_clock(clock)
{
}

int ComGprs::Open()
{
    if (!m_enabled)
        return -1;
    // An abort that came before the ring ends this attempt: the phone is never rung.
    if (m_abort.Take())
        return -1;
    m_ringing = true;
    PrintProgress("GPRS: enviando ring gsm\n");
    // -1 is the expected outcome: the call was not answered (or the modem did not open).
    const int rang = m_modem->Open();
    if (rang != -1) {
        m_modem->Close();
        return -1;
    }
    // The user gave up during the ring or the wait: connecting anyway would bring the link up.
    if (!SleepUnlessAborted(m_clock, kAfterRingMs, m_abort))
        return -1;
    PrintProgress("GPRS: iniciando conexion TCP\n");
    // From here an abort reaches the TCP port; one that came just before is seen here.
    m_onTcp = true;
    if (m_abort.Take())
        return -1;
    const int r = m_tcp->Open();
    if (r == 0 && !SleepUnlessAborted(m_clock, kAfterConnectMs, m_abort)) {
        m_tcp->Close();
        return -1;
    }
    return r;
}

void ComGprs::Abort()
{
    m_abort.Raise();
    if (m_ringing)
        m_modem->Abort();
    if (m_onTcp)
        m_tcp->Abort();
}

void ComGprs::ClearAbort()
{
    m_abort.Take();
    m_modem->ClearAbort();
    m_tcp->ClearAbort();
}
