/*
 * Imports key and value pairs from the .tdr files of a folder into a configuration, and looks
 * names up there. ImportMasks reads each file whole, splits it into lines, keeps the lines
 * ParseMaskLine accepts and writes them through Cp1252ToWx; later files overwrite keys that
 * earlier ones set. MaskedName gives a name's stored value, or the name itself.
 */
#include "masks.h"

#include "cp1252.h"

#include <algorithm>
#include <sys/stat.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>

namespace {

std::string WithoutSemicolons(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ';'), text.end());
    return text;
}

bool IsRegularFile(const wxString& path)
{
    struct stat st;
    return stat(path.fn_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Anything but a regular file, such as a directory or FIFO with a .tdr name, is refused before
// opening; a read error drops the whole file.
bool ReadBytes(const wxString& path, std::string* bytes)
{
    wxFile file;
    if (!IsRegularFile(path) || !file.Open(path, wxFile::read))
        return false;
    bytes->clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = file.Read(buf, sizeof buf);
        if (n == wxInvalidOffset)
            return false;
        if (n == 0)
            return true;
        bytes->append(buf, n);
    }
}

// A key the configuration can hold as it is: '/' would name another setting.
template <class Text> bool UsableKey(const Text& key)
{
    // A '/' would name another setting, a NUL byte cut the key short.
    return !key.empty() && key.find('/') == Text::npos &&
           key.find(typename Text::value_type(0)) == Text::npos;
}

} // namespace

bool ParseMaskLine(const std::string& line, std::string* key, std::string* value)
{
    if (line.size() < 4 || line.front() != ';' || line.back() != ';')
        return false;
    // The pattern's ";&" must sit between the leading and the trailing ';'.
    if (line.find(";&", 1) == std::string::npos || line.find(";&", 1) + 2 > line.size() - 1)
        return false;
    // Searching from 0 gives 0 for a line opening with ";&", whose empty key UsableKey rejects.
    // Example: ";AB;C;&x;y;" splits at 5, key ";AB;C" becomes "ABC", value "x;y;" becomes "xy".
    const std::string::size_type split = line.find(";&");
    *key = WithoutSemicolons(line.substr(0, split));
    *value = WithoutSemicolons(line.substr(split + 2));
    return UsableKey(*key);
}

wxString MaskedName(wxConfigBase* config, const wxString& name)
{
    if (!UsableKey(name) || !(config->HasEntry(name) || config->HasGroup(name)))
        return name;
    return config->Read(name, wxString());
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // CR, LF and CRLF each end one line: "a\r\n\nb" gives "a", "", "b", and a final end adds no
    // empty line.
    while (start < text.size()) {
        const std::string::size_type end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

void ImportMasks(wxConfigBase* config, const wxString& folder)
{
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    std::vector<wxString> names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        // "*.tdr" in any case, as on the system the files come from.
        if (name.Lower().EndsWith(".tdr"))
            names.push_back(name);
    }
    // Sorted so which file wins a key that several files define does not hang on directory order.
    std::sort(names.begin(), names.end());

    for (const wxString& entry : names) {
        std::string bytes;
        if (!ReadBytes(wxFileName(folder, entry).GetFullPath(), &bytes))
            continue;
        for (const std::string& line : SplitLines(bytes)) {
            std::string key, value;
            if (ParseMaskLine(line, &key, &value))
                config->Write(Cp1252ToWx(key), Cp1252ToWx(value));
        }
    }
}
