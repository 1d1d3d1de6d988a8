#include "logportdata.h"

#include <cstring>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

LogPortData::LogPacket::LogPacket(int direction, const char* bytes, int length)
    : m_direction(direction), m_buffer(length > 0 ? new char[length] : nullptr),
      m_length(length > 0 ? length : 0)
{
    if (m_length > 0)
        std::memcpy(m_buffer.get(), bytes, static_cast<size_t>(m_length));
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
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_pending.empty())
                return merged;
            const int direction = m_pending.front()->m_direction;
            while (!m_pending.empty() && m_pending.front()->m_direction == direction) {
                run.push_back(m_pending.front());
                m_pending.pop_front();
            }
        }
        // Joining happens outside the lock, so the recording thread never waits for it.
        int length = 0;
        for (const PacketPtr& p : run)
            length += p->m_length;
        std::vector<char> bytes;
        bytes.reserve(static_cast<size_t>(length));
        for (const PacketPtr& p : run)
            bytes.insert(bytes.end(), p->m_buffer.get(), p->m_buffer.get() + p->m_length);
        m_merged.push_back(PacketPtr(new LogPacket(run.front()->m_direction, bytes.data(), length)));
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
    if (!in.IsOpened() || !out.IsOpened() || !inout.IsOpened())
        return;
    for (const PacketPtr& p : m_merged) {
        wxFile& own = p->m_direction == LOGPACKET_IN ? in : out;
        own.Write(p->m_buffer.get(), static_cast<size_t>(p->m_length));
        inout.Write(p->m_buffer.get(), static_cast<size_t>(p->m_length));
    }
}
