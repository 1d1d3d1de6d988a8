#include "transfers/savetemporary.h"

#include "settings/configgroup.h"
#include "streams/filestreams.h"
#include "widgets/chosenfile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// Also through links and other spellings of the same path.
bool SameFile(const wxString& a, const wxString& b)
{
    struct stat sa, sb;
    return ::stat(a.fn_str(), &sa) == 0 && ::stat(b.fn_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies the open file in into out, whole; false with errno set when it could not.
bool CopyContents(int in, int out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        int error = 0;
        if (!WriteWhole(out, buffer, static_cast<size_t>(n), &error)) {
            errno = error;
            return false;
        }
    }
}

// A new file beside target, for the copy; -1 with errno set when none can be made.
int CreatePartFile(const std::string& target, std::string* part)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = target.substr(folder.size());
    for (int n = 0; n < 100; ++n) {
        *part = folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(n) +
                ".part";
        const int fd = ::open(part->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The file a replace acts on: a link stays a link, the file it names is the one replaced.
std::string RealTarget(std::string target)
{
    if (char* real = ::realpath(target.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

// Anything but a plain file: a device or a pipe cannot be replaced.
const int kNotAFile = -1;

wxString Reason(int error)
{
    return error == kNotAFile ? wxString("No es un fichero normal") : wxSysErrorMsgStr(error);
}

// Why target, where it is there, may not be replaced; 0 when it may.
int TargetRefused(const std::string& target)
{
    struct stat st;
    if (::stat(target.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return kNotAFile;
    // A file nobody may write was made read-only on purpose: the superuser leaves it too.
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    // What the mode does not show: an immutable or append-only file, a read-only file system.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// Puts a full copy of source in target's place; 0, or the reason it could not.
int ReplaceWithCopy(const std::string& source, const std::string& target)
{
    const int refused = TargetRefused(target);
    if (refused != 0)
        return refused;
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    std::string part;
    const int out = CreatePartFile(target, &part);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    bool ok = CopyContents(in, out) && (!exists || ::fchmod(out, old.st_mode & 07777) == 0) &&
              ::fsync(out) == 0;
    int error = ok ? 0 : errno;
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(part.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        ::unlink(part.c_str());
    return error;
}

} // namespace

bool MoveTemporaryFile(const wxString& temp, const wxString& target, wxString* error)
{
    if (SameFile(temp, target))
        return true;
    const int failure =
        ReplaceWithCopy(std::string(temp.fn_str()), RealTarget(std::string(target.fn_str())));
    if (failure != 0) {
        *error = wxString::Format("Error al copiar %s en %s: %s", temp, target, Reason(failure));
        return false;
    }
    ::unlink(temp.fn_str());
    return true;
}

wxString FileWriteProblem(const wxString& target)
{
    const std::string real = RealTarget(std::string(target.fn_str()));
    int failure = TargetRefused(real);
    if (failure == 0) {
        std::string probe;
        const int fd = CreatePartFile(real, &probe);
        if (fd < 0) {
            failure = errno;
        } else {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    if (failure == 0)
        return wxString();
    return wxString::Format("No se puede escribir en el fichero %s: %s", target, Reason(failure));
}

bool SaveTemporaryFile(wxWindow* parent, const wxString& temp, const wxString& group,
                       const wxString& defaultName, const wxString& wildcard, wxString* error)
{
    ConfigGroup config(group);
    wxFileDialog dialog(parent, "Guardar fichero de datos", config->Read("path", wxString()),
                        defaultName, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString path = ChosenFile(dialog);
    config->Write("path", wxFileName(path).GetPath(wxPATH_GET_VOLUME));
    return MoveTemporaryFile(temp, path, error);
}

wxString SetAsideTemporaryFile(const wxString& temp, const wxString& extension, wxString* error)
{
    struct stat st;
    // Only a file holds records: anything else of that name stays, and the transfer fails on it.
    if (::stat(temp.fn_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return wxString();
    wxFileName file(temp);
    file.MakeAbsolute();
    const wxString stem =
        file.GetName() + "-" + wxDateTime(static_cast<time_t>(st.st_mtime)).Format("%Y%m%d-%H%M%S");
    int failure = EEXIST; // when every name is taken
    for (int n = 1; n < 1000; ++n) {
        const wxFileName kept(file.GetPath(), n == 1 ? stem : wxString::Format("%s-%d", stem, n),
                              extension);
        struct stat taken;
        if (::lstat(kept.GetFullPath().fn_str(), &taken) == 0)
            continue;
        if (::rename(temp.fn_str(), kept.GetFullPath().fn_str()) == 0)
            return kept.GetFullPath();
        failure = errno;
        break;
    }
    *error = wxString::Format("No se pudo conservar %s: %s", file.GetFullPath(),
                              wxSysErrorMsgStr(failure));
    return wxString();
}
