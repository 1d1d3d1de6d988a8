/*
 * Decodes an Orvane flash dump byte by byte as it arrives. Write counts bytes once the four-byte
 * size is known. InPageData keeps page headers and pages not marked 'J' away from the decoder.
 * Decode then runs the framing state machine, whose Command and ValueByte steps collect four-byte
 * items for ReportItem. State, page position and a partial value all survive between Write calls,
 * so a chunk may end anywhere, even inside an escape.
 */
#include "decoders/orvanememdumpparser.h"

#include "decoders/recordfields.h"

namespace {

const int kPageSize = 264;
const int kPageHeaderSize = 8;
const unsigned char kFrame = '~';

} // namespace

OrvaneMemDumpParser::OrvaneMemDumpParser()
    : m_remaining(-1),
      m_state(kSize),
      m_count(4),
      m_pagePos(0),
      m_itemType(2),
      m_pageValid(true),
      m_runOpen(false),
      m_buffer{},
      m_escape(false)
{
}

int OrvaneMemDumpParser::Write(const void* data, int size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Stops at the announced size, so the rest of this chunk and every later chunk are dropped; a
    // size of 0 ends the dump right after its fourth size byte.
    for (int i = 0; i < size && m_remaining != 0; ++i) {
        unsigned char b = bytes[i];
        if (m_remaining < 0) {
            // The size prefix and what precedes it stand before the first page.
            OnByte(b);
            Decode(b);
        } else {
            --m_remaining;
            if (InPageData(b))
                Decode(b);
        }
        if (m_remaining == 0)
            OnEnd();
    }
    return 0;
}

bool OrvaneMemDumpParser::InPageData(unsigned char b)
{
    // Positions 1 to 8 are the header and are never decoded; 9 to 264 are the 256 data bytes,
    // decoded only when byte 1 of the page was 'J'. Every counted byte still reaches OnByte, so a
    // raw copy keeps headers and unused pages.
    if (++m_pagePos == 1) {
        m_pageValid = b == 'J';
        OnPageStart();
    }
    OnByte(b);
    // Position 264 wraps to 0 after being counted, so the next byte opens a new page.
    if (m_pagePos == kPageSize)
        m_pagePos = 0;
    else if (m_pagePos <= kPageHeaderSize)
        return false;
    return m_pageValid;
}

void OrvaneMemDumpParser::Decode(unsigned char b)
{
    // Most bytes of a dump are value bytes; a predictable branch keeps raw copying fast.
    if (m_state == kValueBytes) {
        ValueByte(b);
        return;
    }
    switch (m_state) {
    case kSize:
        // Only before the first size byte are '#', '*', CR and LF passed over; they have still
        // gone to OnByte. Example: 0x00 0x10 0x00 0x00 gives a size of 4096.
        if (m_count == 4 && (b == '#' || b == '*' || b == '\r' || b == '\n'))
            break;
        m_buffer[4 - m_count] = b;
        if (--m_count == 0) {
            uint32_t size = WordFromBytes(m_buffer, ByteOrder::LeastSignificantFirst);
            m_remaining = size;
            m_pagePos = 0;
            m_state = kSeekRecord;
            OnSize(std::to_string(size));
        }
        break;
    case kSeekRecord:
        if (b == kFrame)
            m_state = kRecordStart;
        break;
    case kRecordStart:
        // Only '~' 0x00 opens a record; any other byte after a '~' outside a record is dropped and
        // the search starts again.
        if (b == 0x00) {
            OnRecordStart();
            m_runOpen = false;
            m_state = kInRecord;
        } else {
            m_state = kSeekRecord;
        }
        break;
    case kInRecord:
        // Right after a record start or a '~' 0x00 command, any byte but '~' breaks the framing.
        if (b == kFrame)
            m_state = kCommand;
        else
            SyncError();
        break;
    case kCommand:
        Command(b);
        break;
    case kRunValue:
        // Between values of a run, '~' means a command follows; any other byte is the first of the
        // next value, which therefore cannot itself be '~'.
        if (b == kFrame) {
            m_state = kCommand;
        } else {
            m_buffer[0] = b;
            m_count = 3;
            m_state = kValueBytes;
        }
        break;
    }
}

void OrvaneMemDumpParser::Command(unsigned char b)
{
    switch (b) {
    case 0x00:
        // The new record goes on without an OnRecordStart of its own.
        OnRecordEndNotFound();
        m_runOpen = false;
        m_state = kInRecord;
        break;
    case 0x01:
        OnRecordEnd();
        m_runOpen = false;
        m_state = kSeekRecord;
        break;
    case 0x02:
    case 0x03:
        m_itemType = b;
        m_count = 4;
        m_runOpen = true;
        m_state = kRunValue;
        break;
    case 0x05:
        // A value that begins with '~'; only a value run can hold one.
        if (!m_runOpen) {
            SyncError();
            break;
        }
        // The 0x05 byte stands for the leading '~' itself, so no filler follows it.
        m_buffer[0] = kFrame;
        m_count = 3;
        m_state = kValueBytes;
        break;
    default:
        SyncError();
        break;
    }
}

void OrvaneMemDumpParser::ValueByte(unsigned char b)
{
    // Example: the value 10 7E 20 42 arrives as 10 7E xx 20 42, with xx the skipped filler.
    if (m_escape) {
        m_escape = false; // the filler after a '~'
    } else {
        m_buffer[4 - m_count] = b;
        --m_count;
        m_escape = b == kFrame;
    }
    // A '~' in the last place still has its filler to come.
    if (m_count == 0 && !m_escape) {
        ValueComplete();
        m_count = 4;
        m_state = kRunValue;
    }
}

void OrvaneMemDumpParser::ValueComplete()
{
    if (!m_itemTexts)
        return;
    bool isTimestamp = m_itemType == 3;
    uint32_t word = WordFromBytes(m_buffer, ByteOrder::LeastSignificantFirst);
    // Example: 0x80015180 becomes 86400 seconds, 02/01/2001 00:00:00.
    if (isTimestamp)
        word &= 0x7FFFFFFFu; // bit 31 does not belong to the seconds
    ReportItem(*this, isTimestamp, word, kOrvaneEpochYear);
}

void OrvaneMemDumpParser::SyncError()
{
    OnSyncError();
    m_runOpen = false;
    m_state = kSeekRecord;
}

OrvaneMemDumpToAsciiFilter::OrvaneMemDumpToAsciiFilter(OutStreamInterface* out)
    : FieldTextFilter<OrvaneMemDumpParser>(out)
{
}

void OrvaneMemDumpToAsciiFilter::OnSize(std::string size)
{
    Put("Memoria: " + size + " bytes");
}

void OrvaneMemDumpToAsciiFilter::OnRecordStart()
{
    Put("\n");
}

void OrvaneMemDumpToAsciiFilter::OnSyncError()
{
    Put("\nError - Sync\n");
}

void OrvaneMemDumpToAsciiFilter::OnRecordEndNotFound()
{
    Put("\nError - Fin de registro no encontrado\n");
}

void OrvaneMemDumpToAsciiFilter::OnException()
{
    Put("\nError - Excepci\xF3n\n"); // Windows-1252, as every text the program writes
}

OrvaneMemDumpToNativeFilter::OrvaneMemDumpToNativeFilter(OutStreamInterface* out)
    : ByteCopyFilter<OrvaneMemDumpParser>(out)
{
}
