#ifndef VEXLIB_LOGPORTDATA_H
#define VEXLIB_LOGPORTDATA_H

#include <boost/shared_ptr.hpp>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <wx/string.h>

enum
{
    LOGPACKET_IN = 0,  // received from the datalogger
    LOGPACKET_OUT = 1, // sent to it
};

// The captured traffic of one link. Any thread adds chunks; the GUI thread merges them into
// runs of one direction and saves them.
class LogPortData
{
public:
    // One chunk, read-only once built, shared with the traffic view.
    class LogPacket
    {
    public:
        LogPacket(int direction, const char* bytes, int length);
        LogPacket(const LogPacket&) = delete;
        LogPacket& operator=(const LogPacket&) = delete;

        const int m_direction;
        const std::unique_ptr<char[]> m_buffer; // null when m_length is 0
        const int m_length;
    };
    typedef boost::shared_ptr<const LogPacket> PacketPtr;

    // maxPacket: the longest merged packet; a longer run of one direction is merged into several,
    // so that a session may move more bytes than an int counts. Tests make it small.
    explicit LogPortData(int maxPacket = std::numeric_limits<int>::max()) : m_maxPacket(maxPacket) {}

    // Records a copy of the bytes; a length of 0 or less records nothing.
    void Add(int direction, const char* bytes, int length);
    // Records what a port transfer moved (its result, when above 0) and hands the result back.
    int Recorded(int direction, const char* bytes, int result)
    {
        Add(direction, bytes, result);
        return result;
    }
    // Moves what was recorded into m_merged, one packet per run of one direction; true when
    // anything moved. GUI thread only.
    bool Merge();
    // Merges, then writes "in.log", "out.log" and "inout.log" in the folder (empty: the current
    // folder), byte for byte. When any of the three cannot be opened none receives data. Returns
    // one line for each file that could not be opened or written; empty when all three were.
    wxString SaveToFiles(const wxString& folder);

    // The merged packets in time order. Only Merge changes it, so the GUI thread reads it
    // without a lock.
    std::vector<PacketPtr> m_merged;

private:
    // Chunks of one direction recorded one after the other, joined up to a packet's length: a
    // link read in small chunks costs no more memory than its bytes.
    struct Run
    {
        int direction;
        std::string bytes;
    };

    const int m_maxPacket;
    std::mutex m_lock; // guards m_pending
    std::deque<Run> m_pending;
};

#endif
