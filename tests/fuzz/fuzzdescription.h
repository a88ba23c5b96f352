#pragma once

#include "dynamicrecords.h"
#include "fuzzlink.h"
#include "testbytes.h"

#include <QByteArray>
#include <QList>

// A dynamic device's description as a board sends it (full records, group by group):
// a parameter of every type, in areas with names, labels and hints, hidden-set items,
// non-volatile values and a hint table.
namespace fuzz {

// Records of group 1, 2 or 3.
inline QList<QByteArray> description(int group)
{
    if (group == 1) {
        QByteArray costs = u16(0) + u16(500);
        for (unsigned i = 0; i < 16; ++i)
            costs += u16(10 * i);
        QByteArray view;
        for (unsigned i = 0; i < 16; ++i)
            view += text(i == 0 ? "WELCOME" : "") + u16(0xFFFF) + u16(20 * i) + u16(0x41);
        return {record(uidOf(1, 0x09, 4, 1, 1), u16(1) + u16(0x1234) + u16(0x5678)),
                record(uidOf(1, 0x0A, 4, 1, 2), u16(0x0F00)),
                record(uidOf(1, 0x02, 1, 2, 2), u16(0) + u16(1000) + u16(50)),
                record(uidOf(1, 0x06, 1, 2, 0x800), u32(0x00010002)),
                record(uidOf(1, 0x05, 1, 2, 3), u16(0x0005)),
                record(uidOf(1, 0x05, 1, 2, 1), u16(0x0001)),
                record(uidOf(1, 0x07, 5, 0, 1), text("net")),
                record(uidOf(1, 0x07, 5, 0, 2), text("secret")),
                record(uidOf(1, 0x0B, 4, 2, 2), view),
                record(uidOf(1, 0x07, 4, 2, 0x800), text("maker")),
                record(uidOf(1, 0x02, 7, 5, 1), u16(1) + u16(9) + u16(3)),
                record(uidOf(1, 0x08, 15, 1, 4), costs),
                record(uidOf(1, 0x05, 15, 1, 10), u16('B' | 'G' << 8)),
                record(uidOf(1, 0x06, 15, 1, 1), u32(0x3))};
    }
    if (group == 2) {
        return {record(uidOf(2, 0x06, 15, 1, 1), u32(0xDEADBEEF)),
                record(uidOf(2, 0x02, 15, 1, 2), u16(0) + u16(100) + u16(7))};
    }
    QByteArray table = u16(0) + u16(1000);
    for (unsigned i = 0; i < 16; ++i)
        table += u16(5 * (i + 1));
    return {record(uidOf(3, 0x08, 1, 2, 2), table)};
}

// A group's records cut into blocks of at most size bytes, each with the position just
// after the last record that ends in it; the last block ends the group.
inline QList<FuzzLink::Block> blocksOf(const QList<QByteArray> &records, int size)
{
    QByteArray stream;
    QList<int> ends;
    for (const QByteArray &r : records) {
        stream += r;
        ends.append(stream.size());
    }
    QList<FuzzLink::Block> blocks;
    int start = 0;
    do {
        const int end = qMin(start + size, int(stream.size()));
        FuzzLink::Block block;
        block.data = stream.mid(start, end - start);
        for (int e : ends) {
            if (e > start && e <= end)
                block.limit = static_cast<unsigned char>(e - start);
        }
        block.flags = end == stream.size() ? 0x01 : 0x00;
        blocks.append(block);
        start = end;
    } while (start < stream.size());
    return blocks;
}

} // namespace fuzz
