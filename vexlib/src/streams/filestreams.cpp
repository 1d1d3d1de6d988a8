#include "streams/filestreams.h"

// wxFile asserts on a closed file or a null buffer; the checks below keep those out of its way.

FileOutStream::FileOutStream(const wxString& path)
{
    m_file.Open(path, wxFile::write);
}

int FileOutStream::Write(const void* data, int size)
{
    if (!m_file.IsOpened() || !data || size <= 0)
        return 0;
    return static_cast<int>(m_file.Write(data, static_cast<size_t>(size)));
}

FileInStream::FileInStream(const wxString& path)
{
    m_file.Open(path, wxFile::read);
}

int FileInStream::Read(void* buf, int size)
{
    if (!m_file.IsOpened() || !buf || size <= 0)
        return 0;
    ssize_t n = m_file.Read(buf, static_cast<size_t>(size));
    return n < 0 ? -1 : static_cast<int>(n);
}

wxFileOffset FileInStream::GetLength() const
{
    return m_file.IsOpened() ? m_file.Length() : 0;
}
