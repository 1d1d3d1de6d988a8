#ifndef VEXLIB_NETINFO_TYPES_H
#define VEXLIB_NETINFO_TYPES_H

#include <string>

// One sensor node of an Orvane station's bus. Plain value record, copied whole.
struct NodeInfo
{
    int m_id = 0;          // node number shown to the user
    int m_address = 0;     // node number that "CONNECT" takes
    int m_byte2 = 0;       // kept as received, not interpreted
    int m_numChannels = 0;
    int m_byte5 = 0;       // kept as received, not interpreted
    std::string m_name;
};

// One physical channel of a node. Plain value record, copied whole.
struct ChannelInfo
{
    std::string m_name;
    std::string m_text;
    int m_byte40 = 0;         // kept as received, not interpreted
    int m_channel = 0;        // position within its node, from 0
    int m_logicalChannel = 0; // -1 when not connected
    int m_byte42 = 0;         // kept as received, not interpreted
    int m_value = 0;          // 16-bit, kept as received, not interpreted
};

#endif
