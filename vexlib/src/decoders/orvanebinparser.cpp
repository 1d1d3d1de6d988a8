/*
 * Decodes the binary answer to RETRIEVE byte by byte. Each byte goes first into the running CRC
 * and to OnByte; then, until the end tag, the state machine skips to a CR, collects a header line
 * and reads tags. The tags give items of four bytes, a record end followed by two CRC bytes, and
 * the end tag. The CRC restarts after the header and after each record's check, so it covers one
 * record.
 */
#include "decoders/orvanebinparser.h"

#include "decoders/recordfields.h"

OrvaneBinParser::OrvaneBinParser()
    : m_finished(false), m_state(kPreamble), m_count(0), m_itemType(0), m_buffer{}
{
}

int OrvaneBinParser::Write(const void* data, int size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < size; ++i) {
        unsigned char b = bytes[i];
        m_crc.Update(b);
        OnByte(b);
        // What follows the end tag (the prompt) is not data, however the reads were cut.
        if (!m_finished)
            Decode(b);
    }
    return 0;
}

void OrvaneBinParser::Decode(unsigned char b)
{
    // Most bytes are item bytes; a predictable branch keeps raw copying fast.
    if (m_state == kItem) {
        ItemByte(b);
        return;
    }
    switch (m_state) {
    case kPreamble:
        if (b == '\r') {
            m_header.clear();
            m_state = kHeader;
        }
        break;
    case kHeader:
        // Leading '#', '*', CR and LF before the header text are skipped.
        if (m_header.empty() && (b == '#' || b == '*' || b == '\r' || b == '\n'))
            break;
        if (b == '\r') {
            m_state = kTag;
            m_crc.crc = 0;
            OnHeader(m_header);
        } else {
            AddHeaderByte(m_header, b);
        }
        break;
    case kResync:
        if (b == 0x00) {
            m_state = kTag;
            m_crc.crc = 0;
            m_crc.Update(b); // the record's CRC starts with its start tag
        }
        break;
    case kTag:
        switch (b) {
        case 0x00:
            break;
        case 0x01:
            OnRecordEnd();
            m_count = 2;
            m_state = kCrc;
            break;
        case 0x02:
        case 0x03:
            m_itemType = b;
            m_count = 4;
            m_state = kItem;
            break;
        case 0x04:
            OnEnd();
            m_finished = true;
            m_state = kPreamble;
            break;
        default:
            // An unknown tag drops bytes until a 0x00, which then counts as the next record's
            // first tag.
            m_state = kResync;
            break;
        }
        break;
    case kCrc:
        if (--m_count == 0) {
            m_state = kTag;
            // The CRC taken over the record and its two CRC bytes must come out 0.
            if (m_crc.crc != 0)
                OnCrcError();
            m_crc.crc = 0;
        }
        break;
    }
}

void OrvaneBinParser::ItemByte(unsigned char b)
{
    // m_count runs from 4 down to 1, so bytes fill m_buffer from index 0 and are read least
    // significant first.
    m_buffer[4 - m_count] = b;
    if (--m_count == 0) {
        if (m_itemTexts) {
            uint32_t word = WordFromBytes(m_buffer, ByteOrder::LeastSignificantFirst);
            ReportItem(*this, m_itemType == 3, word, kOrvaneEpochYear);
        }
        m_state = kTag;
    }
}

OrvaneBinToAsciiFilter::OrvaneBinToAsciiFilter(OutStreamInterface* out)
    : DataTextFilter<OrvaneBinParser>(out)
{
}

void OrvaneBinToAsciiFilter::OnRecordEnd()
{
    Put("\n");
}

OrvaneBinToNativeFilter::OrvaneBinToNativeFilter(OutStreamInterface* out)
    : ByteCopyFilter<OrvaneBinParser>(out)
{
}
