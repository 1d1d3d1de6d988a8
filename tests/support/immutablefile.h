#ifndef TESTS_SUPPORT_IMMUTABLEFILE_H
#define TESTS_SUPPORT_IMMUTABLEFILE_H

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wx/string.h>

// Marks a file immutable, as "chattr +i" does, while it lives, so that the test's folder can be
// removed after it whatever the test did. Only the superuser may set the mark, and only on file
// systems that keep it (ext4 and the like): Set tells whether it was set.
class ImmutableFile
{
public:
    explicit ImmutableFile(const wxString& path) : m_path(path), m_set(Mark(path, true)) {}
    ~ImmutableFile()
    {
        if (m_set)
            Mark(m_path, false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool Set() const { return m_set; }

private:
    static bool Mark(const wxString& path, bool on)
    {
        const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    const wxString m_path;
    const bool m_set;
};

#endif
