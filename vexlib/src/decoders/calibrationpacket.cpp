/*
 * Turns one channel's calibration table into the 54-byte SETCAL packet and reads a 51-byte GETCAL
 * block back into a CalibrationData.
 */
#include "decoders/calibrationpacket.h"

#include "decoders/recordbytes.h"
#include "streams/crc16.h"

#include <cstring>

namespace {

const char kReserved = 0;
const int kPoints = 6;

// Copies the float's bits and writes them lowest byte first whatever the host order: 1.0f, bits
// 0x3F800000, gives 00 00 80 3F.
void PutLeFloat(std::string* out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8)
        *out += static_cast<char>((bits >> shift) & 0xFF);
}

} // namespace

std::string SetCalPacket(int node, int channel, const CalibrationData& data)
{
    std::string packet;
    // Only the low 8 bits of node and channel are kept: 300 gives 44.
    packet += static_cast<char>(node & 0xFF);
    packet += static_cast<char>(channel & 0xFF);
    for (float x : data.m_x)
        PutLeFloat(&packet, x);
    for (float y : data.m_y)
        PutLeFloat(&packet, y);
    packet += static_cast<char>(data.m_numPoints);
    packet += kReserved;
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(packet.data()), static_cast<unsigned>(packet.size()));
    packet += static_cast<char>(crc.crc >> 8);
    packet += static_cast<char>(crc.crc & 0xFF);
    return packet;
}

bool ReadGetCalBlock(const unsigned char* block, CalibrationData* data)
{
    if (block[GETCAL_BLOCK_SIZE - 1] != '\r')
        return false;
    for (int i = 0; i < kPoints; ++i) {
        data->m_x[i] = ReadLeFloat(block + 4 * i);
        data->m_y[i] = ReadLeFloat(block + 24 + 4 * i);
    }
    data->m_numPoints = block[48];
    return true;
}
