/*
 * Sends records as one bulk stream and remembers where each ends, so an ESC can stop the stream
 * cleanly. A nonzero m_id marks a stream Escape may still cut, and any Escape that acts clears it.
 */
#include "recordstream.h"

#include "simstation.h"

void RecordStream::Start(SimStation& station, const std::string& head, const std::vector<std::string>& records,
                         const std::string& endMark, const std::string& after, unsigned* cursor, size_t first)
{
    m_cursor = cursor;
    m_first = first;
    std::string stream = head;
    // m_ends[0] is the head's length. A 5-byte head with records of 3 and 4 bytes gives 5, 8 and
    // 12.
    m_ends.assign(1, stream.size());
    for (const std::string& r : records) {
        stream += r;
        m_ends.push_back(stream.size());
    }
    stream += endMark;
    bool whole = false;
    m_id = station.SendBulk(stream, &whole);
    if (!whole) {
        m_id = 0;
        return;
    }
    m_endMark = endMark;
    m_after = after;
    station.Send(after);
}

void RecordStream::Escape(SimStation& station, EscapeMode mode)
{
    if (m_id == 0 || mode == EscapeMode::Ignore)
        return;
    size_t arrived = station.BulkLeft(m_id);
    if (arrived >= m_ends.back() + m_endMark.size())
        return; // the end is already on its way
    int64_t id = m_id;
    m_id = 0;
    if (mode == EscapeMode::FallSilent) {
        station.CutBulk(id, arrived);
        return;
    }
    size_t k = 0;
    // k is the first boundary at or past what arrived. With arrived 9, k is 2, record 1 completes
    // and the cursor becomes first plus 2.
    while (m_ends[k] < arrived)
        ++k;
    station.CutBulk(id, m_ends[k]);
    station.Send(m_endMark + m_after);
    if (m_cursor)
        *m_cursor = static_cast<unsigned>(m_first + k);
}
