/*
 * Plays the device end of a link from memory. The caller fills the blocks and the setup, the reads
 * hand them out, and requests, answers and writes collect in lists to inspect afterwards. The
 * cursor into the blocks goes back to the start only in clear(), so clear() comes before the next
 * input's blocks are filled in. A write over its size limit returns false and leaves no record.
 */
#include "fuzzlink.h"

#include <algorithm>
#include <cstring>

FuzzLink::FuzzLink(QObject *parent)
    : DevIo(parent)
{
}

void FuzzLink::clear()
{
    blocks.clear();
    lastBlocks = true;
    setup.clear();
    requests.clear();
    answers.clear();
    setupReads = 0;
    setupWrites.clear();
    dynWrites.clear();
    firmware.clear();
    resets = 0;
    served = 0;
}

bool FuzzLink::readCfg(unsigned char *, int, int)
{
    return false;
}

bool FuzzLink::writeCfg(unsigned char *, int, int count)
{
    return count <= maxPayload;
}

bool FuzzLink::saveCfg()
{
    return true;
}

bool FuzzLink::readNvMem(unsigned char *, int, int)
{
    return false;
}

bool FuzzLink::writeNvMem(unsigned char *, int, int count)
{
    return count <= maxPayload;
}

bool FuzzLink::writeSerial(const char *)
{
    return true;
}

bool FuzzLink::readMachineSetup(unsigned char *buf, int count)
{
    // Counted before the checks, so refused reads count too; those leave buf untouched.
    ++setupReads;
    if (setup.isEmpty() || count > maxPayload)
        return false;
    const int n = std::min(count, int(setup.size()));
    std::memcpy(buf, setup.constData(), size_t(n));
    // Pads a short setup: 10 bytes of it read with a count of 16 give those 10, then six of 0xFF.
    std::memset(buf + n, 0xFF, size_t(count - n));
    return true;
}

bool FuzzLink::writeMachineSetup(unsigned char *buf, int count)
{
    if (count > maxPayload)
        return false;
    // Copies the bytes, so the record outlives the caller's buffer.
    setupWrites.append(QByteArray(reinterpret_cast<const char *>(buf), count));
    return true;
}

bool FuzzLink::readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                          unsigned char *flags, unsigned char *limit)
{
    // Every call adds one entry here and one to answers, so equal indexes belong together.
    requests.append(req);
    Block block;
    if (served < blocks.size()) {
        block = blocks.at(served++);
    } else if (lastBlocks) {
        block.flags = 0x01;
    } else {
        answers.append(-1);
        return false;
    }
    answers.append(block.flags);
    // Bytes past maxDynBlock are dropped, not kept for the next read, as served has already moved
    // on.
    const int n = std::min(int(block.data.size()), maxDynBlock);
    if (count)
        *count = static_cast<unsigned char>(n);
    if (flags)
        *flags = block.flags;
    if (limit)
        *limit = block.limit;
    if (buf && n > 0)
        std::memcpy(buf, block.data.constData(), size_t(n));
    return true;
}

bool FuzzLink::writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                           unsigned char complete)
{
    if (count > maxPayload)
        return false;
    dynWrites.append({QByteArray(reinterpret_cast<const char *>(buf), count), seq, complete});
    return true;
}

bool FuzzLink::open(int)
{
    return false;
}

bool FuzzLink::reset()
{
    ++resets;
    return true;
}

bool FuzzLink::frmData(unsigned short param, const QByteArray &data)
{
    if (data.size() > maxFirmwareFrame)
        return false;
    firmware.append({param, data});
    return true;
}
