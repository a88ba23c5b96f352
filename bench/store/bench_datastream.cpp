// Streams a group of 2,000 mixed parameters through 60-byte chunks both ways and prints
// bytes per second, and the allocations a pass makes once the spill buffer has grown;
// then the longest record there can be, a view of sixteen longest lines, into a fresh
// stream, whose spill buffer grows chunk by chunk.
#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Counts calls of the operator new replaced below; memory taken by calling malloc directly does
// not show up here.
std::atomic<long> allocations{0};

// One storeTo result kept with the chunkComplete value that went with it, so that load can replay
// the stream exactly as it was cut.
struct Chunk {
    unsigned char bytes[60];
    int size;
    int limit;
};

const unsigned long group1 = 0x40000000;
const unsigned long group2 = 0x80000000;
const int parameterCount = 2000;

void makeGroup()
{
    static const unsigned codes[] = {0x02, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B};
    for (int i = 0; i < parameterCount; ++i) {
        const unsigned code = codes[i % 8];
        // Bits 24 and up hold the type code, bits 12 to 19 the running block, the low bits the
        // place in it. For i = 19: code 0x07, 19 / 8 = 2, 19 % 8 = 3, giving 0x47002003. The 250
        // blocks fit the eight bits, so no uid repeats.
        const unsigned long uid = group1 | code << 24 | (unsigned(i) / 8) << 12 | unsigned(i % 8);
        CfgPar *par = CfgPar::host[1].createItem(uid);
        switch (code) {
        case 0x02: {
            auto *num = static_cast<CfgParN<unsigned short, 0x2000000> *>(par);
            num->maxVal = 1000;
            num->val = quint16(i % 1000);
            break;
        }
        case 0x07:
            static_cast<CfgParStr *>(par)->str.add("Program 12");
            break;
        case 0x0B: {
            auto *view = static_cast<CfgParArr<CtViewText, 16, 0xB000000> *>(par);
            (*view)[0].lineText.add("WELCOME");
            (*view)[1].lineText.add("Insert coins");
            (*view)[2].lineText.add("Price: 2.00");
            break;
        }
        default:
            break;
        }
    }
}

void clearGroup()
{
    // Ends only because deleting a parameter takes it out of its list, which moves firstPar on.
    while (CfgPar::host[1].firstPar)
        delete CfgPar::host[1].firstPar;
}

void makeLongestView()
{
    CfgPar *par = CfgPar::host[2].createItem(group2 | 0x0B000000 | 0x1001);
    auto *view = static_cast<CfgParArr<CtViewText, 16, 0xB000000> *>(par);
    // 65,534 characters, so the sixteen lines hold 1,048,544 characters together.
    const std::string line(0xFFFE, 'W');
    for (int i = 0; i < 16; ++i)
        (*view)[i].lineText.add(line.c_str());
}

long store(DataStream &ds, unsigned int flags, std::vector<Chunk> &out,
           unsigned long group = group1)
{
    out.clear();
    ds.storeBegin(group);
    // Set after storeBegin, so that nothing it initialises can undo the flags.
    ds.streamFlags |= flags;
    long bytes = 0;
    // Goes on while a parameter is left or bytes still wait in the buffer: the last parameter may
    // be taken up before its bytes have all gone out.
    do {
        Chunk c;
        c.size = ds.storeTo(c.bytes, sizeof c.bytes);
        c.limit = ds.chunkComplete;
        bytes += c.size;
        out.push_back(c);
    } while (ds.curPar || ds.buffFill);
    return bytes;
}

void load(DataStream &ds, unsigned int flags, std::vector<Chunk> &chunks)
{
    ds.loadBegin();
    ds.streamFlags |= flags;
    for (Chunk &c : chunks) {
        ds.loadFrom(c.bytes, c.size, c.limit);
        if (ds.streamFlags & DataStream::dsError) {
            fprintf(stderr, "load failed\n");
            exit(1);
        }
    }
}

template <typename F>
void measure(const char *name, long bytesPerPass, F pass)
{
    pass();  // grows the spill buffer
    const long before = allocations;
    int passes = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> elapsed{};
    // Runs at least one pass and stops after the first that ends past one second, so the divisor
    // passes is never zero.
    do {
        pass();
        ++passes;
        elapsed = std::chrono::steady_clock::now() - start;
    } while (elapsed.count() < 1.0);
    const double perPass = double(allocations - before) / passes;
    printf("%-34s %9.1f MB/s  %8.0f passes/s  %6.1f allocations/pass\n", name,
           double(bytesPerPass) * passes / elapsed.count() / 1e6, passes / elapsed.count(),
           perPass);
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

void *operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would be taken for exhausted memory, so at least one byte
    // is asked for.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

int main()
{
    qInstallMessageHandler(quiet);
    makeGroup();
    DataStream ds;
    std::vector<Chunk> chunks;
    // Reserved up front, and clear keeps the capacity, so collecting up to 8192 chunks adds no
    // allocation to the store passes.
    chunks.reserve(8192);

    const long valueBytes = store(ds, 0, chunks);
    printf("group of %d parameters: %ld bytes value-only, ", parameterCount, valueBytes);
    std::vector<Chunk> fullChunks;
    fullChunks.reserve(8192);
    const long fullBytes = store(ds, DataStream::dsSerialize, fullChunks);
    printf("%ld bytes full, %zu chunks of 60\n", fullBytes, fullChunks.size());

    measure("store value-only", valueBytes, [&] { store(ds, 0, chunks); });
    measure("load value-only (listed)", valueBytes, [&] { load(ds, 0, chunks); });
    measure("store full", fullBytes, [&] { store(ds, DataStream::dsSerialize, fullChunks); });
    // A board's description read into empty lists; creating the parameters allocates.
    measure("load full (creates parameters)", fullBytes, [&] {
        // Emptying the group is inside the timed pass; the load that follows leaves it full again
        // for the next measurement.
        clearGroup();
        load(ds, DataStream::dsSerialize, fullChunks);
    });
    measure("load full (listed, updates)", fullBytes,
            [&] { load(ds, DataStream::dsSerialize, fullChunks); });

    makeLongestView();
    std::vector<Chunk> longChunks;
    const long longBytes = store(ds, DataStream::dsSerialize, longChunks, group2);
    printf("longest record: %ld bytes, %zu chunks of 60\n", longBytes, longChunks.size());
    measure("load longest record (fresh stream)", longBytes, [&] {
        // A new stream per pass, so growing the buffer is paid for each time rather than only in
        // the warm-up pass.
        DataStream fresh;
        load(fresh, DataStream::dsSerialize, longChunks);
    });
    return 0;
}
