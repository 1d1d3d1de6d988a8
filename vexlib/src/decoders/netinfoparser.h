#ifndef VEXLIB_NETINFOPARSER_H
#define VEXLIB_NETINFOPARSER_H

#include "decoders/netinfo_types.h"
#include "streams/streams.h"

// Splits the network-information stream of an Orvane station (the answer to "RETNET") into node
// and channel records. Fed in chunks of any size; Write takes the bytes up to and including the
// end marker or the first bad tag, and nothing after it.
class NetInfoParser : public OutStreamInterface
{
public:
    NetInfoParser() = default;
    NetInfoParser(const NetInfoParser&) = delete;
    NetInfoParser& operator=(const NetInfoParser&) = delete;

    int Write(const void* data, int size) override;

    virtual void OnNode(const NodeInfo& node) = 0;
    // A channel of the node last reported, in channel order.
    virtual void OnChannel(const ChannelInfo& channel) = 0;
    virtual void OnEndMarker() = 0;
    // A byte that is not a valid tag; the stream ends there.
    virtual void OnError() = 0;

    // Set once the end marker or a bad tag has been taken; the reader stops feeding then.
    bool m_finished = false;

private:
    enum { NODE_RECORD_SIZE = 22, CHANNEL_RECORD_SIZE = 46 };

    void OnTag(unsigned char tag);
    void Finish();
    void RecordComplete();

    int m_state = 0; // 0 before the first record, 1 tag expected, 2 node bytes, 3 channel bytes, 4 done
    int m_pos = 0;   // bytes of the current record received
    int m_channelIndex = 0;
    unsigned char m_record[CHANNEL_RECORD_SIZE] = {};
};

// Only finds where the network stream ends, and how.
class NetInfoParserForEndDetection : public NetInfoParser
{
public:
    void OnNode(const NodeInfo&) override {}
    void OnChannel(const ChannelInfo&) override {}
    void OnEndMarker() override { m_endedOnMarker = true; }
    void OnError() override {}

    // True only when the stream ended on its end marker; a stream cut by a bad byte is damaged.
    bool EndedOnMarker() const { return m_endedOnMarker; }

private:
    bool m_endedOnMarker = false;
};

#endif
