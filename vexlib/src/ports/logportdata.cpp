/*
 * Records a link's traffic by appending each chunk to the last pending run when that run has the
 * same direction and room under m_maxPacket. Merge then turns the runs into packets, and
 * SaveToFiles writes them to three files.
 */
#include "ports/logportdata.h"

#include "streams/filestreams.h"

#include <cstring>
#include <wx/filename.h>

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
    // With a limit of 10 and chunks IN 6, IN 3, IN 4, the runs are 9 and 4 bytes; a single chunk
    // over the limit still gets a run of its own.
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
        // Swapping takes the whole queue in one step and leaves it empty for the recording thread.
        runs.swap(m_pending);
    }
    // The packets are made outside the lock, so the recording thread never waits for them.
    for (const Run& run : runs)
        m_merged.push_back(PacketPtr(new LogPacket(run.direction, run.bytes.data(), static_cast<int>(run.bytes.size()))));
    return !runs.empty();
}

wxString LogPortData::SaveToFiles(const wxString& folder)
{
    Merge();
    FileOutStream in(wxFileName(folder, "in.log").GetFullPath());
    FileOutStream out(wxFileName(folder, "out.log").GetFullPath());
    FileOutStream inout(wxFileName(folder, "inout.log").GetFullPath());
    FileOutStream* const files[] = {&in, &out, &inout};
    // When any file is not open nothing is written, but all three are still closed and checked
    // below.
    if (in.IsOk() && out.IsOk() && inout.IsOk()) {
        for (const PacketPtr& p : m_merged) {
            (p->m_direction == LOGPACKET_IN ? in : out).Write(p->m_buffer.get(), p->m_length);
            inout.Write(p->m_buffer.get(), p->m_length);
        }
    }
    wxString problems;
    for (FileOutStream* file : files) {
        file->Close();
        // Each file whose Error is not 0 after Close adds one line, separated from the previous
        // line by a newline.
        if (file->Error() != 0)
            problems += (problems.empty() ? "" : "\n") + FileWriteFailure(file->GetPath(), file->Error());
    }
    return problems;
}
