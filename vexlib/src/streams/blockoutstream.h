#ifndef VEXLIB_BLOCKOUTSTREAM_H
#define VEXLIB_BLOCKOUTSTREAM_H

#include "streams/streams.h"

#include <string>

// Holds what is written and hands it on in one block at Flush (and when it holds a lot). A
// decoder writes a record field by field, while every write into the sinks behind it may cost
// a lock or a system call.
class BlockOutStream : public OutStreamInterface
{
public:
    explicit BlockOutStream(OutStreamInterface* out); // not owned
    ~BlockOutStream() override { Flush(); }
    BlockOutStream(const BlockOutStream&) = delete;
    BlockOutStream& operator=(const BlockOutStream&) = delete;

    // Takes every byte.
    int Write(const void* data, int size) override;
    void Flush();

private:
    OutStreamInterface* m_out;
    std::string m_held;
};

#endif
