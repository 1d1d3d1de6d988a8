#include "dataloggerlines.h"

#include "cominterface.h"
#include "stringhelpers.h"
#include "tokenizer.h"

namespace {

const int kDrainPauseMs = 100;
const int TRIM_LINE = TRIM_LEFT | TRIM_RIGHT | TRIM_CRLF;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number at *pos (blanks before it skipped); *pos moves past it.
bool ReadInt(const std::string& text, size_t* pos, int* value)
{
    size_t i = *pos;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const size_t digits = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == digits)
        return false;
    *value = StringToInt(text.substr(start, i - start));
    *pos = i;
    return true;
}

} // namespace

bool SendCommandLine(ComInterface* port, const std::string& text)
{
    const std::string line = text + '\r';
    return port->Writev(line.data(), static_cast<int>(line.size())) == static_cast<int>(line.size());
}

void DrainPort(ComInterface* port)
{
    port->Sleep(kDrainPauseMs);
    char c;
    while (port->Read(&c, 1) > 0)
        port->Sleep(1);
}

std::vector<std::string> ReplyTokens(const std::string& reply)
{
    std::vector<std::string> tokens;
    Tokenizer t(reply, "\r");
    while (t.HasToken())
        tokens.push_back(Trim(t.GetToken(), TRIM_LINE));
    return tokens;
}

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

bool ReadNumberTriple(const std::string& text, int* a, int* b, int* c)
{
    size_t pos = 0;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        if (!ReadInt(text, &pos, &v[i]))
            return false;
        if (i < 2 && pos++ >= text.size())
            return false;
    }
    *a = v[0];
    *b = v[1];
    *c = v[2];
    return true;
}
