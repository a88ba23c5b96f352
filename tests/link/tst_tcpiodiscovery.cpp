#include "logcapture.h"
#include "netguard.h"
#include "recordingmodel.h"
#include "simboard.h"
#include "simbridge.h"
#include "tcpio.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {

// Lets several sockets bind the same port at the same time.
const auto shared = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
// The length is given because the second byte is NUL and would otherwise end the text.
const QByteArray identify("\x02\x00", 2);

// Fills a fixed-width field with NULs: "CTRL" in 8 bytes gets four. The text must not be longer
// than the field.
QByteArray padded(const QByteArray &text, int size)
{
    return text + QByteArray(size - text.size(), '\0');
}

// An answer: the tag, the controller name field and, when given, the bridge name field.
QByteArray answer(const QByteArray &controller, const QByteArray &bridge = QByteArray())
{
    QByteArray out = "DSCR" + padded(controller, 8);
    // Null and empty differ here. Without the argument the answer has 12 bytes; with "" it has 24,
    // the last 12 being NUL.
    if (!bridge.isNull())
        out += padded(bridge, 12);
    return out;
}

// A bridge board as the test plays it: answers go to the link's port from a local address
// and port of the test's choice.
class FakeBridge
{
public:
    // A failed bind is reported, but the check leaves only this constructor, so the calling test
    // goes on.
    FakeBridge(const QString &address, quint16 port)
    {
        QVERIFY(socket.bind(QHostAddress(address), port, shared));
    }

    void send(const QByteArray &datagram)
    {
        QCOMPARE(socket.writeDatagram(datagram, QHostAddress::LocalHost, TcpIo::linkPort),
                 qint64(datagram.size()));
    }

    QUdpSocket socket;
};

bool sameAddress(const QHostAddress &a, const char *b)
{
    return a.isEqual(QHostAddress(QString::fromLatin1(b)), QHostAddress::TolerantConversion);
}

} // namespace

class TestTcpIoDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void probeGoesToTheBridgePortOnlyWhileScanning();
    void answerLayouts_data();
    void answerLayouts();
    void knownControllerNamesAreIgnored();
    void entriesTakeTheAnswersSource();
    void answersAreTakenWhileConnectedAndNotScanning();
    void floodOfNamesKeepsTheBound();
    void answersAreReadInBatches();

private:
    void createLink();
    // Waits until the link announced count boards in all.
    bool announcedCount(int count);
    QStringList announcedNames() const;
    // Every announcement as "name id".
    QStringList announcements() const;

    TcpIo *io = nullptr;
    // Watches newDevice of the current link and is replaced along with it.
    std::unique_ptr<QSignalSpy> announced;
};

void TestTcpIoDiscovery::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

// Starts from an empty registry and a set flag, as the connected() handler of createLink clears
// the flag.
void TestTcpIoDiscovery::init()
{
    RecordingModel::clearRegistry();
    DevIo::scanEnabled = true;
}

void TestTcpIoDiscovery::cleanup()
{
    // The spy goes before the link it listens to.
    announced.reset();
    delete io;
    io = nullptr;
    RecordingModel::clearRegistry();
    DevIo::scanEnabled = true;
}

void TestTcpIoDiscovery::createLink()
{
    io = new TcpIo(nullptr);
    // The scan flag follows the connection, as the main window keeps it.
    connect(io, &TcpIo::connected, io, [] { DevIo::scanEnabled = false; });
    connect(io, &TcpIo::disconnected, io, [] { DevIo::scanEnabled = true; });
    // Attached before control returns to the event loop, so the announcements of the first scan
    // are counted too.
    announced.reset(new QSignalSpy(io, &TcpIo::newDevice));
    // The test calls scan() itself; the first scan after construction still runs.
    io->findChild<QTimer *>()->stop();
}

// The limit of 2 s holds for each wait, not for the total. More announcements than count also give
// true, so callers compare the names afterwards.
bool TestTcpIoDiscovery::announcedCount(int count)
{
    while (announced->count() < count) {
        if (!announced->wait(2000))
            return false;
    }
    return true;
}

// Fits only tests in which no board is announced twice, because the id has to equal the position.
// On a mismatch the list holds just the error text, which then shows up in the failed comparison.
QStringList TestTcpIoDiscovery::announcedNames() const
{
    QStringList names;
    for (int i = 0; i < announced->count(); ++i) {
        const QList<QVariant> &signal = announced->at(i);
        // Ids are the list positions, in the order of the announcements.
        if (signal.at(1).toInt() != i)
            return {QString("bad id %1 at %2").arg(signal.at(1).toInt()).arg(i)};
        names << signal.at(0).toString();
    }
    return names;
}

// Keeps the ids in the text, for tests where a board is announced again under its old id.
QStringList TestTcpIoDiscovery::announcements() const
{
    QStringList out;
    for (const QList<QVariant> &signal : qAsConst(*announced))
        out << signal.at(0).toString() + " " + QString::number(signal.at(1).toInt());
    return out;
}

void TestTcpIoDiscovery::probeGoesToTheBridgePortOnlyWhileScanning()
{
    QUdpSocket bridge;
    // Bound before the link exists so that the first probe is not missed, and to any address so
    // that a broadcast reaches it.
    QVERIFY(bridge.bind(QHostAddress::AnyIPv4, SimBridge::bridgePort, shared));
    createLink();

    // The first scan runs by itself shortly after construction.
    QTRY_VERIFY_WITH_TIMEOUT(bridge.hasPendingDatagrams(), 2000);
    const QNetworkDatagram first = bridge.receiveDatagram();
    QCOMPARE(first.data(), QByteArray("DSCR"));
    // Boards answer to the sender's port, so the probe has to leave from the port on which the
    // link listens.
    QCOMPARE(first.senderPort(), int(TcpIo::linkPort));
    QCOMPARE(first.destinationAddress(), QHostAddress(QHostAddress::Broadcast));
    QVERIFY(!bridge.hasPendingDatagrams());

    // With the flag clear nothing goes out; the probe after it arrives alone.
    DevIo::scanEnabled = false;
    // This call must send nothing. A probe sent here would arrive along with the next one and
    // leave a second datagram pending below.
    io->scan();
    DevIo::scanEnabled = true;
    io->scan();
    QTRY_VERIFY_WITH_TIMEOUT(bridge.hasPendingDatagrams(), 2000);
    QCOMPARE(bridge.receiveDatagram().data(), QByteArray("DSCR"));
    QVERIFY(!bridge.hasPendingDatagrams());
    // No board has answered, so probing alone must not announce anything.
    QCOMPARE(announced->count(), 0);
}

// An answer is a 4-byte tag, 8 bytes of controller name and an optional 12 bytes of bridge name.
// That makes 12 bytes the least for one entry and 24 the least for two.
void TestTcpIoDiscovery::answerLayouts_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QStringList>("names");
    // One digit per entry: 0 controller, 1 bridge board.
    QTest::addColumn<QString>("kinds");

    const QByteArray ctrl = padded("CTRL", 8);
    const QByteArray bridge = padded("BRIDGE", 12);
    // One byte short of a full controller field, so the datagram yields no entry.
    QTest::newRow("11 bytes") << QByteArray("DSCRABCDEFG") << QStringList() << "";
    QTest::newRow("12 bytes, name fills its field") << QByteArray("DSCRABCDEFGH")
                                                    << QStringList{"ABCDEFGH"} << "0";
    QTest::newRow("AB and six NULs") << answer("AB") << QStringList{"AB"} << "0";
    // 4 + 8 + 11 bytes: the bridge field is incomplete and is left out, while the controller still
    // counts.
    QTest::newRow("23 bytes: no bridge name")
        << "DSCR" + ctrl + bridge.left(11) << QStringList{"CTRL"} << "0";
    QTest::newRow("24 bytes") << answer("CTRL", "BRIDGE") << QStringList{"CTRL", "BRIDGE"}
                              << "01";
    // Twelve characters leave no room for a NUL, so the width of the field has to end the name.
    QTest::newRow("bridge name fills its field")
        << answer("CTRL", "ABCDEFGHIJKL") << QStringList{"CTRL", "ABCDEFGHIJKL"} << "01";
    // The name takes 10 bytes in UTF-8, four letters of two bytes each plus a space and a digit,
    // and is padded with two NULs.
    QTest::newRow("bridge name in UTF-8")
        << answer("CTRL", QString::fromUtf8("Мост 1").toUtf8())
        << QStringList{"CTRL", QString::fromUtf8("Мост 1")} << "01";
    // The length of the datagram decides about the second entry, so an empty name is still
    // announced.
    QTest::newRow("empty bridge name") << answer("CTRL", "") << QStringList{"CTRL", ""} << "01";
    // The byte 0xE9 at the end is not valid UTF-8 by itself; the controller name is expected to be
    // read as Latin-1.
    QTest::newRow("controller name in Latin-1")
        << answer("Caf\xe9") << QStringList{QString::fromLatin1("Caf\xe9")} << "0";
    QTest::newRow("empty controller name") << answer("") << QStringList{""} << "0";
    QTest::newRow("bytes after 24 are not read")
        << answer("CTRL", "BRIDGE") + "more bytes" << QStringList{"CTRL", "BRIDGE"} << "01";
    // 2024 bytes in all; what follows the first 24 must neither change the entries nor make the
    // datagram invalid.
    QTest::newRow("longer than the answer buffer")
        << answer("CTRL", "BRIDGE") + QByteArray(2000, 'x') << QStringList{"CTRL", "BRIDGE"}
        << "01";
    QTest::newRow("other tag") << "DSCQ" + ctrl + bridge << QStringList() << "";
    QTest::newRow("lower-case tag") << "dscr" + ctrl + bridge << QStringList() << "";
    QTest::newRow("the probe itself") << QByteArray("DSCR") << QStringList() << "";
    QTest::newRow("empty datagram") << QByteArray("") << QStringList() << "";
}

// Silence cannot be waited for, so a valid answer follows the one under test. Once SENTINEL is
// announced, the datagram before it has been handled, and any entry it wrongly made shows up in
// the list.
void TestTcpIoDiscovery::answerLayouts()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QStringList, names);
    QFETCH(QString, kinds);

    createLink();
    // Starts after the link is built, so lines written during construction do not count.
    LogCapture log;
    FakeBridge bridge("127.0.0.1", 10600);
    bridge.send(datagram);
    // Sent after it from the same socket, so it arrives after it.
    bridge.send(answer("SENTINEL"));
    QVERIFY(announcedCount(names.size() + 1));
    QCOMPARE(announcedNames(), names + QStringList{"SENTINEL"});

    QCOMPARE(io->found.size(), names.size() + 1);
    for (int i = 0; i < names.size(); ++i) {
        const TcpDevice &entry = io->found.at(i);
        QCOMPARE(entry.name, names.at(i));
        // Takes the digit at the entry's place: with "01" entry 0 is a controller and entry 1 a
        // bridge board.
        QCOMPARE(entry.kind, kinds.mid(i, 1).toInt());
        QVERIFY2(sameAddress(entry.address, "127.0.0.1"), qPrintable(entry.address.toString()));
        QCOMPARE(entry.port, quint16(10600));
    }
    // Rejected datagrams must not write a debug line either.
    QCOMPARE(log.lines(), QStringList());
}

void TestTcpIoDiscovery::knownControllerNamesAreIgnored()
{
    createLink();
    FakeBridge first("127.0.0.1", 10600);
    FakeBridge other("127.0.0.2", 10601);
    first.send(answer("CTRL", "BRIDGE"));
    QVERIFY(announcedCount(2));

    // The name CTRL is known from another source, so the whole answer is dropped, including the
    // new bridge name OTHER.
    other.send(answer("CTRL", "OTHER"));
    // The same board answering again is announced again under its ids; its entries stay.
    first.send(answer("CTRL"));
    // The bridge is announced as BRIDGE 1 again, not as RENAMED, because the first name stays.
    first.send(answer("CTRL", "RENAMED"));
    // A bridge entry's name counts as known too.
    other.send(answer("BRIDGE", "THIRD"));
    // Bridge names are never compared with the list.
    other.send(answer("NEXT", "BRIDGE"));
    other.send(answer("LAST", "CTRL"));
    // Two announcements from the first answer, one and two from the repeats, and two each from
    // NEXT and LAST make nine. The two ignored answers add none.
    QVERIFY(announcedCount(9));
    QCOMPARE(announcements(), (QStringList{"CTRL 0", "BRIDGE 1", "CTRL 0", "CTRL 0", "BRIDGE 1",
                                           "NEXT 2", "BRIDGE 3", "LAST 4", "CTRL 5"}));
    // Only the first answer, NEXT and LAST added entries, two each.
    QCOMPARE(io->found.size(), 6);

    // The first answer's entries keep its source.
    QVERIFY(sameAddress(io->found.at(0).address, "127.0.0.1"));
    QCOMPARE(io->found.at(0).port, quint16(10600));
    QVERIFY(sameAddress(io->found.at(1).address, "127.0.0.1"));
    QVERIFY(sameAddress(io->found.at(2).address, "127.0.0.2"));
    QCOMPARE(io->found.at(3).kind, 1);
    QCOMPARE(io->found.at(3).port, quint16(10601));
    QCOMPARE(io->found.at(5).kind, 1);
}

// Uses simulated bridges on two addresses, which answer the link's own probe, so the entries must
// show where each answer came from.
void TestTcpIoDiscovery::entriesTakeTheAnswersSource()
{
    SimBoard withBridge;
    withBridge.controllerName = "FIRST";
    withBridge.bridgeName = "BRIDGE1";
    SimBoard plain;
    plain.controllerName = "SECOND";
    SimBridge one(&withBridge);
    SimBridge two(&plain);
    QVERIFY(one.start(QHostAddress("127.0.0.2")));
    QVERIFY(two.start(QHostAddress("127.0.0.3")));

    createLink();
    QVERIFY(announcedCount(3));

    QHash<QString, int> ids;
    for (const QList<QVariant> &signal : qAsConst(*announced))
        ids.insert(signal.at(0).toString(), signal.at(1).toInt());
    // Either board may answer first, so the ids are looked up by name and checked as a set.
    QCOMPARE(QSet<int>(ids.begin(), ids.end()), (QSet<int>{0, 1, 2}));
    // The two entries of one answer are added together, so the bridge follows its controller
    // directly.
    QCOMPARE(ids.value("BRIDGE1"), ids.value("FIRST") + 1);

    const TcpDevice first = io->found.at(ids.value("FIRST"));
    const TcpDevice bridge = io->found.at(ids.value("BRIDGE1"));
    const TcpDevice second = io->found.at(ids.value("SECOND"));
    QCOMPARE(first.kind, 0);
    QCOMPARE(bridge.kind, 1);
    QCOMPARE(second.kind, 0);
    QVERIFY2(sameAddress(first.address, "127.0.0.2"), qPrintable(first.address.toString()));
    QVERIFY(sameAddress(bridge.address, "127.0.0.2"));
    QVERIFY2(sameAddress(second.address, "127.0.0.3"), qPrintable(second.address.toString()));
    QCOMPARE(first.port, SimBridge::bridgePort);
    QCOMPARE(bridge.port, SimBridge::bridgePort);
    QCOMPARE(second.port, SimBridge::bridgePort);

    for (const SimBoard *board : {&withBridge, &plain}) {
        const QList<SimBoard::Frame> frames = board->frames();
        // One frame per board shows that just one probe went out, since createLink stopped the
        // timer.
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().data, QByteArray("DSCR"));
        QCOMPARE(frames.first().fromPort, TcpIo::linkPort);
    }
}

void TestTcpIoDiscovery::answersAreTakenWhileConnectedAndNotScanning()
{
    SimBoard firstBoard;
    firstBoard.controllerName = "FIRST";
    SimBoard secondBoard;
    secondBoard.controllerName = "SECOND";
    // A different first word lets ver[0] tell below which of the two boards was opened.
    secondBoard.triple[0] = 0x0104;
    // The second bridge answers the same probe only once the link is connected.
    secondBoard.addFault({SimBoard::Fault::Delay, 0, -1, 1, 0, 1000});
    SimBridge one(&firstBoard);
    SimBridge two(&secondBoard);
    QVERIFY(one.start(QHostAddress("127.0.0.2")));
    QVERIFY(two.start(QHostAddress("127.0.0.3")));
    // Accepts both boards by the first word of the triple, so that either can be opened.
    RecordingModel model("Sim", nullptr, [](RecordingModel *, quint16 a, quint16, quint16) {
        return a == 0x0103 || a == 0x0104;
    });

    createLink();
    QSignalSpy connected(io, &TcpIo::connected);
    QSignalSpy gone(io, &TcpIo::disconnected);
    QVERIFY(announcedCount(1));
    QCOMPARE(announcedNames(), QStringList{"FIRST"});
    QVERIFY(io->open(0));
    // Checked without a wait: open() has to emit connected() before it returns.
    QCOMPARE(connected.count(), 1);
    QVERIFY(!DevIo::scanEnabled);

    QVERIFY(announcedCount(2));
    QCOMPARE(announcedNames(), (QStringList{"FIRST", "SECOND"}));
    // The late announcement must leave the open connection and its identification as they were.
    QVERIFY(io->tcp);
    QCOMPARE(io->ver[0], quint16(0x0103));

    // A datagram of the test's own while the flag is clear is taken as well.
    FakeBridge late("127.0.0.1", 10600);
    late.send(answer("LATE"));
    QVERIFY(announcedCount(3));
    QCOMPARE(announcedNames(), (QStringList{"FIRST", "SECOND", "LATE"}));

    // The ids announced earlier still lead to their boards.
    io->close();
    // close() reports the disconnection before it returns, which also sets the scan flag again.
    QCOMPARE(gone.count(), 1);
    QVERIFY(io->open(1));
    QCOMPARE(io->ver[0], quint16(0x0104));
    // Opening sends a single request over TCP, the identification.
    QCOMPARE(secondBoard.received(SimBoard::Frame::Tcp), QList<QByteArray>{identify});
    io->close();
    // The board still holds the request of its first opening, which would make the list below one
    // too long.
    firstBoard.clearFrames();
    QVERIFY(io->open(0));
    QCOMPARE(io->ver[0], quint16(0x0103));
    QCOMPARE(firstBoard.received(SimBoard::Frame::Tcp), QList<QByteArray>{identify});
    // Three openings, of boards 0, 1 and 0 again, each reported once.
    QCOMPARE(connected.count(), 3);
}

void TestTcpIoDiscovery::floodOfNamesKeepsTheBound()
{
    createLink();
    LogCapture log;
    FakeBridge flood("127.0.0.1", 10600);
    // One controller alone, then pairs: the bound falls between a controller and its
    // bridge board.
    flood.send(answer("F0000"));
    for (int batch = 0; batch < 10; ++batch) {
        for (int i = 1; i <= 30; ++i) {
            const QByteArray name =
                "F" + QByteArray::number(batch * 30 + i).rightJustified(4, '0');
            flood.send(answer(name, "B" + name));
        }
        QTRY_VERIFY(!io->udp->hasPendingDatagrams());
    }
    QCOMPARE(io->found.size(), TcpIo::maxFound);
    QCOMPARE(announced->count(), TcpIo::maxFound);
    const QStringList names = announcedNames();
    QCOMPARE(names.first(), QString("F0000"));
    QCOMPARE(names.at(1), QString("F0001"));
    QCOMPARE(names.at(2), QString("BF0001"));
    // The last entry is a controller whose bridge board found no room.
    QCOMPARE(names.last(), QString("F0064"));
    QCOMPARE(io->found.last().kind, 0);
    QCOMPARE(log.lines(), QStringList{"Network devices: 128 found, later names are ignored"});

    // A listed board that answers again is still announced; a new name is not.
    announced->clear();
    flood.send(answer("NEW"));
    flood.send(answer("F0001", "BF0001"));
    QVERIFY(announcedCount(2));
    QCOMPARE(announcements(), (QStringList{"F0001 1", "BF0001 2"}));
    QCOMPARE(io->found.size(), TcpIo::maxFound);
    QCOMPARE(log.lines().size(), 1);
}

void TestTcpIoDiscovery::answersAreReadInBatches()
{
    createLink();
    FakeBridge bridge("127.0.0.1", 10600);
    bridge.send(answer("CTRL"));
    QVERIFY(announcedCount(1));

    // Many answers wait at once; each is announced again. A call queued at the first of
    // them runs before the last is read.
    int atQueuedCall = -1;
    bool pendingAtQueuedCall = false;
    const QMetaObject::Connection queue =
        connect(io, &TcpIo::newDevice, this, [&] {
            if (atQueuedCall >= 0)
                return;
            atQueuedCall = 0;
            QMetaObject::invokeMethod(
                this,
                [&] {
                    atQueuedCall = announced->count();
                    pendingAtQueuedCall = io->udp->hasPendingDatagrams();
                },
                Qt::QueuedConnection);
        });
    announced->clear();
    for (int i = 0; i < 300; ++i)
        bridge.send(answer("CTRL"));
    QTRY_VERIFY(atQueuedCall > 0 && !io->udp->hasPendingDatagrams());
    disconnect(queue);
    const int taken = announced->count();
    QVERIFY2(taken > 2 * TcpIo::answersPerTurn, qPrintable(QString::number(taken)));
    QVERIFY2(pendingAtQueuedCall, qPrintable(QString::number(atQueuedCall)));
    QVERIFY2(atQueuedCall <= 2 * TcpIo::answersPerTurn, qPrintable(QString::number(atQueuedCall)));
    QCOMPARE(io->found.size(), 1);
}

QTEST_MAIN(TestTcpIoDiscovery)
#include "tst_tcpiodiscovery.moc"
