#pragma once

#include "cfgpar.h"
#include "datastream.h"
#include "storereset.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// One chunk as a sender passes it on: its bytes and its parse limit.
using Chunk = QPair<QByteArray, int>;


// Stores uid (a group start word or one parameter) in chunks of chunkSize, as a sender
// loops; flags are added after storeBegin.
inline QList<Chunk> storeChunks(unsigned long uid, unsigned int flags, int chunkSize,
                                DataStream *stream = nullptr)
{
    DataStream local;
    DataStream &ds = stream ? *stream : local;
    ds.storeBegin(uid);
    ds.streamFlags |= flags;
    QList<Chunk> chunks;
    QByteArray out(chunkSize, '\0');
    do {
        const int n = ds.storeTo(reinterpret_cast<unsigned char *>(out.data()), chunkSize);
        chunks.append({out.left(n), ds.chunkComplete});
    } while (ds.curPar || ds.buffFill);
    return chunks;
}

inline QByteArray joined(const QList<Chunk> &chunks)
{
    QByteArray all;
    for (const Chunk &c : chunks)
        all += c.first;
    return all;
}

// Loads chunks as a receiver does; false when the stream's error flag ends it.
inline bool loadChunks(const QList<Chunk> &chunks, unsigned int flags,
                       DataStream *stream = nullptr)
{
    DataStream local;
    DataStream &ds = stream ? *stream : local;
    ds.loadBegin();
    ds.streamFlags |= flags;
    for (Chunk c : chunks) {
        ds.loadFrom(reinterpret_cast<unsigned char *>(c.first.data()), c.first.size(),
                    c.second);
        if (ds.streamFlags & DataStream::dsError)
            return false;
    }
    return true;
}

// The body one stream operation of par writes.
inline QByteArray bodyOf(CfgPar *par, bool full)
{
    QByteArray out(1 << 20, '\0');
    DataStream ds;
    ds.chunk = reinterpret_cast<unsigned char *>(out.data());
    ds.chunkSize = out.size();
    if (full)
        par->serialize(ds);
    else
        par->store(ds);
    return out.left(ds.chunkPos);
}

enum class BodyOp { Load, Unserialize, LoadSkip, UnserializeSkip };

// Runs one read operation of par over bytes; returns the bytes consumed, -1 on error.
inline int readBody(CfgPar *par, BodyOp op, QByteArray bytes)
{
    DataStream ds;
    ds.loadBegin();
    ds.chunk = reinterpret_cast<unsigned char *>(bytes.data());
    ds.chunkSize = bytes.size();
    switch (op) {
    case BodyOp::Load: par->load(ds); break;
    case BodyOp::Unserialize: par->unserialize(ds); break;
    case BodyOp::LoadSkip: par->loadSkip(ds); break;
    case BodyOp::UnserializeSkip: par->unserializeSkip(ds); break;
    }
    return (ds.streamFlags & DataStream::dsError) ? -1 : ds.chunkPos;
}
