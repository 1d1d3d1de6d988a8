/*
 * Reads a descriptor to its end and passes each line, split at any byte of ends, to onLine,
 * counting rather than keeping lines over MAX_FILE_LINE. A refused line's buffer is freed once it
 * overflows, so memory stays bounded whatever the file holds.
 */
#include "settings/boundedlines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

bool ReadBoundedLines(int fd, const char* ends, const std::function<void(const std::string&)>& onLine,
                      int* refused)
{
    *refused = 0;
    const char* const endsEnd = ends + std::strlen(ends);
    const bool crEnds = std::strchr(ends, '\r') != nullptr;
    std::string line;
    bool begun = false;   // bytes since the last end
    bool tooLong = false; // the line being read is refused
    bool afterCr = false; // the last byte read ended a line with CR
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        // An interrupted read is retried, not reported as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        for (const char *at = buf, *stop = buf + n; at < stop;) {
            const char* end = std::find_first_of(at, stop, ends, endsEnd);
            const size_t length = static_cast<size_t>(end - at);
            if (length > 0) {
                begun = true;
                afterCr = false;
                tooLong = tooLong || line.size() + length > MAX_FILE_LINE;
                if (tooLong)
                    std::string().swap(line);
                else
                    line.append(at, length);
            }
            if (end == stop)
                break;
            // With CR among the ends, an LF straight after a CR ends no line of its own: "a\r\n"
            // reports only "a".
            const bool secondOfPair = afterCr && *end == '\n' && !begun;
            afterCr = crEnds && *end == '\r';
            at = end + 1;
            if (secondOfPair)
                continue;
            if (tooLong)
                ++*refused;
            else
                onLine(line);
            line.clear();
            begun = tooLong = false;
        }
    }
    // A last line with no end byte is still delivered or counted.
    if (begun) {
        if (tooLong)
            ++*refused;
        else
            onLine(line);
    }
    return true;
}
