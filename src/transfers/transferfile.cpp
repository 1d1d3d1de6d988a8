#include "transfers/transferfile.h"

#include "streams/filestreams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The decoders write a record field by field: one system call each would cost more than the
// whole decoding. A full disk still shows within a hundred records or so.
const size_t kBufferSize = 4096;

} // namespace

TransferFile::TransferFile(const wxString& path) : m_path(path) {}

TransferFile::~TransferFile()
{
    if (m_fd >= 0) {
        Flush();
        ::close(m_fd);
    }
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
    else
        m_buffer.reserve(kBufferSize);
    return m_fd >= 0;
}

int TransferFile::Write(const void* data, int size)
{
    if (!data || size <= 0 || m_closed || m_failed || !Open())
        return 0;
    const char* p = static_cast<const char*>(data);
    if (m_buffer.size() + size > kBufferSize && !Flush())
        return 0;
    if (static_cast<size_t>(size) >= kBufferSize)
        return static_cast<int>(WriteOut(p, static_cast<size_t>(size)));
    m_buffer.append(p, static_cast<size_t>(size));
    return size;
}

bool TransferFile::Flush()
{
    if (m_fd >= 0 && !m_buffer.empty()) {
        WriteOut(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }
    // A file removed while open (its folder deleted, say) takes every write and keeps nothing.
    struct stat st;
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && st.st_nlink == 0)
        Fail(ENOENT);
    return !m_failed;
}

size_t TransferFile::WriteOut(const char* data, size_t size)
{
    if (m_failed)
        return 0;
    int error = 0;
    if (!WriteWhole(m_fd, data, size, &error)) {
        Fail(error);
        return 0;
    }
    return size;
}

bool TransferFile::Close()
{
    if (m_closed)
        return !m_failed;
    if (m_fd < 0)
        Open();
    if (m_fd >= 0) {
        Flush();
        if (::close(m_fd) != 0)
            Fail(errno);
    }
    m_fd = -1;
    m_closed = true;
    return !m_failed;
}

void TransferFile::Fail(int error)
{
    if (!m_failed)
        m_error = error;
    m_failed = true;
}

wxString TransferFile::Error() const
{
    return FileWriteFailure(m_path, m_error);
}
