// The USB-only edition's link against emulated USB boards and a UDP board: it opens
// boards by itself, keeps refused boards out until another board opens, and speaks the
// same frames as the main program's link.
#include "boxanswerer.h"
#include "debuglines.h"
#include "devicecfg.h"
#include "netguard.h"
#include "simboard.h"
#include "simudp.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "usbio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// The length is passed because the data holds zero bytes: built from the pointer alone, the array
// would stop at the first zero and probe would be empty.
const QByteArray probe("\x00\x00", 2);
const QByteArray identify("\x01\x00", 2);

using Triple = std::tuple<quint16, quint16, quint16>;

Triple tripleOf(const SimBoard &board)
{
    return Triple(board.triple[0], board.triple[1], board.triple[2]);
}

// A model that accepts the triples it is given and nothing else.
class TripleModel : public DeviceCfg
{
public:
    TripleModel()
        : DeviceCfg(nullptr)
    {
    }

    bool isCompatible(quint16 a, quint16 b, quint16 c) override
    {
        return accepted.contains(Triple(a, b, c));
    }
    QString name() override { return "Triples"; }
    unsigned char *textBase() override { return nullptr; }
    bool readFile(QFile &) override { return false; }
    bool writeFile(QFileDevice &) override { return false; }
    void hexDump(QString &) override {}
    bool usbRead(QProgressBar *) override { return false; }
    void usbWrite(QProgressBar *) override {}
    void usbWriteText(QProgressBar *, int) override {}
    void createInterface(QWidget *) override {}
    QString label(unsigned int) override { return QString(); }
    using DeviceCfg::saveHelp;
    void saveHelp() override {}
    void memoryChange(int, int) override {}
    void clearNvm() override {}
    void relayTest(quint16) override {}

    // Empty at first, so a test must add a board's triple before the scan that is to open it.
    QList<Triple> accepted;
};

} // namespace

class TestUsbOnlyLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void firstScanOpensTheOnlyBoard();
    void secondBoardWaitsUntilTheFirstLeaves();
    void refusedBoardWaitsForAnotherBoard_data();
    void refusedBoardWaitsForAnotherBoard();
    void scanDuringARefusalBoxSkipsTheBoard();
    void refusedBoardsAreBoxedOneAtATime_data();
    void refusedBoardsAreBoxedOneAtATime();
    void boardOpenedDuringARefusalBoxIsNotRefused();
    void noBroadcastWhileAUsbBoardIsOpen();
    void udpBoardOpensThroughItsAnswer_data();
    void udpBoardOpensThroughItsAnswer();
    void leavingBoardDisconnectsOnce();
    void destruction_data();
    void destruction();
    void framesAsOnTheMainLink_data();
    void framesAsOnTheMainLink();

private:
    void requireUsb();
    // Creates the link with its timer stopped: the test runs every scan itself. Each
    // signal is recorded in events.
    void createLink();
    // Copies base, sets its devnum and plugs a device backed by board. Returns null if plugging
    // fails. The device belongs to the fixture, and the caller adds the board to boards.
    SimUsbDevice *plugBoard(SimBoard *board, int devnum,
                            const SimUsbDevice::Setup &base = SimUsbDevice::Setup());
    // Scans until pred holds after a scan, at most for timeout ms.
    bool scanUntil(const std::function<bool()> &pred, int timeout = 3000);

    SimUsbBus *bus = nullptr;
    bool usbAvailable = false;
    TripleModel *model = nullptr;
    UsbIo *io = nullptr;
    // Grows through a test, so checks compare the full history, and a predicate such as
    // events.size() > 1 waits for the next signal after the first.
    QStringList events;
    // Owned here together with devices and freed in cleanup(), the devices first because they use
    // the boards.
    QList<SimBoard *> boards;
    QList<SimUsbDevice *> devices;
};

void TestUsbOnlyLink::initTestCase()
{
    // Skipping here skips the whole class, since Qt Test then runs none of its test functions.
    VQ_REQUIRE_PRIVATE_NETWORK();
    // Before the first libusb_init, or libusb never sees the emulated devices.
    bus = new SimUsbBus;
    // Remembered instead of skipping at once, because the tests and data rows that use a UDP board
    // can run without the emulated USB bus.
    usbAvailable = bus->inMockEnvironment();
}

void TestUsbOnlyLink::cleanupTestCase()
{
    // bus is still null when initTestCase() skipped; deleting null does nothing.
    delete bus;
    bus = nullptr;
}

void TestUsbOnlyLink::init()
{
    // The registry pointers are static and outlive a test, so they are reset before the new model
    // is built.
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    model = new TripleModel;
    events.clear();
}

void TestUsbOnlyLink::cleanup()
{
    // The order matters: the link goes first, as it may still hold a device open and emits
    // disconnected while it is destroyed, then the devices, then the boards behind them. A test
    // that has deleted the link itself must have set io to null.
    delete io;
    io = nullptr;
    qDeleteAll(devices);
    devices.clear();
    qDeleteAll(boards);
    boards.clear();
    delete model;
    model = nullptr;
    // Leaves no pointer to the model just deleted.
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestUsbOnlyLink::requireUsb()
{
    if (!usbAvailable)
        QSKIP("needs umockdev's preload library (run through ctest)");
}

void TestUsbOnlyLink::createLink()
{
    io = new UsbIo(nullptr);
    io->scanTimer->stop();
    // The lambdas write to the fixture, which outlives the link, so a signal emitted from the
    // link's destructor is still recorded.
    connect(io, &UsbIo::connected, io, [this] { events << "connected"; });
    connect(io, &UsbIo::disconnected, io, [this] { events << "disconnected"; });
}

SimUsbDevice *TestUsbOnlyLink::plugBoard(SimBoard *board, int devnum,
                                         const SimUsbDevice::Setup &base)
{
    SimUsbDevice::Setup setup = base;
    setup.devnum = devnum;
    auto *device = new SimUsbDevice(bus, board, setup);
    // Listed before it is plugged, so that cleanup() frees it even if plugging fails.
    devices << device;
    if (!device->plug())
        return nullptr;
    return device;
}

// Stops right after the first scan that satisfies pred, so the caller's next checks see the state
// that this scan left. At least one scan runs, even with a timeout of 0.
bool TestUsbOnlyLink::scanUntil(const std::function<bool()> &pred, int timeout)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        io->scan();
        if (pred())
            return true;
        if (clock.elapsed() > timeout)
            return false;
        // Waiting this way runs the event loop, so timers and socket events are handled between
        // two scans.
        QTest::qWait(20);
    }
}

void TestUsbOnlyLink::firstScanOpensTheOnlyBoard()
{
    requireUsb();
    auto *board = new SimBoard;
    boards << board;
    // Without this the link would refuse the board with a message box, and no BoxAnswerer exists
    // here to close it.
    model->accepted << tripleOf(*board);
    SimUsbDevice *usb = plugBoard(board, 2);
    QVERIFY(usb);
    createLink();
    QCOMPARE(io->openId, -1);

    io->scan();
    QCOMPARE(events, QStringList{"connected"});
    QCOMPARE(io->openId, usb->id());
    QVERIFY(io->handle);
    QVERIFY(io->refused.isEmpty());
    QCOMPARE(io->ver[0], board->triple[0]);
    QCOMPARE(io->ver[2], board->triple[2]);
    // Over USB the board hears identify but no probe; the probe is what the link sends out to find
    // UDP boards.
    QCOMPARE(board->received(SimBoard::Frame::Usb), QList<QByteArray>{identify});
    // Probe and opening are one step: the device is opened and claimed once, and kept.
    const SimUsbDevice::Counts counts = usb->counts();
    QCOMPARE(counts.opens, 1);
    QCOMPARE(counts.claims, 1);
    QCOMPARE(counts.releases, 0);

    // Later scans find it present and leave it alone.
    io->scan();
    io->scan();
    QCOMPARE(events, QStringList{"connected"});
    QCOMPARE(usb->counts().opens, 1);
    QCOMPARE(board->received(SimBoard::Frame::Usb), QList<QByteArray>{identify});
}

void TestUsbOnlyLink::secondBoardWaitsUntilTheFirstLeaves()
{
    requireUsb();
    auto *boardA = new SimBoard;
    auto *boardB = new SimBoard;
    boards << boardA << boardB;
    // Gives the boards different triples, so that ver[0] tells below which of them the link has
    // identified.
    boardB->triple[0] = 0x0104;
    model->accepted << tripleOf(*boardA) << tripleOf(*boardB);
    SimUsbDevice *a = plugBoard(boardA, 2);
    SimUsbDevice *b = plugBoard(boardB, 3);
    QVERIFY(a && b);
    createLink();

    io->scan();
    QCOMPARE(events, QStringList{"connected"});
    // Which board is listed first is not assumed: the test takes whichever was opened as first and
    // expects the other one to wait.
    QVERIFY(io->openId == a->id() || io->openId == b->id());
    SimUsbDevice *first = io->openId == a->id() ? a : b;
    SimUsbDevice *second = first == a ? b : a;
    QCOMPARE(second->counts().opens, 0);

    io->scan();
    io->scan();
    QCOMPARE(events, QStringList{"connected"});
    QCOMPARE(second->counts().opens, 0);
    // Waiting means untouched: the second board is neither opened nor sent a frame while the first
    // is there.
    QVERIFY(second->board->received(SimBoard::Frame::Usb).isEmpty());

    // The scan that misses the first board opens the second one.
    first->unplug();
    QVERIFY(scanUntil([&] { return events.size() > 1; }));
    // scanUntil() returned after the first scan that had added to events, so finding both new
    // entries here shows that the disconnect and the next opening came without a further scan.
    QCOMPARE(events, (QStringList{"connected", "disconnected", "connected"}));
    QCOMPARE(io->openId, second->id());
    QCOMPARE(io->ver[0], second->board->triple[0]);
    QCOMPARE(second->board->received(SimBoard::Frame::Usb), QList<QByteArray>{identify});
    QCOMPARE(second->counts().opens, 1);
}

void TestUsbOnlyLink::refusedBoardWaitsForAnotherBoard_data()
{
    QTest::addColumn<int>("devnum");
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<int>("productIndex");
    QTest::addColumn<bool>("stringsFail");
    QTest::addColumn<bool>("unopenable");
    QTest::addColumn<int>("configurationErrno");
    QTest::addColumn<int>("claimErrno");
    QTest::addColumn<bool>("wrongVersion");
    // The box, or the debug line when the refusal shows no box.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("line");
    // A refusal box comes once for a board in the run; when it is tried again, its
    // refusal is a debug line.
    QTest::addColumn<bool>("boxOnce");

    const QByteArray ok("VQ01R66");
    QTest::newRow("longer product string")
        << 40 << QByteArray("VQ01R66X") << 2 << false << false << 0 << 0 << false
        << "USB error|Incompatible device: VQ01R66X." << QString() << true;
    QTest::newRow("shorter product string")
        << 41 << QByteArray("VQ01R6") << 2 << false << false << 0 << 0 << false
        << "USB error|Incompatible device: VQ01R6." << QString() << true;
    QTest::newRow("wrong version") << 42 << ok << 2 << false << false << 0 << 0 << true
                                   << "USB error|Incompatible version: 999 100 201."
                                   << QString() << true;
    QTest::newRow("cannot be opened")
        << 43 << ok << 2 << false << true << 0 << 0 << false
        << "USB error|Failed to connect. Error: " << QString() << false;
    QTest::newRow("no product string index")
        << 44 << ok << 0 << false << false << 0 << 0 << false << QString()
        << "Error libusb_get_string_descriptor_ascii" << false;
    QTest::newRow("product string stalls")
        << 45 << ok << 2 << true << false << 0 << 0 << false << QString()
        << "Error libusb_get_string_descriptor_ascii" << false;
    QTest::newRow("configuration refused")
        << 46 << ok << 2 << false << false << EINVAL << 0 << false << QString()
        << "Error libusb_set_configuration -5" << false;
    QTest::newRow("interface busy") << 47 << ok << 2 << false << false << 0 << EBUSY << false
                                    << QString() << "Error libusb_claim_interface" << false;
}

void TestUsbOnlyLink::refusedBoardWaitsForAnotherBoard()
{
    QFETCH(int, devnum);
    QFETCH(QByteArray, product);
    QFETCH(int, productIndex);
    QFETCH(bool, stringsFail);
    QFETCH(bool, unopenable);
    QFETCH(int, configurationErrno);
    QFETCH(int, claimErrno);
    QFETCH(bool, wrongVersion);
    QFETCH(QString, box);
    QFETCH(QString, line);
    QFETCH(bool, boxOnce);
    requireUsb();

    auto *badBoard = new SimBoard;
    auto *goodBoard = new SimBoard;
    boards << badBoard << goodBoard;
    if (wrongVersion)
        badBoard->triple[0] = 0x0999;
    model->accepted << tripleOf(*goodBoard);
    SimUsbDevice::Setup setup;
    setup.product = product;
    setup.productIndex = productIndex;
    setup.stringsFail = stringsFail;
    setup.unopenable = unopenable;
    setup.configurationErrno = configurationErrno;
    setup.claimErrno = claimErrno;
    SimUsbDevice *bad = plugBoard(badBoard, devnum, setup);
    QVERIFY(bad);

    BoxAnswerer boxes;
    DebugLines log;
    createLink();
    io->scan();
    const QStringList oneBox = box.isEmpty() ? QStringList() : QStringList{box};
    auto boxesShown = [&] {
        QStringList shown = boxes.boxes;
        // The error code of a failed open is libusb's; only its sign is fixed.
        for (QString &text : shown) {
            if (text.startsWith("USB error|Failed to connect. Error: -")
                && text.endsWith("\nMaybe USB driver is not installed!"))
                text = "USB error|Failed to connect. Error: ";
        }
        return shown;
    };
    QCOMPARE(boxesShown(), oneBox);
    if (!line.isEmpty())
        QCOMPARE(log.count(line), 1);
    QVERIFY(io->refused.contains(bad->id()));
    QVERIFY(!io->handle);
    QCOMPARE(io->openId, -1);
    // A claimed interface is given back; a failed claim has nothing to give back.
    if (!unopenable && !claimErrno)
        QCOMPARE(bad->counts().releases, bad->counts().claims);
    const int opens = bad->counts().opens;
    const int frames = badBoard->received(SimBoard::Frame::Usb).size();

    io->scan();
    io->scan();
    QCOMPARE(boxesShown(), oneBox);
    QCOMPARE(bad->counts().opens, opens);
    QCOMPARE(badBoard->received(SimBoard::Frame::Usb).size(), frames);
    if (!line.isEmpty())
        QCOMPARE(log.count(line), 1);
    QVERIFY(events.isEmpty());

    // Another board opens and empties the refused set; while it stays the refused one
    // is still left alone, once it has gone it is tried again, once.
    SimUsbDevice *good = plugBoard(goodBoard, 2);
    QVERIFY(good);
    QVERIFY(scanUntil([&] { return !events.isEmpty(); }));
    QCOMPARE(events, QStringList{"connected"});
    QCOMPARE(io->openId, good->id());
    QVERIFY(io->refused.isEmpty());
    io->scan();
    QCOMPARE(bad->counts().opens, opens);
    QCOMPARE(boxesShown(), oneBox);

    good->unplug();
    QVERIFY(scanUntil([&] { return events.size() > 1; }));
    QCOMPARE(events, (QStringList{"connected", "disconnected"}));
    const QStringList again = boxOnce ? oneBox : oneBox + oneBox;
    QCOMPARE(boxesShown(), again);
    if (!line.isEmpty())
        QCOMPARE(log.count(line), 2);
    if (boxOnce)
        QCOMPARE(log.count("Refused without a box: \"" + box.section('|', 1) + '"'), 1);
    QVERIFY(io->refused.contains(bad->id()));
    if (!unopenable)
        QCOMPARE(bad->counts().opens, 2 * opens);
    io->scan();
    QCOMPARE(boxesShown(), again);
    if (!unopenable)
        QCOMPARE(bad->counts().opens, 2 * opens);
}

void TestUsbOnlyLink::scanDuringARefusalBoxSkipsTheBoard()
{
    // The scan timer keeps running while a box is open: such a scan must not try the
    // board that the box is about.
    requireUsb();
    auto *board = new SimBoard;
    boards << board;
    SimUsbDevice::Setup setup;
    setup.product = "VQ02R66";
    SimUsbDevice *usb = plugBoard(board, 50, setup);
    QVERIFY(usb);
    createLink();
    BoxAnswerer boxes;
    int opensDuringBox = -1;
    boxes.whileOpen = [&] {
        io->scan();
        opensDuringBox = usb->counts().opens;
    };
    io->scan();
    QCOMPARE(boxes.boxes, QStringList{"USB error|Incompatible device: VQ02R66."});
    QCOMPARE(opensDuringBox, 1);
    QCOMPARE(usb->counts().opens, 1);
}

void TestUsbOnlyLink::refusedBoardsAreBoxedOneAtATime_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<int>("firstWord");
    QTest::addColumn<QString>("box");
    QTest::newRow("product string") << QByteArray("<b>VQ02R66</b>") << 0x0103
                                    << "USB error|Incompatible device: <b>VQ02R66</b>.";
    QTest::newRow("version") << QByteArray("VQ01R66") << 0x0999
                             << "USB error|Incompatible version: 999 100 201.";
}

void TestUsbOnlyLink::refusedBoardsAreBoxedOneAtATime()
{
    QFETCH(QByteArray, product);
    QFETCH(int, firstWord);
    QFETCH(QString, box);
    requireUsb();
    auto *board = new SimBoard;
    boards << board;
    board->triple[0] = quint16(firstWord);
    SimUsbDevice::Setup setup;
    setup.product = product;
    SimUsbDevice *first = plugBoard(board, 55, setup);
    SimUsbDevice *second = plugBoard(board, 56, setup);
    QVERIFY(first && second);
    createLink();
    BoxAnswerer boxes;
    DebugLines log;
    const QString line = "Refused without a box: \"" + box.section('|', 1) + '"';
    // A scan inside the first box refuses the other board without a box; the scan that
    // showed it does not try that board again.
    boxes.whileOpen = [&] { io->scan(); };
    io->scan();
    QCOMPARE(boxes.boxes, QStringList{box});
    QCOMPARE(boxes.formats, QList<Qt::TextFormat>{Qt::PlainText});
    QCOMPARE(log.count(line), 1);
    QVERIFY(io->refused.contains(first->id()) && io->refused.contains(second->id()));
    QCOMPARE(first->counts().opens + second->counts().opens, 2);
    io->scan();
    QCOMPARE(boxes.boxes.size(), 1);
}

void TestUsbOnlyLink::boardOpenedDuringARefusalBoxIsNotRefused()
{
    // A scan inside the refusal box opens the good board; the outer scan, which listed it
    // too, must not then refuse it as "already open".
    requireUsb();
    auto *badBoard = new SimBoard;
    auto *goodBoard = new SimBoard;
    boards << badBoard << goodBoard;
    model->accepted << tripleOf(*goodBoard);
    SimUsbDevice::Setup setup;
    setup.product = "VQ02R66";
    SimUsbDevice *bad = plugBoard(badBoard, 54, setup);
    SimUsbDevice *good = plugBoard(goodBoard, 53);
    QVERIFY(bad && good);
    createLink();
    BoxAnswerer boxes;
    boxes.whileOpen = [&] { io->scan(); };
    io->scan();
    QCOMPARE(boxes.boxes, QStringList{"USB error|Incompatible device: VQ02R66."});
    QCOMPARE(io->openId, good->id());
    QVERIFY(!io->refused.contains(good->id()));
    QCOMPARE(good->counts().opens, 1);
}

void TestUsbOnlyLink::noBroadcastWhileAUsbBoardIsOpen()
{
    requireUsb();
    // A UDP board that hears the probes but does not answer them.
    SimBoard listener;
    listener.addFault({SimBoard::Fault::NoReply, 0, -1, -1, 0, 0});
    // Declared after listener and therefore destroyed before the board it points to.
    SimUdp udp(&listener);
    QVERIFY(udp.start());
    auto *board = new SimBoard;
    boards << board;
    model->accepted << tripleOf(*board);
    SimUsbDevice *usb = plugBoard(board, 2);
    QVERIFY(usb);
    createLink();

    // The first scan probes before it opens the board.
    io->scan();
    QCOMPARE(events, QStringList{"connected"});
    // The datagram arrives some time after scan() has returned, so the check is repeated until it
    // holds.
    QTRY_COMPARE_WITH_TIMEOUT(listener.received(SimBoard::Frame::Udp), QList<QByteArray>{probe},
                              2000);
    io->scan();
    io->scan();
    // Gives a probe sent by mistake time to arrive; checked at once, the list would look right too
    // early.
    QTest::qWait(100);
    QCOMPARE(listener.received(SimBoard::Frame::Udp), QList<QByteArray>{probe});

    // The scan that misses the board still counts it open; the one after probes again.
    usb->unplug();
    QVERIFY(scanUntil([&] { return events.size() > 1; }));
    QTest::qWait(100);
    QCOMPARE(listener.received(SimBoard::Frame::Udp), QList<QByteArray>{probe});
    io->scan();
    QTRY_COMPARE_WITH_TIMEOUT(listener.received(SimBoard::Frame::Udp),
                              (QList<QByteArray>{probe, probe}), 2000);
}

void TestUsbOnlyLink::udpBoardOpensThroughItsAnswer_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("refused") << false;
}

void TestUsbOnlyLink::udpBoardOpensThroughItsAnswer()
{
    QFETCH(bool, accepted);
    // Left with its default triple, which the refused row never adds to the model.
    SimBoard board;
    if (accepted)
        model->accepted << tripleOf(board);
    SimUdp udp(&board);
    QVERIFY(udp.start());
    BoxAnswerer boxes;
    createLink();
    // Created before the scan, so that the signal cannot slip by before the spy listens.
    QSignalSpy opened(io, &UsbIo::connected);

    io->scan();
    // The scan merely sends the probe. Opening goes on in the event loop, when the board's answer
    // comes in, so each row waits for its own outcome: the signal or the box.
    if (accepted)
        QVERIFY(opened.wait(3000));
    else
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 3000);
    QCOMPARE(board.received(SimBoard::Frame::Udp), (QList<QByteArray>{probe, identify}));
    // A refused board is let go.
    QCOMPARE(io->udpPeer.isNull(), !accepted);
    QCOMPARE(events, accepted ? QStringList{"connected"} : QStringList());
    QCOMPARE(boxes.boxes, accepted ? QStringList()
                                   : QStringList{"UDP error|Incompatible version: 103 100 201."});
    // Holds for the refused row as well: the link stores the triple it was told even if no model
    // accepts it.
    QCOMPARE(io->ver[0], board.triple[0]);

    // While the board is connected, no scan broadcasts; a refused board still hears the
    // probes, and its answers open nothing.
    io->scan();
    QTest::qWait(100);
    io->scan();
    QTest::qWait(100);
    // For the refused board each of the two scans adds one probe, and no second identify follows,
    // although the board answers.
    QCOMPARE(board.received(SimBoard::Frame::Udp),
             accepted ? (QList<QByteArray>{probe, identify})
                      : (QList<QByteArray>{probe, identify, probe, probe}));
    QCOMPARE(events, accepted ? QStringList{"connected"} : QStringList());
    QCOMPARE(boxes.boxes.size(), accepted ? 0 : 1);
}

void TestUsbOnlyLink::leavingBoardDisconnectsOnce()
{
    requireUsb();
    auto *board = new SimBoard;
    boards << board;
    model->accepted << tripleOf(*board);
    SimUsbDevice *usb = plugBoard(board, 2);
    QVERIFY(usb);
    createLink();
    io->scan();
    QCOMPARE(events, QStringList{"connected"});
    // Set by hand, to show that the disconnect of a USB board clears the UDP peer as well.
    io->udpPeer = QHostAddress("10.213.0.99");

    usb->unplug();
    QVERIFY(scanUntil([&] { return events.size() > 1; }));
    QCOMPARE(events, (QStringList{"connected", "disconnected"}));
    QVERIFY(!io->handle);
    QCOMPARE(io->openId, -1);
    QVERIFY(io->udpPeer.isNull());
    // Further scans find no board and must not report the same departure again.
    io->scan();
    io->scan();
    QCOMPARE(events, (QStringList{"connected", "disconnected"}));

    // Back under the same id, it is opened like a new board.
    QVERIFY(usb->plug());
    QVERIFY(scanUntil([&] { return events.size() > 2; }));
    QCOMPARE(events, (QStringList{"connected", "disconnected", "connected"}));
    QCOMPARE(io->openId, usb->id());
}

void TestUsbOnlyLink::destruction_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<int>("disconnects");
    // Destroying the link emits disconnected for an open USB board, but not for a UDP board.
    QTest::newRow("USB board open") << "usb" << 1;
    QTest::newRow("UDP board open") << "udp" << 0;
    QTest::newRow("nothing open") << "none" << 0;
}

void TestUsbOnlyLink::destruction()
{
    QFETCH(QString, open);
    QFETCH(int, disconnects);
    auto *board = new SimBoard;
    boards << board;
    model->accepted << tripleOf(*board);
    std::unique_ptr<SimUdp> udp;
    SimUsbDevice *usb = nullptr;
    if (open == "usb") {
        requireUsb();
        usb = plugBoard(board, 2);
        QVERIFY(usb);
    } else if (open == "udp") {
        udp.reset(new SimUdp(board));
        QVERIFY(udp->start());
    }
    createLink();
    if (open != "none") {
        QSignalSpy opened(io, &UsbIo::connected);
        io->scan();
        // A USB board is opened inside scan(), so its signal has been counted already and wait()
        // would look for another one. A UDP board connects later, which is what the wait is for.
        QVERIFY(opened.count() == 1 || opened.wait(3000));
    }
    // Drops the connected entry, so that what is counted below comes from the destructor alone.
    events.clear();
    const int releases = usb ? usb->counts().releases : 0;
    delete io;
    // Keeps cleanup() from deleting the link a second time.
    io = nullptr;
    QCOMPARE(events.size(), disconnects);
    if (disconnects)
        QCOMPARE(events.first(), QString("disconnected"));
    // The destructor must give the claimed interface back exactly once.
    if (usb)
        QCOMPARE(usb->counts().releases, releases + 1);
}

void TestUsbOnlyLink::framesAsOnTheMainLink_data()
{
    QTest::addColumn<bool>("overUdp");
    QTest::addColumn<bool>("write");
    QTest::newRow("USB readCfg") << false << false;
    QTest::newRow("USB writeCfg") << false << true;
    QTest::newRow("UDP readCfg") << true << false;
    QTest::newRow("UDP writeCfg") << true << true;
}

void TestUsbOnlyLink::framesAsOnTheMainLink()
{
    QFETCH(bool, overUdp);
    QFETCH(bool, write);
    auto *board = new SimBoard;
    boards << board;
    model->accepted << tripleOf(*board);
    std::unique_ptr<SimUdp> udp;
    if (overUdp) {
        udp.reset(new SimUdp(board));
        QVERIFY(udp->start());
    } else {
        requireUsb();
        QVERIFY(plugBoard(board, 2));
    }
    {
        // The board's memory is shared with the emulated bus's worker thread. The inner scope
        // releases the lock before the link starts talking to the board.
        QMutexLocker lock(&board->mutex);
        for (int i = 0; i < 4; ++i)
            board->cfg[0x1234 + i] = char(0xA0 + i);
    }
    createLink();
    QSignalSpy opened(io, &UsbIo::connected);
    io->scan();
    QVERIFY(opened.count() == 1 || opened.wait(3000));
    // Forgets the frames of the opening, so that the lists below hold just the one request.
    board->clearFrames();
    const SimBoard::Frame::Via via = overUdp ? SimBoard::Frame::Udp : SimBoard::Frame::Usb;

    // Large enough for the 61 byte calls at the end; the bytes after the first three are zero.
    unsigned char buf[61] = {0x11, 0x22, 0x33};
    if (write) {
        // The frame carries the address with its low byte first, 0x0345 as 45 03, and then the
        // data without a count.
        QVERIFY(io->writeCfg(buf, 0x0345, 3));
        QCOMPARE(board->received(via),
                 QList<QByteArray>{QByteArray("\x04\x00\x45\x03\x11\x22\x33", 7)});
        QMutexLocker lock(&board->mutex);
        QCOMPARE(board->cfg.mid(0x0345, 3), QByteArray("\x11\x22\x33", 3));
    } else {
        // Here the address 0x1234 goes out as 34 12, followed by the count 4 as 04 00. The bytes
        // A0 to A3 stored above must come back in buf.
        QVERIFY(io->readCfg(buf, 0x1234, 4));
        QCOMPARE(board->received(via),
                 QList<QByteArray>{QByteArray("\x03\x00\x34\x12\x04\x00", 6)});
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buf), 4),
                 QByteArray("\xA0\xA1\xA2\xA3", 4));
    }
    // Over the limit nothing is sent.
    board->clearFrames();
    // Both calls must return false, hence the negation.
    QVERIFY(write ? !io->writeCfg(buf, 0, 61) : !io->readCfg(buf, 0, 61));
    // Leaves time for a frame to arrive, since an empty list right after the call would prove
    // little.
    QTest::qWait(50);
    QVERIFY(board->received(via).isEmpty());
}

// With Qt Widgets in use this creates a QApplication, which the message boxes need.
QTEST_MAIN(TestUsbOnlyLink)
#include "tst_usbonlylink.moc"
