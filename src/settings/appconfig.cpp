#include "settings/appconfig.h"

#include "errorline.h"
#include "settings/boundedlines.h"
#include "settings/inifile.h"
#include "streams/cp1252.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/wfstream.h>

namespace {

// The file behind the process-wide configuration.
struct ConfigFile
{
    wxString path;
    // The text the configuration was read from, as it would write it back unchanged.
    std::string text;
    // The lines of the file it did not read, which the file keeps where they are.
    std::vector<std::string> unread;
    bool writable = false;
};

ConfigFile g_file;

enum ReadResult
{
    READ_MISSING,
    READ_OK,
    READ_FAILED,
};

// The text of the file without its lines that are too long to be settings, which are counted
// in *refused and never held.
ReadResult ReadFile(const wxString& path, std::string* bytes, int* refused)
{
    *refused = 0;
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? READ_MISSING : READ_FAILED;
    struct stat st;
    ReadResult result = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? READ_OK : READ_FAILED;
    const auto keep = [bytes](const std::string& line) {
        bytes->append(line);
        bytes->push_back('\n');
    };
    if (result == READ_OK && !ReadBoundedLines(fd, "\n", keep, refused))
        result = READ_FAILED;
    close(fd);
    return result;
}

// The configuration is written through a new file in the same folder that replaces it.
bool CanWrite(const wxString& path, bool exists)
{
    if (exists) {
        const int fd = open(path.fn_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0)
            return false;
        close(fd);
    }
    std::string probe = std::string(wxFileName(path).GetPath().fn_str()) + "/.tarvela-XXXXXX";
    const int fd = mkstemp(&probe[0]);
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

std::string Serialize(wxFileConfig* config)
{
    wxMemoryOutputStream out;
    config->Save(out, Cp1252Conv());
    std::string text(out.GetLength(), '\0');
    out.CopyTo(&text[0], text.size());
    return text;
}

bool WriteFile(const wxString& path, const std::string& text)
{
    wxLogNull quiet;
    wxTempFileOutputStream out(path);
    return out.IsOk() && out.WriteAll(text.data(), text.size()) && out.Commit();
}

} // namespace

wxString ConfigPathBesideExecutable()
{
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return wxFileName(exe.GetPath(), "tarvela.ini").GetFullPath();
}

wxString InstallConfig(const wxString& path)
{
    wxString problems;
    std::string bytes;
    int tooLong = 0;
    const ReadResult read = ReadFile(path, &bytes, &tooLong);
    g_file.path = path;
    g_file.text = CleanIniText(bytes, &g_file.unread);
    const int dropped = static_cast<int>(g_file.unread.size());
    // A file written from what was read would lose the lines too long to hold.
    g_file.writable = read != READ_FAILED && tooLong == 0 && CanWrite(path, read == READ_OK);
    if (read == READ_FAILED)
        problems = L"No se pudo leer la configuración " + path +
                   L": se usan los valores por defecto y no se guardarán los cambios.";
    else if (tooLong > 0)
        problems = wxString::Format(L"Configuración %s: %d líneas de más de 64 KiB, ignoradas; no se guardarán los cambios.",
                                    path, tooLong);
    else if (!g_file.writable)
        problems = L"No se podrá guardar la configuración en " + path + ".";
    if (dropped > 0) {
        if (!problems.empty())
            problems += "\n";
        problems += wxString::Format(L"Configuración %s: %d líneas no válidas, ignoradas.", path, dropped);
    }

    wxMemoryInputStream in(g_file.text.data(), g_file.text.size());
    wxFileConfig* config;
    {
        wxLogNull quiet;
        config = new wxFileConfig(in, Cp1252Conv());
    }
    // A stored "$HOME" is a value, not a variable.
    config->SetExpandEnvVars(false);
    delete wxConfigBase::Set(config);
    return problems;
}

void RemoveConfig()
{
    wxFileConfig* config = dynamic_cast<wxFileConfig*>(wxConfigBase::Set(nullptr));
    if (!config)
        return;
    const std::string text = Serialize(config);
    delete config;
    if (!g_file.writable || text == g_file.text)
        return;
    if (!WriteFile(g_file.path, RestoreIniText(text, g_file.unread)))
        PrintErrorLine(L"No se pudo guardar la configuración en " + g_file.path);
}
