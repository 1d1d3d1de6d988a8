#ifndef VEXLIB_STREAMS_H
#define VEXLIB_STREAMS_H

#include <memory>

// Byte source. Read copies at most size bytes and returns the count; 0 means nothing (more) is
// there, a negative value an error.
class InStreamInterface
{
public:
    virtual ~InStreamInterface() {}
    virtual void Release() { delete this; }
    virtual int Read(void* buf, int size) = 0;
};

// Byte sink. Write takes up to size bytes and returns how many it accepted.
class OutStreamInterface
{
public:
    virtual ~OutStreamInterface() {}
    virtual void Release() { delete this; }
    virtual int Write(const void* data, int size) = 0;
};

// Holds anything with a Release operation in a unique_ptr.
struct ReleaseDeleter
{
    template <class T> void operator()(T* p) const
    {
        if (p)
            p->Release();
    }
};
template <class T> using ReleasePtr = std::unique_ptr<T, ReleaseDeleter>;

#endif
