#include "selviostation.h"

#include "crc16.h"
#include "modelfile.h"
#include "simstation.h"

#include <algorithm>

namespace {

const char kPrompt[] = "*";
const char kAck[] = "OK";
const char kRefused[] = "ERROR";
const char kNoValue[] = "---";
const char kEndOfData = 0x03;
// Answer of LOADP to an image whose CRC does not check.
const char kUploadCrcError[] = "1";

} // namespace

std::string SelvioStation::Frame(const std::string& text) const
{
    return text + "\r\n" + kPrompt;
}

void SelvioStation::OnLine(SimStation& station, const std::string& line)
{
    if (line.empty()) {
        station.SendPrompt(kPrompt);
        return;
    }
    size_t blank = line.find(' ');
    std::string word = line.substr(0, blank);
    std::string args = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::string answer;
    if (Command(station, word, args, &answer))
        station.Answer(word, answer);
}

bool SelvioStation::Command(SimStation& station, const std::string& word, const std::string& args,
                            std::string* answer)
{
    *answer = kAck;
    bool on = false;
    if (word == "ECHO" || word == "VERBOSE") {
        if (!ParseOnOff(args, &on))
            *answer = kRefused;
        else if (word == "ECHO")
            m_model.echo = on;
        else
            m_model.verbose = on;
    } else if (word == "INPUTVAL" || word == "INPUTNAME" || word == "INPUTUNIT") {
        if (!InputAnswer(m_model.inputs, word, args, kNoValue, answer))
            *answer = kRefused;
    } else if (word == "NINPUTS" && args.empty()) {
        *answer = std::to_string(m_model.inputs.size());
    } else if (word == "DATE" || word == "TIME") {
        if (!ClockCommand(m_model.clock, m_model.yearDigits, station.Now(), word, args, answer))
            *answer = kRefused;
    } else if (word == "RESET" && args.empty()) {
    } else if (word == "ERASE" && args.empty()) {
        m_model.records.clear();
        m_model.cursor = 0;
    } else if (word == "PROGSTAT" && args.empty()) {
        *answer = std::to_string(m_model.programStatus);
    } else if (word == "USER") {
        int64_t n = 0;
        if (args.empty())
            *answer = std::to_string(m_model.cursor);
        else if (ParseWholeNumber(args, &n) && n >= 0 && n <= static_cast<int64_t>(m_model.records.size()))
            m_model.cursor = static_cast<unsigned>(n);
        else
            *answer = kRefused;
    } else if (word == "RETRIEVE" && (args.empty() || args == "ALL")) {
        Retrieve(station, !args.empty());
        return false;
    } else if (word == "SAVEP" && args.empty()) {
        SendProgramImage(station);
        return false;
    } else if (word == "LOADP" && args.empty()) {
        station.ExpectRaw(m_model.programSize + 2);
        return false;
    } else if (word == "EXIT" && args.empty()) {
        return false; // leaves command mode quietly; the next CR wakes it
    } else {
        *answer = kRefused;
    }
    return true;
}

void SelvioStation::Retrieve(SimStation& station, bool all)
{
    size_t first = all ? 0 : std::min<size_t>(m_model.cursor, m_model.records.size());
    std::vector<std::string> records;
    for (size_t i = first; i < m_model.records.size(); ++i)
        records.push_back(EncodeSelvioRecord(m_model.records[i]));
    m_cursorBase = all ? std::nullopt : std::optional<size_t>(first);
    if (!all)
        m_model.cursor = static_cast<unsigned>(m_model.records.size());
    m_transfer.Start(station, "\r" + m_model.header + "\r", records, std::string(1, kEndOfData), Frame(""));
}

void SelvioStation::OnEscape(SimStation& station, EscapeMode mode)
{
    int64_t sent = m_transfer.Escape(station, mode);
    if (sent >= 0 && m_cursorBase)
        m_model.cursor = static_cast<unsigned>(*m_cursorBase + sent);
}

void SelvioStation::SendProgramImage(SimStation& station)
{
    const std::string& image = m_model.program;
    if (image.empty()) {
        station.Send(Frame("0"));
        return;
    }
    station.Send(std::to_string(image.size()) + "\r");
    bool whole = false;
    station.SendBulk(WithCrc(image), &whole);
    if (whole)
        station.Send(Frame(""));
}

void SelvioStation::OnRawBytes(SimStation& station, const std::string& bytes)
{
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    if (crc.crc != 0) {
        station.Answer("LOADP", kUploadCrcError);
        return;
    }
    m_model.program = bytes.substr(0, bytes.size() - 2);
    station.Answer("LOADP", "0");
}
