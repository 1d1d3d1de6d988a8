#ifndef TESTS_STRINGSTREAMS_H
#define TESTS_STRINGSTREAMS_H

#include "streams/streams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// A sink that keeps everything written to it.
class StringOutStream : public OutStreamInterface
{
public:
    int Write(const void* data, int size) override
    {
        if (size > 0)
            text.append(static_cast<const char*>(data), size);
        return std::max(size, 0);
    }
    std::string text;
};

// A sink that only counts what is written to it, so that a long or runaway transfer shows
// without holding its bytes.
class CountingOutStream : public OutStreamInterface
{
public:
    int Write(const void*, int size) override
    {
        bytes += std::max(size, 0);
        return std::max(size, 0);
    }
    int64_t bytes = 0;
};

// A source that hands out a fixed text.
class StringInStream : public InStreamInterface
{
public:
    explicit StringInStream(std::string bytes) : m_bytes(std::move(bytes)) {}
    int Read(void* buf, int size) override
    {
        int n = static_cast<int>(std::min<size_t>(std::max(size, 0), m_bytes.size() - m_pos));
        std::memcpy(buf, m_bytes.data() + m_pos, n);
        m_pos += n;
        return n;
    }

private:
    std::string m_bytes;
    size_t m_pos = 0;
};

#endif
