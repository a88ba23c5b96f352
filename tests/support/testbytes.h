#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>

// Numbers as the boards, their frames and the files keep them: little-endian.

// The 16-bit word at `at` of bytes.
inline int word(const QByteArray &bytes, int at)
{
    return quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8;
}

inline QByteArray u16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

inline QByteArray u32(quint32 v)
{
    return u16(int(v & 0xFFFF)) + u16(int(v >> 16));
}

inline QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// count bytes valued from on, one more each.
inline QByteArray counting(int from, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(char(from + i));
    return out;
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
