/*
 * Turns an OrvaneModel into the byte streams the simulated station sends: program images, data
 * records, flash-dump pages, the node and channel stream, the descriptor table and calibration
 * blocks. It also reads a SETCAL packet back into a CalibrationData. Only AddGeneratedRecords
 * changes the model, appending records whose times count from 2001 through OrvaneSeconds. The
 * others only read the model, and orvanestation.cpp calls them when a command asks for one of
 * these streams.
 */
#include "orvanemodel.h"

#include "decoders/recordbytes.h"
#include "netinfo_streams.h"
#include "streambuilders.h"
#include "streams/crc16.h"

namespace {

const char kProgramMark = 0x54;
const char kErasedPage = '\xFF';

// Copies a record builder's Bytes into a string so it can be joined onto the text streams below.
std::string Text(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

void PutLeFloat(std::string* out, float v)
{
    *out += streams::LittleEndian(streams::FloatBits(v));
}

} // namespace

int64_t OrvaneSeconds(const CivilTime& t)
{
    return SecondsSinceYear(2001, t);
}

void AddGeneratedRecords(OrvaneModel* model, size_t count, int64_t interval, const CivilTime& first)
{
    // The first time is converted to the Orvane count before appending, so generated times match
    // those that OrvaneSeconds gives elsewhere.
    AppendGeneratedRecords(&model->records, model->inputs, count, interval, OrvaneSeconds(first));
}

std::string MakeOrvaneProgram(const std::string& body)
{
    // The CRC covers only the body, never the header that carries it.
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(body.data()), static_cast<unsigned>(body.size()));
    // The length counts the header too: a 100-byte body gives 110. The model file's program key
    // caps the body at 65525 bytes, so this fits in two bytes.
    size_t length = body.size() + 10;
    // Length low byte first (110 gives 110, 0), then the CRC high byte first, version 1, and four
    // zero bytes.
    std::string header = {kProgramMark, 1, char(length), char(length >> 8), char(crc.crc >> 8), char(crc.crc), 0, 0, 0, 0};
    return header + body;
}

std::string EncodeOrvaneRecord(const OrvaneRecord& record)
{
    // The time is cut to 32 bits; the values follow in input order.
    std::string items = streams::OrvaneTimestamp(static_cast<uint32_t>(record.time));
    for (const std::optional<float>& v : record.values)
        items += streams::OrvaneValueBits(ValueBits(v));
    return streams::OrvaneRecord(items);
}

std::vector<std::string> FlashPages(const OrvaneModel& model)
{
    std::string data;
    for (const OrvaneRecord& r : model.records) {
        // Each record is framed as start, timestamp run, the time word, value run, one word per
        // value, then end.
        data += streams::DumpRecordStart() + streams::DumpTimestampRun() +
                streams::DumpWord(static_cast<uint32_t>(r.time)) + streams::DumpValueRun();
        for (const std::optional<float>& v : r.values)
            data += streams::DumpWord(ValueBits(v));
        data += streams::DumpRecordEnd();
    }
    std::vector<std::string> pages;
    // The framed data is cut into 256-byte pages and the last one may be shorter, so 600 bytes
    // give pages of 256, 256 and 88. With no records there are no data pages.
    for (size_t pos = 0; pos < data.size(); pos += 256)
        pages.push_back(streams::DumpPage(data.substr(pos, 256)));
    // The erased pages come after the data pages.
    for (int i = 0; i < model.erasedPages; ++i)
        pages.push_back(streams::DumpPage("", kErasedPage));
    return pages;
}

int AnnouncedChannels(const OrvaneNode& node)
{
    // An announced count of -1 stands for the node's real channel count.
    return node.announced < 0 ? static_cast<int>(node.channels.size()) : node.announced;
}

std::string NetworkStream(const OrvaneModel& model)
{
    std::string out;
    for (const OrvaneNode& n : model.nodes) {
        out += Text(NodeRecord(n.id, n.address, AnnouncedChannels(n), n.name));
        for (const OrvaneChannel& c : n.channels)
            out += Text(ChannelRecord(c.name, c.text, c.logical < 0 ? 0xFF : c.logical, c.value));
    }
    // kNetEnd follows the last node, even when there are no nodes.
    return out + Text(kNetEnd);
}

std::string DescriptorTable(const OrvaneModel& model)
{
    std::string table;
    for (const OrvaneDescriptor& d : model.descriptors)
        table += Text(DescriptorRecord(d.name, d.units, d.kind, static_cast<int>(d.values.size()), d.values, d.period,
                                       d.type));
    // The table is preceded by 0x01 and its size, high byte first: a 300-byte table gives 01 01
    // 2C.
    return std::string{'\x01', char(table.size() >> 8), char(table.size())} + table;
}

std::string CalibrationBlock(const CalibrationData& data)
{
    std::string block;
    for (float x : data.m_x)
        PutLeFloat(&block, x);
    for (float y : data.m_y)
        PutLeFloat(&block, y);
    // All x values, then all y values, each as a little-endian float, then the point count, a zero
    // byte and CR.
    return block + char(data.m_numPoints) + '\0' + '\r';
}

bool ReadCalibrationPacket(const std::string& packet, int* node, int* channel, CalibrationData* data)
{
    // Layout: node at byte 0, channel at byte 1, six x floats from byte 2, six y floats from byte
    // 26, point count at byte 50. The whole packet must pass CrcChecks.
    if (packet.size() != 54 || !CrcChecks(packet))
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(packet.data());
    CalibrationData d;
    for (int i = 0; i < 6; ++i) {
        d.m_x[i] = ReadLeFloat(p + 2 + 4 * i);
        d.m_y[i] = ReadLeFloat(p + 26 + 4 * i);
    }
    d.m_numPoints = p[50];
    // Counts above 5 are rejected. The model file stores points minus one, so 5 means six points.
    // On any failure the outputs are left untouched.
    if (d.m_numPoints > 5)
        return false;
    *node = p[0];
    *channel = p[1];
    *data = d;
    return true;
}
