#ifndef VEXLIB_LINEHANDOVER_H
#define VEXLIB_LINEHANDOVER_H

#include <cstddef>
#include <mutex>
#include <string>

// Text that one thread writes and another takes, in whole lines (a line ends with a line feed).
// It holds the newest text only, at most `maxLines` lines and `maxBytes` bytes: past that the
// oldest whole lines go, and a line longer than `maxBytes` goes entire. The taker is told when
// the rest of the unfinished line it took last went that way, so that it drops that line too:
// what it keeps never joins the head of one line to the tail of another.
class LineHandOver
{
public:
    LineHandOver(size_t maxLines, size_t maxBytes);
    LineHandOver(const LineHandOver&) = delete;
    LineHandOver& operator=(const LineHandOver&) = delete;

    // Any thread; never waits for the taker.
    void Write(const char* data, size_t size);

    struct Taken
    {
        // Drop the unfinished line taken before: its rest will never come.
        bool dropUnfinished = false;
        std::string text;
    };
    // Everything held: whole lines, then the unfinished last line if there is one.
    Taken Take();

private:
    size_t Held() const { return m_text.size() - m_start; }
    // Drops the oldest line, whole; false when no line held is whole.
    bool DropOldestLine();
    // The taker's unfinished line loses its rest.
    void CutTakersLine();

    const size_t m_maxLines;
    const size_t m_maxBytes;
    std::mutex m_lock;
    std::string m_text; // what is held starts at m_start
    size_t m_start = 0;
    size_t m_lines = 0;        // line feeds held
    size_t m_takersLine = 0;   // bytes of the unfinished line the taker has, 0 when none
    bool m_skipping = false;   // dropping the rest of a line too long to hold
    bool m_dropUnfinished = false;
};

#endif
