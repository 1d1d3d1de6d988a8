/*
 * Describe turns a node, channel or descriptor into one line naming its fields. The two recorders
 * append such lines, or fixed words for the end marker and errors, in the order the parser calls
 * them.
 */
#ifndef TESTS_NETINFO_RECORDER_H
#define TESTS_NETINFO_RECORDER_H

// Parsers that write down every callback as one line of text, for comparing runs and for
// readable expectations. Header-only so the fuzz targets can use them too.

#include "decoders/netinfoparser.h"
#include "decoders/orvaneprogparser.h"
#include "streams/kitformat.h"

#include <string>
#include <vector>

inline std::string Describe(const NodeInfo& n)
{
    return dformat("node id=%d addr=%d channels=%d b2=%d b5=%d name=%s", n.m_id, n.m_address,
                   n.m_numChannels, n.m_byte2, n.m_byte5, n.m_name.c_str());
}

inline std::string Describe(const ChannelInfo& c)
{
    return dformat("channel %d logical=%d value=%d b40=%d b42=%d name=%s text=%s", c.m_channel,
                   c.m_logicalChannel, c.m_value, c.m_byte40, c.m_byte42, c.m_name.c_str(),
                   c.m_text.c_str());
}

inline std::string Describe(const SensorDescriptorData& d)
{
    std::string values;
    // %.9g prints enough digits to tell any two floats apart, so equal lines mean equal values.
    for (float v : d.m_values)
        values += dformat(" %.9g", v);
    // Each value carries a leading space, so {1, 2} prints as "[ 1 2 ]" and no values as "[ ]".
    return dformat("descriptor name=%s units=%s kind=%d period=%d type=%d values=[%s ]",
                   d.m_name.c_str(), d.m_units.c_str(), d.m_kind, d.m_statisticsPeriod,
                   d.m_statisticsType, values.c_str());
}

class NetInfoRecorder : public NetInfoParser
{
public:
    std::vector<std::string> events;

    void OnNode(const NodeInfo& n) override { events.push_back(Describe(n)); }
    void OnChannel(const ChannelInfo& c) override { events.push_back(Describe(c)); }
    void OnEndMarker() override { events.push_back("end"); }
    // An error is an event in sequence, showing what was parsed before it.
    void OnError() override { events.push_back("error"); }
};

class DescriptorRecorder : public OrvaneDescriptorTableParser
{
public:
    std::vector<std::string> events;

    void OnDescriptor(const SensorDescriptor& d) override { events.push_back(Describe(d.m_data)); }
};

#endif
