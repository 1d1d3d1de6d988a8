#include "selviostation.h"

#include "crc16.h"
#include "modelfile.h"
#include "simstation.h"

#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

namespace {

const char kPrompt[] = "*";
const char kAck[] = "OK";
const char kRefused[] = "ERROR";
const char kNoValue[] = "---";
const char kEndOfData = 0x03;
// Answer of LOADP to an image whose CRC does not check.
const char kUploadCrcError[] = "1";

std::string FormatValue(float v)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
}

bool ParseIndex(const std::string& text, size_t count, size_t* index)
{
    int64_t n = 0;
    if (!ParseWholeNumber(text, &n) || n < 1 || n > static_cast<int64_t>(count))
        return false;
    *index = static_cast<size_t>(n - 1);
    return true;
}

bool ParseOnOff(const std::string& text, bool* on)
{
    if (text != "ON" && text != "OFF")
        return false;
    *on = text == "ON";
    return true;
}

std::string WithCrc(const std::string& bytes)
{
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    return bytes + static_cast<char>(crc.crc >> 8) + static_cast<char>(crc.crc & 0xFF);
}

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
        if (!InputList(word, args, answer))
            *answer = kRefused;
    } else if (word == "NINPUTS" && args.empty()) {
        *answer = std::to_string(m_model.inputs.size());
    } else if (word == "DATE" || word == "TIME") {
        if (!Clock(station, word, args, answer))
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

bool SelvioStation::InputList(const std::string& word, const std::string& args, std::string* answer) const
{
    auto text = [&word](const SelvioInput& in) {
        if (word == "INPUTNAME")
            return in.name;
        if (word == "INPUTUNIT")
            return in.unit;
        return in.value ? FormatValue(*in.value) : std::string(kNoValue);
    };
    answer->clear();
    if (args.empty()) {
        for (size_t i = 0; i < m_model.inputs.size(); ++i)
            *answer += (i ? "\r\n" : "") + text(m_model.inputs[i]);
        return true;
    }
    size_t index = 0;
    if (!ParseIndex(args, m_model.inputs.size(), &index))
        return false;
    *answer = text(m_model.inputs[index]);
    return true;
}

bool SelvioStation::Clock(SimStation& station, const std::string& word, const std::string& args,
                          std::string* answer)
{
    CivilTime t = m_model.clock.Get(station.Now());
    char text[32];
    if (args.empty()) {
        if (word == "TIME")
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        else if (m_model.yearDigits == 2)
            std::snprintf(text, sizeof text, "%02d/%02d/%02d", t.day, t.month, t.year % 100);
        else
            std::snprintf(text, sizeof text, "%02d/%02d/%04d", t.day, t.month, t.year);
        *answer = text;
        return true;
    }
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    std::string time = text;
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", t.day, t.month, t.year);
    std::string date = text;
    if (!ParseCivil(word == "DATE" ? args : date, word == "TIME" ? args : time, &t))
        return false;
    m_model.clock.Set(t, station.Now());
    return true;
}

void SelvioStation::Retrieve(SimStation& station, bool all)
{
    Transfer t;
    t.firstRecord = all ? 0 : std::min<size_t>(m_model.cursor, m_model.records.size());
    t.moveCursor = !all;
    std::string stream = "\r" + m_model.header + "\r";
    t.ends.push_back(stream.size());
    for (size_t i = t.firstRecord; i < m_model.records.size(); ++i) {
        stream += EncodeSelvioRecord(m_model.records[i]);
        t.ends.push_back(stream.size());
    }
    stream += kEndOfData;
    bool whole = false;
    t.id = station.SendBulk(stream, &whole);
    if (t.moveCursor)
        m_model.cursor = static_cast<unsigned>(m_model.records.size());
    if (!whole) {
        m_transfer = Transfer();
        return;
    }
    station.Send(Frame(""));
    m_transfer = t;
}

void SelvioStation::OnEscape(SimStation& station, EscapeMode mode)
{
    if (m_transfer.id == 0 || mode == EscapeMode::Ignore)
        return;
    size_t arrived = station.BulkArrived(m_transfer.id);
    if (arrived >= m_transfer.ends.back() + 1)
        return; // the end mark is already on its way
    Transfer t = m_transfer;
    m_transfer = Transfer();
    if (mode == EscapeMode::FallSilent) {
        station.CutBulk(t.id, arrived);
        return;
    }
    size_t k = 0;
    while (t.ends[k] < arrived)
        ++k;
    station.CutBulk(t.id, t.ends[k]);
    if (t.moveCursor)
        m_model.cursor = static_cast<unsigned>(t.firstRecord + k);
    station.Send(std::string(1, kEndOfData) + Frame(""));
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
