#ifndef VEXLIB_CRC16_H
#define VEXLIB_CRC16_H

#include <cstdint>

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR. A block followed
// by its CRC (high byte first) checks to 0.
struct Crc16
{
    uint32_t crc = 0;

    Crc16& Update(unsigned char byte);
    void UpdateBlock(const unsigned char* data, unsigned count);
};

#endif
