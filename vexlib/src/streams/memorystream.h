#ifndef VEXLIB_MEMORYSTREAM_H
#define VEXLIB_MEMORYSTREAM_H

#include "streams/streams.h"

#include <memory>
#include <wx/thread.h>

// Fixed-size first-in first-out ring that one thread writes while another reads. Write keeps what
// fits and returns that count; Read returns what is there, 0 when the ring is empty.
class MemoryStream : public InStreamInterface, public OutStreamInterface
{
public:
    static constexpr int kCapacity = 102400;

    MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Either base's Release destroys the whole ring.
    void Release() override { delete this; }
    int Read(void* buf, int size) override;
    int Write(const void* data, int size) override;

private:
    wxCriticalSection m_lock;
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_readPos = 0;
    int m_writePos = 0;
    int m_count = 0;
};

#endif
