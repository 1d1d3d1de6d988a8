/*
 * Answers the program from a background thread started in the constructor; Run polls the master
 * every 10 ms, so Stop's flag is seen within about that time before the join.
 */
#include "ptyresponder.h"

#include "ptypair.h"

#include <poll.h>
#include <unistd.h>

// m_thread is declared last, so the reference and answer are set before Run starts.
PtyResponder::PtyResponder(PtyPair& pty, std::function<std::string(const std::string&)> answer)
    : m_pty(pty), m_answer(std::move(answer)), m_thread(&PtyResponder::Run, this)
{
}

void PtyResponder::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void PtyResponder::Run()
{
    while (!m_stop) {
        pollfd p = {m_pty.MasterFd(), POLLIN, 0};
        if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[4096];
        const ssize_t n = ::read(m_pty.MasterFd(), buf, sizeof buf);
        if (n > 0)
            m_pty.WriteMaster(m_answer(std::string(buf, static_cast<size_t>(n))));
    }
}
