/*
 * Plays the Selvio side of the wire for SimStation. Each CR-ended line comes in through OnLine and
 * is split into a command word and its arguments. The answer goes out as the text followed by CR
 * LF and the '*' prompt. The ECHO/VERBOSE switches and the commands shared by both families are
 * tried before the Selvio ones. RETRIEVE streams records through m_transfer, and SAVEP sends the
 * program image with its CRC. LOADP makes the station collect programSize plus two raw bytes,
 * which come back through OnRawBytes, and an ESC is handed to the record stream.
 */
#include "selviostation.h"

#include "modelfile.h"
#include "simstation.h"

#include <algorithm>

namespace {

const char kPrompt[] = "*";
const char kAck[] = "OK";
const char kNoValue[] = "---";
// Sent as the end mark of a retrieval stream.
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
    // A bare CR gets the prompt alone, with any noise fault bytes ahead of it, not a framed
    // answer.
    if (line.empty()) {
        station.SendPrompt(kPrompt);
        return;
    }
    std::string word, args, answer;
    SplitCommand(line, &word, &args);
    // Command returns false when it has sent its own answer or none, so only a true result is
    // framed through Answer, where a reply fault may still replace it.
    if (Command(station, word, args, &answer))
        station.Answer(word, answer);
}

bool SelvioStation::Command(SimStation& station, const std::string& word, const std::string& args,
                            std::string* answer)
{
    *answer = kAck;
    // The answer starts out as OK, which shared commands with nothing of their own to say (RESET,
    // ERASE, setting the cursor) leave in place.
    if (SwitchCommand(m_model, word, args, answer) ||
        SharedCommand(m_model, station.Now(), word, args, kNoValue, "USER", answer))
        return true;
    if (word == "RETRIEVE" && (args.empty() || args == "ALL")) {
        // all is true only for RETRIEVE ALL.
        Retrieve(station, !args.empty());
        return false;
    }
    if (word == "SAVEP" && args.empty()) {
        SendProgramImage(station);
        return false;
    }
    if (word == "LOADP" && args.empty()) {
        // The image plus its two CRC bytes; until they have all come, incoming bytes are not taken
        // as lines.
        station.ExpectRaw(m_model.programSize + 2);
        return false;
    }
    if (word == "EXIT" && args.empty())
        return false; // leaves command mode quietly; the next CR wakes it
    *answer = kStationRefused;
    return true;
}

void SelvioStation::Retrieve(SimStation& station, bool all)
{
    // The header between CRs, the end mark and an empty framed answer are handed to the stream
    // along with the records and the cursor.
    StartRetrieval(station, m_transfer, m_model.records, &m_model.cursor, all, EncodeSelvioRecord,
                   "\r" + m_model.header + "\r", std::string(1, kEndOfData), Frame(""));
}

void SelvioStation::OnEscape(SimStation& station, EscapeMode mode)
{
    m_transfer.Escape(station, mode);
}

void SelvioStation::SendProgramImage(SimStation& station)
{
    const std::string& image = m_model.program;
    // A SAVEP reply fault sends the fault's text, or nothing, in place of the length and the
    // image.
    if (station.Faults().replies.count("SAVEP")) {
        station.Answer("SAVEP", ""); // a length field chosen by the test
        return;
    }
    // With no program stored the length answer is 0 and no image follows.
    if (image.empty()) {
        station.Send(Frame("0"));
        return;
    }
    // The length counts the image without its CRC: a 10-byte image sends "10" and CR, then 12
    // bytes.
    station.Send(std::to_string(image.size()) + "\r");
    bool whole = false;
    station.SendBulk(WithCrc(image), &whole);
    // The prompt follows only when the truncation fault has not cut the image short.
    if (whole)
        station.Send(Frame(""));
}

void SelvioStation::OnRawBytes(SimStation& station, const std::string& bytes)
{
    // The last two bytes are the CRC; a block that does not check leaves the stored program as it
    // was.
    if (!CrcChecks(bytes)) {
        station.Answer("LOADP", kUploadCrcError);
        return;
    }
    m_model.program = bytes.substr(0, bytes.size() - 2);
    station.Answer("LOADP", "0");
}
