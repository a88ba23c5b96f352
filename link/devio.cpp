#include "devio.h"

#include <cstring>

bool DevIo::scanEnabled = true;

DevIo::DevIo(QObject *parent)
    : QObject(parent)
    , ver{0, 0, 0}
{
}

bool DevIo::reset()
{
    return false;
}

bool DevIo::frmData(unsigned short, const QByteArray &)
{
    return false;
}

void DevIo::deliverBlock(const unsigned char *data, int size, unsigned char blockFlags,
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
