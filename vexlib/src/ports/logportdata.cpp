#include "ports/logportdata.h"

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
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pending.empty() || m_pending.back().direction != direction ||
        m_pending.back().bytes.size() + static_cast<size_t>(length) > static_cast<size_t>(m_maxPacket))
        m_pending.push_back(Run{direction, std::string()});
    m_pending.back().bytes.append(bytes, static_cast<size_t>(length));
}

bool LogPortData::Merge()
{
    std::deque<Run> runs;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        runs.swap(m_pending);
    }
    // The packets are made outside the lock, so the recording thread never waits for them.
    for (const Run& run : runs)
        m_merged.push_back(PacketPtr(new LogPacket(run.direction, run.bytes.data(), static_cast<int>(run.bytes.size()))));
    return !runs.empty();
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
