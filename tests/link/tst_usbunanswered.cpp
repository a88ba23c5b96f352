// A USB board that never answers its identification, against either program's link: the
// window's events and timers keep running while the link waits for the answer, and the
// board is tried again at a later scan.
#include "netguard.h"
#include "simboard.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "usbio.h"
#ifndef VQ_USB_EDITION
#include "devio.h"
#endif

#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

class TestUsbUnanswered : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void identificationWaitLetsEventsRunAndIsTriedAgain();

private:
    SimUsbBus *bus = nullptr;
};

void TestUsbUnanswered::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // Before the first libusb_init.
    bus = new SimUsbBus;
}

void TestUsbUnanswered::cleanupTestCase()
{
    delete bus;
    bus = nullptr;
}

void TestUsbUnanswered::identificationWaitLetsEventsRunAndIsTriedAgain()
{
    if (!bus || !bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    SimBoard board;
    board.addFault({SimBoard::Fault::NoReply, 1, -1, -1, 0, 0});
    SimUsbDevice device(bus, &board, SimUsbDevice::Setup());
    QVERIFY(device.plug());

    auto io = std::make_unique<UsbIo>(nullptr);
    io->scanTimer->stop();
#ifndef VQ_USB_EDITION
    DevIo::scanEnabled = true;
    // As the main window does: an announced board is opened at once.
    QObject::connect(io.get(), &UsbIo::newDevice, io.get(),
                     [&io](const QString &, int id) { io->open(id); });
#endif
    // Inside a try, the board's handle is open and it is not yet the link's board.
    const auto trying = [&io] { return io->handle && io->openId == -1; };

    // What runs while the link waits: a timer of the window, and an event posted when the
    // board has been asked.
    int ticksDuringTry = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksDuringTry += trying() ? 1 : 0; });
    ticker.start(1);
    std::atomic<int> asked{0};
    int postedDuringTry = 0;
    board.observer = [&](const SimBoard::Frame &frame, const SimBoard::Answer &) {
        if (!frame.data.startsWith(QByteArray("\x01\x00", 2)))
            return;
        ++asked;
        // From umockdev's thread to the window's.
        QMetaObject::invokeMethod(
            &ticker, [&] { postedDuringTry += trying() ? 1 : 0; }, Qt::QueuedConnection);
    };

    for (int scan = 1; scan <= 2; ++scan) {
        QMetaObject::invokeMethod(io.get(), "scan", Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(asked.load(), scan, 3000);
        // The try ends unanswered: nothing connected, the board closed again.
        QTRY_VERIFY_WITH_TIMEOUT(!io->handle, 3000);
        QCOMPARE(io->openId, -1);
        QCOMPARE(postedDuringTry, scan);
    }
    QVERIFY(ticksDuringTry > 0);
    board.observer = nullptr;
    io.reset();
    device.unplug();
}

QTEST_MAIN(TestUsbUnanswered)
#include "tst_usbunanswered.moc"
