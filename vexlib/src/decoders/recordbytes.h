#ifndef VEXLIB_RECORDBYTES_H
#define VEXLIB_RECORDBYTES_H

#include <cstdint>
#include <cstring>
#include <string>

// Field readers for the fixed-layout binary records a datalogger sends.

inline unsigned ReadLe16(const unsigned char* p)
{
    return p[0] | (unsigned(p[1]) << 8);
}

inline float ReadLeFloat(const unsigned char* p)
{
    uint32_t bits = p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A text field is cut at its first NUL; a full field carries no NUL at all.
inline std::string ReadFixedText(const unsigned char* p, size_t width)
{
    const void* nul = std::memchr(p, 0, width);
    size_t length = nul ? static_cast<const unsigned char*>(nul) - p : width;
    return std::string(reinterpret_cast<const char*>(p), length);
}

#endif
