#ifndef SIM_RECORDSTREAM_H
#define SIM_RECORDSTREAM_H

#include "stationfaults.h"

#include <cstdint>
#include <string>
#include <vector>

class SimStation;

// A bulk stream of records on its way (data records, flash pages), so that an ESC can end it
// at a record boundary.
class RecordStream
{
public:
    // Puts head, the records and endMark on the line as one bulk stream, then `after`, unless a
    // fault cuts the stream short.
    void Start(SimStation& station, const std::string& head, const std::vector<std::string>& records,
               const std::string& endMark, const std::string& after);
    // An ESC. With EndTransfer the record on the line is finished, then endMark and `after`
    // follow: returns how many records went out. -1 when the ESC changes nothing (no stream,
    // too late, Ignore) or the station falls silent.
    int64_t Escape(SimStation& station, EscapeMode mode);

private:
    int64_t m_id = 0;
    std::vector<size_t> m_ends; // stream offsets where the head and each record end
    std::string m_endMark;
    std::string m_after;
};

#endif
