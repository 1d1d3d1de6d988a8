#ifndef VEXLIB_SELVIOBINPARSER_H
#define VEXLIB_SELVIOBINPARSER_H

#include "decoders/recordtextfilters.h"
#include "streams/streams.h"

#include <string>

// Push decoder of a Selvio data-retrieval stream: a preamble line, a header line, then records of
// one-byte item codes (0x02 record start, 0x00 timestamp, 0x01 value, 0x03 end of data) with
// four-byte payloads, most significant byte first. Chunks may be cut anywhere.
class SelvioBinParser : public OutStreamInterface
{
public:
    SelvioBinParser();

    // Always returns 0: the decoder takes every byte.
    int Write(const void* data, int size) override;

    virtual void OnValue(std::string value) = 0; // empty for a missing value
    virtual void OnDate(std::string date) = 0;
    virtual void OnTime(std::string time) = 0;
    virtual void OnHeader(std::string header) = 0;
    virtual void OnRecordStart() = 0;
    virtual void OnEnd() = 0;
    // Shared with the other record decoders; this one never raises them.
    virtual void OnCrcError() = 0;
    virtual void OnError() = 0;

protected:
    // Off in filters that ignore dates and values: their texts cost more than the rest of the
    // decoding together.
    bool m_itemTexts = true;

private:
    enum State { kPreamble = 0, kHeader = 1, kItemCode = 3, kPayload = 4, kSkipToRecord = 5 };

    int m_state;
    int m_pending;  // payload bytes still expected
    int m_itemCode; // 0 timestamp, 1 value
    unsigned char m_payload[4];
    std::string m_header;
};

// Writes the records as text lines: the header and CR LF, then per record a LF, the date, the
// time and the values.
class SelvioBinToAsciiFilter : public DataTextFilter<SelvioBinParser>
{
public:
    explicit SelvioBinToAsciiFilter(OutStreamInterface* out); // not owned

    void OnRecordStart() override;
    void OnEnd() override {}
};

// Notes only the end of data, so that the driver knows when to stop reading.
class SelvioParserForEofDetection : public SelvioBinParser
{
public:
    SelvioParserForEofDetection() { m_itemTexts = false; }

    bool m_eof = false;

    void OnValue(std::string) override {}
    void OnDate(std::string) override {}
    void OnTime(std::string) override {}
    void OnHeader(std::string) override {}
    void OnRecordStart() override {}
    void OnEnd() override { m_eof = true; }
    void OnCrcError() override {}
    void OnError() override {}
};

#endif
