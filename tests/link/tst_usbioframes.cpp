#include "boxanswerer.h"
#include "linkfixture.h"
#include "logcapture.h"
#include "netguard.h"
#include "simudp.h"
#include "simusbbus.h"
#include "testbytes.h"
#include "usbio.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <cstring>

// QtTest can carry these enums as table columns once they are known as metatypes; addColumn and
// QFETCH would not compile without this. The macro specialises a Qt template, so it has to stand
// at global scope, ahead of the first use.
Q_DECLARE_METATYPE(LinkFixture::Via)
Q_DECLARE_METATYPE(SimBoard::Fault::Kind)

namespace {

// Builds the whole 18-byte request: two command bytes and a 16-byte text field padded with zeros.
// "SN-0042" has 7 characters, so 18 - 9 gives 9 zero bytes. The text may not be longer than 16
// characters, or the padding length turns negative. Without its first two bytes the result is also
// what the board should store.
QByteArray serialRequest(const QByteArray &text)
{
    QByteArray out = bytes({0x08, 0x00}) + text;
    return out + QByteArray(18 - out.size(), '\0');
}

// The short name each operation writes after "Error " when its reply is refused.
QString errorLine(const QString &op)
{
    // Matching by prefix folds the variants together: writeSerialLong also logs "Error writeSn",
    // and writeDynCfgEmpty logs the same line as writeDynCfg.
    if (op.startsWith("writeSerial"))
        return "Error writeSn";
    if (op.startsWith("writeDynCfg"))
        return "Error writeDynCfg";
    return "Error " + op;
}

// The operations that replyAcceptance_data crosses with altered replies. Each name must be one
// that runOp knows, and a new one here also needs its log line to come out right from errorLine.
const QStringList allOps = {"versions",        "readCfg",          "readDynCfg",
                            "writeCfg",        "writeDynCfg",      "writeDynCfgEmpty",
                            "saveCfg",         "readNvMem",        "writeNvMem",
                            "writeSerial",     "writeSerialLong",  "readMachineSetup",
                            "writeMachineSetup"};

} // namespace

class TestUsbIoFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void requestBytesAndEffects_data();
    void requestBytesAndEffects();
    void replyAcceptance_data();
    void replyAcceptance();
    void limitsSendNothing_data();
    void limitsSendNothing();
    void highAddressNeverMatchesTheEcho_data();
    void highAddressNeverMatchesTheEcho();
    void refusedSerialFailsWithoutALine_data();
    void refusedSerialFailsWithoutALine();

    void strayDatagramsAreDroppedBeforeSending();
    void otherAddressIsNotTheReply();
    void lateUdpReplyIsDroppedByTheNextSend();
    void lateUdpReplyIsNoLaterRequestsReply_data();
    void lateUdpReplyIsNoLaterRequestsReply();
    void udpWaitRunsEventsAndTakesALateReply();
    void stalledInEndpointIsClearedAndWorksAgain();
    void usbReplyPastTheTimeOutFails();
    void withoutBoardNothingIsSent();

private:
    void connectVia(LinkFixture::Via via);
    bool runOp(const QString &op, QByteArray *out);
    QByteArray boardState(const QString &what) const;

    // Shared by all fixtures; made in initTestCase and deleted in cleanupTestCase.
    SimUsbBus *bus = nullptr;
    // Stays false outside the mock environment, where connectVia skips USB but still opens UDP.
    bool usbAvailable = false;
    // The fixture of the current row, owned here. Null until connectVia or the test itself creates
    // it.
    LinkFixture *fx = nullptr;
};

void TestUsbIoFrames::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // The testbed must exist before the first libusb_init.
    bus = new SimUsbBus;
    // Kept as a flag instead of being checked here, so that a run without the emulation can still
    // do the UDP rows.
    usbAvailable = bus->inMockEnvironment();
}

void TestUsbIoFrames::cleanupTestCase()
{
    // The last cleanup has already deleted its fixture, so nothing made from the bus outlives it.
    delete bus;
    bus = nullptr;
}

void TestUsbIoFrames::cleanup()
{
    // Runs after failed rows too, so every row starts from a new board with no leftover faults or
    // recorded frames. The pointer is reset because connectVia can return before making a fixture,
    // and the next cleanup would then delete the old one twice.
    delete fx;
    fx = nullptr;
}

void TestUsbIoFrames::connectVia(LinkFixture::Via via)
{
    // Tested before the fixture is made, so fx stays null on this path.
    if (via == LinkFixture::Usb && !usbAvailable)
        QSKIP("needs umockdev's preload library (run through ctest)");
    // Cell i holds the low byte of i: cell 100 holds 0x64 and cell 0x1234 holds 0x34. A read from
    // the wrong place therefore shows in the data, and the written bytes 1, 2, 3 differ from what
    // they replace.
    fx = new LinkFixture(bus);
    // A pattern in every memory, and a dynamic group of a short and a long record.
    for (int i = 0; i < SimBoard::cfgSize; ++i)
        fx->board.cfg[i] = char(i);
    // Counts down where the configuration counts up, so bytes from the wrong memory can't pass for
    // the right ones. Cell 0x80 holds 0x7F.
    for (int i = 0; i < SimBoard::nvmSize; ++i)
        fx->board.nvm[i] = char(0xFF - i);
    for (int i = 0; i < SimBoard::setupSize; ++i)
        fx->board.machineSetup[i] = char(0x40 + i);
    // Together 80 bytes, more than one block carries. The first block should therefore hold the
    // short record and the first 50 bytes of the long one.
    fx->board.groups[0] = {counting(0x10, 10), counting(0x80, 70)};
    QVERIFY2(fx->connectBoard(via), "the link did not open the simulated board");
}

// Each operation with fixed arguments; out gets what it read (filled with 0xAA before).
bool TestUsbIoFrames::runOp(const QString &op, QByteArray *out)
{
    UsbIo *io = fx->io;
    // Four bytes larger than the longest accepted read, so that readDynCfg can also show that the
    // bytes behind its 60 stay 0xAA.
    unsigned char buf[64];
    std::memset(buf, 0xAA, sizeof buf);
    // Called whether or not the operation succeeded: after a refused reply the copy must still be
    // all 0xAA, which replyAcceptance checks.
    const auto take = [&](int n) { *out = QByteArray(reinterpret_cast<char *>(buf), n); };
    if (op == "versions") {
        const bool ok = io->versions();
        *out = QByteArray();
        // Lays out the three words low byte first, so 0x0A0B becomes 0B 0A. They are read after a
        // failure too, to show that a refused reply did not change them.
        for (quint16 w : io->ver)
            out->append(char(w & 0xFF)).append(char(w >> 8));
        return ok;
    }
    if (op == "readCfg") {
        // 60 is the largest count that is accepted. With four bytes of header the reply is exactly
        // 64 bytes, which the row with the longer reply relies on.
        const bool ok = io->readCfg(buf, 100, 60);
        take(60);
        return ok;
    }
    if (op == "readDynCfg") {
        unsigned char count = 0xAA, flags = 0xAA, limit = 0xAA;
        // Changed after the link is open, just before the call, because the dynamic operations are
        // run against a board of this class.
        fx->board.triple[1] = SimBoard::dynamicClass;
        const bool ok = io->readDynCfg(buf, 0x40000000, &count, &flags, &limit);
        take(64);
        // Puts the three separate results in front of the data so that one comparison covers
        // everything. The expected values are 60, 0 and 10; after a refusal all three must still
        // be 0xAA.
        out->prepend(bytes({count, flags, limit}));
        return ok;
    }
    if (op == "writeCfg") {
        unsigned char data[] = {1, 2, 3};
        // The address travels low byte first, as 34 12, and the row then looks at cell 4660, which
        // is 0x1234 in decimal.
        return io->writeCfg(data, 0x1234, 3);
    }
    if (op == "writeDynCfg") {
        unsigned char data[] = {9, 8, 7};
        fx->board.triple[1] = SimBoard::dynamicClass;
        // The last two arguments become the third and fourth request bytes, 01 03, and the three
        // data bytes follow them.
        return io->writeDynCfg(data, 3, 1, 3);
    }
    if (op == "writeDynCfgEmpty") {
        fx->board.triple[1] = SimBoard::dynamicClass;
        // A null buffer is allowed with length 0; the request then ends after its four header
        // bytes.
        return io->writeDynCfg(nullptr, 0, 2, 0);
    }
    if (op == "saveCfg")
        return io->saveCfg();
    if (op == "readNvMem") {
        const bool ok = io->readNvMem(buf, 0x80, 16);
        take(16);
        return ok;
    }
    if (op == "writeNvMem") {
        unsigned char data[] = {5, 6};
        return io->writeNvMem(data, 0x10, 2);
    }
    if (op == "writeSerial")
        return io->writeSerial("SN-0042");
    // Of these 20 letters the request is expected to carry the first 15, A to O, and a zero as its
    // last byte.
    if (op == "writeSerialLong")
        return io->writeSerial("ABCDEFGHIJKLMNOPQRST");
    if (op == "writeSerialEmpty")
        return io->writeSerial("");
    if (op == "readMachineSetup") {
        const bool ok = io->readMachineSetup(buf, 32);
        take(32);
        return ok;
    }
    if (op == "writeMachineSetup") {
        QByteArray data = counting(0, 32);
        return io->writeMachineSetup(reinterpret_cast<unsigned char *>(data.data()), 32);
    }
    // The calls below ask for 61 bytes, one more than is accepted. The array still has 64, so the
    // size of the buffer is no reason for them to fail.
    unsigned char big[64] = {};
    if (op == "readCfg61")
        return io->readCfg(big, 0, 61);
    if (op == "writeCfg61")
        return io->writeCfg(big, 0, 61);
    if (op == "readNvMem61")
        return io->readNvMem(big, 0, 61);
    if (op == "writeNvMem61")
        return io->writeNvMem(big, 0, 61);
    if (op == "readMachineSetup61")
        return io->readMachineSetup(big, 61);
    if (op == "writeMachineSetup61")
        return io->writeMachineSetup(big, 61);
    if (op == "writeDynCfg61")
        return io->writeDynCfg(big, 61, 1, 0);
    if (op == "frmData")
        return io->frmData(1, QByteArray(16, 'x'));
    if (op == "reset")
        return io->reset();
    // Aborts the run. Returning false would let a misspelt name pass in limitsSendNothing, which
    // expects exactly that result.
    qFatal("unknown operation %s", qPrintable(op));
    return false;
}

QByteArray TestUsbIoFrames::boardState(const QString &what) const
{
    const SimBoard &b = fx->board;
    // Memory queries have the form "cfg:4660:3", name, start and length, with both numbers in
    // decimal. Other queries are a single word.
    const QStringList part = what.split(':');
    if (part.at(0) == "cfg")
        return b.cfg.mid(part.at(1).toInt(), part.at(2).toInt());
    if (part.at(0) == "nvm")
        return b.nvm.mid(part.at(1).toInt(), part.at(2).toInt());
    if (what == "serial")
        return b.serial;
    if (what == "setup")
        return b.machineSetup;
    // Joins the number of writes and the data in hex, as in "1:090807". The count tells a write
    // without data, "1:", from no write at all, "0:".
    if (what == "dyn")
        return QByteArray::number(b.dynWrites) + ":" + b.dynWritten.toHex();
    if (what == "saves")
        return QByteArray::number(b.saves);
    return QByteArray();
}

// Column request is the one frame expected on the wire. An empty out means that nothing read is
// compared, and an empty state that the board is not queried; otherwise state is the query for
// boardState and stateBytes its answer.
void TestUsbIoFrames::requestBytesAndEffects_data()
{
    QTest::addColumn<LinkFixture::Via>("via");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("stateBytes");

    const QByteArray none;
    // Both transports must carry the same bytes, so each row is added twice with one expectation.
    // The prefix keeps the row names distinct.
    for (const auto via : {LinkFixture::Udp, LinkFixture::Usb}) {
        const char *t = via == LinkFixture::Udp ? "udp " : "usb ";
        // Returns the address of the row because a plain auto return would copy it, and the
        // columns streamed in afterwards would go to the copy. The name is a temporary, which is
        // fine since newRow duplicates the text.
        const auto row = [t, via](const char *name) {
            return &(QTest::newRow(qPrintable(QString(t) + name)) << via);
        };
        *row("versions") << "versions" << bytes({0x01, 0x00})
                         << bytes({0x0B, 0x0A, 0x00, 0x01, 0x0D, 0x0C}) << QString() << none;
        *row("readCfg 100 60") << "readCfg" << bytes({0x03, 0x00, 0x64, 0x00, 0x3C, 0x00})
                               << counting(100, 60) << QString() << none;
        *row("readDynCfg first block")
            << "readDynCfg" << bytes({0x03, 0x00, 0x00, 0x00, 0x00, 0x40})
            << bytes({60, 0x00, 10}) + counting(0x10, 10) + counting(0x80, 50)
                   + QByteArray(4, char(0xAA))
            << QString() << none;
        *row("writeCfg") << "writeCfg" << bytes({0x04, 0x00, 0x34, 0x12, 1, 2, 3}) << none
                         << "cfg:4660:3" << bytes({1, 2, 3});
        *row("writeDynCfg") << "writeDynCfg" << bytes({0x04, 0x00, 0x01, 0x03, 9, 8, 7}) << none
                            << "dyn" << QByteArray("1:090807");
        *row("writeDynCfg null buffer") << "writeDynCfgEmpty" << bytes({0x04, 0x00, 0x02, 0x00})
                                        << none << "dyn" << QByteArray("1:");
        *row("saveCfg") << "saveCfg" << bytes({0x05, 0x00}) << none << "saves"
                        << QByteArray("1");
        *row("readNvMem") << "readNvMem" << bytes({0x06, 0x00, 0x80, 0x00, 0x10, 0x00})
                          << counting(0x70, 16).right(16) << QString() << none;
        *row("writeNvMem") << "writeNvMem" << bytes({0x07, 0x00, 0x10, 0x00, 5, 6}) << none
                           << "nvm:16:2" << bytes({5, 6});
        *row("writeSerial") << "writeSerial" << serialRequest("SN-0042") << none << "serial"
                            << serialRequest("SN-0042").mid(2);
        *row("writeSerial 20 characters")
            << "writeSerialLong" << serialRequest("ABCDEFGHIJKLMNO") << none << "serial"
            << serialRequest("ABCDEFGHIJKLMNO").mid(2);
        *row("writeSerial empty") << "writeSerialEmpty" << serialRequest("") << none
                                  << "serial" << QByteArray(16, '\0');
        *row("readMachineSetup") << "readMachineSetup" << bytes({0x09, 0x00})
                                 << counting(0x40, 32) << QString() << none;
        *row("writeMachineSetup") << "writeMachineSetup" << bytes({0x0A, 0x00}) + counting(0, 32)
                                  << none << "setup" << counting(0, 32);
    }
}

void TestUsbIoFrames::requestBytesAndEffects()
{
    QFETCH(LinkFixture::Via, via);
    QFETCH(QString, op);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, out);
    QFETCH(QString, state);
    QFETCH(QByteArray, stateBytes);

    connectVia(via);
    // Set after the link has read the default words, so the expected values can only come from
    // this call's reply.
    if (op == "versions") {
        fx->board.triple[0] = 0x0A0B;
        fx->board.triple[2] = 0x0C0D;
    }
    // Created after connectVia so that lines logged while opening the link are not counted.
    LogCapture log;
    QByteArray got;
    QVERIFY(runOp(op, &got));
    // Comparing the full list also proves that nothing was sent besides the one request.
    QCOMPARE(fx->frames(via), QList<QByteArray>{request});
    if (!out.isEmpty()) {
        // For this operation the row's out merely switches the comparison on; the expected bytes
        // are worked out below.
        if (op == "readNvMem") {
            // The board's non-volatile bytes count down from 0xFF.
            QByteArray expected;
            // Starts at 0xFF - 0x80 = 0x7F and ends at 0x70 for i = 15.
            for (int i = 0; i < 16; ++i)
                expected.append(char(0xFF - 0x80 - i));
            QCOMPARE(got.toHex(), expected.toHex());
        } else {
            QCOMPARE(got.toHex(), out.toHex());
        }
    }
    if (!state.isEmpty())
        QCOMPARE(boardState(state).toHex(), stateBytes.toHex());
    // A successful operation logs nothing.
    QCOMPARE(log.lines(), QStringList());
}

void TestUsbIoFrames::replyAcceptance_data()
{
    QTest::addColumn<LinkFixture::Via>("via");
    QTest::addColumn<QString>("op");
    QTest::addColumn<SimBoard::Fault::Kind>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("lines");

    using Fault = SimBoard::Fault;
    for (const auto via : {LinkFixture::Udp, LinkFixture::Usb}) {
        const QString t = via == LinkFixture::Udp ? "udp " : "usb ";
        const auto row = [&t, via](const QString &name) {
            return &(QTest::newRow(qPrintable(t + name)) << via);
        };
        // A normal reply has 0x02 as its second byte. For every operation 0x06 is accepted as
        // well, while 0x01 and 0x03 are refused with a single line.
        for (const QString &op : allOps) {
            const QStringList refused{errorLine(op)};
            *row(op + " second byte 0x06") << op << Fault::StatusByte << 0x06 << true
                                           << QStringList();
            *row(op + " second byte 0x01") << op << Fault::StatusByte << 0x01 << false
                                           << refused;
            *row(op + " second byte 0x03") << op << Fault::StatusByte << 0x03 << false
                                           << refused;
            // Length rules differ by operation. Both writeDynCfg forms take a reply that is one
            // byte longer. readCfg with 60 bytes gets 65 cut to 64: UDP takes that silently, while
            // USB logs libusb's overflow code -8 and still succeeds. readDynCfg gets no one-byte
            // rows, just the reply 61 bytes short further down. The others refuse one byte more
            // and one byte less.
            if (op.startsWith("writeDynCfg")) {
                *row(op + " longer reply") << op << Fault::WrongLength << 1 << true
                                           << QStringList();
            } else if (op == "readCfg") {
                // 60 bytes fill the frame: the longer reply is cut to 64 and fits.
                *row(op + " longer reply is cut")
                    << op << Fault::WrongLength << 1 << true
                    << (via == LinkFixture::Udp ? QStringList()
                                                : QStringList{"Error receive -8"});
                *row(op + " shorter reply") << op << Fault::WrongLength << -1 << false
                                            << refused;
            } else if (op != "readDynCfg") {
                *row(op + " longer reply") << op << Fault::WrongLength << 1 << false << refused;
                *row(op + " shorter reply") << op << Fault::WrongLength << -1 << false
                                            << refused;
            }
        }
        *row("readDynCfg reply shorter than its header")
            << "readDynCfg" << Fault::WrongLength << -61 << false
            << QStringList{"Error readDynCfg"};
        *row("readCfg other address") << "readCfg" << Fault::WrongAddress << 1 << false
                                      << QStringList{"Error readCfg"};
        *row("readNvMem other address") << "readNvMem" << Fault::WrongAddress << 0x100 << false
                                        << QStringList{"Error readNvMem"};
        // With no reply the transport logs first and the operation second. The -7 is libusb's
        // time-out code.
        const QString transport = via == LinkFixture::Udp ? "Error udp receive"
                                                          : "Error receive -7";
        *row("readCfg no reply") << "readCfg" << Fault::NoReply << 0 << false
                                 << QStringList{transport, "Error readCfg"};
        *row("versions no reply") << "versions" << Fault::NoReply << 0 << false
                                  << QStringList{transport, "Error versions"};
    }
}

void TestUsbIoFrames::replyAcceptance()
{
    QFETCH(LinkFixture::Via, via);
    QFETCH(QString, op);
    QFETCH(SimBoard::Fault::Kind, kind);
    QFETCH(int, value);
    QFETCH(bool, accepted);
    QFETCH(QStringList, lines);

    connectVia(via);
    SimBoard::Fault fault;
    fault.kind = kind;
    fault.value = value;
    // Added once the link is open, so it alters the reply to the operation under test.
    fx->board.addFault(fault);
    // Makes the board's answer differ from the words read at opening. If a refused versions reply
    // were stored anyway, the result would start with 0b0a instead of 0301.
    fx->board.triple[0] = 0x0A0B;

    LogCapture log;
    QByteArray got;
    QCOMPARE(runOp(op, &got), accepted);
    QCOMPARE(log.lines(), lines);
    // One frame even after a refusal: the operation does not try again.
    QCOMPARE(fx->frames(via).size(), 1);
    if (accepted)
        return;
    // A refused reply leaves the caller's buffer and the triple as they were.
    if (op == "versions")
        QCOMPARE(got.toHex(), QByteArray("030100010102"));
    else if (op.startsWith("read"))
        QCOMPARE(got, QByteArray(got.size(), char(0xAA)));
}

// Calls that must fail before anything is sent: seven with 61 bytes, one above the limit, and
// frmData and reset, which are expected to return false on both transports.
void TestUsbIoFrames::limitsSendNothing_data()
{
    QTest::addColumn<LinkFixture::Via>("via");
    QTest::addColumn<QString>("op");
    const QStringList ops{"readCfg61",          "writeCfg61",         "readNvMem61",
                          "writeNvMem61",       "readMachineSetup61", "writeMachineSetup61",
                          "writeDynCfg61",      "frmData",            "reset"};
    for (const auto via : {LinkFixture::Udp, LinkFixture::Usb}) {
        for (const QString &op : ops) {
            QTest::newRow(qPrintable((via == LinkFixture::Udp ? "udp " : "usb ") + op))
                << via << op;
        }
    }
}

void TestUsbIoFrames::limitsSendNothing()
{
    QFETCH(LinkFixture::Via, via);
    QFETCH(QString, op);

    connectVia(via);
    LogCapture log;
    QByteArray got;
    QVERIFY(!runOp(op, &got));
    QCOMPARE(fx->frames(via), QList<QByteArray>());
    // These refusals are silent, unlike a missing board, which makes an operation log its line.
    // The caller learns of them from the return value alone.
    QCOMPARE(log.lines(), QStringList());
}

void TestUsbIoFrames::highAddressNeverMatchesTheEcho_data()
{
    QTest::addColumn<LinkFixture::Via>("via");
    QTest::newRow("udp") << LinkFixture::Udp;
    QTest::newRow("usb") << LinkFixture::Usb;
}

// The request is sent and answered, and the refusal comes from comparing the echoed address: the
// reply names 4, the caller asked for 0x10004, and these are compared in full width.
void TestUsbIoFrames::highAddressNeverMatchesTheEcho()
{
    QFETCH(LinkFixture::Via, via);

    connectVia(via);
    LogCapture log;
    unsigned char buf[4];
    std::memset(buf, 0xAA, sizeof buf);
    // The address travels as its low 16 bits; the board answers for address 4.
    QVERIFY(!fx->io->readCfg(buf, 0x10004, 4));
    QCOMPARE(fx->frames(via), QList<QByteArray>{bytes({0x03, 0x00, 0x04, 0x00, 0x04, 0x00})});
    QCOMPARE(log.lines(), QStringList{"Error readCfg"});
    // The cells at 4 hold 04 05 06 07, so 0xAA shows that the data was not copied out.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), QByteArray(4, char(0xAA)));
}

void TestUsbIoFrames::refusedSerialFailsWithoutALine_data()
{
    // Borrows the table with one row per transport.
    highAddressNeverMatchesTheEcho_data();
}

void TestUsbIoFrames::refusedSerialFailsWithoutALine()
{
    QFETCH(LinkFixture::Via, via);

    connectVia(via);
    // The board still answers, but turns the serial down. writeSerial then returns false without a
    // line, in contrast to a malformed reply, which logs "Error writeSn".
    fx->board.serialVerdict = 0;
    LogCapture log;
    QVERIFY(!fx->io->writeSerial("SN-0042"));
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(fx->frames(via).size(), 1);
}

void TestUsbIoFrames::strayDatagramsAreDroppedBeforeSending()
{
    connectVia(LinkFixture::Udp);
    SimBoard::Fault stray;
    stray.kind = SimBoard::Fault::Stray;
    // Two extra datagrams accompany the reply to the first read, which itself must succeed.
    stray.value = 2;
    fx->board.addFault(stray);
    unsigned char buf[4];
    QVERIFY(fx->io->readCfg(buf, 0, 4));

    // The two strays wait on the socket until the next request goes out.
    LogCapture log;
    QVERIFY(fx->io->readCfg(buf, 8, 4));
    // The 7 is the datagram's length, and its content follows in hex. The text is compared letter
    // for letter, so changing the message breaks this test.
    QCOMPARE(log.lines(), (QStringList{"Unexpecred udp data 7: 73747261792031",
                                       "Unexpecred udp data 7: 73747261792032"}));
    // Proves that the second read took its own reply and not a waiting stray.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), counting(8, 4));
}

void TestUsbIoFrames::otherAddressIsNotTheReply()
{
    connectVia(LinkFixture::Udp);
    QVERIFY(fx->udp->setSecondAddress(QHostAddress("127.0.0.1")));
    // Guards the setup: if the link's peer had this address too, the test would show nothing.
    QVERIFY(fx->io->udpPeer != QHostAddress("127.0.0.1"));
    SimBoard::Fault second;
    second.kind = SimBoard::Fault::SecondAddress;
    // Holds the real reply back for 50 ms, so the wait has to go on after the other datagram has
    // arrived.
    second.delayMs = 50;
    fx->board.addFault(second);

    LogCapture log;
    unsigned char buf[4];
    QVERIFY(fx->io->readCfg(buf, 0x20, 4));
    // The spoilt copy from the other address came first and was not taken.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), counting(0x20, 4));
    QCOMPARE(log.lines(), QStringList());
}

void TestUsbIoFrames::lateUdpReplyIsDroppedByTheNextSend()
{
    connectVia(LinkFixture::Udp);
    SimBoard::Fault late;
    late.kind = SimBoard::Fault::Delay;
    // Longer than the link waits for UDP, so the read fails first. The 300 ms wait below then
    // gives the reply time to reach the socket.
    late.delayMs = 650;
    fx->board.addFault(late);

    LogCapture log;
    unsigned char buf[4];
    std::memset(buf, 0xAA, sizeof buf);
    QVERIFY(!fx->io->readCfg(buf, 0x10, 4));
    QCOMPARE(log.lines(), (QStringList{"Error udp receive", "Error readCfg"}));
    QTest::qWait(300);

    log.clear();
    QVERIFY(fx->io->readCfg(buf, 0x30, 4));
    // The dropped datagram is the answer to the first read: 03 02, address 0x10 low byte first,
    // then 10 11 12 13. Left on the socket, it would be the first thing the second read finds.
    QCOMPARE(log.lines(), QStringList{"Unexpecred udp data 8: 0302100010111213"});
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), counting(0x30, 4));
}

void TestUsbIoFrames::lateUdpReplyIsNoLaterRequestsReply_data()
{
    QTest::addColumn<QString>("late");   // its reply comes after its wait
    QTest::addColumn<int>("delayMs");
    // Sent at once, one after the other, their own replies a little late.
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("last");
    QTest::newRow("writes of one command") << "writeCfg" << 700 << "writeCfg" << "saveCfg";
    QTest::newRow("a read, then a read of another memory")
        << "readNvMem" << 700 << "readCfg" << "writeNvMem";
    QTest::newRow("the store, then a write") << "saveCfg" << 800 << "writeCfg" << "readNvMem";
    QTest::newRow("a second late") << "writeCfg" << 1000 << "saveCfg" << "readCfg";
}

void TestUsbIoFrames::lateUdpReplyIsNoLaterRequestsReply()
{
    QFETCH(QString, late);
    QFETCH(int, delayMs);
    QFETCH(QString, next);
    QFETCH(QString, last);
    connectVia(LinkFixture::Udp);
    SimBoard::Fault first;
    first.kind = SimBoard::Fault::Delay;
    first.delayMs = delayMs;
    SimBoard::Fault second = first;
    second.delayMs = 300;
    second.after = 1;
    second.shots = -1;
    fx->board.addFault(first);
    fx->board.addFault(second);

    QByteArray out;
    QVERIFY(!runOp(late, &out));
    // Each following request gets the reply to itself: the late one is never taken for it.
    QByteArray nextOut;
    QVERIFY(runOp(next, &nextOut));
    QByteArray lastOut;
    QVERIFY(runOp(last, &lastOut));
    for (const auto &[op, got] : {std::pair(next, nextOut), std::pair(last, lastOut)}) {
        if (op == "readCfg")
            QCOMPARE(got, counting(100, 60));
        if (op == "readNvMem")
            QCOMPARE(got, fx->board.nvm.mid(0x80, 16));
    }
    QCOMPARE(fx->board.saves, int(late == "saveCfg") + int(next == "saveCfg")
                                  + int(last == "saveCfg"));
}

void TestUsbIoFrames::udpWaitRunsEventsAndTakesALateReply()
{
    connectVia(LinkFixture::Udp);
    SimBoard::Fault late;
    late.kind = SimBoard::Fault::Delay;
    // Within the UDP wait, in contrast to the 650 ms that make a read fail.
    late.delayMs = 200;
    fx->board.addFault(late);

    bool ticked = false;
    QTimer::singleShot(50, this, [&ticked] { ticked = true; });
    unsigned char buf[4];
    QVERIFY(fx->io->readCfg(buf, 0x40, 4));
    // No events are run between the read and this check, so the 50 ms timer must have fired inside
    // readCfg. Code calling it has to expect timers and slots to run meanwhile.
    QVERIFY(ticked);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), counting(0x40, 4));
}

void TestUsbIoFrames::stalledInEndpointIsClearedAndWorksAgain()
{
    connectVia(LinkFixture::Usb);
    SimBoard::Fault stall;
    stall.kind = SimBoard::Fault::Stall;
    fx->board.addFault(stall);

    LogCapture log;
    unsigned char buf[4];
    QVERIFY(!fx->io->readCfg(buf, 0, 4));
    // A stall has its own line, "pipe", in place of a numbered receive error.
    QCOMPARE(log.lines(), (QStringList{"pipe", "Error readCfg"}));
    // A halted endpoint refuses transfers until the halt is cleared, so the next read depends on
    // this having been done exactly once.
    QCOMPARE(fx->usb->counts().clearHalts, 1);

    log.clear();
    QVERIFY(fx->io->readCfg(buf, 0x50, 4));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), counting(0x50, 4));
    QCOMPARE(log.lines(), QStringList());
}

void TestUsbIoFrames::usbReplyPastTheTimeOutFails()
{
    connectVia(LinkFixture::Usb);
    SimBoard::Fault late;
    late.kind = SimBoard::Fault::Delay;
    // Longer than the USB wait, so saveCfg gives up with libusb's time-out code -7.
    late.delayMs = 800;
    fx->board.addFault(late);

    LogCapture log;
    unsigned char buf[4];
    QVERIFY(!fx->io->saveCfg());
    QCOMPARE(log.lines(), (QStringList{"Error receive -7", "Error saveCfg"}));
    log.clear();
    // The late answer to saveCfg must not be taken for this read's reply, and nothing is logged
    // about it.
    QVERIFY(fx->io->readCfg(buf, 0x60, 4));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), counting(0x60, 4));
    QCOMPARE(log.lines(), QStringList());
}

void TestUsbIoFrames::withoutBoardNothingIsSent()
{
    // Does not use connectVia, which requires the link to open.
    fx = new LinkFixture(bus);
    QVERIFY(fx->startBoard(LinkFixture::Udp));
    // Must be in place before createLink, or the link would find the board.
    fx->board.addFault({SimBoard::Fault::NoReply, 0, -1, -1, 0, 0});
    fx->createLink();
    // Stops further searching, so no scan can add frames or find the board during the checks. The
    // short wait lets events already under way finish first.
    fx->io->scanTimer->stop();
    QTest::qWait(50);
    QVERIFY(fx->io->udpPeer.isNull());
    // Forgets what the search has sent, so the count below covers the three operations alone.
    fx->board.clearFrames();

    LogCapture log;
    unsigned char buf[4];
    QVERIFY(!fx->io->readCfg(buf, 0, 4));
    QVERIFY(!fx->io->saveCfg());
    QVERIFY(!fx->io->versions());
    QCOMPARE(fx->board.frames().size(), 0);
    // One line each and no transport line, since nothing was sent that could time out.
    QCOMPARE(log.lines(), (QStringList{"Error readCfg", "Error saveCfg", "Error versions"}));
    QCOMPARE(fx->io->ver[0], quint16(0));
}

// The moc file is included because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestUsbIoFrames)
#include "tst_usbioframes.moc"
