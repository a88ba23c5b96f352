// Full read and full write of a fixed-layout controller over UDP against the board
// simulator, against the floor: the same frames to the same simulated board from a plain
// socket, waiting the same way. Run inside a private network namespace:
//   tests/harness/vqtest --net build/bench/models/bench_fixedtransfer [rounds]

#include "benchsupport.h"
#include "devicecfg.h"
#include "devvqfixed.h"
#include "maindialog.h"
#include "simboard.h"
#include "simudp.h"
#include "ui_maindialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>

namespace {

// The frames of one full read or write, as the link sends them.
QList<QByteArray> transferFrames(bool write)
{
    QList<QByteArray> frames;
    auto frame = [&](char code, int addr, int count) {
        QByteArray f;
        f.append(code).append('\0').append(char(addr & 0xFF)).append(char(addr >> 8));
        if (write)
            f.append(QByteArray(count, '\x11'));
        else
            f.append(char(count)).append('\0');
        frames << f;
    };
    if (write) {
        for (int off = 0; off < 8192; off += 60)
            frame(0x04, off, std::min(60, 8184 - off));
    } else {
        for (int off = 0; off < 8192; off += 60)
            frame(0x03, off, std::min(60, 8192 - off));
        for (int off = 0; off < 128; off += 60)
            frame(0x06, off, std::min(60, 128 - off));
        frame(0x06, 232, 2);   // the first generation's non-volatile word
    }
    return frames;
}

// The floor: the frames from a plain socket, each waited for as the link does.
double floorMs(const QList<QByteArray> &frames, int rounds)
{
    QUdpSocket client;
    client.bind(QHostAddress::AnyIPv4, 9300);
    QElapsedTimer clock;
    clock.start();
    for (int r = 0; r < rounds; ++r) {
        for (const QByteArray &f : frames) {
            client.writeDatagram(f, QHostAddress::LocalHost, SimUdp::boardPort);
            waitForDatagram(client);
            char in[64];
            client.readDatagram(in, sizeof in);
        }
    }
    return double(clock.nsecsElapsed()) / 1e6 / rounds;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    if (!benchEnvironmentReady())
        return 2;

    SimBoard board;
    board.triple[0] = 0x0102;
    board.triple[1] = 0x0100;
    board.triple[2] = 0x0201;
    SimUdp sim(&board);
    if (!sim.start())
        return 1;
    MainDialog window;
    QElapsedTimer wait;
    wait.start();
    while (window.ui->conStatus->text() != QLatin1String("Connected") && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!DeviceCfg::current) {
        std::fprintf(stderr, "the board did not connect\n");
        return 1;
    }
    QCoreApplication::processEvents();
    auto *model = static_cast<DevVqFixed *>(DeviceCfg::current);
    QProgressBar bar;

    QElapsedTimer clock;
    clock.start();
    bool failed = false;
    for (int r = 0; r < rounds; ++r)
        failed |= model->devRead(&bar);
    const double readMs = double(clock.nsecsElapsed()) / 1e6 / rounds;
    clock.restart();
    for (int r = 0; r < rounds; ++r)
        model->devWrite(&bar);
    const double writeMs = double(clock.nsecsElapsed()) / 1e6 / rounds;

    const double readFloor = floorMs(transferFrames(false), rounds);
    const double writeFloor = floorMs(transferFrames(true), rounds);
    std::printf("full read  (141 frames): %7.2f ms, floor %7.2f ms, ratio %.2f%s\n", readMs,
                readFloor, readMs / readFloor, failed ? " (failures!)" : "");
    std::printf("full write (137 frames): %7.2f ms, floor %7.2f ms, ratio %.2f\n", writeMs,
                writeFloor, writeMs / writeFloor);
    return 0;
}
