#ifndef VEXLIB_CALIBRATIONPACKET_H
#define VEXLIB_CALIBRATIONPACKET_H

#include "decoders/calibrationdata.h"

#include <string>

// The calibration of one channel on the wire: floats little-endian, x before y.

// The SETCAL packet: node, channel, x[6], y[6], the point count byte, a reserved byte and the
// CRC-16 of all that, high byte first.
const int SETCAL_PACKET_SIZE = 54;
std::string SetCalPacket(int node, int channel, const CalibrationData& data);

// The GETCAL block: x[6], y[6], the point count byte, one byte not interpreted, CR. False, with
// data untouched, when the block does not end with CR.
const int GETCAL_BLOCK_SIZE = 51;
bool ReadGetCalBlock(const unsigned char* block, CalibrationData* data);

#endif
