// The Orvane configuration-mode operations (sensor network, calibration, memory dump, debug)
// and the log.
#include "drivers/dataloggerorvane.h"

#include "decoders/calibrationpacket.h"
#include "decoders/netinfoparser.h"
#include "decoders/orvanememdumpparser.h"
#include "ports/cominterface.h"
#include "streams/blockoutstream.h"
#include "streams/streams.h"
#include "streams/stringhelpers.h"

#include <algorithm>

namespace {

// The size asked of each streamed read while a parser still wants bytes; the request callbacks in
// this file return 0 instead once their parser is done.
const int kChunk = 100;
// Passed as the last argument of ReadReply for the FIND reply, where SetCalibration passes 1, so
// the slower answer to a sensor search is given more attempts.
const int kFindAttempts = 6;
// Both DisconnectChannel and DisconnectAll treat this reply as failure, and any other reply as
// success.
const char kNoLink[] = "-1";
// Bytes read whole before the descriptor table; only the second and third give its length, and the
// first is read but not used.
const int kDescriptorHeader = 3;

// Joins the values with single spaces and no leading space: {3, 7} gives "3 7", and an empty list
// gives an empty string.
std::string Numbers(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += (out.empty() ? "" : " ") + IntToString(v);
    return out;
}

} // namespace

// The reply goes through StringToInt, and *count is written only when the prompt check, the send
// and the read all succeed.
bool DataloggerOrvane::FindSensors(int* count)
{
    std::string reply;
    if (!CheckPrompt(kConfigPrompt) || !SendLine("FIND") || !ReadReply(&reply, true, kFindAttempts))
        return false;
    *count = StringToInt(reply);
    return true;
}

// The caller's list is cleared only after ListCommand succeeds, so a failed request leaves it
// untouched.
bool DataloggerOrvane::GetNodeList(std::vector<int>* nodes)
{
    std::vector<std::string> tokens;
    if (!ListCommand(kConfigPrompt, W_NODELIST, "", &tokens))
        return false;
    nodes->clear();
    for (const std::string& t : tokens)
        nodes->push_back(StringToInt(t));
    return true;
}

bool DataloggerOrvane::GetNodeInfo(int node, NodeInfo* info)
{
    std::vector<std::string> t;
    // A short reply would leave the record as it was while claiming success.
    if (!ListCommand(kConfigPrompt, W_NODEINFO, IntToString(node), &t) || t.size() < 4)
        return false;
    info->m_address = StringToInt(t[0]);
    info->m_name = t[1];
    info->m_id = StringToInt(t[2]);
    info->m_numChannels = StringToInt(t[3]);
    return true;
}

// Token 2 is skipped, and m_value comes from token 4 only when the reply has exactly six tokens: a
// five-token reply gives 0. m_channel is the channel that was asked for, not a value from the
// reply.
bool DataloggerOrvane::GetChannelInfo(int node, int channel, ChannelInfo* info)
{
    std::vector<std::string> t;
    if (!ListCommand(kConfigPrompt, W_CHINFO, Numbers({node, channel}), &t) || t.size() < 4)
        return false;
    info->m_name = t[0];
    info->m_text = t[1];
    info->m_logicalChannel = StringToInt(t[3]);
    info->m_value = t.size() == 6 ? StringToInt(t[4]) : 0;
    info->m_channel = channel;
    return true;
}

bool DataloggerOrvane::ConnectChannel(int node, int channel, int logicalChannel)
{
    std::string reply;
    // Success needs the station to answer with the logical channel that was asked for: node 2,
    // channel 1 to logical 5 sends "2 1 5" and needs the reply 5.
    return Command(kConfigPrompt, W_CONNECT, Numbers({node, channel, logicalChannel}), &reply) &&
           StringToInt(reply) == logicalChannel;
}

bool DataloggerOrvane::DisconnectChannel(int node, int channel)
{
    std::string reply;
    return Command(kConfigPrompt, W_DISCONNECT, Numbers({node, channel}), &reply) && reply != kNoLink;
}

bool DataloggerOrvane::DisconnectAll()
{
    std::string reply;
    return Command(kConfigPrompt, W_DISCONNECT, "ALL", &reply) && reply != kNoLink;
}

// Format 0 decodes to native output and format 1 to ASCII; any other value returns false before a
// command is sent.
bool DataloggerOrvane::MemDump(OutStreamInterface* out, int format)
{
    // The text of each chunk read goes on in one block.
    BlockOutStream blocks(out);
    ReleasePtr<OrvaneMemDumpParser> filter;
    if (format == 0)
        filter.reset(new OrvaneMemDumpToNativeFilter(&blocks));
    else if (format == 1)
        filter.reset(new OrvaneMemDumpToAsciiFilter(&blocks));
    else
        return false;
    // BeginTransfer reports true even when the line failed to go out, and the stream below then
    // shows that failure.
    if (!BeginTransfer(kConfigPrompt, m_commandWords[W_MEMDUMP]))
        return false;
    OrvaneMemDumpParser& parser = *filter;
    // One ESC asks the station to stop; what it still sends is drained by the next operation.
    bool escaped = false;
    // The first callback sizes each read, the second feeds the parser only until m_remaining
    // reaches 0 and returns the count taken, flushing blocks after every read; the third runs on
    // abort.
    const bool done = StreamCompleted(m_link.Stream([&parser] { return parser.m_remaining != 0 ? kChunk : 0; },
                                                    [&](const char* data, int n) {
                                                        const int taken = FeedUntil(parser, data, n,
                                                                                    [&parser] { return parser.m_remaining == 0; });
                                                        blocks.Flush();
                                                        return taken;
                                                    },
                                                    [this, &escaped](bool) {
                                                        // The flag passed in is ignored here: escaped keeps
                                                        // it to one ESC for the whole dump, whereas
                                                        // RetrieveData sends one each time the flag is true.
                                                        if (!escaped)
                                                            SendEscape();
                                                        escaped = true;
                                                    }));
    if (done)
        SettleAtPrompt(kConfigPrompt);
    return done;
}

bool DataloggerOrvane::RetrieveNetwork(OutStreamInterface* out)
{
    if (!BeginTransfer(kConfigPrompt, m_commandWords[W_RETNET]))
        return false;
    NetInfoParserForEndDetection parser;
    // The parser only detects the end; out receives the raw bytes it took.
    const bool done = StreamCompleted(m_link.Stream([&parser] { return parser.m_finished ? 0 : kChunk; },
                                                    [&](const char* data, int n) {
                                                        const int taken = parser.Write(data, n);
                                                        if (taken > 0)
                                                            out->Write(data, taken);
                                                        // Until the end is found, the whole read is reported
                                                        // as used even when Write took fewer bytes; after
                                                        // that, only what the parser took.
                                                        return parser.m_finished ? taken : n;
                                                    },
                                                    [](bool) {}));
    // A stream cut by a byte that is not a tag is damaged, not complete.
    if (!done || !parser.EndedOnMarker()) {
        // Clearing m_synced marks the line's state as unknown for the next command's prompt check
        // and drain.
        m_synced = false;
        return false;
    }
    SettleAtPrompt(kConfigPrompt);
    return true;
}

bool DataloggerOrvane::RetrieveDescriptors(OutStreamInterface* out)
{
    if (!BeginTransfer(kConfigPrompt, m_commandWords[W_RETDESC]))
        return false;
    unsigned char header[kDescriptorHeader];
    int got = 0;
    if (m_link.ReadBlock(reinterpret_cast<char*>(header), kDescriptorHeader, m_link.AttemptMs(), &got) != LINE_OK) {
        m_synced = false;
        return false;
    }
    // The length is big-endian: header bytes 0x01 and 0x2C give 300, which then arrives as reads
    // of 100, 100 and 100.
    int length = header[1] << 8 | header[2];
    char buf[kChunk];
    while (length > 0) {
        const LineResult r = m_link.ReadBlock(buf, std::min(length, kChunk), m_link.AttemptMs(), &got);
        // Bytes from a read that then fails are still written out before the failure is reported.
        out->Write(buf, got);
        length -= got;
        if (r != LINE_OK) {
            m_synced = false;
            return false;
        }
    }
    // The table has no check of its own: only the prompt after it tells it was an answer.
    return SettleAtPrompt(kConfigPrompt);
}

bool DataloggerOrvane::SetCalibration(int node, int channel, const CalibrationData* data)
{
    // The packet is built before the command goes out, so the whole calibration is ready to write
    // at once; Writev must take every byte.
    const std::string packet = SetCalPacket(node, channel, *data);
    if (!BeginTransfer(kConfigPrompt, m_commandWords[W_SETCAL]))
        return false;
    if (m_port->Writev(packet.data(), static_cast<int>(packet.size())) != static_cast<int>(packet.size())) {
        m_synced = false;
        return false;
    }
    std::string reply;
    return ReadReply(&reply, true, 1) && reply == "1";
}

bool DataloggerOrvane::GetCalibration(int node, int channel, CalibrationData* data)
{
    if (!BeginTransfer(kConfigPrompt, m_commandWords[W_GETCAL] + " " + Numbers({node, channel})))
        return false;
    unsigned char block[GETCAL_BLOCK_SIZE];
    int got = 0;
    // A null sink drops the line up to the CR that ends the echoed command; after it comes a
    // fixed-size block that ReadGetCalBlock must accept.
    if (!CopyUntil('\r', nullptr) ||
        m_link.ReadBlock(reinterpret_cast<char*>(block), GETCAL_BLOCK_SIZE, m_link.AttemptMs(), &got) != LINE_OK) {
        m_synced = false;
        return false;
    }
    if (!ReadGetCalBlock(block, data)) {
        m_synced = false;
        return false;
    }
    // The prompt result is ignored once the block decoded.
    SettleAtPrompt(kConfigPrompt);
    return true;
}

// The prompt checked and the character that ends the copy are the same mode character.
bool DataloggerOrvane::TextUpToPrompt(char mode, int word, OutStreamInterface* out)
{
    return BeginTransfer(mode, m_commandWords[word]) && CopyUntil(mode, out);
}

bool DataloggerOrvane::GetDebugInfo(OutStreamInterface* out)
{
    return TextUpToPrompt(kConfigPrompt, W_DINFO, out);
}

bool DataloggerOrvane::DebugReset()
{
    // The output is discarded but still read up to the prompt.
    return TextUpToPrompt(kConfigPrompt, W_DRESET, nullptr);
}

bool DataloggerOrvane::GetLog(OutStreamInterface* out)
{
    // Of these three it is the only one sent at the normal prompt.
    return TextUpToPrompt(kNormalPrompt, W_LOG, out);
}
