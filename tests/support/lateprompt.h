#ifndef TESTS_LATEPROMPT_H
#define TESTS_LATEPROMPT_H

#include "simport.h"

#include <string>

// Holds back the prompt that ends the answer to one command line for some timed reads.
class LatePromptPort : public SimPort
{
public:
    LatePromptPort(SimStation& station, const std::string& line, int lateBy)
        : SimPort(station), m_line(line + "\r"), m_late(lateBy)
    {
    }
    int Writev(const char* buf, int len) override
    {
        m_armed = m_armed || std::string(buf, len) == m_line;
        return SimPort::Writev(buf, len);
    }
    int Readv(char* buf, int len) override
    {
        if (m_held) {
            if (m_late-- > 0)
                return 0;
            m_held = false;
            buf[0] = '*';
            return 1;
        }
        int n = SimPort::Readv(buf, len);
        if (m_armed && n == 1 && buf[0] == '*') {
            m_armed = false;
            m_held = true;
            return Readv(buf, len);
        }
        return n;
    }

private:
    std::string m_line;
    int m_late;
    bool m_armed = false;
    bool m_held = false;
};

#endif
