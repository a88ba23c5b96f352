#pragma once

#include "testbytes.h"

#include <QByteArray>
#include <QtGlobal>

// A dynamic device's parameters as a board describes them and as its dumps keep them:
// each a record of a 32-bit UID and a body.

// The parameter types of the UID, bits 24 to 29.
constexpr int typeU16 = 0x02, typeM16 = 0x05, typeM32 = 0x06, typeStr = 0x07,
              typeArr = 0x08, typeBgr = 0x09, typeCol = 0x0A, typeView = 0x0B;

// The UID of item of area instance inst, of area kind, of the given type and group.
inline quint32 uidOf(int group, int type, int kind, int inst, int item)
{
    return quint32(group) << 30 | quint32(type) << 24 | quint32(kind) << 20
        | quint32(inst) << 12 | quint32(item);
}

// A text as a body holds it: its length, then its bytes.
inline QByteArray text(const QByteArray &s)
{
    return u16(s.size()) + s;
}

// A board's full record: the UID, then the body.
inline QByteArray record(quint32 uid, const QByteArray &body)
{
    return u32(uid) + body;
}
