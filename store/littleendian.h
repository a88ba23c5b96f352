#pragma once

#include <cstdint>

// Words of the boards' frames and images: little-endian and not necessarily aligned.
// Plain C++, so that the simulator can share it without the store.
namespace LittleEndian {

inline std::uint16_t readU16(const void *at)
{
    const auto *b = static_cast<const unsigned char *>(at);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

inline std::uint32_t readU32(const void *at)
{
    const auto *b = static_cast<const unsigned char *>(at);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
           | std::uint32_t(b[3]) << 24;
}

// Writes the low 16 bits of value.
inline void writeU16(void *at, unsigned value)
{
    auto *b = static_cast<unsigned char *>(at);
    b[0] = static_cast<unsigned char>(value);
    b[1] = static_cast<unsigned char>(value >> 8);
}

// Writes the low 32 bits of value.
inline void writeU32(void *at, unsigned long value)
{
    auto *b = static_cast<unsigned char *>(at);
    for (int i = 0; i < 4; ++i, value >>= 8)
        b[i] = static_cast<unsigned char>(value);
}

} // namespace LittleEndian
