/*
 * Runs the Orvane command dialogue for a SimStation. OnLine splits each line and hands it to
 * Common, which tries switches and mode changes, then Normal or Config according to the prompt
 * character kept in m_model.mode. A true result sends the answer text through station.Answer;
 * false means the branch already sent its own bytes or stays silent. LOADP and SETCAL set m_raw
 * and ask for a byte count, and OnRawBytes routes the bytes that arrive by m_raw. Long transfers
 * go through m_transfer, so an ESC can stop them at a record boundary.
 */
#include "orvanestation.h"

#include "modelfile.h"
#include "simstation.h"
#include "streambuilders.h"

#include <algorithm>

namespace {

const char kNormal = '*';
const char kConfig = '#';
const char kListNoValue[] = "-";
const char kEndOfData = 0x04;
const char kProgramMark = 0x54;
const size_t kProgramHeader = 10;
const size_t kCalibrationPacket = 54;
const char kNoLink[] = "-1";

// Upload answers.
const char kUploadOk[] = "0";
const char kUploadCrcError[] = "1";
const char kUploadBadHeader[] = "2";
const char kUploadTooLarge[] = "3";

bool Number(const std::string& text, int64_t low, int64_t high, int64_t* value)
{
    // Both bounds are inclusive.
    return ParseWholeNumber(text, value) && *value >= low && *value <= high;
}

// Splits on single blanks and keeps empty words: "" gives one empty word, "1  2" gives "1", "" and
// "2", and "1 " gives "1" and "".
std::vector<std::string> Words(const std::string& args)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos <= args.size()) {
        size_t blank = args.find(' ', pos);
        if (blank == std::string::npos)
            blank = args.size();
        words.push_back(args.substr(pos, blank - pos));
        pos = blank + 1;
    }
    return words;
}

// Items are joined with CR LF, with none after the last.
template <class T> std::string Lines(const std::vector<T>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "\r\n" : "") + items[i];
    return out;
}

} // namespace

std::string OrvaneStation::Frame(const std::string& text) const
{
    // The mode is read at call time, so a frame built after CONFIG ends with '#'.
    return text + "\r\n" + m_model.mode;
}

void OrvaneStation::OnLine(SimStation& station, const std::string& line)
{
    if (line.empty()) {
        // An empty line gets only the prompt, with no CR LF before it.
        station.SendPrompt(std::string(1, m_model.mode));
        return;
    }
    std::string word, args, answer;
    SplitCommand(line, &word, &args);
    if (Common(station, word, args, &answer))
        station.Answer(word, answer);
}

bool OrvaneStation::Common(SimStation& station, const std::string& word, const std::string& args,
                           std::string* answer)
{
    // Cleared so that branches that set nothing, such as CONFIG or DRESET, answer with empty text.
    answer->clear();
    // Switch commands come before the mode check, so they work in both modes.
    if (SwitchCommand(m_model, word, args, answer))
        return true;
    if (word == "CONFIG" && args.empty()) {
        m_model.mode = kConfig;
        return true;
    }
    if (word == "EXIT" && args.empty()) {
        if (m_model.mode == kNormal)
            return false; // leaves command mode quietly; the next CR wakes it
        m_model.mode = kNormal;
        return true;
    }
    return m_model.mode == kNormal ? Normal(station, word, args, answer) : Config(station, word, args, answer);
}

bool OrvaneStation::Normal(SimStation& station, const std::string& word, const std::string& args,
                           std::string* answer)
{
    // Shared commands are tried only in normal mode.
    if (SharedCommand(m_model, station.Now(), word, args, kListNoValue, "RETC", answer))
        return true;
    if (word == "RETRIEVE" && (args.empty() || args == "ALL")) {
        // RETRIEVE alone sends the records from the cursor and moves it. RETRIEVE ALL sends every
        // record and leaves the cursor as it was.
        Retrieve(station, !args.empty());
        return false;
    }
    if (word == "SAVEP" && args.empty()) {
        SendProgramImage(station);
        return false;
    }
    if (word == "LOADP" && args.empty()) {
        // The configured noise goes first, then a zero byte unless the handshake is off. Either
        // way the station then waits for one raw byte.
        station.Send(m_model.loadpNoise + (m_model.loadpHandshake ? std::string(1, '\0') : ""));
        m_raw = Raw::Handshake;
        station.ExpectRaw(1);
        return false;
    }
    if (word == "STORC" && args.empty())
        *answer = std::to_string(m_model.records.size());
    else if (word == "LOG" && args.empty())
        *answer = m_model.log;
    else
        *answer = kStationRefused;
    return true;
}

bool OrvaneStation::Config(SimStation& station, const std::string& word, const std::string& args,
                           std::string* answer)
{
    if (word == "FIND" && args.empty()) {
        // The answer is the node count, given with findTime, the simulated search time.
        station.Answer(word, std::to_string(m_model.nodes.size()), m_model.findTime);
        return false;
    }
    if (word == "MEMDUMP" && args.empty()) {
        std::vector<std::string> pages = FlashPages(m_model);
        uint32_t size = 0;
        // The total of all page sizes goes out little-endian after CR LF, before the pages.
        for (const std::string& page : pages)
            size += static_cast<uint32_t>(page.size());
        // No cursor is passed, so an ESC during a dump leaves the record cursor alone.
        m_transfer.Start(station, "\r\n" + streams::LittleEndian(size), pages, "", Frame(""));
        return false;
    }
    if ((word == "RETNET" || word == "RETDESC") && args.empty()) {
        SendBulkAnswer(station, word == "RETNET" ? NetworkStream(m_model) : DescriptorTable(m_model));
        return false;
    }
    if (word == "SETCAL" && args.empty()) {
        m_raw = Raw::Calibration;
        // SETCAL waits for exactly one 54-byte packet.
        station.ExpectRaw(kCalibrationPacket);
        return false;
    }
    if (word == "DINFO" && args.empty()) {
        *answer = m_model.debugText;
    } else if (word == "DRESET" && args.empty()) {
        ++m_model.debugResets;
    } else if (!Network(word, args, answer)) {
        *answer = kStationRefused;
    }
    return true;
}

OrvaneNode* OrvaneStation::FindNode(const std::string& node)
{
    int64_t address = 0;
    // Nodes are matched by address, not by id; text that is not a number matches nothing.
    if (!ParseWholeNumber(node, &address))
        return nullptr;
    for (OrvaneNode& n : m_model.nodes)
        if (n.address == address)
            return &n;
    return nullptr;
}

OrvaneChannel* OrvaneStation::FindChannel(const std::string& node, const std::string& channel)
{
    OrvaneNode* n = FindNode(node);
    int64_t c = 0;
    // Channel indexes run from 0 to count minus 1. A node without channels gives a range of 0 to
    // -1, which no number fits.
    if (!n || !Number(channel, 0, static_cast<int64_t>(n->channels.size()) - 1, &c))
        return nullptr;
    return &n->channels[static_cast<size_t>(c)];
}

// The sensor-network commands; false for a line the station does not take.
bool OrvaneStation::Network(const std::string& word, const std::string& args, std::string* answer)
{
    // Words is computed once for every network command below.
    std::vector<std::string> a = Words(args);
    int64_t logical = 0;
    if (word == "NODELIST" && args.empty()) {
        std::vector<std::string> addresses;
        for (const OrvaneNode& n : m_model.nodes)
            addresses.push_back(std::to_string(n.address));
        *answer = Lines(addresses);
        return true;
    }
    if (word == "NODEINFO" && a.size() == 1) {
        const OrvaneNode* n = FindNode(a[0]);
        if (n)
            *answer = Lines(std::vector<std::string>{std::to_string(n->address), n->name, std::to_string(n->id),
                                                     std::to_string(AnnouncedChannels(*n))});
        return n != nullptr;
    }
    // DISCONNECT ALL is checked before the per-channel form and clears every channel of every
    // node.
    if (word == "DISCONNECT" && args == "ALL") {
        for (OrvaneNode& n : m_model.nodes)
            for (OrvaneChannel& c : n.channels)
                c.logical = -1;
        *answer = "0";
        return true;
    }
    // The channel is looked up for any command with at least two words.
    OrvaneChannel* c = a.size() >= 2 ? FindChannel(a[0], a[1]) : nullptr;
    if (word == "CHINFO" && a.size() == 2 && c) {
        *answer = Lines(std::vector<std::string>{c->name, c->text, "0", std::to_string(c->logical),
                                                 std::to_string(c->value), "0"});
    } else if (word == "CONNECT" && a.size() == 3) {
        // An unknown channel, or a logical number outside 0 to 127, answers "-1" and changes
        // nothing. Otherwise the answer echoes the logical number.
        bool ok = c && Number(a[2], 0, 127, &logical);
        if (ok)
            c->logical = static_cast<int>(logical);
        *answer = ok ? std::to_string(logical) : kNoLink;
    } else if (word == "DISCONNECT" && a.size() == 2) {
        if (c)
            c->logical = -1;
        *answer = c ? "0" : kNoLink;
    } else if (word == "GETCAL" && a.size() == 2 && c) {
        *answer = "\r" + CalibrationBlock(c->calibration);
    } else {
        return false;
    }
    return true;
}

void OrvaneStation::Retrieve(SimStation& station, bool all)
{
    // The head is CR LF, the header text and CR; 0x04 ends the data, and the prompt frame follows.
    StartRetrieval(station, m_transfer, m_model.records, &m_model.cursor, all, EncodeOrvaneRecord,
                   "\r\n" + m_model.header + "\r", std::string(1, kEndOfData), Frame(""));
}

void OrvaneStation::OnEscape(SimStation& station, EscapeMode mode)
{
    m_transfer.Escape(station, mode);
}

void OrvaneStation::SendBulkAnswer(SimStation& station, const std::string& bytes)
{
    bool whole = false;
    // The prompt follows only when the whole stream went out; a stream cut short by a fault gets
    // none.
    station.SendBulk(bytes, &whole);
    if (whole)
        station.Send(Frame(""));
}

void OrvaneStation::SendProgramImage(SimStation& station)
{
    if (m_model.program.empty())
        station.Send(std::string(1, '\0') + Frame(""));
    else
        SendBulkAnswer(station, WithCrc(m_model.program));
}

void OrvaneStation::OnRawBytes(SimStation& station, const std::string& bytes)
{
    if (m_raw == Raw::Calibration) {
        // Cleared before parsing, so a bad packet never leaves the station waiting for more raw
        // bytes.
        m_raw = Raw::None;
        int node = 0, channel = 0;
        CalibrationData data;
        OrvaneChannel* c = nullptr;
        // Node and channel go through text so FindChannel's parsing can be reused; the node is
        // matched by address. The answer is "1" on success and "0" otherwise.
        bool ok = ReadCalibrationPacket(bytes, &node, &channel, &data) &&
                  (c = FindChannel(std::to_string(node), std::to_string(channel))) != nullptr;
        if (ok)
            c->calibration = data;
        station.Answer("SETCAL", ok ? "1" : "0");
        return;
    }
    Upload(station, bytes);
}

void OrvaneStation::Upload(SimStation& station, const std::string& bytes)
{
    if (m_raw == Raw::Handshake) {
        // A zero byte moves on to reading the 10-byte header.
        m_raw = bytes[0] == '\0' ? Raw::Header : Raw::None; // anything else abandons the upload
        if (m_raw == Raw::Header)
            station.ExpectRaw(kProgramHeader);
        return;
    }
    if (m_raw == Raw::Header) {
        // The length is read low byte first, as MakeOrvaneProgram writes it: bytes 110 and 0 give
        // 110.
        size_t length = static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8;
        // A length under 10 is refused, since the body count below would otherwise wrap around.
        if (bytes[0] != kProgramMark || length < kProgramHeader) {
            m_raw = Raw::None;
            station.Answer("LOADP", kUploadBadHeader);
            return;
        }
        m_upload = bytes;
        m_raw = Raw::Body;
        // The rest of the image plus two CRC bytes: a length of 110 asks for 102 bytes.
        station.ExpectRaw(length - kProgramHeader + 2);
        return;
    }
    m_raw = Raw::None;
    std::string image = m_upload + bytes;
    // The CRC is checked over header, body and CRC together, then the two CRC bytes are dropped.
    // The stored image keeps its header.
    const bool checks = CrcChecks(image);
    image.resize(image.size() - 2);
    // A CRC error is reported before size, and the capacity is compared with the image including
    // its header.
    if (!checks) {
        station.Answer("LOADP", kUploadCrcError);
    } else if (image.size() > m_model.programCapacity) {
        station.Answer("LOADP", kUploadTooLarge);
    } else {
        m_model.program = image;
        station.Answer("LOADP", kUploadOk);
    }
}
