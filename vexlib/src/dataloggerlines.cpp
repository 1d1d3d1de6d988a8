/*
 * Helpers for a line-based exchange over a ComInterface port. They send CR-terminated commands,
 * drain stray input and parse replies into tokens, status codes, dates and times. They also upload
 * a stream followed by its CRC-16, high byte first, check a received CRC trailer and copy a reply
 * up to a prompt. The functions share no state; each works only on the port or text passed to it.
 */
#include "dataloggerlines.h"

#include "cominterface.h"
#include "streams.h"
#include "stringhelpers.h"
#include "tokenizer.h"

#include <cctype>

namespace {

const int kDrainPauseMs = 100;
const int kUploadChunk = 10;
const int kUploadPauseMs = 10;
const int TRIM_LINE = TRIM_LEFT | TRIM_RIGHT | TRIM_CRLF;

// Gregorian leap rule; month must already be 1 to 12, which ValidDate checks before it calls this.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads up to three signed decimal integers separated by one character each. Once a field has no
// digits, it and every later field are 0. For example, "5/3/24" gives 5, 3, 24, while "5//24"
// gives 5, 0, 0.
void ReadNumberTriple(const std::string& text, int items[3])
{
    size_t pos = 0;
    bool readable = true;
    for (int i = 0; i < 3; ++i) {
        items[i] = 0;
        if (!readable)
            continue;
        size_t start = pos;
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        size_t digits = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            ++pos;
        readable = pos > digits;
        // The substring keeps any leading blanks and the sign; StringToInt skips the blanks and
        // applies the sign.
        if (readable)
            items[i] = StringToInt(text.substr(start, pos - start));
        // Skips exactly one character whatever it is, so "12:30" and "12/30" read alike.
        ++pos; // the separator
    }
}

bool ValidDate(int day, int month, int year)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool ValidTime(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

} // namespace

bool SendCommandLine(ComInterface* port, const std::string& text)
{
    const std::string line = text + '\r';
    // Succeeds only when the port takes every byte of the line, CR included.
    return port->Writev(line.data(), static_cast<int>(line.size())) == static_cast<int>(line.size());
}

void DrainPort(ComInterface* port)
{
    // Waits first so that bytes still in flight arrive, then reads one byte at a time until a read
    // returns nothing.
    port->Sleep(kDrainPauseMs);
    char c;
    while (port->Read(&c, 1) > 0)
        port->Sleep(1);
}

std::vector<std::string> ReplyTokens(const std::string& reply)
{
    std::vector<std::string> tokens;
    // With the default flags, empty tokens are skipped; each token is then trimmed of blanks and
    // CR/LF at both ends.
    Tokenizer t(reply, "\r");
    while (t.HasToken())
        tokens.push_back(Trim(t.GetToken(), TRIM_LINE));
    return tokens;
}

// Maps exactly "0", "1" and "2" to 2, 1 and 3; any other text, including one with surrounding
// blanks, gives 0.
int ProgramStatusFromReply(const std::string& reply)
{
    if (reply == "0")
        return 2;
    if (reply == "1")
        return 1;
    if (reply == "2")
        return 3;
    return 0;
}

bool ReadDateReply(const std::string& reply, void (*completeYear)(int date[3]), int* day, int* month, int* year)
{
    int v[3];
    ReadNumberTriple(reply, v);
    // The year is completed before validation, so the leap test sees the final year. On failure
    // the outputs are left untouched.
    completeYear(v);
    if (!ValidDate(v[0], v[1], v[2]))
        return false;
    *day = v[0];
    *month = v[1];
    *year = v[2];
    return true;
}

bool ReadTimeReply(const std::string& reply, int* hour, int* minute, int* second)
{
    int v[3];
    ReadNumberTriple(reply, v);
    if (!ValidTime(v[0], v[1], v[2]))
        return false;
    *hour = v[0];
    *minute = v[1];
    *second = v[2];
    return true;
}

void SendImageWithCrc(ComInterface* port, InStreamInterface* in)
{
    Crc16 crc;
    unsigned char buf[kUploadChunk];
    // Sends 10-byte chunks with a 10 ms pause after each; the CRC covers exactly the bytes sent.
    for (int n; (n = in->Read(buf, sizeof buf)) > 0;) {
        crc.UpdateBlock(buf, n);
        port->Writev(reinterpret_cast<const char*>(buf), n);
        port->Sleep(kUploadPauseMs);
    }
    // High byte first, so a receiver running its CRC over the data plus these two bytes ends at
    // zero.
    const char high = static_cast<char>(crc.crc >> 8), low = static_cast<char>(crc.crc & 0xFF);
    port->Writev(&high, 1);
    port->Writev(&low, 1);
}

// crc comes in by value, already holding the CRC of the data received. Adding the two received
// bytes gives zero only when they match.
bool CrcTrailerChecks(ComInterface* port, Crc16 crc)
{
    unsigned char check[2];
    if (port->Readv(reinterpret_cast<char*>(check), 2) != 2)
        return false;
    crc.UpdateBlock(check, 2);
    return crc.crc == 0;
}

// Copies bytes one at a time, prompt included, and each empty read counts toward tolerance while
// any byte resets the count. It returns false once the empty reads exceed tolerance. On the prompt
// it returns true only if fewer than tolerance empty reads came just before it: with tolerance 3,
// two empty reads then the prompt give true, three give false.
bool CopyTerminalReply(ComInterface* port, char prompt, int tolerance, OutStreamInterface* out)
{
    int empty = 0;
    for (;;) {
        char c = 0;
        if (port->Readv(&c, 1) != 1) {
            if (++empty > tolerance)
                return false;
            continue;
        }
        out->Write(&c, 1);
        if (c == prompt)
            return empty < tolerance;
        empty = 0;
    }
}
