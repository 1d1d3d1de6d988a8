#ifndef VEXLIB_LOGPORT_H
#define VEXLIB_LOGPORT_H

#include "ports/cominterface.h"
#include "ports/logportdata.h"

#include <boost/shared_ptr.hpp>

// Records every byte that crosses the port it wraps.
class LogPort : public ComBase
{
public:
    LogPort() : m_data(new LogPortData) {}

    // Set by the code that builds the link.
    void SetPort(boost::shared_ptr<ComInterface> port) { m_port = port; }
    boost::shared_ptr<LogPortData> GetData() const { return m_data; }

    // Without an inner port nothing opens and nothing moves: -1 for Open, 0 for the transfers.
    int Open() override;
    int Close() override;
    int Status() override;
    int Read(char* buf, int len) override;
    int Write(const char* buf, int len) override;
    int Readv(char* buf, int len) override;
    int Writev(const char* buf, int len) override;
    void Sleep(int ms) override;
    void Abort() override;
    void ClearAbort() override;
    std::string OpenFailure() const override;

private:
    // Declared in this order so that the capture goes before the port it recorded.
    boost::shared_ptr<ComInterface> m_port;
    boost::shared_ptr<LogPortData> m_data;
};

#endif
