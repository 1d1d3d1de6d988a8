#include "recordstream.h"

#include "simstation.h"

void RecordStream::Start(SimStation& station, const std::string& head, const std::vector<std::string>& records,
                         const std::string& endMark, const std::string& after)
{
    std::string stream = head;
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

int64_t RecordStream::Escape(SimStation& station, EscapeMode mode)
{
    if (m_id == 0 || mode == EscapeMode::Ignore)
        return -1;
    size_t arrived = station.BulkArrived(m_id);
    if (arrived >= m_ends.back() + m_endMark.size())
        return -1; // the end is already on its way
    int64_t id = m_id;
    m_id = 0;
    if (mode == EscapeMode::FallSilent) {
        station.CutBulk(id, arrived);
        return -1;
    }
    size_t k = 0;
    while (m_ends[k] < arrived)
        ++k;
    station.CutBulk(id, m_ends[k]);
    station.Send(m_endMark + m_after);
    return static_cast<int64_t>(k);
}
