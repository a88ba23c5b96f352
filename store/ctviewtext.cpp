/*
 * Streams a line as its text and three u16 words. Both operators must keep the same order, and
 * DataStream::skipParLoad relies on those six trailing bytes.
 */
#include "ctviewtext.h"

#include "datastream.h"

CtViewText::CtViewText()
    : color(0xFFFF)
    , ypos(0)
    , fontAlign(0x32)
{
}

DataStream &operator<<(DataStream &ds, CtViewText &line)
{
    ds << line.lineText;
    ds.writeU16(line.color);
    ds.writeU16(line.ypos);
    ds.writeU16(line.fontAlign);
    return ds;
}

DataStream &operator>>(DataStream &ds, CtViewText &line)
{
    ds >> line.lineText;
    line.color = ds.readU16(line.color);
    line.ypos = ds.readU16(line.ypos);
    line.fontAlign = ds.readU16(line.fontAlign);
    return ds;
}
