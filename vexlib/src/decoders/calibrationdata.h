#ifndef VEXLIB_CALIBRATIONDATA_H
#define VEXLIB_CALIBRATIONDATA_H

#include <cstdint>

// The calibration table of one physical channel.
struct CalibrationData
{
    float m_x[6] = {};
    float m_y[6] = {};
    // Index of the last valid point: the number of valid points minus one (0 to 5).
    uint8_t m_numPoints = 0;
};

#endif
