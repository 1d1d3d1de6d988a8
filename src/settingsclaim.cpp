/*
 * Claims the settings folder with a non-blocking exclusive flock. The descriptor is kept in m_lock
 * for the claim's lifetime and closed by the destructor. When the lock is busy, the holder's pid
 * is looked up in /proc/locks by the folder's device and inode. Message and MayUseSettings turn a
 * busy lock into a warning that stops this copy, and a lock that could not be tried into a
 * question.
 */
#include "settingsclaim.h"

#include "appinfo.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace {

// The process that holds the flock on fd's file, from the kernel's list of locks; 0 when it is
// not there.
pid_t FlockHolder(int fd)
{
    // The folder's id in /proc/locks is major:minor in hex, then the inode in decimal.
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return 0;
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10961378 0 EOF"; a lock waited for has "->" after
        // its number.
        std::istringstream fields(line);
        std::string number, kind, mode, access, id;
        // On a waiter's line the "->" takes the kind field, so the FLOCK test skips it and only
        // the holder matches.
        long pid = 0;
        if (fields >> number >> kind >> mode >> access >> pid >> id && kind == "FLOCK" &&
            id == file)
            return static_cast<pid_t>(pid);
    }
    // Also 0 when /proc/locks cannot be read.
    return 0;
}

} // namespace

SettingsClaim::SettingsClaim(const wxString& settingsPath)
    : m_settings(settingsPath), m_folder(wxFileName(settingsPath).GetPath())
{
    // A folder opens for reading where nothing may be written, and flock asks no more.
    const int fd = ::open(m_folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // When the folder cannot be opened, only m_error is set: neither Held nor HeldElsewhere holds,
    // and the technician is asked.
    if (fd < 0) {
        m_error = errno;
        return;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_lock = fd;
        return;
    }
    // Any other error means the lock could not be tried, not that it is taken; the descriptor is
    // closed and m_lock stays -1.
    m_error = errno;
    if (m_error == EWOULDBLOCK)
        m_holder = FlockHolder(fd);
    ::close(fd);
}

SettingsClaim::~SettingsClaim()
{
    // Closing the descriptor drops the flock.
    if (m_lock >= 0)
        ::close(m_lock);
}

bool SettingsClaim::Held() const
{
    return m_lock >= 0;
}

bool SettingsClaim::HeldElsewhere() const
{
    return m_error == EWOULDBLOCK;
}

wxString SettingsClaim::Message() const
{
    if (Held())
        return wxString();
    if (HeldElsewhere()) {
        // m_holder stays 0 when /proc/locks did not name the holder, which gives the generic
        // wording.
        const wxString holder = m_holder > 0
                                    ? wxString::Format("El proceso %d", static_cast<int>(m_holder))
                                    : wxString("Otro proceso");
        return wxString::Format(L"El programa ya está abierto con la configuración %s.\n"
                                L"Use esa ventana: esta copia se cierra.\n"
                                L"%s tiene bloqueada la carpeta %s.",
                                m_settings, holder, m_folder);
    }
    return wxString::Format(L"No se puede comprobar si el programa ya está abierto con la "
                            L"configuración %s: no se pudo bloquear la carpeta %s (%s).\n"
                            L"Si lo está, las dos copias escribirán en los mismos ficheros.\n"
                            L"¿Abrir esta copia de todas formas?",
                            m_settings, m_folder, wxSysErrorMsgStr(m_error));
}

bool MayUseSettings(const SettingsClaim& claim)
{
    if (claim.Held())
        return true;
    if (claim.HeldElsewhere()) {
        wxMessageBox(claim.Message(), APP_NAME, wxOK | wxICON_WARNING);
        return false;
    }
    // Defaults to No: only an explicit Yes opens a copy whose claim could not be made.
    return wxMessageBox(claim.Message(), APP_NAME, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) ==
           wxYES;
}
