#include "decoders/selviobinparser.h"

#include "decoders/recordfields.h"

SelvioBinParser::SelvioBinParser()
    : m_state(kPreamble), m_pending(0), m_itemCode(0), m_payload{}
{
}

int SelvioBinParser::Write(const void* data, int size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (int i = 0; i < size; ++i) {
        unsigned char b = bytes[i];
        switch (m_state) {
        case kPreamble:
            if (b == '\r') {
                m_header.clear();
                m_state = kHeader;
            }
            break;
        case kHeader:
            if (b == '\r') {
                OnHeader(m_header);
                m_header.clear();
                m_state = kItemCode;
            } else {
                AddHeaderByte(m_header, b);
            }
            break;
        case kItemCode:
            if (b == 0x02) {
                OnRecordStart();
            } else if (b == 0x00 || b == 0x01) {
                m_itemCode = b;
                m_pending = 4;
                m_state = kPayload;
            } else if (b == 0x03) {
                OnEnd();
            } else {
                // Not an item code: the data ends here for the reader; decoding resumes at the
                // next record start.
                OnEnd();
                m_state = kSkipToRecord;
            }
            break;
        case kPayload:
            m_payload[4 - m_pending] = b;
            if (--m_pending == 0) {
                // The logger sends the seconds as a signed count, but only counts of 0 or more
                // occur; read as unsigned, a damaged one still gives a date.
                if (m_itemTexts) {
                    uint32_t word = WordFromBytes(m_payload, ByteOrder::MostSignificantFirst);
                    ReportItem(*this, m_itemCode == 0, word, kSelvioEpochYear);
                }
                m_state = kItemCode;
            }
            break;
        case kSkipToRecord:
            if (b == 0x02)
                m_state = kItemCode;
            break;
        }
    }
    return 0;
}

SelvioBinToAsciiFilter::SelvioBinToAsciiFilter(OutStreamInterface* out)
    : DataTextFilter<SelvioBinParser>(out)
{
}

void SelvioBinToAsciiFilter::OnRecordStart()
{
    Put("\n");
}
