#pragma once

#include "fuzzsupport.h"

#include <QByteArray>

#include <cstring>
#include <memory>

namespace fuzz {

// One operation of a link, with its arguments, as an input describes it; for the targets
// of the links' replies.
struct Command
{
    enum Kind {
        Versions,
        ReadCfg,
        ReadNvMem,
        ReadDynCfg,
        WriteCfg,
        WriteNvMem,
        WriteDynCfg,
        SaveCfg,
        WriteSerial,
        ReadMachineSetup,
        WriteMachineSetup,
        Login,
        Reset,
        Firmware,
    };

    Kind kind = Versions;
    int addr = 0;
    int count = 0;
    unsigned int req = 0;
    unsigned char seq = 0;
    unsigned char complete = 0;
    unsigned short param = 0;
    QByteArray data;
};

// What an operation gave: its result and what it wrote to its outputs, which start as
// 0xAA bytes.
struct Outcome
{
    bool ok = false;
    QByteArray out;
};

inline QByteArray takeBytes(Reader &in, size_t n)
{
    const size_t size = n < in.left() ? n : in.left();
    return QByteArray(reinterpret_cast<const char *>(in.take(size)), int(size));
}

// Reads the arguments of kind. Counts go a little past the limit of 60, addresses past
// 16 bits.
inline Command readCommand(Reader &in, Command::Kind kind)
{
    Command c;
    c.kind = kind;
    switch (kind) {
    case Command::ReadCfg:
    case Command::ReadNvMem:
    case Command::WriteCfg:
    case Command::WriteNvMem: {
        const uint8_t high = in.byte();
        c.addr = in.u16() | (high & 0x80 ? 0x10000 : 0);
        c.count = high % 64;
        if (kind == Command::WriteCfg || kind == Command::WriteNvMem)
            c.data = takeBytes(in, size_t(c.count));
        break;
    }
    case Command::ReadDynCfg:
        c.req = in.u32();
        break;
    case Command::WriteDynCfg:
        c.count = in.byte() % 64;
        c.seq = in.byte();
        c.complete = in.byte();
        c.data = takeBytes(in, size_t(c.count));
        break;
    case Command::WriteSerial:
        c.data = takeBytes(in, in.byte() % 21);
        break;
    case Command::Login:
        c.data = takeBytes(in, in.byte());
        break;
    case Command::ReadMachineSetup:
    case Command::WriteMachineSetup:
        c.count = in.byte() % 64;
        if (kind == Command::WriteMachineSetup)
            c.data = takeBytes(in, size_t(c.count));
        break;
    case Command::Firmware:
        c.param = in.u16();
        c.data = takeBytes(in, in.byte());
        break;
    default:
        break;
    }
    // A write as long as it counts, however short the input.
    if (c.data.size() < c.count)
        c.data.append(QByteArray(c.count - c.data.size(), '\0'));
    return c;
}

// A buffer of exactly size bytes on the heap, so that the sanitizer sees any byte past it.
class ExactBuffer
{
public:
    explicit ExactBuffer(int size)
        : bytes(new unsigned char[size_t(size)])
        , size(size)
    {
        std::memset(bytes.get(), 0xAA, size_t(size));
    }
    unsigned char *get() { return bytes.get(); }
    QByteArray text() const
    {
        return QByteArray(reinterpret_cast<const char *>(bytes.get()), size);
    }

private:
    std::unique_ptr<unsigned char[]> bytes;
    int size;
};

// Runs c on link, whose readDynCfg delivers at most dynBlock bytes; the operations the
// link does not offer are left to the caller. For readDynCfg the outputs are count, flags
// and limit, then the block buffer.
template <class Link>
Outcome runCommand(Link *link, const Command &c, int dynBlock)
{
    Outcome r;
    auto *data = reinterpret_cast<unsigned char *>(const_cast<char *>(c.data.constData()));
    switch (c.kind) {
    case Command::Versions:
        r.ok = link->versions();
        break;
    case Command::ReadCfg:
    case Command::ReadNvMem:
    case Command::ReadMachineSetup: {
        ExactBuffer buf(c.count);
        if (c.kind == Command::ReadCfg)
            r.ok = link->readCfg(buf.get(), c.addr, c.count);
        else if (c.kind == Command::ReadNvMem)
            r.ok = link->readNvMem(buf.get(), c.addr, c.count);
        else
            r.ok = link->readMachineSetup(buf.get(), c.count);
        r.out = buf.text();
        break;
    }
    case Command::ReadDynCfg: {
        ExactBuffer buf(dynBlock);
        unsigned char outputs[3] = {0xAA, 0xAA, 0xAA};
        r.ok = link->readDynCfg(buf.get(), c.req, &outputs[0], &outputs[1], &outputs[2]);
        r.out = QByteArray(reinterpret_cast<const char *>(outputs), 3) + buf.text();
        break;
    }
    case Command::WriteCfg:
        r.ok = link->writeCfg(data, c.addr, c.count);
        break;
    case Command::WriteNvMem:
        r.ok = link->writeNvMem(data, c.addr, c.count);
        break;
    case Command::WriteDynCfg:
        r.ok = link->writeDynCfg(c.count ? data : nullptr, static_cast<unsigned char>(c.count),
                                 c.seq, c.complete);
        break;
    case Command::SaveCfg:
        r.ok = link->saveCfg();
        break;
    case Command::WriteMachineSetup:
        r.ok = link->writeMachineSetup(data, c.count);
        break;
    case Command::WriteSerial:
        // The text ends at its first NUL.
        r.ok = link->writeSerial(c.data.constData());
        break;
    default:
        break;
    }
    return r;
}

// The outputs an operation leaves untouched when it fails, as runCommand reports them.
inline QByteArray untouched(const Command &c, int dynBlock)
{
    switch (c.kind) {
    case Command::ReadCfg:
    case Command::ReadNvMem:
    case Command::ReadMachineSetup:
        return QByteArray(c.count, char(0xAA));
    case Command::ReadDynCfg:
        return QByteArray(3 + dynBlock, char(0xAA));
    default:
        return QByteArray();
    }
}

} // namespace fuzz
