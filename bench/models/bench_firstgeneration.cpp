// From connection to the resynchronised interface for the first-generation controller:
// building the interface, reading the board over UDP (the simulator) and resynchronising
// every editor, each timed apart; and the program's resident memory with the interface.
// Run inside a private network namespace:
//   tests/harness/vqtest --net build/bench/models/bench_firstgeneration
// With VQ_BENCH_NO_STYLE set the interface is built without the style sheet, which shows
// what the sheet costs.

#include "benchsupport.h"
#include "devicecfg.h"
#include "devvqfixed.h"
#include "maindialog.h"
#include "par.h"
#include "simboard.h"
#include "simudp.h"
#include "ui_maindialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include <cstdio>

namespace {

QByteArray residentMemory()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed();
    }
    return "?";
}

double msSince(QElapsedTimer &clock)
{
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setStyle("fusion");
    QApplication app(argc, argv);
    if (!benchEnvironmentReady())
        return 2;

    MainDialog window;
    window.show();
    QCoreApplication::processEvents();
    std::printf("resident memory, model list:     %s\n", residentMemory().constData());

    if (qEnvironmentVariableIsSet("VQ_BENCH_NO_STYLE"))
        window.setStyleSheet(QString());
    QElapsedTimer clock;
    clock.start();
    window.ui->scrollAreaWidgetContents
        ->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)
        .at(0)
        ->click();
    const double buildMs = msSince(clock);
    QCoreApplication::processEvents();
    std::printf("resident memory, interface built: %s\n", residentMemory().constData());

    SimBoard board;
    board.triple[0] = 0x0103;
    board.triple[1] = 0x0100;
    board.triple[2] = 0x0201;
    SimUdp sim(&board);
    if (!sim.start())
        return 1;
    // Let discovery find the board and the window read it once, then time a read alone.
    QElapsedTimer wait;
    wait.start();
    while (window.ui->conStatus->text() != QLatin1String("Connected") && wait.elapsed() < 6000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    while (!window.ui->progressBar->isHidden() && wait.elapsed() < 12000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    auto *model = static_cast<DevVqFixed *>(DeviceCfg::current);
    QProgressBar bar;
    clock.restart();
    const bool failed = model->devRead(&bar);
    const double readMs = msSince(clock);
    {
        ParUpdatesBlocker quiet;
        window.syncMemToPar();
    }
    const double syncMs = msSince(clock);
    QCoreApplication::processEvents();

    std::printf("build %.1f ms, read %.1f ms%s, sync %.1f ms: build and sync %.1f ms\n",
                buildMs, readMs, failed ? " (failed!)" : "", syncMs, buildMs + syncMs);
    return 0;
}
