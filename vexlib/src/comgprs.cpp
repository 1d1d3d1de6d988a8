#include "comgprs.h"

#include "progress.h"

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
    m_aborted = false;
    m_ringing = true;
    PrintProgress("GPRS: enviando ring gsm\n");
    // -1 is the expected outcome: the call was not answered (or the modem did not open).
    const int rang = m_modem->Open();
    if (rang != -1) {
        m_modem->Close();
        return -1;
    }
    // The user gave up during the ring: connecting anyway would bring the link up after all.
    if (m_aborted)
        return -1;
    m_clock.SleepMs(kAfterRingMs);
    if (m_aborted)
        return -1;
    PrintProgress("GPRS: iniciando conexion TCP\n");
    const int r = m_tcp->Open();
    if (r == 0)
        m_clock.SleepMs(kAfterConnectMs);
    return r;
}

void ComGprs::Abort()
{
    m_aborted = true;
    if (m_ringing)
        m_modem->Abort();
    m_tcp->Abort();
}
