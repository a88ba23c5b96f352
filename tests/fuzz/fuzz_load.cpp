// Feeds arbitrary chunks, limits and flags into DataStream::loadFrom, in both encodings,
// over groups that hold a parameter of every class.
//
// Input: a flags byte, then chunks: length byte (0xFF: a negative length, no data),
// limit byte, that many data bytes.
#include "fuzzsupport.h"

#include <vector>

namespace {

const unsigned codes[] = {0x02, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B};

// Items 0x001 and 0x801 (hidden set) of every class in every group.
void listParameters()
{
    for (unsigned long g = 0; g < 4; ++g) {
        for (unsigned code : codes) {
            for (unsigned long item : {0x001ul, 0x801ul})
                CfgPar::host[g].createItem(g << 30 | code << 24 | item);
        }
    }
}

int limitFor(uint8_t code, int len)
{
    const int small = int(int8_t(code));
    if (small < -64)
        return len + small + 128;  // 0 to 63 beyond the chunk's end
    return small;
}

void storeEverything()
{
    unsigned char out[60];
    for (unsigned int flags : {0u, unsigned(DataStream::dsSerialize)}) {
        for (unsigned long g = 0; g < 4; ++g) {
            DataStream ds;
            ds.storeBegin(g << 30);
            ds.streamFlags |= flags;
            int total = 0;
            do {
                const int n = ds.storeTo(out, sizeof out);
                FUZZ_CHECK(n >= 0 && n <= int(sizeof out));
                FUZZ_CHECK(ds.chunkComplete >= 0 && ds.chunkComplete <= n);
                fuzz::checkStream(ds);
                total += n;
            } while (ds.curPar || ds.buffFill);
            (void)total;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool quiet = (qInstallMessageHandler(fuzz::quietMessages), true);
    (void)quiet;

    fuzz::Reader in(data, size);
    const uint8_t mode = in.byte();
    if (mode & 0x04)
        listParameters();

    DataStream ds;
    ds.loadBegin();
    if (mode & 0x01)
        ds.streamFlags |= DataStream::dsSerialize;
    if (mode & 0x02)
        ds.streamFlags |= DataStream::dsHset;

    int chunks = 0;
    while (!in.atEnd() && chunks++ < 4096) {
        const uint8_t lenCode = in.byte();
        const uint8_t limitCode = in.byte();
        int len = lenCode == 0xFF ? -1 : lenCode;
        std::vector<unsigned char> chunk;
        if (len > 0) {
            len = int(std::min<size_t>(size_t(len), in.left()));
            const uint8_t *bytes = in.take(size_t(len));
            chunk.assign(bytes, bytes + len);
        }
        const int limit = limitFor(limitCode, len);
        // Before a chunk, the flags say whether to start a new load sequence.
        if ((mode & 0x08) && limitCode == 0x80) {
            const unsigned int keep = ds.streamFlags & ~unsigned(DataStream::dsError);
            ds.loadBegin();
            ds.streamFlags |= keep;
        }
        const unsigned int before = ds.streamFlags;
        ds.loadFrom(chunk.empty() ? nullptr : chunk.data(), len, limit);
        fuzz::checkStream(ds);
        // The error flag is sticky.
        if (before & DataStream::dsError)
            FUZZ_CHECK(ds.streamFlags == before);
    }

    storeEverything();
    fuzz::clearGroups();
    return 0;
}
