#ifndef VEXLIB_COMPOSITESTREAMS_H
#define VEXLIB_COMPOSITESTREAMS_H

#include "streams/streams.h"

#include <vector>

// The member list shared by both composites. In owning mode the members are released (in the
// order they were added) by Clear and by the destructor.
template <class Stream> class StreamList : public Stream
{
public:
    explicit StreamList(bool owns) : m_owns(owns) {}
    StreamList(const StreamList&) = delete;
    StreamList& operator=(const StreamList&) = delete;
    ~StreamList() override { Clear(); }

    void Add(Stream* stream) { m_streams.push_back(stream); }

    void Clear()
    {
        if (m_owns) {
            for (Stream* stream : m_streams)
                stream->Release();
        }
        m_streams.clear();
    }

protected:
    std::vector<Stream*> m_streams;
    bool m_owns;
};

// Fan-out sink: every member gets the same block until one accepts a different count than the
// first; the first member's count is the result.
class CompositeOutStream : public StreamList<OutStreamInterface>
{
public:
    explicit CompositeOutStream(bool owns) : StreamList(owns) {}
    int Write(const void* data, int size) override;
};

// The first member is the data source; the others are observers told of each block read.
class CompositeInStream : public StreamList<InStreamInterface>
{
public:
    explicit CompositeInStream(bool owns) : StreamList(owns) {}
    int Read(void* buf, int size) override;
};

// Base of the progress observers of a CompositeInStream. The composite also hands them the end
// (0) and an error (below 0) of its source; those are passed through without being counted.
class InStreamObserver : public InStreamInterface
{
public:
    int Read(void* buf, int size) final
    {
        if (size > 0)
            Observe(buf, size);
        return size;
    }

protected:
    virtual void Observe(const void* data, int size) = 0;
};

#endif
