// Builds groups of parameters from the input, stores them through storeTo at random
// chunk sizes and loads the chunks back with loadFrom: full records into empty groups,
// value-only records into the same parameters with other values. What comes back must
// equal what was sent.
//
// Input: a flags byte, a seed for the chunk sizes (4 bytes), then parameters: class
// selector, group, area and item, and the values of the class.
#include "fuzzsupport.h"
#include "storetypes.h"

#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const unsigned codes[] = {0x02, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B};

// A string from the input; 0xFF asks for a long run of one byte, to reach the longest
// lengths without long inputs.
void fillString(String &s, fuzz::Reader &in, size_t &budget)
{
    const uint8_t n = in.byte();
    std::string text;
    if (n == 0xFF) {
        const size_t len = std::min<size_t>(in.u16(), budget);
        text.assign(len, char(in.byte() | 1));
    } else {
        const size_t avail = std::min<size_t>(n, in.left());
        const uint8_t *bytes = in.take(avail);
        text.assign(reinterpret_cast<const char *>(bytes), avail);
        for (char &c : text) {
            if (!c)
                c = '0';
        }
    }
    budget -= std::min(budget, text.size());
    s.len = 0;
    s.add(text.c_str());
}

void makeParameter(fuzz::Reader &in, size_t &budget)
{
    const unsigned code = codes[in.byte() % 8];
    const unsigned long group = in.byte() & 3;
    const unsigned long key = in.u16();  // area key and the item's low bits
    const unsigned long uid = group << 30 | code << 24 | (key << 8 & 0xFFF000)
                              | (key & 0x8FF);
    CfgPar *par = CfgPar::host[group].createItem(uid);
    FUZZ_CHECK(par && par->uid == uid);
    switch (code) {
    case 0x02: {
        auto *num = static_cast<Num *>(par);
        num->minVal = in.u16();
        num->maxVal = in.u16();
        num->val = in.u16();
        break;
    }
    case 0x05: static_cast<Mask16 *>(par)->val = in.u16(); break;
    case 0x06: static_cast<Mask32 *>(par)->val = in.u32(); break;
    case 0x07: fillString(static_cast<CfgParStr *>(par)->str, in, budget); break;
    case 0x08: {
        auto *values = static_cast<Values *>(par);
        values->minVal = in.u16();
        values->maxVal = in.u16();
        for (unsigned short &v : values->vals)
            v = in.u16();
        break;
    }
    case 0x09:
        for (unsigned short &v : static_cast<Background *>(par)->vals)
            v = in.u16();
        break;
    case 0x0A: static_cast<Colour *>(par)->val = in.u16(); break;
    case 0x0B: {
        const uint16_t present = in.u16();
        for (int i = 0; i < 16; ++i) {
            if (!(present >> i & 1))
                continue;
            CtViewText &line = static_cast<View *>(par)->vals[i];
            fillString(line.lineText, in, budget);
            line.color = in.u16();
            line.ypos = in.u16();
            line.fontAlign = in.u16();
        }
        break;
    }
    }
}

// Other values in every parameter, ranges kept.
void scramble(CfgPar *par)
{
    switch (CfgPar::typeCode(par->uid)) {
    case 0x02: static_cast<Num *>(par)->val ^= 0x5A5A; break;
    case 0x05: static_cast<Mask16 *>(par)->val ^= 0xFFFF; break;
    case 0x06: static_cast<Mask32 *>(par)->val ^= 0xFFFFFFFFul; break;
    case 0x07: static_cast<CfgParStr *>(par)->str.add("~"); break;
    case 0x08: static_cast<Values *>(par)->vals[7] ^= 1; break;
    case 0x09: static_cast<Background *>(par)->vals[1] ^= 1; break;
    case 0x0A: static_cast<Colour *>(par)->val ^= 1; break;
    case 0x0B: static_cast<View *>(par)->vals[5].lineText.add("~"); break;
    }
}

Bytes body(CfgPar *par, bool full)
{
    static Bytes out(DataStream::maxRecord);
    DataStream ds;
    ds.chunk = out.data();
    ds.chunkSize = int(out.size());
    if (full)
        par->serialize(ds);
    else
        par->store(ds);
    FUZZ_CHECK(ds.buffFill == 0);
    return Bytes(out.begin(), out.begin() + ds.chunkPos);
}

// A group as the records of one unbounded chunk.
Bytes image(unsigned long group, unsigned int flags)
{
    Bytes all;
    for (CfgPar *p = CfgPar::host[group].firstPar; p; p = p->next) {
        if ((flags & DataStream::dsHset) && !(p->uid & CfgPar::hsetBit))
            continue;
        for (int i = 0; i < 4; ++i)
            all.push_back(static_cast<unsigned char>(p->uid >> (8 * i)));
        const Bytes b = body(p, flags & DataStream::dsSerialize);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

struct Chunk {
    Bytes bytes;
    int limit;
};

uint32_t nextRandom(uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::vector<Chunk> send(DataStream &ds, unsigned long group, unsigned int flags,
                        uint32_t &seed)
{
    std::vector<Chunk> chunks;
    ds.storeBegin(group << 30);
    ds.streamFlags |= flags;
    Bytes out(253);
    do {
        const int size = 1 + int(nextRandom(seed) % 253);
        const int n = ds.storeTo(out.data(), size);
        FUZZ_CHECK(n >= 0 && n <= size);
        FUZZ_CHECK(ds.chunkComplete >= 0 && ds.chunkComplete <= n);
        // Only the last chunk may be short.
        FUZZ_CHECK(n == size || (!ds.curPar && !ds.buffFill));
        fuzz::checkStream(ds);
        chunks.push_back({Bytes(out.begin(), out.begin() + n), ds.chunkComplete});
    } while (ds.curPar || ds.buffFill);
    return chunks;
}

void receive(DataStream &ds, const std::vector<Chunk> &chunks, unsigned int flags)
{
    ds.loadBegin();
    ds.streamFlags |= flags;
    for (const Chunk &c : chunks) {
        // An exact-size copy, so a read past the chunk is caught.
        Bytes copy(c.bytes);
        ds.loadFrom(copy.empty() ? nullptr : copy.data(), int(copy.size()), c.limit);
        fuzz::checkStream(ds);
        FUZZ_CHECK(!(ds.streamFlags & DataStream::dsError));
    }
    FUZZ_CHECK(ds.buffFill == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool quiet = (qInstallMessageHandler(fuzz::quietMessages), true);
    (void)quiet;

    fuzz::Reader in(data, size);
    const uint8_t mode = in.byte();
    const bool full = mode & 0x01;
    unsigned int sendFlags = full ? unsigned(DataStream::dsSerialize) : 0u;
    if (mode & 0x02)
        sendFlags |= DataStream::dsHset;
    uint32_t seed = in.u32();
    size_t budget = 128 << 10;  // keeps long strings possible and runs quick
    for (int n = 0; !in.atEnd() && n < 400; ++n)
        makeParameter(in, budget);

    DataStream sender;
    DataStream other;
    // The receiver may be the sender's own stream, whose spill buffer has grown.
    DataStream &receiver = (mode & 0x04) ? sender : other;

    for (unsigned long g = 0; g < 4; ++g) {
        const Bytes sent = image(g, sendFlags);
        const std::vector<Chunk> chunks = send(sender, g, sendFlags, seed);
        Bytes joined;
        for (const Chunk &c : chunks)
            joined.insert(joined.end(), c.bytes.begin(), c.bytes.end());
        FUZZ_CHECK(joined == sent);

        if (full) {
            // The board's description of a group, read into empty lists.
            while (CfgPar::host[g].firstPar)
                delete CfgPar::host[g].firstPar;
            receive(receiver, chunks, DataStream::dsSerialize);
            FUZZ_CHECK(image(g, DataStream::dsSerialize) == sent);
            continue;
        }

        std::vector<CfgPar *> pars;
        std::vector<Bytes> expected;
        for (CfgPar *p = CfgPar::host[g].firstPar; p; p = p->next) {
            pars.push_back(p);
            if (CfgPar::typeCode(p->uid) == 0x02) {
                auto *num = static_cast<Num *>(p);
                const unsigned short v = num->clamp(num->val);
                expected.push_back({static_cast<unsigned char>(v),
                                    static_cast<unsigned char>(v >> 8)});
            } else {
                expected.push_back(body(p, false));
            }
        }
        for (size_t i = 0; i < pars.size(); ++i) {
            scramble(pars[i]);
            if ((sendFlags & DataStream::dsHset) && !(pars[i]->uid & CfgPar::hsetBit))
                expected[i] = body(pars[i], false);
        }
        receive(receiver, chunks, 0);
        size_t i = 0;
        for (CfgPar *p = CfgPar::host[g].firstPar; p; p = p->next, ++i) {
            FUZZ_CHECK(i < pars.size() && p == pars[i]);
            FUZZ_CHECK(body(p, false) == expected[i]);
        }
        FUZZ_CHECK(i == pars.size());
    }

    fuzz::clearGroups();
    return 0;
}
