/*
 * Captures a link's traffic: Add copies each chunk of positive length into a pending queue under
 * the lock, Merge drains that queue run by run into packets of one direction in m_merged, and
 * SaveToFiles merges once more and writes the packets to three files. The three LogPacket
 * constructors share one allocation rule, so a packet of length 0 or less holds no buffer.
 */
#include "logportdata.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

LogPortData::LogPacket::LogPacket(int direction, int length)
    : m_direction(direction), m_buffer(length > 0 ? new char[length] : nullptr),
      m_length(length > 0 ? length : 0)
{
}

LogPortData::LogPacket::LogPacket(int direction, const char* bytes, int length)
    : LogPacket(direction, length)
{
    if (m_length > 0)
        std::memcpy(m_buffer.get(), bytes, static_cast<size_t>(m_length));
}

namespace {

// Summed in 64 bits so that the total is checked against the range of int before the narrowing
// cast.
int TotalLength(const std::vector<LogPortData::PacketPtr>& chunks)
{
    int64_t total = 0;
    for (const LogPortData::PacketPtr& p : chunks)
        total += p->m_length;
    wxASSERT_MSG(total <= std::numeric_limits<int>::max(), "merged packet too long");
    return static_cast<int>(total);
}

} // namespace

// Joins the chunks in order into one buffer: for chunks of 6 and 3 bytes the packet is 9 bytes,
// the 6 coming first.
LogPortData::LogPacket::LogPacket(int direction, const std::vector<PacketPtr>& chunks)
    : LogPacket(direction, TotalLength(chunks))
{
    char* buffer = m_buffer.get();
    for (const PacketPtr& p : chunks) {
        std::memcpy(buffer, p->m_buffer.get(), static_cast<size_t>(p->m_length));
        buffer += p->m_length;
    }
}

void LogPortData::Add(int direction, const char* bytes, int length)
{
    if (length <= 0)
        return;
    PacketPtr packet(new LogPacket(direction, bytes, length));
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.push_back(packet);
}

bool LogPortData::Merge()
{
    bool merged = false;
    for (;;) {
        std::vector<PacketPtr> run;
        {
            // The lock is held only while one run is taken off the queue, so Add can go on between
            // runs.
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_pending.empty())
                return merged;
            const int direction = m_pending.front()->m_direction;
            int64_t length = 0; // a run may be longer than an int counts
            // A run ends at a change of direction or when the next chunk would pass m_maxPacket,
            // but the first chunk always enters, even one longer than the limit. With a limit of
            // 10 and pending IN 6, IN 3, IN 4, OUT 2, the packets are IN 9, IN 4 and OUT 2.
            while (!m_pending.empty() && m_pending.front()->m_direction == direction &&
                   (run.empty() || length + m_pending.front()->m_length <= m_maxPacket)) {
                length += m_pending.front()->m_length;
                run.push_back(m_pending.front());
                m_pending.pop_front();
            }
        }
        // Joining happens outside the lock, so the recording thread never waits for it.
        m_merged.push_back(PacketPtr(new LogPacket(run.front()->m_direction, run)));
        merged = true;
    }
}

void LogPortData::SaveToFiles(const wxString& folder)
{
    Merge();
    wxFile in, out, inout;
    {
        // A file that does not open is not reported: it would show a dialog while the program ends.
        wxLogNull quiet;
        in.Open(wxFileName(folder, "in.log").GetFullPath(), wxFile::write);
        out.Open(wxFileName(folder, "out.log").GetFullPath(), wxFile::write);
        inout.Open(wxFileName(folder, "inout.log").GetFullPath(), wxFile::write);
    }
    // Nothing is written unless all three files opened.
    if (!in.IsOpened() || !out.IsOpened() || !inout.IsOpened())
        return;
    for (const PacketPtr& p : m_merged) {
        // Any direction other than LOGPACKET_IN goes to out.log, and every packet also goes to
        // inout.log, which holds both directions in time order.
        wxFile& own = p->m_direction == LOGPACKET_IN ? in : out;
        own.Write(p->m_buffer.get(), static_cast<size_t>(p->m_length));
        inout.Write(p->m_buffer.get(), static_cast<size_t>(p->m_length));
    }
}
