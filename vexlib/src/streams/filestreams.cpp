/*
 * Wraps system file descriptors as byte streams. WriteWhole loops until a block is fully written.
 * FileOutStream keeps its first errno atomically and refuses further data after it. FileInStream
 * retries reads that an interruption cut short.
 */
#include "streams/filestreams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/log.h>

bool WriteWhole(int fd, const void* data, size_t size, int* error)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 makes no progress, so it is reported as a full disk instead of
        // looping forever.
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

wxString FileWriteFailure(const wxString& path, int error)
{
    return wxString::Format("Error al escribir en el fichero %s: %s", path, wxSysErrorMsgStr(error));
}

FileOutStream::FileOutStream(const wxString& path)
    : m_path(path), m_fd(::open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)),
      m_opened(m_fd >= 0)
{
    // errno is read at once, before any other call can change it.
    if (!m_opened)
        m_error = errno;
}

FileOutStream::~FileOutStream()
{
    Close();
}

int FileOutStream::Write(const void* data, int size)
{
    if (!IsOk() || !data || size <= 0)
        return 0;
    int error = 0;
    if (!WriteWhole(m_fd, data, static_cast<size_t>(size), &error)) {
        // What part of the block reached the file is not known: none of it counts.
        Fail(error);
        return 0;
    }
    return size;
}

bool FileOutStream::Close()
{
    if (m_fd >= 0) {
        // Linux closes the file also when interrupted.
        if (::close(m_fd) != 0 && errno != EINTR)
            Fail(errno);
        m_fd = -1;
    }
    // A stream whose open failed reports true here; that failure stays in Error().
    return !m_opened || Error() == 0;
}

void FileOutStream::Fail(int error)
{
    int none = 0;
    // Only the exchange from 0 succeeds, so the first failure is kept and the callback runs once,
    // even when several threads fail together.
    if (m_error.compare_exchange_strong(none, error) && m_told)
        m_told();
}

FileInStream::FileInStream(const wxString& path)
{
    m_fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
}

FileInStream::~FileInStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileInStream::Read(void* buf, int size)
{
    if (m_fd < 0 || !buf || size <= 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        // Every read error becomes -1; its errno is not kept.
        return n < 0 ? -1 : static_cast<int>(n);
    }
}

off_t FileInStream::GetLength() const
{
    if (m_fd < 0)
        return 0;
    struct stat st;
    return ::fstat(m_fd, &st) == 0 ? st.st_size : -1;
}
