/*
 * Table-driven CRC: each table entry is one byte shifted through the polynomial eight times, so an
 * update costs one lookup per byte.
 */
#include "streams/crc16.h"

#include <array>

namespace {

std::array<uint16_t, 256> MakeTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned v = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            v = (v & 0x8000) ? (v << 1) ^ 0x1021 : v << 1;
        table[i] = static_cast<uint16_t>(v);
    }
    return table;
}

const std::array<uint16_t, 256> kTable = MakeTable();

} // namespace

Crc16& Crc16::Update(unsigned char byte)
{
    // The mask keeps crc within 16 bits of its 32-bit field.
    crc = ((crc << 8) & 0xFFFF) ^ kTable[(byte ^ (crc >> 8)) & 0xFF];
    return *this;
}

void Crc16::UpdateBlock(const unsigned char* data, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        Update(data[i]);
}
