// The read of a dynamic device's description of n parameters (16-bit masks of group 1 in
// areas of 1,000 items, 6-byte records in 60-byte blocks), served by a link inside the
// process so that only the program's own work is measured:
// - the store alone: the records parsed into empty groups (every UID new), then again
//   (every UID listed), in CPU time per record; past 4,000 records also a description
//   that names 4,000 UIDs over and over;
// - the whole devRead of a fresh model: parameters, editors and areas, in wall time, with
//   the growth of the resident memory.
// The window opens sockets, so it runs inside a private network namespace:
//   tests/harness/vqtest --net build-bench/bench/store/bench_dynamicread [n...]
// Memory figures are cleanest with one n per run.

#include "benchsupport.h"
#include "cfgpar.h"
#include "datastream.h"
#include "devcom2.h"
#include "devio.h"
#include "maindialog.h"
#include "par.h"
#include "storereset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

struct Block
{
    QByteArray data;
    unsigned char flags = 0;
    unsigned char limit = 0;
};

// Serves group 1 as the blocks given and groups 2 and 3 empty.
class DescriptionLink : public DevIo
{
public:
    DescriptionLink() : DevIo(nullptr) {}
    bool readCfg(unsigned char *, int, int) override { return false; }
    bool writeCfg(unsigned char *, int, int) override { return true; }
    bool saveCfg() override { return true; }
    bool readNvMem(unsigned char *, int, int) override { return false; }
    bool writeNvMem(unsigned char *, int, int) override { return true; }
    bool writeSerial(const char *) override { return true; }
    bool readMachineSetup(unsigned char *buf, int count) override
    {
        memset(buf, 0xFF, size_t(count));
        return true;
    }
    bool writeMachineSetup(unsigned char *, int) override { return true; }
    bool readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                    unsigned char *flags, unsigned char *limit) override
    {
        if (req) {
            group = int(req >> 30);
            next = 0;
        }
        if (group != 1 || next >= blocks.size()) {
            *count = 0;
            *flags = 0x01;
            *limit = 0;
            return true;
        }
        const Block &b = blocks.at(next++);
        memcpy(buf, b.data.constData(), size_t(b.data.size()));
        *count = static_cast<unsigned char>(b.data.size());
        *flags = b.flags;
        *limit = b.limit;
        return true;
    }
    bool writeDynCfg(unsigned char *, unsigned char, unsigned char, unsigned char) override
    {
        return true;
    }
    bool open(int) override { return true; }

    QList<Block> blocks;

private:
    int group = 0;
    int next = 0;
};

QByteArray u16(unsigned v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

// n records of UIDs numbered from 0 to uids - 1 over and over, cut into 60-byte blocks as
// a board sends them.
QList<Block> describe(int n, int uids)
{
    QByteArray stream;
    QList<int> ends;
    for (int i = 0; i < n; ++i) {
        const int k = i % uids;
        const unsigned uid = 1u << 30 | 0x05u << 24 | 6u << 20 | unsigned(k / 1000) << 12
                             | unsigned(k % 1000 + 1);
        stream += u16(uid & 0xFFFF) + u16(uid >> 16) + u16(unsigned(i));
        ends << stream.size();
    }
    QList<Block> blocks;
    int start = 0;
    int e = 0;
    do {
        Block b;
        const int end = qMin(start + 60, int(stream.size()));
        b.data = stream.mid(start, end - start);
        while (e < ends.size() && ends.at(e) <= end)
            b.limit = static_cast<unsigned char>(ends.at(e++) - start);
        b.flags = end == stream.size() ? 0x01 : 0x00;
        blocks << b;
        start = end;
    } while (start < stream.size());
    return blocks;
}


// Parses the blocks into the store; false when the stream failed.
bool parse(const QList<Block> &blocks)
{
    DataStream ds;
    ds.loadBegin();
    ds.streamFlags |= DataStream::dsSerialize;
    unsigned char buf[DevIo::maxDynBlock];
    for (const Block &b : blocks) {
        memcpy(buf, b.data.constData(), size_t(b.data.size()));
        ds.loadFrom(buf, b.data.size(), b.limit);
        if (ds.error())
            return false;
    }
    return true;
}

double residentMb()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6
                             : 0;
}

void storeAlone(int n, int uids)
{
    const QList<Block> blocks = describe(n, uids);
    clearGroups();
    int rounds = 0;
    double firstCpu = 0;
    double againCpu = 0;
    bool ok = true;
    // Enough rounds for a second of work or more, at least three.
    while (rounds < 3 || firstCpu + againCpu < 1.0) {
        clearGroups();
        double t0 = cpuSeconds();
        ok = parse(blocks);
        firstCpu += cpuSeconds() - t0;
        t0 = cpuSeconds();
        parse(blocks);
        againCpu += cpuSeconds() - t0;
        ++rounds;
        if (rounds >= 200)
            break;
    }
    const int listed = CfgPar::host[1].parCount;
    clearGroups();
    std::printf("store  %6d records of %5d UIDs: first %9.3f ms (%6.3f us/record), "
                "again %9.3f ms (%6.3f us/record), %5d listed%s\n",
                n, uids, 1e3 * firstCpu / rounds, 1e6 * firstCpu / rounds / n,
                1e3 * againCpu / rounds, 1e6 * againCpu / rounds / n, listed,
                ok ? "" : ", refused");
}

void wholeRead(MainDialog &window, DescriptionLink &link, int n)
{
    link.blocks = describe(n, n);
    clearGroups();
    auto *container = new QWidget;
    auto *model = new DevCom2(&window);
    model->createInterface(container);
    DeviceCfg::current = model;
    QCoreApplication::processEvents();
    const double before = residentMb();
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = cpuSeconds();
    const bool failed = model->devRead(nullptr);
    const double wallMs = double(clock.nsecsElapsed()) / 1e6;
    const double cpuMs = 1e3 * (cpuSeconds() - cpu0);
    const double grown = residentMb() - before;
    const int editors = container->findChildren<Par *>().size();
    std::printf("devRead %6d records: %9.1f ms wall, %9.1f ms cpu, %+8.1f MB resident, "
                "%5d editors, %5d listed%s\n",
                n, wallMs, cpuMs, grown, editors, int(CfgPar::host[1].parCount),
                failed ? ", read failed" : "");
    std::fflush(stdout);
    DeviceCfg::current = nullptr;
    delete container;
    delete model;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clearGroups();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!benchEnvironmentReady())
        return 2;
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {1000, 4096, 5000, 20000};

    // Past 4,000 UIDs also the same count of records naming 4,000 UIDs over and over.
    for (int n : sizes) {
        storeAlone(n, n);
        if (n > 4000)
            storeAlone(n, 4000);
    }

    DescriptionLink link;
    DevIo::scanEnabled = false;
    MainDialog window;
    window.io = &link;
    for (int n : sizes)
        wholeRead(window, link, n);
    return 0;
}
