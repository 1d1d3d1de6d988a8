/*
 * Members are called in the order added; the first one's count is the result, and calling stops at
 * the first member that answers with a different count.
 */
#include "streams/compositestreams.h"

int CompositeOutStream::Write(const void* data, int size)
{
    if (m_streams.empty())
        return 0;
    int result = m_streams[0]->Write(data, size);
    for (size_t i = 1; i < m_streams.size(); ++i) {
        if (m_streams[i]->Write(data, size) != result)
            break;
    }
    return result;
}

int CompositeInStream::Read(void* buf, int size)
{
    if (m_streams.empty())
        return 0;
    int result = m_streams[0]->Read(buf, size);
    for (size_t i = 1; i < m_streams.size(); ++i) {
        // Observers are given the source's count as their size, so they see exactly the bytes just
        // read.
        if (m_streams[i]->Read(buf, result) != result)
            break;
    }
    return result;
}
