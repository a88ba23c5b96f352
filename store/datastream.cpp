#include "datastream.h"

#include "cfgpar.h"
#include "littleendian.h"

#include <algorithm>
#include <cstring>

DataStream::DataStream()
    : curPar(nullptr)
    , chunk(nullptr)
    , chunkPos(0)
    , chunkSize(0)
    , chunkComplete(0)
    , buff(nullptr)
    , buffRead(0)
    , buffFill(0)
    , buffSize(0)
    , streamFlags(0)
{
}

// Only buff is owned; chunk belongs to the caller.
DataStream::~DataStream()
{
    delete[] buff;
}

// Clears the flags, so dsSerialize or dsHset has to be set after this call and before the first
// storeTo.
void DataStream::storeBegin(unsigned long uid)
{
    chunk = nullptr;
    chunkPos = 0;
    chunkSize = 0;
    chunkComplete = 0;
    buffRead = 0;
    buffFill = 0;
    streamFlags = 0;
    CfgParHost &list = CfgPar::host[CfgPar::group(uid)];
    // A uid whose low 30 bits are zero walks the group's whole list; any other stores one item, or
    // nothing when curPar is null.
    if ((uid & 0x3FFFFFFFul) == 0) {
        curPar = list.firstPar;
    } else {
        curPar = list.findItem(uid);
        streamFlags |= dsSingle;
    }
}

int DataStream::storeTo(unsigned char *out, int size)
{
    if (!out || size < 0)
        size = 0;
    chunk = out;
    chunkPos = 0;
    chunkSize = size;
    chunkComplete = 0;

    const int pending = buffFill - buffRead;
    if (pending > 0) {
        const int n = std::min(pending, size);
        if (n > 0)
            memcpy(out, buff + buffRead, n);
        buffRead += n;
        chunkPos = n;
        // Resetting the fill to 0 lets the test after each record below tell whether that record
        // fitted.
        if (buffRead == buffFill) {
            buffRead = 0;
            buffFill = 0;
            chunkComplete = chunkPos;
        }
    }

    while (curPar && chunkPos < size) {
        CfgPar *par = curPar;
        // Advancing first keeps the continue below from meeting the same parameter again.
        curPar = (streamFlags & dsSingle) ? nullptr : par->next;
        if ((streamFlags & dsHset) && !(par->uid & CfgPar::hsetBit))
            continue;
        writeU32(par->uid);
        if (streamFlags & dsSerialize)
            par->serialize(*this);
        else
            par->store(*this);
        // An empty spill buffer means the record ended inside this chunk. If 10 bytes are free and
        // a 14-byte record starts, 4 bytes spill and chunkComplete stays where that record began.
        if (buffFill == 0)
            chunkComplete = chunkPos;
    }
    return chunkPos;
}

void DataStream::loadBegin()
{
    chunk = nullptr;
    chunkPos = 0;
    chunkSize = 0;
    buffRead = 0;
    buffFill = 0;
    streamFlags = 0;
    recordsLeft = -1;
}

void DataStream::loadFrom(unsigned char *in, int len, int limit)
{
    // After an error the records that follow cannot be delimited any more.
    if (streamFlags & dsError)
        return;
    if (!in || len < 0)
        len = 0;
    chunk = in;
    chunkPos = 0;
    chunkSize = len;

    while (limit > 0 && chunkPos < limit) {
        if (recordsLeft == 0) {
            streamFlags |= dsError;
            return;
        }
        if (recordsLeft > 0)
            --recordsLeft;
        const unsigned long uid = readU32();
        if (streamFlags & dsError)
            return;
        CfgParHost &list = CfgPar::host[CfgPar::group(uid)];
        CfgPar *par = (streamFlags & dsSerialize) ? list.createItem(uid) : list.findItem(uid);
        // A full body that was not taken cannot be passed over by its value-only size.
        if (!par && (streamFlags & dsSerialize)) {
            streamFlags |= dsError;
            return;
        }
        if (par) {
            if (named)
                named->insert(par);
            const bool skipIt = (streamFlags & dsHset) && (uid & CfgPar::hsetBit);
            if (streamFlags & dsSerialize) {
                if (skipIt)
                    par->unserializeSkip(*this);
                else
                    par->unserialize(*this);
            } else {
                if (skipIt)
                    par->loadSkip(*this);
                else
                    par->load(*this);
            }
        } else if (!skipParLoad(uid)) {
            streamFlags |= dsError;
            return;
        }
        if (streamFlags & dsError)
            return;
    }

    if (chunkPos < len) {
        const int n = len - chunkPos;
        if (buffFill + n > maxRecord) {
            streamFlags |= dsError;
            return;
        }
        spill(in + chunkPos, n);
    }
}

bool DataStream::skipParLoad(unsigned long uid)
{
    const unsigned code = CfgPar::typeCode(uid);
    // A code without a class becomes 0, which has no case and so ends in default.
    switch (CfgPar::hasClass(code) ? code : 0) {
    case 0x02:
    case 0x05:
    case 0x0A:
        skip(2);
        break;
    case 0x06:
        skip(4);
        break;
    case 0x07:
        skipString();
        break;
    case 0x08:
        skip(32);
        break;
    case 0x09:
        skip(6);
        break;
    case 0x0B:
        // The six bytes are the three u16 words CtViewText puts after its text; a failed read ends
        // the loop early.
        for (int i = 0; i < 16 && !(streamFlags & dsError); ++i) {
            skipString();
            skip(6);
        }
        break;
    default:
        return false;
    }
    return true;
}

void DataStream::write(const unsigned char *src, int n)
{
    if (n <= 0)
        return;
    // Bytes spill only once the chunk is full, so later writes follow them into the buffer and the
    // order holds.
    if (chunk && chunkPos < chunkSize) {
        const int k = std::min(chunkSize - chunkPos, n);
        memcpy(chunk + chunkPos, src, k);
        chunkPos += k;
        src += k;
        n -= k;
    }
    if (n > 0)
        spill(src, n);
}

void DataStream::spill(const unsigned char *src, int n)
{
    if (buffFill + n > buffSize) {
        // Doubling keeps a long record arriving in small chunks linear; a record never
        // needs more than maxRecord, so the doubling stops there.
        const int size = std::max(buffFill + n, std::min(2 * buffSize, int(maxRecord)));
        auto *grown = new unsigned char[size];
        if (buffFill)
            memcpy(grown, buff, buffFill);
        delete[] buff;
        buff = grown;
        buffSize = size;
    }
    memcpy(buff + buffFill, src, n);
    buffFill += n;
}

// Takes spilled bytes first, then the chunk, so a field cut between chunks comes out whole. On a
// shortfall the spilled part is already consumed and dst may be half filled, which is why the
// number readers return their fallback instead.
bool DataStream::take(unsigned char *dst, int n)
{
    if (n <= 0)
        return true;
    const int pending = buffFill - buffRead;
    if (pending > 0) {
        const int k = std::min(pending, n);
        if (dst) {
            memcpy(dst, buff + buffRead, k);
            dst += k;
        }
        buffRead += k;
        n -= k;
        if (buffRead == buffFill) {
            buffRead = 0;
            buffFill = 0;
        }
        if (n == 0)
            return true;
    }
    if (!chunk || chunkSize - chunkPos < n) {
        streamFlags |= dsError;
        return false;
    }
    if (dst)
        memcpy(dst, chunk + chunkPos, n);
    chunkPos += n;
    return true;
}

void DataStream::read(unsigned char *dst, int n)
{
    take(dst, n);
}

void DataStream::skip(int n)
{
    take(nullptr, n);
}

void DataStream::writeU16(unsigned short v)
{
    unsigned char bytes[2];
    LittleEndian::writeU16(bytes, v);
    write(bytes, 2);
}

void DataStream::writeU32(unsigned long v)
{
    unsigned char bytes[4];
    LittleEndian::writeU32(bytes, v);
    write(bytes, 4);
}

unsigned short DataStream::readU16(unsigned short fallback)
{
    unsigned char bytes[2];
    if (!take(bytes, 2))
        return fallback;
    return LittleEndian::readU16(bytes);
}

unsigned long DataStream::readU32(unsigned long fallback)
{
    unsigned char bytes[4];
    if (!take(bytes, 4))
        return fallback;
    return LittleEndian::readU32(bytes);
}

int DataStream::readStringLength()
{
    unsigned char bytes[2];
    if (!take(bytes, 2))
        return -1;
    const int n = LittleEndian::readU16(bytes);
    if (n > 0xFFFE) {
        streamFlags |= dsError;
        return -1;
    }
    return n;
}

void DataStream::skipString()
{
    const int n = readStringLength();
    if (n > 0)
        skip(n);
}
