#ifndef SIM_RECORDSTREAM_H
#define SIM_RECORDSTREAM_H

#include "stationfaults.h"

#include <algorithm>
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
    // fault cuts the stream short. With a cursor, an ESC that ends the stream sets it to `first`
    // plus the records that went out.
    void Start(SimStation& station, const std::string& head, const std::vector<std::string>& records,
               const std::string& endMark, const std::string& after, unsigned* cursor = nullptr, size_t first = 0);
    // An ESC. With EndTransfer the record on the line is finished, then endMark and `after`
    // follow. Nothing changes without a stream, once its end is on the way, or with Ignore.
    void Escape(SimStation& station, EscapeMode mode);

private:
    int64_t m_id = 0;
    std::vector<size_t> m_ends; // stream offsets where the head and each record end
    std::string m_endMark;
    std::string m_after;
    unsigned* m_cursor = nullptr;
    size_t m_first = 0;
};

// A data retrieval: the records from the cursor (all of them with `all`), each in its wire form,
// between head and endMark; the cursor moves past them, or to where an ESC stopped them.
template <class Record, class Encode>
void StartRetrieval(SimStation& station, RecordStream& stream, const std::vector<Record>& stored, unsigned* cursor,
                    bool all, Encode encode, const std::string& head, const std::string& endMark,
                    const std::string& after)
{
    size_t first = all ? 0 : std::min<size_t>(*cursor, stored.size());
    std::vector<std::string> records;
    for (size_t i = first; i < stored.size(); ++i)
        records.push_back(encode(stored[i]));
    if (!all)
        *cursor = static_cast<unsigned>(stored.size());
    stream.Start(station, head, records, endMark, after, all ? nullptr : cursor, first);
}

#endif
