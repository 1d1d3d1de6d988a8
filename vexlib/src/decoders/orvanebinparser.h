#ifndef VEXLIB_ORVANEBINPARSER_H
#define VEXLIB_ORVANEBINPARSER_H

#include "decoders/recordtextfilters.h"
#include "streams/crc16.h"
#include "streams/streams.h"

#include <string>

// Push decoder of an Orvane data-retrieval stream: a preamble line, a header line, then records
// of tagged items (0x00 start, 0x03 timestamp, 0x02 value, 0x01 end and CRC-16), then the end tag
// 0x04. Numbers are little-endian, the CRC high byte first. Chunks may be cut anywhere.
class OrvaneBinParser : public OutStreamInterface
{
public:
    OrvaneBinParser();

    // Always returns 0: the decoder takes every byte.
    int Write(const void* data, int size) override;

    virtual void OnValue(std::string value) {} // empty for a missing value
    virtual void OnDate(std::string date) {}
    virtual void OnTime(std::string time) {}
    virtual void OnHeader(std::string header) {}
    virtual void OnRecordEnd() {} // the two CRC bytes follow
    virtual void OnEnd() {}
    virtual void OnCrcError() {} // follows the OnRecordEnd of the failed record
    virtual void OnError() {}    // never raised by the decoder itself
    virtual void OnByte(unsigned char byte) {} // every byte given to Write, before decoding

    // Set once the end tag has been decoded; the driver stops reading then.
    bool m_finished;

protected:
    // Off in filters that ignore dates and values: their texts cost more than the rest of the
    // decoding together.
    bool m_itemTexts = true;

private:
    enum State { kPreamble = 0, kHeader = 1, kResync = 2, kTag = 3, kItem = 4, kCrc = 5 };

    void Decode(unsigned char b);
    void ItemByte(unsigned char b);

    int m_state;
    int m_count; // bytes still expected for the current item
    int m_itemType; // 2 value, 3 timestamp
    unsigned char m_buffer[4];
    std::string m_header;
    Crc16 m_crc;
};

// Writes one text line per record: date, time and values; a record that fails its CRC is
// followed by an "Error CRC!" line.
class OrvaneBinToAsciiFilter : public DataTextFilter<OrvaneBinParser>
{
public:
    explicit OrvaneBinToAsciiFilter(OutStreamInterface* out); // not owned

    void OnRecordEnd() override;
};

// Copies every byte unchanged while the decoder watches for the end of data.
class OrvaneBinToNativeFilter : public ByteCopyFilter<OrvaneBinParser>
{
public:
    explicit OrvaneBinToNativeFilter(OutStreamInterface* out); // not owned
};

#endif
