/*
 * Filters an ini text down to the lines a settings reader accepts. Each line is first classified
 * and tagged with its current group. A backward pass then keeps only the last entry of each group
 * and key pair, and drops bad lines and lines holding a NUL byte. The lines that remain are joined
 * in their original order, each ended by "\n".
 */
#include "inifile.h"

#include <set>
#include <utility>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Past a run of characters up to one of the ends, a backslash escaping the next one.
size_t SkipName(const std::string& s, size_t at, const char* ends)
{
    // A backslash skips the character after it, so an escaped end character stays in the name; a
    // backslash at the very end moves at to size() + 1.
    while (at < s.size() && std::string(ends).find(s[at]) == std::string::npos)
        at += s[at] == '\\' ? 2 : 1;
    return at;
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
    if (at == line.size() || line[at] == ';' || line[at] == '#')
        return LINE_KEEP;
    if (line[at] == '[') {
        const size_t end = SkipName(line, at + 1, "]");
        // A line with no closing bracket, or an empty name as in "[]", is bad.
        if (end >= line.size() || end == at + 1)
            return LINE_BAD;
        size_t rest = end + 1;
        while (rest < line.size() && IsBlank(line[rest]))
            ++rest;
        // Only blanks or a comment may follow "]": "[a] x" is bad, while "[a] ;c" is a group named
        // "a".
        if (rest < line.size() && line[rest] != ';' && line[rest] != '#')
            return LINE_BAD;
        *name = line.substr(at + 1, end - at - 1);
        return LINE_GROUP;
    }
    const size_t end = SkipName(line, at, "= \t");
    // end == at when the key is empty, as in "=v"; end is past size() when the key ends in a lone
    // backslash.
    if (end == at || end > line.size())
        return LINE_BAD;
    size_t eq = end;
    while (eq < line.size() && IsBlank(line[eq]))
        ++eq;
    // A key not followed by '=' after its blanks, such as "key value", makes the line bad.
    if (eq >= line.size() || line[eq] != '=')
        return LINE_BAD;
    *name = line.substr(at, end - at);
    return LINE_ENTRY;
}

} // namespace

std::string CleanIniText(const std::string& text, int* dropped)
{
    struct Line
    {
        std::string text;
        LineKind kind;
        std::pair<std::string, std::string> entry;
    };
    std::vector<Line> lines;
    std::string group;
    size_t start = 0;
    // A last line without '\n' is still read, and a trailing '\n' adds no empty line.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // A CRLF line loses its '\r', so every output line ends in "\n" only.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        std::string name;
        const LineKind kind = Classify(line, &name);
        if (kind == LINE_GROUP)
            group = name;
        // Each entry carries its group, so the same key under two headers forms two different
        // pairs; before any header the group is empty.
        lines.push_back({line, kind, {group, kind == LINE_ENTRY ? name : std::string()}});
    }

    *dropped = 0;
    std::set<std::pair<std::string, std::string>> later;
    std::vector<const Line*> kept;
    // Walking from the end, the first sighting of a pair is its last occurrence, and insert fails
    // for every earlier one.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const bool repeated = it->kind == LINE_ENTRY && !later.insert(it->entry).second;
        // A NUL byte drops a line of any kind, comments and blank lines included.
        if (it->kind == LINE_BAD || repeated || it->text.find('\0') != std::string::npos)
            ++*dropped;
        else
            kept.push_back(&*it);
    }
    std::string clean;
    // kept holds the lines in reverse, so it is read backwards to restore the file's order.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        clean += (*it)->text + "\n";
    return clean;
}
