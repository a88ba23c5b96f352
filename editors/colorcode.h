#pragma once

#include <QColor>

// The RGB565 colour code of the boards' displays. A u16 field holding a code is read
// little-endian, so the code's first byte (RRRRRGGG) is the field's low byte.
namespace ColorCode {

// Field value to the colour shown: channels shifted up, low bits left zero.
QColor toColor(unsigned short field);
// Picked colour to field value: channels truncated, alpha ignored.
unsigned short fromColor(const QColor &color);
unsigned short fromRgb(QRgb rgb);

} // namespace ColorCode
