/*
 * Wraps a byte string as a parameter of type code 0x07 and passes both encodings to the string's
 * stream operators.
 */
#include "cfgparstr.h"

#include "datastream.h"

#include <cstring>

void CfgParStr::init(unsigned long id, const String &value)
{
    str = value;
    CfgPar::init(id | 0x7000000);
}

void CfgParStr::serialize(DataStream &ds)
{
    store(ds);
}

void CfgParStr::unserialize(DataStream &ds)
{
    load(ds);
}

void CfgParStr::unserializeSkip(DataStream &ds)
{
    loadSkip(ds);
}

void CfgParStr::loadSkip(DataStream &ds)
{
    ds.skipString();
}

void CfgParStr::store(DataStream &ds)
{
    ds << str;
}

void CfgParStr::load(DataStream &ds)
{
    ds >> str;
}

// dst needs room for str.len bytes; an empty string writes nothing and returns 0.
int CfgParStr::copyTo(char *dst)
{
    if (str.len)
        memcpy(dst, str.chars, str.len);
    return str.len;
}
