#include "settings/masks.h"

#include "settings/boundedlines.h"
#include "streams/cp1252.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <sys/stat.h>
#include <wx/config.h>
#include <wx/dir.h>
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

// A key the configuration can hold as it is: '/' would name another setting, a NUL byte cut
// the key short, and the configuration refuses (with an error shown) a name that starts with '!'.
template <class Text> bool UsableKey(const Text& key)
{
    return !key.empty() && key[0] != '!' && key.find('/') == Text::npos &&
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

wxString ImportMasks(wxConfigBase* config, const wxString& folder)
{
    wxString notes;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return notes;
    std::vector<wxString> names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        // "*.tdr" in any case, as on the system the files come from.
        if (name.Lower().EndsWith(".tdr"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    for (const wxString& entry : names) {
        const wxString path = wxFileName(folder, entry).GetFullPath();
        // Not wxFile: a file it cannot open would show a box.
        const int fd = IsRegularFile(path) ? ::open(path.fn_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (fd < 0)
            continue;
        int refused = 0;
        ReadBoundedLines(fd, "\r\n",
                         [config](const std::string& line) {
                             std::string key, value;
                             if (ParseMaskLine(line, &key, &value))
                                 config->Write(Cp1252ToWx(key), Cp1252ToWx(value));
                         },
                         &refused);
        ::close(fd);
        if (refused > 0)
            notes += wxString::Format(L"%sMáscaras %s: %d líneas de más de 64 KiB, ignoradas.",
                                      notes.empty() ? "" : "\n", path, refused);
    }
    return notes;
}
