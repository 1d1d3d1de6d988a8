#ifndef VEXLIB_SOCKETSETTINGS_H
#define VEXLIB_SOCKETSETTINGS_H

#include <string>

// Where the TCP link connects to.
struct SocketSettings
{
    std::string m_host; // a name, or an address of either IP family
    int m_port = 0;     // a TCP port, 1 to 65535
};

#endif
