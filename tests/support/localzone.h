#ifndef TESTS_SUPPORT_LOCALZONE_H
#define TESTS_SUPPORT_LOCALZONE_H

#include <cstdlib>
#include <ctime>
#include <string>

// Central European time: summer time from the last Sunday of March, 02:00, to the last Sunday
// of October, 03:00 (in 2024: 31/03 and 27/10).
const char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets the local time zone for one test; a rule string, so no time-zone files are needed.
class LocalZone
{
public:
    explicit LocalZone(const char* rule)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        m_old = old ? old : "";
        setenv("TZ", rule, 1);
        tzset();
    }
    ~LocalZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool m_had;
    std::string m_old;
};

#endif
