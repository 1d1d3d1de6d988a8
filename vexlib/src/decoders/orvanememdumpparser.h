#ifndef VEXLIB_ORVANEMEMDUMPPARSER_H
#define VEXLIB_ORVANEMEMDUMPPARSER_H

#include "decoders/recordtextfilters.h"
#include "streams/streams.h"

#include <cstdint>
#include <string>

// Push decoder of an Orvane flash dump: a 4-byte little-endian size, then pages of 264 bytes (an
// 8-byte header whose first byte is 'J' on a page that holds data, then 256 data bytes). Records
// in the data are framed with '~': '~' 0x00 start, '~' 0x02 / '~' 0x03 a run of little-endian
// floats / timestamps, '~' 0x05 a value that begins with '~', '~' 0x01 end. Inside a value a '~'
// is followed by a filler byte. Chunks may be cut anywhere.
class OrvaneMemDumpParser : public OutStreamInterface
{
public:
    OrvaneMemDumpParser();

    // Always returns 0. Bytes after the announced size are ignored.
    int Write(const void* data, int size) override;

    virtual void OnValue(std::string value) {} // empty for a missing value
    virtual void OnDate(std::string date) {}
    virtual void OnTime(std::string time) {}
    virtual void OnSize(std::string size) {} // the announced size, in decimal
    virtual void OnRecordStart() {}
    virtual void OnRecordEnd() {}
    virtual void OnEnd() {} // the announced number of bytes has arrived
    virtual void OnSyncError() {} // a byte that does not fit the framing; the record is dropped
    virtual void OnRecordEndNotFound() {} // a record began inside another one
    virtual void OnException() {} // never raised by the decoder itself
    virtual void OnByte(unsigned char byte) {} // every counted byte, before decoding
    virtual void OnPageStart() {}

    // Dump bytes still expected: -1 until the size has arrived, then counting down to 0.
    int64_t m_remaining;

protected:
    // Off in filters that ignore dates and values: their texts cost more than the rest of the
    // decoding together.
    bool m_itemTexts = true;

private:
    enum State {
        kSize = 1,
        kSeekRecord = 2,
        kRecordStart = 3,
        kInRecord = 4,
        kCommand = 5,
        kRunValue = 6,
        kValueBytes = 7
    };

    bool InPageData(unsigned char b);
    void Decode(unsigned char b);
    void Command(unsigned char b);
    void ValueByte(unsigned char b);
    void ValueComplete();
    void SyncError();

    int m_state;
    int m_count; // bytes still expected for the size or the current value
    int m_pagePos; // position of the current byte in its page, 1 to 264
    int m_itemType; // 2 value, 3 timestamp
    bool m_pageValid;
    bool m_runOpen; // a value run is open in the current record
    unsigned char m_buffer[4]; // in the order the bytes arrived
    bool m_escape; // a '~' inside a value: the next byte is filler
};

// Writes "Memoria: <size> bytes", then one line per record with its date, time and values.
class OrvaneMemDumpToAsciiFilter : public FieldTextFilter<OrvaneMemDumpParser>
{
public:
    explicit OrvaneMemDumpToAsciiFilter(OutStreamInterface* out); // not owned

    void OnSize(std::string size) override;
    void OnRecordStart() override;
    void OnSyncError() override;
    void OnRecordEndNotFound() override;
    void OnException() override;
};

// Copies every counted byte of the dump unchanged.
class OrvaneMemDumpToNativeFilter : public ByteCopyFilter<OrvaneMemDumpParser>
{
public:
    explicit OrvaneMemDumpToNativeFilter(OutStreamInterface* out); // not owned
};

#endif
