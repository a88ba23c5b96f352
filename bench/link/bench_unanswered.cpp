// How long a board that does not answer keeps the event loop from running: the longest
// gap between the ticks of a 1 ms timer while
//   - the USB link scans an emulated board that never answers its identification, or
//     never its product string (the scan is run every 1.2 s instead of every 4 s, tries
//     times), and
//   - the network link connects to a bridge address that takes no connection (its SYN is
//     dropped, so the connect waits for its whole time-out).
// Run inside a private network namespace, under umockdev for the USB part:
//   tests/harness/vqtest --net --usb build-bench/bench/link/bench_unanswered [tries]

#include "benchsupport.h"
#include "devio.h"
#include "recordingmodel.h"
#include "silentlistener.h"
#include "simboard.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "tcpio.h"
#include "usbio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The longest gap between two ticks of a 1 ms timer while work runs, in ms.
class GapMeter
{
public:
    GapMeter()
    {
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        longest = 0;
        ticks = 0;
        clock.start();
        last = 0;
        ticker.start(1);
    }

    void stop() { ticker.stop(); }

    double longestMs() const { return double(longest) / 1e6; }
    int tickCount() const { return ticks; }

private:
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        ++ticks;
    }

    QTimer ticker;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int ticks = 0;
};

// Runs the event loop for ms.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int tries = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    if (!benchEnvironmentReady())
        return 2;
    // The testbed must exist before the first libusb_init.
    SimUsbBus bus;
    GapMeter meter;

    if (bus.inMockEnvironment()) {
        RecordingModel model("Bench", nullptr,
                             [](RecordingModel *, quint16, quint16, quint16) { return true; });
        for (const bool silentProduct : {false, true}) {
            SimBoard board;
            SimUsbDevice::Setup setup;
            setup.devnum = silentProduct ? 3 : 2;
            if (silentProduct)
                setup.stringsSilent = true;
            else
                board.addFault({SimBoard::Fault::NoReply, 1, -1, -1, 0, 0});
            SimUsbDevice device(&bus, &board, setup);
            device.plug();
            DevIo::scanEnabled = true;
            UsbIo io(nullptr);
            io.scanTimer->stop();
            QObject::connect(&io, &UsbIo::newDevice, &io,
                             [&io](const QString &, int id) { io.open(id); });
            runFor(100);
            board.clearFrames();
            const SimUsbDevice::Counts before = device.counts();
            meter.start();
            for (int i = 0; i < tries; ++i) {
                QTimer::singleShot(0, &io, &UsbIo::scan);
                runFor(1200);
            }
            runFor(600);
            meter.stop();
            std::printf("USB board that never answers its %s: %d scans, opened %d times, "
                        "longest event-loop gap %.1f ms (%d ticks)\n",
                        silentProduct ? "product string" : "identification", tries,
                        device.counts().opens - before.opens, meter.longestMs(),
                        meter.tickCount());
            device.unplug();
        }
    } else {
        std::printf("USB: not under umockdev's preload library, skipped\n");
    }

    SilentListener silent;
    if (!silent.start(9300)) {
        std::fprintf(stderr, "cannot listen on the loopback address\n");
        return 1;
    }
    DevIo::scanEnabled = true;
    TcpIo tcp(nullptr);
    tcp.found.append({QStringLiteral("SILENT"), 0, QHostAddress(QHostAddress::LocalHost),
                      silent.port});
    bool opened = true;
    QElapsedTimer clock;
    meter.start();
    QTimer::singleShot(10, &tcp, [&] {
        clock.start();
        opened = tcp.open(0);
    });
    QElapsedTimer wait;
    wait.start();
    while (!clock.isValid() || (clock.elapsed() < TcpIo::connectTimeout + 500
                                && wait.elapsed() < TcpIo::connectTimeout + 2000))
        runFor(50);
    meter.stop();
    std::printf("TCP connect to an address that takes no connection: %s, "
                "longest event-loop gap %.1f ms (%d ticks)\n",
                opened ? "opened" : "not opened", meter.longestMs(), meter.tickCount());
    return 0;
}
