#include "streams/blockoutstream.h"

namespace {

// Far more than the text of one chunk a driver reads.
const size_t kMaxHeld = 65536;

} // namespace

BlockOutStream::BlockOutStream(OutStreamInterface* out) : m_out(out) {}

int BlockOutStream::Write(const void* data, int size)
{
    if (!data || size <= 0)
        return 0;
    m_held.append(static_cast<const char*>(data), static_cast<size_t>(size));
    if (m_held.size() >= kMaxHeld)
        Flush();
    return size;
}

void BlockOutStream::Flush()
{
    if (m_held.empty())
        return;
    m_out->Write(m_held.data(), static_cast<int>(m_held.size()));
    m_held.clear();
}
