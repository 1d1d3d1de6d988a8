#ifndef VEXLIB_FILESTREAMS_H
#define VEXLIB_FILESTREAMS_H

#include "streams/streams.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <sys/types.h>
#include <wx/string.h>

// The program's own files are written with the system's calls, never through the toolkit's file
// classes: those report a failure in the toolkit's log, which a window program shows as an error
// box, once per failed write. A failure here is kept for the caller to say once.

// Writes all size bytes to fd, again after an interruption. False on a failure, with its errno
// in *error (ENOSPC for a write that takes nothing).
bool WriteWhole(int fd, const void* data, size_t size, int* error);

// The line that names a file that could not be written and why.
wxString FileWriteFailure(const wxString& path, int error);

// Byte sink on a file created (or truncated) by the constructor. The first failure (the open, a
// write, the close) is kept; from then on the stream takes nothing.
class FileOutStream : public OutStreamInterface
{
public:
    explicit FileOutStream(const wxString& path);
    ~FileOutStream() override;
    FileOutStream(const FileOutStream&) = delete;
    FileOutStream& operator=(const FileOutStream&) = delete;

    int Write(const void* data, int size) override;
    // Open and nothing has failed.
    bool IsOk() const { return m_fd >= 0 && Error() == 0; }
    // Closes the file; a closed file takes nothing more. False when a write or the close failed
    // (data is missing from the file).
    bool Close();
    // The errno of the first failure; 0 while there has been none. Any thread.
    int Error() const { return m_error; }
    const wxString& GetPath() const { return m_path; }
    // Runs on the thread that meets the first failure after the open, once; to be set before the
    // stream is handed to another thread.
    void OnFailure(std::function<void()> told) { m_told = std::move(told); }

private:
    void Fail(int error);

    const wxString m_path;
    int m_fd;
    const bool m_opened;
    std::atomic<int> m_error{0};
    std::function<void()> m_told;
};

// Byte source on a file opened for reading by the constructor. Read gives 0 at the end of the
// file and when the file could not be opened, -1 on a read error.
class FileInStream : public InStreamInterface
{
public:
    explicit FileInStream(const wxString& path);
    ~FileInStream() override;
    FileInStream(const FileInStream&) = delete;
    FileInStream& operator=(const FileInStream&) = delete;

    int Read(void* buf, int size) override;
    bool IsOk() const { return m_fd >= 0; }
    // Size of the file in bytes; 0 when it is not open, -1 when it cannot be learnt.
    off_t GetLength() const;

private:
    int m_fd;
};

#endif
