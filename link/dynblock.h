#pragma once

#include <cstring>

// Hands an accepted dynamic-stream block to readDynCfg's caller; any output may be null.
inline void deliverBlock(const unsigned char *data, int size, unsigned char blockFlags,
                         unsigned char blockLimit, unsigned char *buf, unsigned char *count,
                         unsigned char *flags, unsigned char *limit)
{
    if (count)
        *count = static_cast<unsigned char>(size);
    if (flags)
        *flags = blockFlags;
    if (limit)
        *limit = blockLimit;
    if (buf && size > 0)
        std::memcpy(buf, data, size_t(size));
}
