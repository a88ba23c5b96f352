#pragma once

#include "bytestring.h"

// One line of a board's display view: text, colour code, vertical position and the
// font size (bits 4-6) and alignment (bits 0-1) word.
class CtViewText
{
public:
    CtViewText();

    String lineText;
    unsigned short color;
    unsigned short ypos;
    unsigned short fontAlign;
};

DataStream &operator<<(DataStream &ds, CtViewText &line);
DataStream &operator>>(DataStream &ds, CtViewText &line);
