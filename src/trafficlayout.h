#ifndef TARVELA_TRAFFICLAYOUT_H
#define TARVELA_TRAFFICLAYOUT_H

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

// Where the traffic view puts the newest bytes of a capture. Pure arithmetic over the packets,
// so it is tested without a display.

struct TrafficMetrics
{
    int clientWidth;
    int clientHeight;
    int charWidth;
    int charHeight;
    int markWidth; // the continuation mark
};

// Bytes of one direction drawn from (x, y) on, one cell each, already made printable.
struct TrafficRun
{
    int x;
    int y;
    int direction;
    std::string text;

    bool operator==(const TrafficRun& o) const
    {
        return x == o.x && y == o.y && direction == o.direction && text == o.text;
    }
};

struct TrafficLayout
{
    std::vector<TrafficRun> runs;
    std::vector<int> continuationRows; // y of each row that continues a wrapped one
    int fillTop = -1;                  // the grey area below the last row starts here; -1: none
};

// 32 to 127 and the ten accented vowels stay; any other byte but CR and LF shows as '.'.
inline char TrafficPrintable(unsigned char b)
{
    static const std::string accented = "\xE1\xE9\xED\xF3\xFA\xC1\xC9\xCD\xD3\xDA";
    const bool keep = (b >= 32 && b <= 127) || accented.find(static_cast<char>(b)) != std::string::npos;
    return keep ? static_cast<char>(b) : '.';
}

namespace trafficlayout_detail {

inline bool IsLineEnd(unsigned char b) { return b == '\r' || b == '\n'; }

// A byte position in a list of packets; packets may be empty.
template <class It> struct Cursor
{
    It packet;
    int offset;
};

template <class It> unsigned char ByteAt(const Cursor<It>& c)
{
    return reinterpret_cast<const unsigned char&>((*c.packet)->m_buffer[c.offset]);
}

// Moves one byte back; false at the first byte.
template <class It> bool StepBack(Cursor<It>& c, It begin)
{
    if (c.offset > 0) {
        --c.offset;
        return true;
    }
    It p = c.packet;
    while (p != begin) {
        --p;
        if ((*p)->m_length > 0) {
            c.packet = p;
            c.offset = (*p)->m_length - 1;
            return true;
        }
    }
    return false;
}

// Moves one byte on; false past the last byte.
template <class It> bool StepForward(Cursor<It>& c, It end)
{
    if (c.offset + 1 < (*c.packet)->m_length) {
        ++c.offset;
        return true;
    }
    for (It p = std::next(c.packet); p != end; ++p) {
        if ((*p)->m_length > 0) {
            c.packet = p;
            c.offset = 0;
            return true;
        }
    }
    return false;
}

} // namespace trafficlayout_detail

// Lays out the end of the capture [begin, end) (iterators over pointers to packets with
// m_direction, m_buffer and m_length): each CR or LF starts a row, a row that is full continues
// on the next one at the indent after the mark. Whole lines are shown from the newest back as far
// as they fit, so the top row begins right after a CR or LF; a newest line longer than the whole
// view shows its tail.
template <class It> TrafficLayout LayoutTraffic(It begin, It end, const TrafficMetrics& m)
{
    using namespace trafficlayout_detail;
    TrafficLayout layout;
    const int tw = m.charWidth, th = m.charHeight, cw = m.clientWidth;
    if (tw <= 0 || th <= 0)
        return layout;
    const int rows = m.clientHeight / th;
    if (rows <= 0)
        return layout;
    const int indent = (m.markWidth / tw + 1) * tw;
    const int firstRowChars = std::max(0, (cw - 1) / tw);
    const int nextRowChars = std::max(1, (cw - indent - 1) / tw);
    const long maxChars = firstRowChars + static_cast<long>(rows - 1) * nextRowChars;
    auto rowsFor = [&](long chars) {
        return chars <= firstRowChars ? 1L : 1 + (chars - firstRowChars + nextRowChars - 1) / nextRowChars;
    };

    // The last byte, if any: one step back from the end.
    Cursor<It> last{end, 0};
    const bool any = StepBack(last, begin);

    // Walk back from the newest byte one line at a time while whole lines fit; `start` becomes
    // the first byte of the oldest line taken.
    Cursor<It> start = last;
    bool draw = any;
    if (any) {
        long freeRows = rows, chars = 0;
        bool taken = false; // some line has been taken
        Cursor<It> c = last;
        for (;;) {
            if (IsLineEnd(ByteAt(c))) {
                if (rowsFor(chars) > freeRows)
                    break;
                freeRows -= rowsFor(chars);
                taken = true;
                start = c;
                draw = StepForward(start, end); // nothing after a final line end
                chars = 0;
            } else if (++chars > maxChars) {
                if (!taken) {
                    // The newest line alone is longer than the view: show its tail.
                    start = last;
                    for (long i = 1; i < maxChars; ++i)
                        StepBack(start, begin);
                    draw = maxChars > 0;
                }
                break;
            }
            if (!StepBack(c, begin)) {
                if (rowsFor(chars) <= freeRows) {
                    start = c;
                    draw = true;
                }
                break;
            }
        }
    }

    int x = 0, y = 0;
    if (draw) {
        Cursor<It> c = start;
        do {
            const unsigned char b = ByteAt(c);
            const int direction = (*c.packet)->m_direction;
            if (IsLineEnd(b)) {
                x = 0;
                y += th;
                continue;
            }
            if (x + tw >= cw) {
                y += th;
                layout.continuationRows.push_back(y);
                x = indent;
            }
            TrafficRun* run = layout.runs.empty() ? nullptr : &layout.runs.back();
            if (!run || run->y != y || run->direction != direction ||
                run->x + static_cast<int>(run->text.size()) * tw != x) {
                layout.runs.push_back(TrafficRun{x, y, direction, std::string()});
                run = &layout.runs.back();
            }
            run->text += TrafficPrintable(b);
            x += tw;
        } while (StepForward(c, end));
    }
    if (y + th < m.clientHeight)
        layout.fillTop = y + th;
    return layout;
}

#endif
