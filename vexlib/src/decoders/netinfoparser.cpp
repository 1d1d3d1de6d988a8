/*
 * Splits the RETNET stream with a small state machine. Outside a record each byte is a tag; inside
 * one, bytes are copied into m_record, across chunk boundaries, until the record's fixed size is
 * reached, and the record is then decoded and passed to OnNode or OnChannel. CR and LF before the
 * first tag are skipped, and channel numbers restart at 0 after each node.
 */
#include "decoders/netinfoparser.h"

#include "decoders/recordbytes.h"

#include <algorithm>
#include <cstring>

namespace {

enum : unsigned char { TAG_NODE = 0xAA, TAG_CHANNEL = 0xBB, TAG_END = 0xCC };
enum { BEFORE_FIRST = 0, EXPECT_TAG = 1, IN_NODE = 2, IN_CHANNEL = 3, DONE = 4 };

NodeInfo DecodeNode(const unsigned char* r)
{
    NodeInfo node;
    node.m_id = ReadLe16(r);
    node.m_byte2 = r[2];
    node.m_address = r[3];
    node.m_numChannels = r[4];
    node.m_byte5 = r[5];
    node.m_name = ReadFixedText(r + 6, 16);
    return node;
}

ChannelInfo DecodeChannel(const unsigned char* r, int index)
{
    ChannelInfo channel;
    channel.m_name = ReadFixedText(r, 16);
    channel.m_text = ReadFixedText(r + 16, 24);
    channel.m_byte40 = r[40];
    channel.m_channel = index;
    // A byte of 128 or more means not connected: 0xFF gives -1, 5 gives 5.
    channel.m_logicalChannel = r[41] < 128 ? r[41] : -1;
    channel.m_byte42 = r[42];
    channel.m_value = ReadLe16(r + 44);
    return channel;
}

} // namespace

int NetInfoParser::Write(const void* data, int size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    int i = 0;
    while (i < size && m_state != DONE) {
        if (m_state == IN_NODE || m_state == IN_CHANNEL) {
            // Example: 30 bytes of a 46-byte channel record are held and 20 arrive; 16 complete
            // the record, and the other 4 go on as tag and record bytes.
            int need = (m_state == IN_NODE ? NODE_RECORD_SIZE : CHANNEL_RECORD_SIZE) - m_pos;
            int take = std::min(need, size - i);
            std::memcpy(m_record + m_pos, bytes + i, take);
            m_pos += take;
            i += take;
            if (take == need)
                RecordComplete();
            continue;
        }
        unsigned char byte = bytes[i++];
        if (m_state == BEFORE_FIRST && (byte == '\r' || byte == '\n'))
            continue;
        OnTag(byte);
    }
    return i;
}

// A channel tag before any node, or any unknown byte, ends the stream as an error. Finish runs
// before the hook, so m_finished is already set inside it.
void NetInfoParser::OnTag(unsigned char tag)
{
    m_pos = 0;
    if (tag == TAG_NODE)
        m_state = IN_NODE;
    else if (tag == TAG_CHANNEL && m_state == EXPECT_TAG)
        m_state = IN_CHANNEL;
    else if (tag == TAG_END) {
        Finish();
        OnEndMarker();
    } else {
        Finish();
        OnError();
    }
}

void NetInfoParser::Finish()
{
    m_state = DONE;
    m_finished = true;
}

void NetInfoParser::RecordComplete()
{
    bool wasNode = m_state == IN_NODE;
    m_state = EXPECT_TAG;
    if (wasNode) {
        m_channelIndex = 0;
        OnNode(DecodeNode(m_record));
    } else {
        OnChannel(DecodeChannel(m_record, m_channelIndex++));
    }
}
