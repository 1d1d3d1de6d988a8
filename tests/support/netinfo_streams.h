#ifndef TESTS_NETINFO_STREAMS_H
#define TESTS_NETINFO_STREAMS_H

// Builds the binary network-information and sensor-descriptor streams an Orvane station sends.
// Header-only so the fuzz seeds and the benchmark can build the same bytes.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Text fields are NUL-padded; a text as long as its field fills it with no NUL.
inline void PutText(Bytes& b, size_t at, const std::string& text, size_t width)
{
    std::memcpy(&b[at], text.data(), text.size() < width ? text.size() : width);
}

inline void PutLe16(Bytes& b, size_t at, unsigned value)
{
    b[at] = value & 0xFF;
    b[at + 1] = (value >> 8) & 0xFF;
}

const Bytes kNetEnd = {0xCC};

// Tag 0xAA and its 22 bytes.
inline Bytes NodeRecord(unsigned id, int address, int numChannels, const std::string& name,
                        int byte2 = 0, int byte5 = 0)
{
    Bytes b(23, 0);
    b[0] = 0xAA;
    PutLe16(b, 1, id);
    b[3] = byte2;
    b[4] = address;
    b[5] = numChannels;
    b[6] = byte5;
    PutText(b, 7, name, 16);
    return b;
}

// Tag 0xBB and its 46 bytes; logical is the raw byte (128 and above: not connected).
inline Bytes ChannelRecord(const std::string& name, const std::string& text, int logical,
                           unsigned value = 0, int byte40 = 0, int byte42 = 0)
{
    Bytes b(47, 0);
    b[0] = 0xBB;
    PutText(b, 1, name, 16);
    PutText(b, 17, text, 24);
    b[41] = byte40;
    b[42] = logical;
    b[43] = byte42;
    PutLe16(b, 45, value);
    return b;
}

// One 82-byte descriptor record; count is the raw count byte, values fill the room for 16 floats.
inline Bytes DescriptorRecord(const std::string& name, const std::string& units, int kind, int count,
                              const std::vector<float>& values, unsigned period = 0, int type = 0)
{
    Bytes b(82, 0);
    PutText(b, 0, name, 8);
    PutText(b, 8, units, 4);
    b[12] = kind;
    b[13] = count;
    for (size_t i = 0; i < values.size() && i < 16; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        for (int k = 0; k < 4; ++k)
            b[14 + 4 * i + k] = (bits >> (8 * k)) & 0xFF;
    }
    PutLe16(b, 78, period);
    b[80] = type;
    return b;
}

#endif
