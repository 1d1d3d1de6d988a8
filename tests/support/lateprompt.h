/*
 * After the program writes one chosen line, the first read that holds a '*' returns only the bytes
 * before it. The '*' and the rest are kept and served once the port's virtual clock reaches the
 * release time.
 */
#ifndef TESTS_LATEPROMPT_H
#define TESTS_LATEPROMPT_H

#include "simport.h"

#include <string>

// Holds back the prompt that ends the answer to one command line, and what follows it, for a
// while of the port's virtual time.
class LatePromptPort : public SimPort
{
public:
    LatePromptPort(SimStation& station, const std::string& line, int lateMs)
        : SimPort(station), m_line(line + "\r"), m_late(SimMs(lateMs))
    {
    }
    int Writev(const char* buf, int len) override
    {
        // Arms only on a write that is exactly the line plus CR, and stays armed until a prompt is
        // caught.
        m_armed = m_armed || std::string(buf, len) == m_line;
        return SimPort::Writev(buf, len);
    }
    int Read(char* buf, int len) override
    {
        if (!m_held.empty()) {
            if (Now() < m_release)
                return 0;
            const int n = std::min<int>(len, static_cast<int>(m_held.size()));
            m_held.copy(buf, n);
            m_held.erase(0, n);
            return n;
        }
        const int n = SimPort::Read(buf, len);
        const std::string got(buf, n > 0 ? n : 0);
        const size_t prompt = m_armed ? got.find('*') : std::string::npos;
        if (prompt == std::string::npos)
            return n;
        m_armed = false;
        m_held = got.substr(prompt);
        m_release = Now() + m_late;
        // Example: "NINPUTS2\r\n*" returns 10 bytes and holds "*".
        return static_cast<int>(prompt);
    }

private:
    std::string m_line;
    SimTime m_late;
    bool m_armed = false;
    std::string m_held;
    SimTime m_release = 0;
};

#endif
