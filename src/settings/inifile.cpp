#include "settings/inifile.h"

#include <cctype>
#include <set>
#include <utility>

namespace {

// The comment that stands in for a line the configuration would not read; its number follows.
const char kStandIn[] = ";\x01";
const size_t kStandInLength = sizeof kStandIn - 1;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Past a run of characters up to one of the ends, a backslash escaping the next one.
size_t SkipName(const std::string& s, size_t at, const char* ends)
{
    while (at < s.size() && std::string(ends).find(s[at]) == std::string::npos)
        at += s[at] == '\\' ? 2 : 1;
    return at;
}

// The number of a stand-in comment below count; -1 for any other line.
long StandInNumber(const std::string& line, size_t count)
{
    if (line.compare(0, kStandInLength, kStandIn) != 0 || line.size() == kStandInLength ||
        line.size() > kStandInLength + 9)
        return -1;
    size_t number = 0;
    for (size_t i = kStandInLength; i < line.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return -1;
        number = number * 10 + static_cast<size_t>(line[i] - '0');
    }
    return number < count ? static_cast<long>(number) : -1;
}

// The lines of a text, without their ends ("\n" or "\r\n").
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (!lines.back().empty() && lines.back().back() == '\r')
            lines.back().pop_back();
        start = end + 1;
    }
    return lines;
}

enum LineKind
{
    LINE_BAD,
    LINE_KEEP,
    LINE_GROUP,
    LINE_ENTRY,
};

// The kind of line and, for a group or an entry, its name.
LineKind Classify(const std::string& line, std::string* name)
{
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    // A comment that looks like a stand-in must not be taken for one when the text is written.
    if (line.compare(at, kStandInLength, kStandIn) == 0)
        return LINE_BAD;
    if (at == line.size() || line[at] == ';' || line[at] == '#')
        return LINE_KEEP;
    if (line[at] == '[') {
        const size_t end = SkipName(line, at + 1, "]");
        if (end >= line.size() || end == at + 1)
            return LINE_BAD;
        size_t rest = end + 1;
        while (rest < line.size() && IsBlank(line[rest]))
            ++rest;
        if (rest < line.size() && line[rest] != ';' && line[rest] != '#')
            return LINE_BAD;
        *name = line.substr(at + 1, end - at - 1);
        return LINE_GROUP;
    }
    const size_t end = SkipName(line, at, "= \t");
    if (end == at || end > line.size())
        return LINE_BAD;
    size_t eq = end;
    while (eq < line.size() && IsBlank(line[eq]))
        ++eq;
    if (eq >= line.size() || line[eq] != '=')
        return LINE_BAD;
    *name = line.substr(at, end - at);
    return LINE_ENTRY;
}

} // namespace

std::string CleanIniText(const std::string& text, std::vector<std::string>* dropped)
{
    struct Line
    {
        std::string text;
        LineKind kind;
        std::pair<std::string, std::string> entry;
    };
    std::vector<Line> lines;
    std::string group;
    for (const std::string& line : SplitLines(text)) {
        std::string name;
        const LineKind kind = Classify(line, &name);
        if (kind == LINE_GROUP)
            group = name;
        lines.push_back({line, kind, {group, kind == LINE_ENTRY ? name : std::string()}});
    }

    std::set<std::pair<std::string, std::string>> later;
    std::vector<bool> unread(lines.size());
    for (size_t i = lines.size(); i-- > 0;) {
        const Line& line = lines[i];
        const bool repeated = line.kind == LINE_ENTRY && !later.insert(line.entry).second;
        unread[i] = line.kind == LINE_BAD || repeated || line.text.find('\0') != std::string::npos;
    }
    dropped->clear();
    std::string clean;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (unread[i]) {
            clean += kStandIn + std::to_string(dropped->size()) + "\n";
            dropped->push_back(lines[i].text);
        } else {
            clean += lines[i].text + "\n";
        }
    }
    return clean;
}

std::string RestoreIniText(const std::string& text, const std::vector<std::string>& dropped)
{
    std::string restored;
    for (const std::string& line : SplitLines(text)) {
        const long number = StandInNumber(line, dropped.size());
        restored += (number < 0 ? line : dropped[static_cast<size_t>(number)]) + "\n";
    }
    return restored;
}
