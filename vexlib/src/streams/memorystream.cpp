/*
 * A lock-guarded ring of kCapacity bytes. Write copies in at m_writePos and Read copies out from
 * m_readPos, each in up to two pieces when the block wraps past the end. m_count tracks the bytes
 * held.
 */
#include "streams/memorystream.h"

#include <algorithm>
#include <cstring>

MemoryStream::MemoryStream() : m_buffer(new unsigned char[kCapacity])
{
}

// Sizes of 0 or less copy nothing: taken as unsigned they would overrun the caller's buffer.

int MemoryStream::Write(const void* data, int size)
{
    if (size <= 0)
        return 0;
    wxCriticalSectionLocker lock(m_lock);
    int n = std::min(size, kCapacity - m_count);
    if (n == 0)
        return 0;
    // Example: with m_writePos 102300 and n 250, first is 100, the other 150 go to the start, and
    // m_writePos becomes 150.
    int first = std::min(n, kCapacity - m_writePos);
    const unsigned char* src = static_cast<const unsigned char*>(data);
    std::memcpy(m_buffer.get() + m_writePos, src, first);
    std::memcpy(m_buffer.get(), src + first, n - first);
    m_writePos = (m_writePos + n) % kCapacity;
    m_count += n;
    return n;
}

int MemoryStream::Read(void* buf, int size)
{
    if (size <= 0)
        return 0;
    wxCriticalSectionLocker lock(m_lock);
    int n = std::min(size, m_count);
    if (n == 0)
        return 0;
    int first = std::min(n, kCapacity - m_readPos);
    unsigned char* dst = static_cast<unsigned char*>(buf);
    std::memcpy(dst, m_buffer.get() + m_readPos, first);
    std::memcpy(dst + first, m_buffer.get(), n - first);
    m_readPos = (m_readPos + n) % kCapacity;
    m_count -= n;
    return n;
}
