#include "boxanswerer.h"
#include "fifowatch.h"
#include "linkfixture.h"
#include "logcapture.h"
#include "netguard.h"
#include "simudp.h"
#include "simusbbus.h"
#include "usbio.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QUdpSocket>
#include <QtTest>

#include <libusb.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <vector>
#include <sys/resource.h>

namespace {

// The explicit lengths are needed because the literals contain zero bytes: without them this array
// would be empty and the next one a single byte long.
const QByteArray probe("\x00\x00", 2);
const QByteArray identify("\x01\x00", 2);

int countOf(const QList<QByteArray> &frames, const QByteArray &frame)
{
    return int(frames.count(frame));
}

// Whether libusb lists a device under this id (bus << 16 | address).
bool enumerated(int id)
{
    // A null context means libusb's default one. If the call fails, n is negative, so the loop
    // does not run and there is no list to free.
    libusb_device **list = nullptr;
    const ssize_t n = libusb_get_device_list(nullptr, &list);
    bool found = false;
    for (ssize_t i = 0; i < n; ++i) {
        // Bus 1 with address 2 gives 1 << 16 | 2 = 0x10002. The outer parentheses matter, because
        // == binds tighter than |.
        found = found
                || (libusb_get_bus_number(list[i]) << 16 | libusb_get_device_address(list[i]))
                       == id;
    }
    // The second argument drops the reference the list holds on each device, so no device pointer
    // may be used after this call.
    if (n >= 0)
        libusb_free_device_list(list, 1);
    return found;
}

// Sends a datagram to the link's port from a socket of the given local address and port.
void sendToLink(const QByteArray &data, quint16 fromPort)
{
    // Binding to fromPort fixes the source port the link sees, which is what the datagram tests
    // vary. The sharing flags allow the bind beside another socket that shares the port.
    QUdpSocket socket;
    QVERIFY(socket.bind(QHostAddress::LocalHost, fromPort,
                        QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    QCOMPARE(socket.writeDatagram(data, QHostAddress::LocalHost, UsbIo::linkPort),
             qint64(data.size()));
}

} // namespace

class TestUsbIoDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void probeGoesToTheBroadcastAddress();
    void udpAnswerOpensTheBoardAfterADelay();
    void datagramsThatAreNoAnswerAreDropped_data();
    void datagramsThatAreNoAnswerAreDropped();
    void datagramsAreReadInBatches();
    void refusedUdpBoardShowsOneBox();
    void refusedUdpBoardsShowOneBoxAtATime();
    void refusedUdpBoardIsNotBoxedAgainAfterAnOpening();
    void refusalBoxesAreBoundedInARun();
    void severalAnswersOpenTheLastSenderOnce();
    void answerWhileTheScanFlagIsClearOpensNothing();
    void udpAnswersAreDroppedWhileAUsbBoardIsOpen();

    void otherProductIdIsIgnoredSilently();
    void otherProductStringIsBoxedOnce_data();
    void otherProductStringIsBoxedOnce();
    void missingProductStringIsProbedAgain_data();
    void missingProductStringIsProbedAgain();
    void unopenableDeviceIsSkippedUntilABoardOpens();
    void configurationAndClaimResults_data();
    void configurationAndClaimResults();
    void incompatibleUsbBoardIsBoxedAndClosed();
    void refusedUsbBoardsAreBoxedOnceOneAtATime_data();
    void refusedUsbBoardsAreBoxedOnceOneAtATime();
    void openRefusals();
    void boardGoneBeforeOpenIsBoxed();
    void leavingBoardDisconnectsOnce();
    void returningBoardIsProbedAgain();
    void refusedUdpPeerLeavesUsbFramesOnUsb();
    void destructionClosesTheOpenBoard();
    void failedLibusbInitLeavesOnlyTheUdpProbe();

private:
    void requireUsb();
    // Scans until pred holds, at most for timeout ms.
    bool scanUntil(const std::function<bool()> &pred, int timeout = 3000);

    // Created once in initTestCase() and handed to every fixture, so it must outlive them all.
    // cleanupTestCase() runs after the last cleanup(), which keeps that order.
    SimUsbBus *bus = nullptr;
    bool usbAvailable = false;
    // Belongs to the test that is running. It is a member rather than a local so that cleanup()
    // can delete it even when a failed check returns from the test early.
    LinkFixture *fx = nullptr;
};

void TestUsbIoDiscovery::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    bus = new SimUsbBus;
    usbAvailable = bus->inMockEnvironment();
}

void TestUsbIoDiscovery::cleanupTestCase()
{
    delete bus;
    bus = nullptr;
}

void TestUsbIoDiscovery::cleanup()
{
    delete fx;
    fx = nullptr;
}

void TestUsbIoDiscovery::requireUsb()
{
    if (!usbAvailable)
        QSKIP("needs umockdev's preload library (run through ctest)");
}

// Tests the condition before it scans, so a condition that already holds causes no scan. The 20 ms
// wait runs the event loop, which lets socket data, timers and queued signals through between
// scans. The clock is read only between rounds, so the call can run past the timeout by about one
// round.
bool TestUsbIoDiscovery::scanUntil(const std::function<bool()> &pred, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > timeout)
            return false;
        fx->io->scan();
        QTest::qWait(20);
    }
    return true;
}

void TestUsbIoDiscovery::probeGoesToTheBroadcastAddress()
{
    fx = new LinkFixture(bus);
    QVERIFY(fx->startBoard(LinkFixture::Udp));
    // The board records the probe but stays silent, so the link finds no peer and goes on probing.
    fx->board.addFault({SimBoard::Fault::NoReply, 0, -1, -1, 0, 0});
    fx->createLink();
    // With the timer stopped, the second probe below can only come from the explicit scan().
    fx->io->scanTimer->stop();
    QTRY_COMPARE_WITH_TIMEOUT(fx->board.frames().size(), 1, 2000);

    const SimBoard::Frame first = fx->board.frames().first();
    QCOMPARE(first.data, probe);
    QCOMPARE(first.to, QHostAddress(QHostAddress::Broadcast));
    QCOMPARE(first.fromPort, UsbIo::linkPort);

    fx->io->scan();
    QTRY_COMPARE_WITH_TIMEOUT(fx->frames(LinkFixture::Udp), (QList<QByteArray>{probe, probe}),
                              2000);
    // With the flag clear, scan() sends no probe. The 50 ms wait gives a stray one time to arrive
    // before the count is checked to be still 2.
    DevIo::scanEnabled = false;
    fx->io->scan();
    QTest::qWait(50);
    QCOMPARE(fx->board.frames().size(), 2);
}

void TestUsbIoDiscovery::udpAnswerOpensTheBoardAfterADelay()
{
    fx = new LinkFixture(bus);
    QVERIFY(fx->startBoard(LinkFixture::Udp));
    QElapsedTimer clock;
    clock.start();
    QList<qint64> times;
    // Stores the time of each frame in microseconds, so the limit of 10000 below is 10 ms. The
    // first entry is the probe, the second the identification.
    fx->board.observer = [&](const SimBoard::Frame &, const SimBoard::Answer &) {
        times.append(clock.nsecsElapsed() / 1000);
    };
    fx->createLink();
    // The spies can only be attached once createLink() has made the link. Nothing is missed,
    // because the opening needs the event loop, which runs in wait().
    QSignalSpy connected(fx->io, &UsbIo::connected);
    QSignalSpy announced(fx->io, &UsbIo::newDevice);
    QVERIFY(connected.wait(3000));
    fx->io->scanTimer->stop();

    const QList<SimBoard::Frame> frames = fx->board.frames();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).data, probe);
    QCOMPARE(frames.at(1).data, identify);
    QVERIFY2(times.at(1) - times.at(0) >= 10000, "opened sooner than 10 ms after the answer");
    // The frame's sender is the link itself, so this compares the peer with the link's own
    // address: both ends run on one host. The tolerant comparison also accepts an IPv4 address
    // written in its IPv6-mapped form.
    QVERIFY(fx->io->udpPeer.isEqual(frames.at(0).from, QHostAddress::TolerantConversion));
    // newDevice is not emitted for a board found over UDP, which is opened directly.
    QCOMPARE(announced.count(), 0);
    // The observer refers to the local clock and times, while the board lives on in the fixture
    // after this function returns.
    fx->board.observer = nullptr;

    // Scans alone notice nothing when a UDP board goes away; unanswered exchanges do.
    delete fx->udp;
    // The fixture outlives the simulator deleted here, so its pointer must not be left dangling.
    fx->udp = nullptr;
    QSignalSpy gone(fx->io, &UsbIo::disconnected);
    fx->io->scan();
    QTest::qWait(50);
    fx->io->scan();
    QCOMPARE(gone.count(), 0);
    QVERIFY(!fx->io->udpPeer.isNull());
}

void TestUsbIoDiscovery::datagramsThatAreNoAnswerAreDropped_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("fromPort");
    QTest::addColumn<bool>("answer");
    // The one accepted row: exactly these two bytes from this port. Every other row differs from
    // it in the port, the length or the content. The three-byte row starts with the accepted
    // bytes, so comparing only a prefix would let it through.
    QTest::newRow("the answer") << QByteArray("\x00\x0A", 2) << 8964 << true;
    QTest::newRow("from another port") << QByteArray("\x00\x0A", 2) << 8970 << false;
    QTest::newRow("three bytes") << QByteArray("\x00\x0A\x00", 3) << 8964 << false;
    QTest::newRow("one byte") << QByteArray("\x0A", 1) << 8964 << false;
    QTest::newRow("other bytes") << QByteArray("\x00\x0B", 2) << 8964 << false;
    QTest::newRow("the probe") << QByteArray("\x00\x00", 2) << 8964 << false;
}

void TestUsbIoDiscovery::datagramsThatAreNoAnswerAreDropped()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, fromPort);
    QFETCH(bool, answer);

    fx = new LinkFixture(bus);
    fx->createLink();
    fx->io->scanTimer->stop();
    BoxAnswerer boxes;
    LogCapture log;
    sendToLink(datagram, quint16(fromPort));
    // That nothing happens can only be shown by waiting: the event loop gets 100 ms to read the
    // datagram and act on it.
    QTest::qWait(100);
    if (!answer) {
        QVERIFY(fx->io->udpPeer.isNull());
        QCOMPARE(boxes.boxes, QStringList());
        return;
    }
    // Nothing answers the identification there: that refuses nothing, so no box, and the
    // sender is let go until it answers again.
    QTRY_COMPARE_WITH_TIMEOUT(log.count("Error versions"), 1, 3000);
    QVERIFY(fx->io->udpPeer.isNull());
    QCOMPARE(boxes.boxes, QStringList());
}

void TestUsbIoDiscovery::datagramsAreReadInBatches()
{
    fx = new LinkFixture(bus);
    fx->createLink();
    fx->io->scanTimer->stop();
    // A flood waits at once; one turn reads a batch of it, and leaves the window its
    // events before the next.
    for (int i = 0; i < 5 * UsbIo::datagramsPerTurn; ++i)
        sendToLink(QByteArray("\x00\x0B", 2), 8964);
    QTRY_VERIFY(fx->io->udp->hasPendingDatagrams());
    fx->io->pendingUdpData();
    QVERIFY(fx->io->udp->hasPendingDatagrams());
    QTRY_VERIFY(!fx->io->udp->hasPendingDatagrams());
    QVERIFY(fx->io->udpPeer.isNull());
}

void TestUsbIoDiscovery::refusedUdpBoardShowsOneBox()
{
    fx = new LinkFixture(bus);
    fx->refuse = true;
    QVERIFY(fx->startBoard(LinkFixture::Udp));
    BoxAnswerer boxes;
    fx->createLink();
    fx->io->scanTimer->stop();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 3000);
    QCOMPARE(boxes.boxes.first(), QString("UDP error|Incompatible version: 103 100 201."));
    QCOMPARE(boxes.formats, QList<Qt::TextFormat>{Qt::PlainText});
    // Let go: no frame goes to it.
    QVERIFY(fx->io->udpPeer.isNull());

    // Its later answers are dropped: no second identification, no second box.
    fx->io->scan();
    QTest::qWait(100);
    fx->io->scan();
    QTest::qWait(100);
    QCOMPARE(countOf(fx->frames(LinkFixture::Udp), probe), 3);
    QCOMPARE(countOf(fx->frames(LinkFixture::Udp), identify), 1);
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(fx->io->udpPeer.isNull());
}

void TestUsbIoDiscovery::refusedUdpBoardsShowOneBoxAtATime()
{
    // Thirty boards whose triple no model takes, each on an address of its own.
    fx = new LinkFixture(bus);
    const int count = 30;
    std::vector<std::unique_ptr<SimBoard>> refused;
    std::vector<std::unique_ptr<SimUdp>> served;
    for (int i = 0; i < count; ++i) {
        refused.push_back(std::make_unique<SimBoard>());
        refused.back()->triple[0] = 0x0999;
        served.push_back(std::make_unique<SimUdp>(refused.back().get()));
        QVERIFY(served.back()->start(QHostAddress(QString("127.0.0.%1").arg(i + 2))));
    }
    auto identifications = [&] {
        int n = 0;
        for (const auto &board : refused)
            n += countOf(board->received(SimBoard::Frame::Udp), identify);
        return n;
    };
    BoxAnswerer boxes;
    LogCapture log;
    // The first box stays open while the scans go on, until every board was refused.
    boxes.whileOpen = [&] {
        QVERIFY(scanUntil([&] { return identifications() == count; }, 20000));
    };
    fx->createLink();
    fx->io->scanTimer->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes.isEmpty() && !QApplication::activeModalWidget(),
                             30000);
    QCOMPARE(boxes.boxes, QStringList{"UDP error|Incompatible version: 999 100 201."});
    QCOMPARE(identifications(), count);
    QCOMPARE(log.count("Refused without a box: \"Incompatible version: 999 100 201.\""),
             count - 1);

    // Their answers are dropped now: nothing is identified again, no box comes.
    fx->io->scan();
    QTest::qWait(100);
    fx->io->scan();
    QTest::qWait(100);
    for (const auto &board : refused)
        QCOMPARE(countOf(board->received(SimBoard::Frame::Udp), identify), 1);
    QCOMPARE(boxes.boxes.size(), 1);
}

void TestUsbIoDiscovery::refusedUdpBoardIsNotBoxedAgainAfterAnOpening()
{
    fx = new LinkFixture(bus);
    SimBoard refused;
    refused.triple[0] = 0x0999;
    SimUdp refusedUdp(&refused);
    QVERIFY(refusedUdp.start(QHostAddress("127.0.0.2")));
    BoxAnswerer boxes;
    LogCapture log;
    fx->createLink();
    fx->io->scanTimer->stop();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 3000);

    // A board is opened, which lets the refused one be identified again, and leaves.
    QSignalSpy connected(fx->io, &UsbIo::connected);
    QSignalSpy gone(fx->io, &UsbIo::disconnected);
    fx->udp = new SimUdp(&fx->board);
    QVERIFY(fx->udp->start(QHostAddress("127.0.0.3")));
    QVERIFY(scanUntil([&] { return connected.count() == 1; }));
    fx->udp->setSilent(true);
    for (int i = 0; i < UsbIo::udpMissedLimit; ++i)
        fx->io->saveCfg();
    QCOMPARE(gone.count(), 1);

    QVERIFY(scanUntil(
        [&] { return countOf(refused.received(SimBoard::Frame::Udp), identify) == 2; }));
    QTRY_COMPARE(log.count("Refused without a box: \"Incompatible version: 999 100 201.\""), 1);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(connected.count(), 1);
}

void TestUsbIoDiscovery::refusalBoxesAreBoundedInARun()
{
    // Refused boards come one by one, each box is closed at once: the first ones get a box
    // each, those beyond the bound a debug line.
    fx = new LinkFixture(bus);
    const int count = UsbIo::refusalBoxLimit + 3;
    std::vector<std::unique_ptr<SimBoard>> refused;
    std::vector<std::unique_ptr<SimUdp>> served;
    BoxAnswerer boxes;
    LogCapture log;
    fx->createLink();
    fx->io->scanTimer->stop();
    for (int i = 0; i < count; ++i) {
        refused.push_back(std::make_unique<SimBoard>());
        refused.back()->triple[0] = quint16(0x0900 + i);
        served.push_back(std::make_unique<SimUdp>(refused.back().get()));
        QVERIFY(served.back()->start(QHostAddress(QString("127.0.1.%1").arg(i + 2))));
        SimBoard *board = refused.back().get();
        QVERIFY(scanUntil(
            [&] { return countOf(board->received(SimBoard::Frame::Udp), identify) == 1; }));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    QTest::qWait(50);
    QCOMPARE(boxes.boxes.size(), UsbIo::refusalBoxLimit);
    QCOMPARE(boxes.boxes.last(), QString("UDP error|Incompatible version: %1 100 201.")
                                     .arg(0x0900 + UsbIo::refusalBoxLimit - 1, 0, 16));
    QCOMPARE(log.count(QString("Refused without a box: \"Incompatible version: %1 100 201.\"")
                           .arg(0x0900 + count - 1, 0, 16)),
             1);
    for (const auto &board : refused)
        QCOMPARE(countOf(board->received(SimBoard::Frame::Udp), identify), 1);
}

void TestUsbIoDiscovery::severalAnswersOpenTheLastSenderOnce()
{
    fx = new LinkFixture(bus);
    QVERIFY(fx->startBoard(LinkFixture::Udp));
    // Gives the simulator a second address to answer from, so that one probe yields two answers
    // with different senders.
    QVERIFY(fx->udp->setSecondAddress(QHostAddress::LocalHost));
    // The second address answers the probe first, the board's own address right after.
    fx->board.addFault({SimBoard::Fault::SecondAddress, 0, -1, 1, 0, 0});
    fx->createLink();
    QSignalSpy connected(fx->io, &UsbIo::connected);
    QVERIFY(connected.wait(3000));
    fx->io->scanTimer->stop();
    // Leaves time for a second opening to show itself. Both answers arrive within the delay before
    // opening, so the later one replaces the sender and only one identification goes out.
    QTest::qWait(100);

    const QList<SimBoard::Frame> frames = fx->board.frames();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(1).data, identify);
    QVERIFY(frames.at(1).to != QHostAddress(QHostAddress::LocalHost));
    QVERIFY(fx->io->udpPeer.isEqual(frames.at(0).from, QHostAddress::TolerantConversion));
    QCOMPARE(connected.count(), 1);
}

void TestUsbIoDiscovery::answerWhileTheScanFlagIsClearOpensNothing()
{
    fx = new LinkFixture(bus);
    // Cleared before the link exists, so no scan can probe and the only datagram the link gets is
    // the one sent below.
    DevIo::scanEnabled = false;
    fx->createLink();
    fx->io->scanTimer->stop();
    QSignalSpy connected(fx->io, &UsbIo::connected);

    QUdpSocket board;
    QVERIFY(board.bind(QHostAddress::LocalHost, UsbIo::boardPort));
    QCOMPARE(board.writeDatagram("\x00\x0A", 2, QHostAddress::LocalHost, UsbIo::linkPort),
             qint64(2));
    QTest::qWait(100);
    // Read and dropped: another board has the window.
    QVERIFY(fx->io->udpPeer.isNull());
    // A size of -1 means no datagram is waiting, so the link did read the answer. The empty board
    // socket on the next line shows that no identification was sent back.
    QCOMPARE(fx->io->udp->pendingDatagramSize(), qint64(-1));
    QVERIFY(!board.hasPendingDatagrams());
    QCOMPARE(connected.count(), 0);
}

void TestUsbIoDiscovery::udpAnswersAreDroppedWhileAUsbBoardIsOpen()
{
    requireUsb();
    fx = new LinkFixture(bus);
    QVERIFY(fx->connectBoard(LinkFixture::Usb));
    // The flag is set so that the open USB board is the only reason left for dropping the answer.
    // Otherwise this would repeat the test with the flag clear.
    DevIo::scanEnabled = true;
    QUdpSocket board;
    QVERIFY(board.bind(QHostAddress::LocalHost, UsbIo::boardPort));
    QCOMPARE(board.writeDatagram("\x00\x0A", 2, QHostAddress::LocalHost, UsbIo::linkPort),
             qint64(2));
    QTest::qWait(100);
    QVERIFY(fx->io->udpPeer.isNull());
    QVERIFY(!board.hasPendingDatagrams());
    // Read, so that the socket goes on reporting what comes later.
    QCOMPARE(fx->io->udp->pendingDatagramSize(), qint64(-1));
}

void TestUsbIoDiscovery::otherProductIdIsIgnoredSilently()
{
    requireUsb();
    fx = new LinkFixture(bus);
    SimUsbDevice::Setup setup;
    setup.productId = 0x3102;
    QVERIFY(fx->startBoard(LinkFixture::Usb, setup));
    BoxAnswerer boxes;
    LogCapture log;
    fx->createLink();
    QSignalSpy announced(fx->io, &UsbIo::newDevice);
    QTest::qWait(60);
    fx->io->scan();
    // No open at all: the product id is judged from the device descriptor, which libusb supplies
    // without opening the device.
    QCOMPARE(fx->usb->counts().opens, 0);
    QCOMPARE(announced.count(), 0);
    QCOMPARE(boxes.boxes, QStringList());
    QCOMPARE(log.lines(), QStringList());
}

void TestUsbIoDiscovery::otherProductStringIsBoxedOnce_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::newRow("longer") << QByteArray("VQ01R66X");
    QTest::newRow("shorter") << QByteArray("VQ01R6");
    QTest::newRow("other") << QByteArray("VQ01R67");
    QTest::newRow("lower case") << QByteArray("vq01r66");
    // Markup is shown as it stands; as rich text the image would hang the box for good.
    QTest::newRow("markup") << QByteArray("<img src=\"box-fifo\"> <b>VQ01R66</b> &amp;");
}

void TestUsbIoDiscovery::otherProductStringIsBoxedOnce()
{
    QFETCH(QByteArray, product);
    requireUsb();
    FifoWatch fifo(QDir::current().filePath("box-fifo"));
    QVERIFY(fifo.isMade());
    fx = new LinkFixture(bus);
    SimUsbDevice::Setup setup;
    setup.product = product;
    QVERIFY(fx->startBoard(LinkFixture::Usb, setup));
    BoxAnswerer boxes;
    fx->createLink();
    QSignalSpy announced(fx->io, &UsbIo::newDevice);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 3000);
    QCOMPARE(boxes.boxes.first(), "USB error|Incompatible device: " + product + ".");
    QCOMPARE(boxes.formats, QList<Qt::TextFormat>{Qt::PlainText});
    QVERIFY2(!fifo.wasOpened(), "the FIFO was opened");
    const SimUsbDevice::Counts counts = fx->usb->counts();
    QCOMPARE(counts.opens, 1);
    QCOMPARE(counts.releases, counts.claims);

    fx->io->scan();
    fx->io->scan();
    QCOMPARE(fx->usb->counts().opens, 1);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(announced.count(), 0);
}

void TestUsbIoDiscovery::missingProductStringIsProbedAgain_data()
{
    QTest::addColumn<int>("productIndex");
    QTest::addColumn<bool>("stringsFail");
    // Index 0 in a USB descriptor means that the device has no such string. The other row has an
    // index, but the request for the string fails.
    QTest::newRow("no string index") << 0 << false;
    QTest::newRow("string request stalls") << 2 << true;
}

void TestUsbIoDiscovery::missingProductStringIsProbedAgain()
{
    QFETCH(int, productIndex);
    QFETCH(bool, stringsFail);
    requireUsb();
    fx = new LinkFixture(bus);
    SimUsbDevice::Setup setup;
    setup.productIndex = productIndex;
    setup.stringsFail = stringsFail;
    QVERIFY(fx->startBoard(LinkFixture::Usb, setup));
    BoxAnswerer boxes;
    LogCapture log;
    fx->createLink();
    fx->io->scanTimer->stop();
    QTRY_COMPARE_WITH_TIMEOUT(fx->usb->counts().opens, 1, 3000);
    fx->io->scan();
    // scan() probes USB devices before it returns, so the count can be checked at once. Unlike a
    // wrong string, an unreadable one is not remembered: each scan opens the device, logs the
    // error and releases it, and no box appears.
    QCOMPARE(fx->usb->counts().opens, 2);
    QCOMPARE(log.count("Error libusb_get_string_descriptor_ascii"), 2);
    QCOMPARE(fx->usb->counts().releases, 2);
    QCOMPARE(boxes.boxes, QStringList());
}

void TestUsbIoDiscovery::unopenableDeviceIsSkippedUntilABoardOpens()
{
    requireUsb();
    fx = new LinkFixture(bus);
    SimUsbDevice::Setup broken;
    // A number other than the fixture board's, so both devices can be on the bus at once with
    // different ids.
    broken.devnum = 30;
    broken.unopenable = true;
    SimUsbDevice unopenable(bus, &fx->board, broken);
    QVERIFY(unopenable.plug());
    BoxAnswerer boxes;
    fx->createLink();
    fx->io->scanTimer->stop();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 3000);
    QVERIFY2(boxes.boxes.first().startsWith("USB error|Failed to connect. Error: -"),
             qPrintable(boxes.boxes.first()));
    // The hint about a missing driver belongs to a failure in open(). A failure while probing
    // shows the error code alone.
    QVERIFY(!boxes.boxes.first().contains("Maybe"));
    fx->io->scan();
    fx->io->scan();
    QCOMPARE(boxes.boxes.size(), 1);

    // Opening a board empties the announced set: once it has gone, the device is tried
    // again.
    QSignalSpy connected(fx->io, &UsbIo::connected);
    QSignalSpy gone(fx->io, &UsbIo::disconnected);
    QVERIFY(fx->startBoard(LinkFixture::Usb));
    QVERIFY(scanUntil([&] { return connected.count() == 1; }));
    fx->io->scan();
    // While a board is open the other device is left alone, even though the announced set is empty
    // by now. The second box therefore appears only after the board has gone.
    QCOMPARE(boxes.boxes.size(), 1);
    fx->usb->unplug();
    QVERIFY(scanUntil([&] { return gone.count() == 1; }));
    fx->io->scan();
    QCOMPARE(boxes.boxes.size(), 2);
    fx->io->scan();
    QCOMPARE(boxes.boxes.size(), 2);
}

void TestUsbIoDiscovery::configurationAndClaimResults_data()
{
    QTest::addColumn<int>("configurationErrno");
    QTest::addColumn<int>("claimErrno");
    QTest::addColumn<QString>("line");
    QTest::newRow("configuration busy") << EBUSY << 0 << QString();
    // The kernel's EINVAL reaches the link as libusb's "not found" error, which is -5. An empty
    // line, as in the row above, marks the case where the board is expected to connect.
    QTest::newRow("configuration invalid") << EINVAL << 0
                                           << "Error libusb_set_configuration -5";
    QTest::newRow("interface busy") << 0 << EBUSY << "Error libusb_claim_interface";
}

void TestUsbIoDiscovery::configurationAndClaimResults()
{
    QFETCH(int, configurationErrno);
    QFETCH(int, claimErrno);
    QFETCH(QString, line);
    requireUsb();
    fx = new LinkFixture(bus);
    SimUsbDevice::Setup setup;
    setup.configurationErrno = configurationErrno;
    setup.claimErrno = claimErrno;
    QVERIFY(fx->startBoard(LinkFixture::Usb, setup));
    LogCapture log;
    fx->createLink();
    fx->io->scanTimer->stop();
    QSignalSpy connected(fx->io, &UsbIo::connected);
    QTRY_VERIFY_WITH_TIMEOUT(fx->usb->counts().opens >= 1, 3000);
    QTest::qWait(20);
    if (line.isEmpty()) {
        // Busy counts as success, in the probe and in open.
        QCOMPARE(connected.count(), 1);
        QCOMPARE(fx->usb->counts().configurations, 2);
        return;
    }
    QCOMPARE(connected.count(), 0);
    QCOMPARE(log.count(line), 1);
    // A failed configuration ends the probe before the claim, so there are 0 claims. When the
    // claim itself fails, the attempt is still counted, which gives 1.
    QCOMPARE(fx->usb->counts().claims, claimErrno ? 1 : 0);
    // Not taken into the announced set: probed again.
    fx->io->scan();
    QCOMPARE(fx->usb->counts().opens, 2);
    QCOMPARE(log.count(line), 2);
}

void TestUsbIoDiscovery::incompatibleUsbBoardIsBoxedAndClosed()
{
    requireUsb();
    fx = new LinkFixture(bus);
    fx->refuse = true;
    QVERIFY(fx->startBoard(LinkFixture::Usb));
    BoxAnswerer boxes;
    fx->createLink();
    fx->io->scanTimer->stop();
    QSignalSpy connected(fx->io, &UsbIo::connected);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 3000);
    QCOMPARE(boxes.boxes.first(), QString("USB error|Incompatible version: 103 100 201."));
    QCOMPARE(boxes.formats, QList<Qt::TextFormat>{Qt::PlainText});
    QVERIFY(!fx->io->handle);
    QCOMPARE(fx->io->openId, -1);
    const SimUsbDevice::Counts counts = fx->usb->counts();
    QCOMPARE(counts.opens, 2);
    QCOMPARE(counts.releases, 2);
    QCOMPARE(fx->frames(LinkFixture::Usb), QList<QByteArray>{identify});
    fx->io->scan();
    QCOMPARE(fx->usb->counts().opens, 2);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(connected.count(), 0);
}

void TestUsbIoDiscovery::refusedUsbBoardsAreBoxedOnceOneAtATime_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<int>("firstWord");
    QTest::addColumn<QString>("box");
    QTest::newRow("product string") << QByteArray("VQ02R66") << 0x0103
                                    << "USB error|Incompatible device: VQ02R66.";
    QTest::newRow("version") << QByteArray("VQ01R66") << 0x0999
                             << "USB error|Incompatible version: 999 100 201.";
}

void TestUsbIoDiscovery::refusedUsbBoardsAreBoxedOnceOneAtATime()
{
    QFETCH(QByteArray, product);
    QFETCH(int, firstWord);
    QFETCH(QString, box);
    requireUsb();
    fx = new LinkFixture(bus);
    SimBoard refused;
    refused.triple[0] = quint16(firstWord);
    SimUsbDevice::Setup setup;
    setup.product = product;
    setup.devnum = 20;
    SimUsbDevice first(bus, &refused, setup);
    setup.devnum = 21;
    SimUsbDevice second(bus, &refused, setup);
    QVERIFY(first.plug() && second.plug());
    BoxAnswerer boxes;
    LogCapture log;
    const QString line = "Refused without a box: \"" + box.section('|', 1) + '"';
    // A scan while the first box is open refuses the other board without a box.
    boxes.whileOpen = [&] { fx->io->scan(); };
    fx->createLink();
    fx->io->scanTimer->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.boxes.isEmpty() && !QApplication::activeModalWidget(),
                             3000);
    QCOMPARE(boxes.boxes, QStringList{box});
    QCOMPARE(log.count(line), 1);
    fx->io->scan();
    QCOMPARE(boxes.boxes.size(), 1);

    // A board opens and leaves: both are tried again, and only the one that had no box
    // yet gets one.
    QSignalSpy connected(fx->io, &UsbIo::connected);
    QSignalSpy gone(fx->io, &UsbIo::disconnected);
    QVERIFY(fx->startBoard(LinkFixture::Usb));
    QVERIFY(scanUntil([&] { return connected.count() == 1; }));
    fx->usb->unplug();
    QVERIFY(scanUntil([&] { return gone.count() == 1; }));
    QVERIFY(scanUntil([&] { return boxes.boxes.size() == 2 && log.count(line) == 2; }));
    QCOMPARE(boxes.formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
    fx->io->scan();
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(log.count(line), 2);
}

void TestUsbIoDiscovery::openRefusals()
{
    requireUsb();
    fx = new LinkFixture(bus);
    QVERIFY(fx->connectBoard(LinkFixture::Usb));
    const int id = fx->usb->id();
    QCOMPARE(fx->io->openId, id);
    QCOMPARE(id, 1 << 16 | 2);
    // The flag is set so that the first refusal comes from the open board and not from the flag.
    DevIo::scanEnabled = true;
    LogCapture log;
    QVERIFY(!fx->io->open(id));
    QCOMPARE(log.lines(), QStringList{"already open"});

    log.clear();
    DevIo::scanEnabled = false;
    const int opens = fx->usb->counts().opens;
    // The board is still open, yet "already open" is not logged: the scan flag is tested first and
    // refuses silently.
    QVERIFY(!fx->io->open(id));
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(fx->usb->counts().opens, opens);
}

void TestUsbIoDiscovery::boardGoneBeforeOpenIsBoxed()
{
    requireUsb();
    fx = new LinkFixture(bus);
    QVERIFY(fx->startBoard(LinkFixture::Usb));
    // Here the link announces the board but does not open it, which leaves the test to call open()
    // itself after the board has gone.
    fx->createLink(false);
    fx->io->scanTimer->stop();
    QSignalSpy announced(fx->io, &UsbIo::newDevice);
    QVERIFY(announced.wait(3000));
    QCOMPARE(announced.first().at(0).toString(), QString("VQ01R66"));
    const int id = announced.first().at(1).toInt();
    // An id that no listed device has is refused.
    QVERIFY(!fx->io->open(0x7FFF0001));

    fx->usb->unplug();
    // Until libusb has taken in the removal, opening the stale device may still succeed.
    QTRY_VERIFY_WITH_TIMEOUT(!enumerated(id), 3000);
    BoxAnswerer boxes;
    QVERIFY(!fx->io->open(id));
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes.first().startsWith("USB error|Failed to connect. Error: -"),
             qPrintable(boxes.boxes.first()));
    QVERIFY(boxes.boxes.first().endsWith("\nMaybe USB driver is not installed!"));
    QVERIFY(!fx->io->handle);
    // The failed open leaves the id in the announced set, so scans do not announce it again.
    QVERIFY(fx->io->announced.contains(id));
}

void TestUsbIoDiscovery::leavingBoardDisconnectsOnce()
{
    requireUsb();
    fx = new LinkFixture(bus);
    QVERIFY(fx->connectBoard(LinkFixture::Usb));
    QSignalSpy gone(fx->io, &UsbIo::disconnected);

    // With the scan flag clear a new device is not probed, but removal is still seen.
    DevIo::scanEnabled = false;
    SimUsbDevice::Setup otherSetup;
    otherSetup.devnum = 3;
    SimUsbDevice other(bus, &fx->board, otherSetup);
    QVERIFY(other.plug());
    // A made-up peer, put in so that the check below can show that losing the USB board clears the
    // UDP peer too.
    fx->io->udpPeer = QHostAddress("10.213.0.99");
    fx->io->scan();
    QCOMPARE(other.counts().opens, 0);
    QCOMPARE(gone.count(), 0);

    fx->usb->unplug();
    QVERIFY(scanUntil([&] { return gone.count() > 0; }));
    QVERIFY(!fx->io->handle);
    QCOMPARE(fx->io->openId, -1);
    QVERIFY(fx->io->udpPeer.isNull());
    QCOMPARE(other.counts().opens, 0);

    // Discovery is on again: the board that stayed is probed and opened.
    fx->io->scan();
    // The second scan would show a repeated disconnected signal. The count must stay at 1.
    fx->io->scan();
    QCOMPARE(gone.count(), 1);
    QCOMPARE(fx->io->openId, other.id());
}

void TestUsbIoDiscovery::returningBoardIsProbedAgain()
{
    requireUsb();
    fx = new LinkFixture(bus);
    QVERIFY(fx->connectBoard(LinkFixture::Usb));
    QSignalSpy gone(fx->io, &UsbIo::disconnected);
    QSignalSpy announced(fx->io, &UsbIo::newDevice);
    QSignalSpy connected(fx->io, &UsbIo::connected);
    fx->usb->unplug();
    QVERIFY(scanUntil([&] { return gone.count() > 0; }));

    QVERIFY(fx->usb->plug());
    QVERIFY(scanUntil([&] { return connected.count() > 0; }));
    QCOMPARE(announced.count(), 1);
    // The id is read from the simulator again after plug(), since a device that returns need not
    // keep its old address.
    QCOMPARE(announced.first().at(1).toInt(), fx->usb->id());
    QCOMPARE(fx->io->openId, fx->usb->id());
    unsigned char buf[4];
    // A real exchange shows that the reopened board can be used, beyond the signal and the id
    // being right.
    QVERIFY(fx->io->readCfg(buf, 0, 4));
}

void TestUsbIoDiscovery::refusedUdpPeerLeavesUsbFramesOnUsb()
{
    requireUsb();
    fx = new LinkFixture(bus);
    // A board of its own for UDP, so that its frames and those of the USB board are recorded
    // apart. It is declared before the SimUdp that points to it and so is destroyed after it.
    SimBoard udpBoard;
    udpBoard.triple[0] = 0x0999;
    SimUdp udp(&udpBoard);
    QVERIFY(udp.start());
    BoxAnswerer boxes;
    fx->createLink();
    fx->io->scanTimer->stop();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 3000);
    // The version words are printed in hexadecimal without leading zeros, so 0x0999 appears as
    // 999.
    QCOMPARE(boxes.boxes.first(), QString("UDP error|Incompatible version: 999 100 201."));
    QVERIFY(fx->io->udpPeer.isNull());

    QSignalSpy connected(fx->io, &UsbIo::connected);
    QVERIFY(fx->startBoard(LinkFixture::Usb));
    QVERIFY(scanUntil([&] { return connected.count() > 0; }));
    QVERIFY(fx->io->udpPeer.isNull());
    unsigned char buf[4];
    QVERIFY(fx->io->readCfg(buf, 0x10, 4));
    // The read of 4 bytes at 0x10 goes out as 03 00, then the offset 10 00 and the length 04 00,
    // low byte first. It must show up on the USB board, while the refused UDP board stays at its
    // single identification.
    QCOMPARE(fx->frames(LinkFixture::Usb),
             (QList<QByteArray>{identify, QByteArray("\x03\x00\x10\x00\x04\x00", 6)}));
    QCOMPARE(countOf(udpBoard.received(SimBoard::Frame::Udp), identify), 1);
    QCOMPARE(boxes.boxes.size(), 1);
}

void TestUsbIoDiscovery::destructionClosesTheOpenBoard()
{
    requireUsb();
    fx = new LinkFixture(bus);
    QVERIFY(fx->connectBoard(LinkFixture::Usb));
    QSignalSpy gone(fx->io, &UsbIo::disconnected);
    const int releases = fx->usb->counts().releases;
    // The destructor itself closes the board, so the signal and the release can be checked
    // straight after the delete. The pointer is then cleared because the fixture still exists.
    delete fx->io;
    fx->io = nullptr;
    QCOMPARE(gone.count(), 1);
    QCOMPARE(fx->usb->counts().releases, releases + 1);
}

void TestUsbIoDiscovery::failedLibusbInitLeavesOnlyTheUdpProbe()
{
    requireUsb();
    fx = new LinkFixture(bus);
    QVERIFY(fx->startBoard(LinkFixture::Usb));
    SimBoard udpBoard;
    // The UDP board stays silent, so the link has no peer and sends nothing but probes to it.
    udpBoard.addFault({SimBoard::Fault::NoReply, 0, -1, -1, 0, 0});
    SimUdp udp(&udpBoard);
    QVERIFY(udp.start());

    // Leave a single free descriptor: libusb_init needs more and fails, the socket gets it.
    int freeFds[2] = {-1, -1};
    for (int fd = 0, n = 0; fd < 4096 && n < 2; ++fd) {
        // F_GETFD fails on a number that is not open, so this loop collects the two lowest free
        // descriptors.
        if (fcntl(fd, F_GETFD) < 0)
            freeFds[n++] = fd;
    }
    // Still -1 when fewer than two free descriptors were found, and then no limit can be worked
    // out.
    QVERIFY(freeFds[1] > 0);
    rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // The limit is one above the highest number allowed. With 10 and 12 as the lowest free
    // descriptors, a limit of 12 leaves only 10 to hand out.
    tight.rlim_cur = rlim_t(freeFds[1]);
    LogCapture log;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &tight), 0);
    fx->createLink();
    // Restored before any check, because a failing check returns at once and would leave the rest
    // of the run short of descriptors.
    setrlimit(RLIMIT_NOFILE, &saved);
    fx->io->scanTimer->stop();
    QVERIFY2(!log.lines().isEmpty() && log.lines().first().startsWith("Error libusb_init -"),
             qPrintable(log.lines().join(';')));

    QSignalSpy announced(fx->io, &UsbIo::newDevice);
    fx->io->scan();
    QTRY_COMPARE_WITH_TIMEOUT(udpBoard.received(SimBoard::Frame::Udp),
                              (QList<QByteArray>{probe, probe}), 2000);
    QCOMPARE(fx->usb->counts().opens, 0);
    QCOMPARE(announced.count(), 0);
    QVERIFY(!fx->io->open(fx->usb->id()));
    // Still only the line from libusb_init: neither the scan nor the refused open() logs anything
    // more.
    QCOMPARE(log.lines().size(), 1);
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestUsbIoDiscovery)
#include "tst_usbiodiscovery.moc"
