#ifndef TESTS_SUPPORT_STREAMBUILDERS_H
#define TESTS_SUPPORT_STREAMBUILDERS_H

// Builders for the byte streams the dataloggers send: Selvio and Orvane data records and Orvane
// flash dumps. Header-only, so that the fuzz targets and benchmarks can use them too.

#include "streams/crc16.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace streams {

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline std::string BigEndian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline std::string LittleEndian(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A line with no end: every byte value but CR, over and over.
inline std::string NoiseWithoutCr(std::size_t size)
{
    std::string noise;
    for (std::size_t i = 0; noise.size() < size; ++i)
        if (char(i) != '\r')
            noise += char(i);
    return noise;
}

// Selvio items.
inline std::string SelvioTimestamp(uint32_t seconds)
{
    return std::string(1, '\x00') + BigEndian(seconds);
}
inline std::string SelvioValueBits(uint32_t bits)
{
    return "\x01" + BigEndian(bits);
}
inline std::string SelvioValue(float value)
{
    return SelvioValueBits(FloatBits(value));
}

// Orvane items, and a whole record around them with its CRC.
inline std::string OrvaneTimestamp(uint32_t seconds)
{
    return "\x03" + LittleEndian(seconds);
}
inline std::string OrvaneValueBits(uint32_t bits)
{
    return "\x02" + LittleEndian(bits);
}
inline std::string OrvaneValue(float value)
{
    return OrvaneValueBits(FloatBits(value));
}
inline std::string OrvaneRecord(const std::string& items)
{
    std::string record = std::string(1, '\x00') + items + "\x01";
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(record.data()), unsigned(record.size()));
    return record + char(crc.crc >> 8) + char(crc.crc);
}

// A dump word as it stands in flash: a first byte '~' is written as '~' 0x05, a '~' in a later
// place is followed by a filler byte.
inline std::string DumpWord(uint32_t v, char filler = '\x55')
{
    std::string out;
    std::string bytes = LittleEndian(v);
    for (std::size_t i = 0; i < 4; ++i) {
        if (i == 0 && bytes[0] == '~') {
            out += "~\x05";
            continue;
        }
        out += bytes[i];
        if (i > 0 && bytes[i] == '~')
            out += filler;
    }
    return out;
}
inline std::string DumpRecordStart()
{
    return std::string("~\x00", 2);
}
inline std::string DumpRecordEnd()
{
    return "~\x01";
}
inline std::string DumpTimestampRun()
{
    return "~\x03";
}
inline std::string DumpValueRun()
{
    return "~\x02";
}

// One page: the marker ('J' on a page that holds data), seven more header bytes, then data
// padded with 0xFF to 256 bytes.
inline std::string DumpPage(const std::string& data, char marker = 'J')
{
    std::string chunk = data.substr(0, 256);
    chunk.resize(256, '\xFF');
    return marker + std::string("\x01\x02\x03\x04\x05\x06\x07") + chunk;
}
inline std::string DumpPages(const std::string& data)
{
    std::string pages;
    for (std::size_t pos = 0; pos < data.size(); pos += 256)
        pages += DumpPage(data.substr(pos, 256));
    return pages;
}
inline std::string DumpStream(const std::string& pages)
{
    return LittleEndian(uint32_t(pages.size())) + pages;
}

} // namespace streams

#endif
