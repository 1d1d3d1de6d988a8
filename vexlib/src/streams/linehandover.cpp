#include "streams/linehandover.h"

#include <cstring>

namespace {

const char* FindLineFeed(const char* p, size_t n)
{
    return static_cast<const char*>(std::memchr(p, '\n', n));
}

size_t CountLineFeeds(const char* p, size_t n)
{
    size_t count = 0;
    for (const char* end = p + n; (p = FindLineFeed(p, static_cast<size_t>(end - p))); ++p)
        ++count;
    return count;
}

} // namespace

LineHandOver::LineHandOver(size_t maxLines, size_t maxBytes)
    : m_maxLines(maxLines), m_maxBytes(maxBytes)
{
}

void LineHandOver::CutTakersLine()
{
    if (m_takersLine > 0)
        m_dropUnfinished = true;
    m_takersLine = 0;
}

bool LineHandOver::DropOldestLine()
{
    const char* front = m_text.data() + m_start;
    const char* lineFeed = FindLineFeed(front, Held());
    if (!lineFeed)
        return false;
    // The oldest line held may be the rest of the one the taker has begun.
    CutTakersLine();
    m_start += static_cast<size_t>(lineFeed - front) + 1;
    --m_lines;
    return true;
}

void LineHandOver::Write(const char* data, size_t size)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_skipping) {
        const char* lineFeed = FindLineFeed(data, size);
        if (!lineFeed)
            return;
        size -= static_cast<size_t>(lineFeed - data) + 1;
        data = lineFeed + 1;
        m_skipping = false;
    }
    m_text.append(data, size);
    m_lines += CountLineFeeds(data, size);

    // A line the taker has begun, grown too long with what came after it.
    if (m_takersLine > 0) {
        const char* front = m_text.data() + m_start;
        const char* lineFeed = FindLineFeed(front, Held());
        const size_t rest = lineFeed ? static_cast<size_t>(lineFeed - front) + 1 : Held();
        if (m_takersLine + rest > m_maxBytes) {
            CutTakersLine();
            m_start += rest;
            if (lineFeed)
                --m_lines;
            else
                m_skipping = true;
        }
    }
    while (m_lines > m_maxLines || Held() > m_maxBytes) {
        if (!DropOldestLine()) {
            // What is left is one unfinished line, longer than everything may be.
            CutTakersLine();
            m_start = m_text.size();
            m_skipping = true;
            break;
        }
    }
    // The text dropped or taken goes once it is at least half of what is kept, so each byte
    // moves about once more.
    if (m_start > 0 && m_start >= m_text.size() / 2) {
        m_text.erase(0, m_start);
        m_start = 0;
    }
}

LineHandOver::Taken LineHandOver::Take()
{
    std::lock_guard<std::mutex> hold(m_lock);
    Taken taken;
    taken.dropUnfinished = m_dropUnfinished;
    m_dropUnfinished = false;
    taken.text.assign(m_text, m_start, std::string::npos);
    m_text.clear();
    m_start = 0;
    m_lines = 0;

    const size_t lastLineFeed = taken.text.rfind('\n');
    if (lastLineFeed == std::string::npos)
        m_takersLine += taken.text.size();
    else
        m_takersLine = taken.text.size() - lastLineFeed - 1;
    return taken;
}
