// A USB board that never answers its identification or its product string, against either
// program's link: the window's events and timers keep running while the link waits for
// the answer, and the board is tried again at a later scan where the link retries it.
#include "netguard.h"
#include "simboard.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "usbio.h"
#ifndef VQ_USB_EDITION
#include "devio.h"
#endif

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestUsbUnanswered : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void unansweredBoardLetsEventsRun_data();
    void unansweredBoardLetsEventsRun();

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

void TestUsbUnanswered::unansweredBoardLetsEventsRun_data()
{
    QTest::addColumn<bool>("silentProduct");
    QTest::addColumn<bool>("triedAgain");
    QTest::newRow("identification") << false << true;
#ifdef VQ_USB_EDITION
    // The edition keeps a board whose product string it could not read out of its scans.
    QTest::newRow("product string") << true << false;
#else
    QTest::newRow("product string") << true << true;
#endif
}

void TestUsbUnanswered::unansweredBoardLetsEventsRun()
{
    QFETCH(bool, silentProduct);
    QFETCH(bool, triedAgain);
    if (!bus || !bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    SimBoard board;
    SimUsbDevice::Setup setup;
    if (silentProduct)
        setup.stringsSilent = true;
    else
        board.addFault({SimBoard::Fault::NoReply, 1, -1, -1, 0, 0});
    SimUsbDevice device(bus, &board, setup);
    QVERIFY(device.plug());

    auto io = std::make_unique<UsbIo>(nullptr);
    io->scanTimer->stop();
#ifndef VQ_USB_EDITION
    DevIo::scanEnabled = true;
    // As the main window does: an announced board is opened at once.
    QObject::connect(io.get(), &UsbIo::newDevice, io.get(),
                     [&io](const QString &, int id) { io->open(id); });
#endif
    QSignalSpy connected(io.get(), &UsbIo::connected);

    // A timer of the window, counting its ticks inside a scan: while the link waits for
    // the board.
    bool inScan = false;
    int scans = 0;
    int ticksInScan = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksInScan += inScan ? 1 : 0; });
    ticker.start(1);
    const auto scan = [&] {
        inScan = true;
        io->scan();
        inScan = false;
        ++scans;
    };

    QTimer::singleShot(0, io.get(), scan);
    QTRY_COMPARE_WITH_TIMEOUT(scans, 1, 5000);
    QVERIFY(ticksInScan > 0);
    QVERIFY(device.counts().claims > 0);
    QVERIFY(!io->handle);
    const int claims = device.counts().claims;

    QTimer::singleShot(0, io.get(), scan);
    QTRY_COMPARE_WITH_TIMEOUT(scans, 2, 5000);
    QCOMPARE(device.counts().claims > claims, triedAgain);
    QCOMPARE(connected.count(), 0);
    io.reset();
    device.unplug();
}

QTEST_MAIN(TestUsbUnanswered)
#include "tst_usbunanswered.moc"
