/*
 * Forwards each call to the wrapped port and records what the transfers moved. With no port set,
 * Open gives -1, Close, Status and the transfers give 0, and the rest do nothing.
 */
#include "ports/logport.h"

int LogPort::Open()
{
    return m_port ? m_port->Open() : -1;
}

int LogPort::Close()
{
    return m_port ? m_port->Close() : 0;
}

int LogPort::Status()
{
    return m_port ? m_port->Status() : 0;
}

int LogPort::Read(char* buf, int len)
{
    // Recorded adds only a result above 0, so a failure or an empty read leaves the capture
    // unchanged.
    return m_data->Recorded(LOGPACKET_IN, buf, m_port ? m_port->Read(buf, len) : 0);
}

int LogPort::Write(const char* buf, int len)
{
    return m_data->Recorded(LOGPACKET_OUT, buf, m_port ? m_port->Write(buf, len) : 0);
}

int LogPort::Readv(char* buf, int len)
{
    return m_data->Recorded(LOGPACKET_IN, buf, m_port ? m_port->Readv(buf, len) : 0);
}

int LogPort::Writev(const char* buf, int len)
{
    return m_data->Recorded(LOGPACKET_OUT, buf, m_port ? m_port->Writev(buf, len) : 0);
}

void LogPort::Sleep(int ms)
{
    if (m_port)
        m_port->Sleep(ms);
}

void LogPort::Abort()
{
    if (m_port)
        m_port->Abort();
}

std::string LogPort::OpenFailure() const
{
    return m_port ? m_port->OpenFailure() : std::string();
}

void LogPort::ClearAbort()
{
    if (m_port)
        m_port->ClearAbort();
}
