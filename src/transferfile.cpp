/*
 * Writes the received bytes to a file that is created or truncated only on first need, and keeps
 * the first error so that every later call reports it.
 */
#include "transferfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <wx/log.h>

TransferFile::TransferFile(const wxString& path) : m_path(path) {}

TransferFile::~TransferFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TransferFile::Open()
{
    if (m_fd >= 0)
        return true;
    if (m_closed || m_failed)
        return false;
    m_fd = ::open(m_path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0)
        Fail(errno);
    return m_fd >= 0;
}

int TransferFile::Write(const void* data, int size)
{
    // After a close or a failure nothing more is written, and 0 is returned.
    if (!data || size <= 0 || m_closed || m_failed || !Open())
        return 0;
    const char* p = static_cast<const char*>(data);
    int written = 0;
    while (written < size) {
        const ssize_t n = ::write(m_fd, p + written, static_cast<size_t>(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it counts as a full disk.
        if (n <= 0) {
            Fail(n < 0 ? errno : ENOSPC);
            break;
        }
        written += static_cast<int>(n);
    }
    return written;
}

bool TransferFile::Close()
{
    if (m_closed)
        return !m_failed;
    // Opening here creates the file even when no byte came, so an empty transfer still replaces
    // the old content.
    if (m_fd < 0)
        Open();
    if (m_fd >= 0 && ::close(m_fd) != 0)
        Fail(errno);
    m_fd = -1;
    m_closed = true;
    return !m_failed;
}

void TransferFile::Fail(int error)
{
    // Only the first error is kept.
    if (!m_failed)
        m_error = error;
    m_failed = true;
}

wxString TransferFile::Error() const
{
    return wxString::Format("Error al escribir en el fichero %s: %s", m_path,
                            wxSysErrorMsgStr(m_error));
}
