#ifndef VEXLIB_FILESTREAMS_H
#define VEXLIB_FILESTREAMS_H

#include "streams/streams.h"

#include <wx/file.h>
#include <wx/string.h>

// Byte sink on a file created (or truncated) by the constructor. A file that cannot be opened is
// reported in the toolkit's log; the stream then accepts nothing.
class FileOutStream : public OutStreamInterface
{
public:
    explicit FileOutStream(const wxString& path);
    int Write(const void* data, int size) override;
    bool IsOk() const { return m_file.IsOpened(); }
    // False when closing reported an error (data may not have reached the disk).
    bool Close() { return m_file.Close(); }

private:
    wxFile m_file;
};

// Byte source on a file opened for reading by the constructor. Read gives 0 at the end of the
// file and when the file could not be opened, -1 on a read error.
class FileInStream : public InStreamInterface
{
public:
    explicit FileInStream(const wxString& path);
    int Read(void* buf, int size) override;
    bool IsOk() const { return m_file.IsOpened(); }
    // Size of the file in bytes; 0 when it is not open, wxInvalidOffset when it cannot be learnt.
    wxFileOffset GetLength() const;

private:
    wxFile m_file;
};

#endif
