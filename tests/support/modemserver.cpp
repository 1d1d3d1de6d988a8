/*
 * Bridges a pseudo-terminal to a simulated modem and station. A worker thread polls the master
 * side and feeds what the program wrote to the modem. While there is carrier, it drains the
 * station's due output back; station time is microseconds since construction.
 */
#include "modemserver.h"

#include "ports/linestate.h"
#include "ptypair.h"
#include "simstation.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace {

int64_t Micros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How often the station's paced output is looked at while nothing arrives.
const int kPollMs = 5;

} // namespace

ModemServer::ModemServer(SimStation* station) : m_station(station), m_start(Micros()) {}

SimTime ModemServer::Now() const
{
    return Micros() - m_start;
}

ModemServer::~ModemServer()
{
    Stop();
}

bool ModemServer::Start(std::string* error)
{
    // A missing pseudo-terminal is reported through error rather than thrown, and no thread
    // starts.
    try {
        m_pty = std::make_unique<PtyPair>();
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    m_slaveName = m_pty->SlaveName();
    if (m_station) {
        // On line, the program's bytes reach the station; its answers are taken as they come due.
        m_modem.onData = [this](const std::string& bytes) {
            m_station->Receive(bytes.data(), static_cast<int>(bytes.size()), Now());
            return std::string();
        };
    }
    m_thread = std::thread(&ModemServer::Run, this);
    return true;
}

void ModemServer::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void ModemServer::Run()
{
    const int fd = m_pty->MasterFd();
    bool wasOnLine = false;
    while (!m_stop) {
        std::string out;
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, kPollMs) > 0 && (p.revents & POLLIN)) {
            char buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                out = m_modem.Hear(std::string(buf, static_cast<size_t>(n)));
        }
        m_carrier = m_modem.Carrier();
        if (m_station && m_carrier) {
            // A rising carrier, that is a new call, resets the station's link before its first
            // output is taken.
            if (!wasOnLine)
                m_station->ResetLink();
            char buf[4096];
            int n;
            while ((n = m_station->Take(buf, sizeof buf, Now())) > 0)
                out.append(buf, static_cast<size_t>(n));
        }
        wasOnLine = m_carrier;
        if (!out.empty())
            m_pty->WriteMaster(out);
    }
}

// Only carrier is reported, other signals read as off, and the call itself always succeeds.
bool SimModemLine::GetLineState(unsigned* state)
{
    *state = m_modem.Carrier() ? LINE_DCD : 0;
    return true;
}
