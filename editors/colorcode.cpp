#include "colorcode.h"

namespace ColorCode {

QColor toColor(unsigned short field)
{
    const int r5 = (field >> 3) & 0x1F;
    const int g6 = (field & 7) << 3 | field >> 13;
    const int b5 = (field >> 8) & 0x1F;
    return QColor(r5 << 3, g6 << 2, b5 << 3, 255);
}

unsigned short fromRgb(QRgb rgb)
{
    const unsigned code = unsigned(qRed(rgb) >> 3) << 11 | unsigned(qGreen(rgb) >> 2) << 5
                          | unsigned(qBlue(rgb) >> 3);
    // Big-endian in memory: the code's high byte is the field's low byte.
    return static_cast<unsigned short>((code >> 8) | (code & 0xFF) << 8);
}

unsigned short fromColor(const QColor &color)
{
    return fromRgb(color.rgb());
}

} // namespace ColorCode
