#include "boxanswerer.h"
#include "logcapture.h"
#include "netguard.h"
#include "recordingmodel.h"
#include "simboard.h"
#include "simbridge.h"
#include "tcpio.h"
#include "testbytes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <cstring>
#include <functional>

// Lets the fault kind travel through QTest::addColumn and QFETCH, which store values in the meta
// type system.
Q_DECLARE_METATYPE(SimBoard::Fault::Kind)

namespace {

// Builds the wire form of a message: code, length of the payload, payload. The length is a single
// byte, so a payload may have at most 255 bytes; "guess" with code 0xE0 becomes E0 05 followed by
// the five letters.
QByteArray frame(int code, const QByteArray &payload)
{
    return bytes({code, int(payload.size())}) + payload;
}

// The request that versions() sends, and also the one frame that opening a controller puts on the
// wire. Several tests use it as a marker for "nothing else was sent".
const QByteArray identify = bytes({0x02, 0x00});
const QString password = "secret";

// Answers every password dialog that opens while it exists, with text or by cancelling
// it, and records each as "title|label|echo mode|text it opened with". A test may act
// when a dialog shows, and hold the answer back until ready() holds.
class PasswordAnswerer
{
public:
    // The dialog blocks the caller in its own event loop, so the answer has to come from a timer
    // that this loop keeps serving. The object must therefore exist before open is called. The
    // connection ends with poll, which is a member, so the lambda cannot outlive the object it
    // captures.
    explicit PasswordAnswerer(const QString &text, bool cancel = false)
        : text(text)
        , cancel(cancel)
    {
        QObject::connect(&poll, &QTimer::timeout, [this] { answer(); });
        poll.start(5);
    }

    // One entry per dialog, in the order they opened, however many timer ticks a dialog stayed up.
    QStringList dialogs;
    // Called once per dialog, after it was recorded and before it is answered.
    std::function<void()> onShown;
    // Asked again on each tick, about every 5 ms, while a dialog is up; when left empty the dialog
    // is answered on the tick that first sees it.
    std::function<bool()> ready;

private:
    // Handles one dialog over one or more ticks: the first tick records it and calls onShown,
    // later ticks only repeat the ready test, and the tick that passes it answers. After that the
    // object is prepared for the next dialog.
    void answer()
    {
        // The cast gives null for a modal widget of another kind, such as a message box, which is
        // then left alone.
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Without this flag a dialog held back by ready would be recorded again on each tick.
        if (!shown) {
            shown = true;
            dialogs << QStringList{dialog->windowTitle(), dialog->labelText(),
                                   QString::number(dialog->textEchoMode()),
                                   dialog->textValue()}
                           .join('|');
            if (onShown)
                onShown();
        }
        if (ready && !ready())
            return;
        // Cleared before the dialog closes, so that a dialog opened by a second login counts as a
        // new one.
        shown = false;
        if (cancel) {
            dialog->reject();
            return;
        }
        // The text has to be in place before accept, because accept ends the dialog and the link
        // then goes on with the value it holds.
        dialog->setTextValue(text);
        dialog->accept();
    }

    QString text;
    bool cancel;
    // True from the tick that recorded the current dialog until the tick that answers it.
    bool shown = false;
    QTimer poll;
};

// One board behind a simulated bridge on 127.0.0.2 and a link that found both of its
// entries through its own discovery. The model accepts the board's triple and any
// bridge board triple, unless told otherwise.
class BridgeFixture
{
public:
    // The registry is emptied before the fixture's own model is made, so a model left from an
    // earlier test cannot take part in the choice. Nothing is started here, so a test can still
    // change the board before start().
    BridgeFixture()
    {
        RecordingModel::clearRegistry();
        DevIo::scanEnabled = true;
        board.bridgeName = "SIMBRIDGE";
        board.bridgePassword = password;
        board.bridgeVersion = "2.3 sim";
        // Every cell holds the low byte of its own address, so expected data follows from the
        // address alone: a read at 100 starts with 100, and one at 0x1F00 starts with 0 again.
        for (int i = 0; i < SimBoard::cfgSize; ++i)
            board.cfg[i] = char(i);
        // Runs downwards, so that this memory cannot be mistaken for the configuration: address
        // 0x80 holds 0xFF - 0x80 = 0x7F.
        for (int i = 0; i < SimBoard::nvmSize; ++i)
            board.nvm[i] = char(0xFF - i);
        // Two pieces of 10 and 70 bytes. A block of 60 data bytes thus crosses the border between
        // them: all 10 of the first and 50 of the second.
        board.groups[0] = {counting(0x10, 10), counting(0x80, 70)};
        // The flags and the board's triple are read at each call through this, so a test may
        // change them after the fixture is built. The order matters: refuse wins over everything,
        // then a second word of 0xE000 marks a bridge board, and whatever remains must match the
        // board's present triple exactly.
        model = new RecordingModel("Sim", nullptr, [this](RecordingModel *, quint16 a,
                                                          quint16 b, quint16 c) {
            if (refuse)
                return false;
            if (b == 0xE000)
                return acceptBridge && c == 0;
            return a == board.triple[0] && b == board.triple[1] && c == board.triple[2];
        });
    }

    // The link goes first, while the bridge it is connected to and the model it may have chosen
    // still exist. Scanning is switched on by hand because deleting a connected link emits no
    // disconnected signal, so the handler from start() does not run and the next test would begin
    // with scanning off.
    ~BridgeFixture()
    {
        delete io;
        delete bridge;
        delete model;
        RecordingModel::clearRegistry();
        DevIo::scanEnabled = true;
    }

    // Brings up the bridge and then the link, and waits until discovery has announced both boards.
    // Returns false if the bridge cannot start, if 3 seconds pass without a new announcement, or
    // if one of the two names is missing.
    bool start()
    {
        bridge = new SimBridge(&board);
        if (!bridge->start(QHostAddress("127.0.0.2")))
            return false;
        io = new TcpIo(nullptr);
        // These handlers make scanEnabled follow the connection, so tests can read it as a second
        // sign of connected and disconnected.
        QObject::connect(io, &TcpIo::connected, io, [] { DevIo::scanEnabled = false; });
        QObject::connect(io, &TcpIo::disconnected, io, [] { DevIo::scanEnabled = true; });
        QSignalSpy announced(io, &TcpIo::newDevice);
        // Counts the signals rather than the waits, since both announcements may arrive during a
        // single wait.
        while (announced.count() < 2) {
            if (!announced.wait(3000))
                return false;
        }
        // From here on the test drives the link; no scan runs in between.
        io->findChild<QTimer *>()->stop();
        // The entries are told apart by name because their order is not relied on. The number that
        // comes with the name is the id that open() takes.
        for (const QList<QVariant> &signal : qAsConst(announced)) {
            if (signal.at(0).toString() == "SIMBOARD")
                controllerId = signal.at(1).toInt();
            if (signal.at(0).toString() == "SIMBRIDGE")
                bridgeId = signal.at(1).toInt();
        }
        // Lets later comparisons start from an empty record.
        board.clearFrames();
        return controllerId >= 0 && bridgeId >= 0;
    }

    // Success needs both a true result and exactly one connected signal by the time open returns.
    // The record is cleared afterwards, so the identification sent by open does not show up in a
    // test's frames.
    bool openController()
    {
        QSignalSpy connected(io, &TcpIo::connected);
        const bool ok = io->open(controllerId);
        board.clearFrames();
        return ok && connected.count() == 1;
    }

    // Like openController, but a password is asked for. The answerer is built before open because
    // open does not return until the dialog is closed, and exactly one dialog must have appeared.
    bool openBridge()
    {
        PasswordAnswerer answerer(password);
        QSignalSpy connected(io, &TcpIo::connected);
        const bool ok = io->open(bridgeId);
        board.clearFrames();
        return ok && connected.count() == 1 && answerer.dialogs.size() == 1;
    }

    // The shortcut for tests that don't care about the steps of connecting; the bridge or the
    // controller is opened only if start() succeeded.
    bool connectTo(bool toBridge)
    {
        return start() && (toBridge ? openBridge() : openController());
    }

    QList<QByteArray> frames() const { return board.received(SimBoard::Frame::Tcp); }

    // Waits until the bytes the board already sent are on the link's socket.
    bool waitForBytes(int count)
    {
        // qWait keeps the event loop running, which the socket needs to take in data. The final
        // test asks for the exact count, so surplus bytes fail it as well. With a count of 0 the
        // loop ends at once and the call only checks that nothing is pending.
        QElapsedTimer clock;
        clock.start();
        while (io->tcp && io->tcp->bytesAvailable() < count && clock.elapsed() < 2000)
            QTest::qWait(5);
        return io->tcp && io->tcp->bytesAvailable() == count;
    }

    // Held by value, so it outlives the bridge that points to it: the destructor's body deletes
    // the bridge before members are destroyed.
    SimBoard board;
    SimBridge *bridge = nullptr;
    RecordingModel *model = nullptr;
    TcpIo *io = nullptr;
    // Makes the model turn down every triple, the bridge board's included.
    bool refuse = false;
    bool acceptBridge = true;
    // Ids given out by discovery; -1 means that the board was not announced, which makes start()
    // fail.
    int controllerId = -1;
    int bridgeId = -1;
};

// Operations of the bridge board itself; all others go to the controller behind it.
bool onBridge(const QString &op)
{
    // The prefix covers frmData and its 240, 241 and empty variants. "reset" and "resetBridge" are
    // the same call on the link and differ only in which board is opened for them.
    return op.startsWith("frmData") || op == "resetBridge";
}

} // namespace

class TestTcpIoFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void openIdentifiesTheController();
    void requestBytesAndEffects_data();
    void requestBytesAndEffects();
    void replyAcceptance_data();
    void replyAcceptance();
    void largestDynamicBlockFillsOnlyItsBytes();
    void limitsSendNothing_data();
    void limitsSendNothing();
    void unsupportedOperations_data();
    void unsupportedOperations();
    void lateReplyTimesOutAndIsDroppedByTheNextSend();
    void unrequestedStreamIsDroppedAsItComes();

    void loginPasswords_data();
    void loginPasswords();
    void loginSecretIsWipedOnceSent_data();
    void loginSecretIsWipedOnceSent();
    void loginVersionText_data();
    void loginVersionText();
    void refusedBoardIsReleased_data();
    void refusedBoardIsReleased();
    void onlyTheCurrentModelIsAsked();

    void boardClosingDisconnectsOnce_data();
    void boardClosingDisconnectsOnce();
    void closeDuringAWaitFailsTheReply();
    void closeDuringThePasswordDialogFailsTheLogin();
    void controllerAfterTheBridgeTakesPlainCodes();
    void destructionEmitsNothing();
    void connectionRefusedIsSilent();
    void idOutsideTheListFails();

private:
    void connectFor(const QString &op);
    // Runs op with fixed arguments; out gets what it read (the buffer holds 0xAA before).
    bool runOp(const QString &op, QByteArray *out);
    QByteArray boardState(const QString &what) const;

    // Made by the test itself, directly or through connectFor, and released in cleanup.
    BridgeFixture *fx = nullptr;
};

void TestTcpIoFrames::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

// Called by Qt Test after each test function and each data row, also when a check failed and
// returned early. The pointer is set to null so that a test which builds no fixture, or has
// deleted it already, leaves nothing to delete twice.
void TestTcpIoFrames::cleanup()
{
    delete fx;
    fx = nullptr;
}

// The name of the operation decides which board is opened: firmware data and resetBridge need the
// bridge, everything else the controller.
void TestTcpIoFrames::connectFor(const QString &op)
{
    fx = new BridgeFixture;
    QVERIFY2(fx->connectTo(onBridge(op)), "the link did not open the simulated bridge");
}

// Keeps the data tables free of code: a row holds a name, and the call with its arguments is here.
// The result is the link's own; out is set only by operations that read.
bool TestTcpIoFrames::runOp(const QString &op, QByteArray *out)
{
    TcpIo *io = fx->io;
    unsigned char buf[255];
    // A recognisable filler: bytes the link did not write remain 0xAA, so a test can see both a
    // reply that was refused and one that wrote too far.
    std::memset(buf, 0xAA, sizeof buf);
    // Copies the buffer whatever the link returned, so a failed read hands back the untouched
    // filler.
    const auto take = [&](int n) { *out = QByteArray(reinterpret_cast<char *>(buf), n); };
    if (op == "versions") {
        const bool ok = io->versions();
        *out = QByteArray();
        // Each word is laid out low byte first, as on the wire: 0x0A0B becomes 0B 0A.
        for (quint16 w : io->ver)
            out->append(char(w & 0xFF)).append(char(w >> 8));
        return ok;
    }
    // The link call is an argument of read, so it has finished filling buf before take copies it.
    const auto read = [&](bool ok, int n) {
        take(n);
        return ok;
    };
    if (op == "readCfg")
        return read(io->readCfg(buf, 100, 60), 60);
    if (op == "readCfgHigh")
        return read(io->readCfg(buf, 0x1F00, 4), 4);
    if (op == "readCfgSmall")
        return read(io->readCfg(buf, 0x10, 4), 4);
    if (op == "readNvMem")
        return read(io->readNvMem(buf, 0x80, 16), 16);
    if (op == "readNvMemSmall")
        return read(io->readNvMem(buf, 0x80, 4), 4);
    if (op.startsWith("readDynCfg")) {
        unsigned char count = 0xAA, flags = 0xAA, limit = 0xAA;
        // Dynamic operations use the same codes 4 and 5 as the plain ones, so the board's class
        // word is changed before the call. It stays changed until a test puts it back.
        fx->board.triple[1] = SimBoard::dynamicClass;
        // The request word goes out low byte first: 0x40000000 is sent as 00 00 00 40 and fetches
        // the first block, while 0 asks for the next one.
        const unsigned int req = op == "readDynCfgNext" ? 0 : 0x40000000;
        const bool ok = io->readDynCfg(buf, req, &count, &flags, &limit);
        // Takes 64 bytes although the block has at most 60 in the rows that use this, so the last
        // four show that nothing was written behind the data.
        take(64);
        // The three single values go in front of the data, which makes out 67 bytes long. If the
        // reply is refused all 67 are still 0xAA.
        out->prepend(bytes({count, flags, limit}));
        return ok;
    }
    if (op == "writeCfg") {
        unsigned char data[] = {1, 2, 3};
        return io->writeCfg(data, 0x1234, 3);
    }
    if (op == "writeCfg60") {
        QByteArray data = counting(0x40, 60);
        return io->writeCfg(reinterpret_cast<unsigned char *>(data.data()), 0x0100, 60);
    }
    if (op == "writeDynCfg") {
        unsigned char data[] = {9, 8, 7};
        fx->board.triple[1] = SimBoard::dynamicClass;
        // The last two arguments lead the payload and the data follows, so this is sent as 01 03
        // 09 08 07.
        return io->writeDynCfg(data, 3, 1, 3);
    }
    if (op == "writeDynCfgEmpty") {
        fx->board.triple[1] = SimBoard::dynamicClass;
        // With a size of 0 the null pointer must not be read; the payload is just 02 00.
        return io->writeDynCfg(nullptr, 0, 2, 0);
    }
    if (op == "saveCfg")
        return io->saveCfg();
    if (op == "writeNvMem") {
        unsigned char data[] = {5, 6};
        return io->writeNvMem(data, 0x10, 2);
    }
    // The opened board decides the code: 0x0E goes to a controller and 0xEE to the bridge board.
    if (op == "reset" || op == "resetBridge")
        return io->reset();
    if (op == "frmData")
        return io->frmData(0x1234, counting(0, 16));
    if (op == "frmData240")
        return io->frmData(1, counting(0x30, 240));
    if (op == "frmDataEmpty")
        return io->frmData(7, QByteArray());
    if (op == "writeSerial")
        return io->writeSerial("SN-0042");
    if (op == "readMachineSetup")
        return read(io->readMachineSetup(buf, 32), 32);
    if (op == "writeMachineSetup") {
        QByteArray data = counting(0, 32);
        return io->writeMachineSetup(reinterpret_cast<unsigned char *>(data.data()), 32);
    }
    // The operations below ask for one byte more than the largest size that is accepted elsewhere,
    // 61 against 60. The buffer has 64 bytes, so even a link that did copy 61 would stay inside
    // it.
    unsigned char big[64] = {};
    if (op == "readCfg61")
        return io->readCfg(big, 0, 61);
    if (op == "writeCfg61")
        return io->writeCfg(big, 0, 61);
    if (op == "readNvMem61")
        return io->readNvMem(big, 0, 61);
    if (op == "writeNvMem61")
        return io->writeNvMem(big, 0, 61);
    if (op == "writeDynCfg61")
        return io->writeDynCfg(big, 61, 1, 0);
    if (op == "readMachineSetup61")
        return io->readMachineSetup(big, 61);
    if (op == "writeMachineSetup61")
        return io->writeMachineSetup(big, 61);
    // One byte above the largest block that is sent, 240, which together with its two-byte word
    // makes a length of 242.
    if (op == "frmData241")
        return io->frmData(1, QByteArray(241, 'x'));
    // Stops the whole run, because a plain false for a mistyped name would look like an operation
    // the link refused.
    qFatal("unknown operation %s", qPrintable(op));
    return false;
}

// Translates a key from the data table into bytes of the simulated board. Memory keys have the
// form area:offset:count with decimal numbers, so "cfg:4660:3" is three bytes from 0x1234. The
// other keys give counters or hex text.
QByteArray TestTcpIoFrames::boardState(const QString &what) const
{
    const SimBoard &b = fx->board;
    const QStringList part = what.split(':');
    if (part.at(0) == "cfg")
        return b.cfg.mid(part.at(1).toInt(), part.at(2).toInt());
    if (part.at(0) == "nvm")
        return b.nvm.mid(part.at(1).toInt(), part.at(2).toInt());
    // Joins the number of writes and the last content, so a repeated write is noticed too:
    // "1:090807" is one write of 09 08 07.
    if (what == "dyn")
        return QByteArray::number(b.dynWrites) + ":" + b.dynWritten.toHex();
    if (what == "saves")
        return QByteArray::number(b.saves);
    if (what == "resets")
        return QByteArray::number(b.resets);
    if (what == "firmware") {
        // Each block is closed with a semicolon, which keeps one empty block (";") distinct from
        // no block at all ("").
        QByteArray out;
        for (const QByteArray &payload : b.firmware)
            out += payload.toHex() + ";";
        return out;
    }
    return QByteArray();
}

// Follows one successful open from end to end: a single identification frame, the triple taken
// from its reply, the log line in hex, and a plain target.
void TestTcpIoFrames::openIdentifiesTheController()
{
    fx = new BridgeFixture;
    QVERIFY(fx->start());
    BoxAnswerer boxes;
    LogCapture log;
    QSignalSpy connected(fx->io, &TcpIo::connected);
    QVERIFY(fx->io->open(fx->controllerId));
    // Emitted inside open, before it returns.
    QCOMPARE(connected.count(), 1);
    QCOMPARE(fx->frames(), QList<QByteArray>{identify});
    QCOMPARE(fx->io->ver[0], quint16(0x0103));
    QCOMPARE(fx->io->ver[1], quint16(0x0100));
    QCOMPARE(fx->io->ver[2], quint16(0x0201));
    QCOMPARE(fx->io->target, quint8(0));
    QVERIFY(fx->io->versionText.isEmpty());
    QVERIFY(!DevIo::scanEnabled);
    QCOMPARE(log.lines(), QStringList{"Connected to: 103 100 201"});

    // While connected every open is refused at once, without a dialog or a frame.
    PasswordAnswerer answerer(password);
    QVERIFY(!fx->io->open(fx->controllerId));
    QVERIFY(!fx->io->open(fx->bridgeId));
    // Serves as a probe. The call waits for its reply, so a frame from one of the refused opens
    // would have reached the board earlier and would stand between the two identifications.
    QVERIFY(fx->io->versions());
    QCOMPARE(fx->frames(), (QList<QByteArray>{identify, identify}));
    QCOMPARE(answerer.dialogs, QStringList());
    QCOMPARE(boxes.boxes, QStringList());
    QCOMPARE(connected.count(), 1);
}

// In each row, request is the complete frame. An empty out or state means that this side is not
// compared, while lines is compared in every row.
void TestTcpIoFrames::requestBytesAndEffects_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("stateBytes");
    QTest::addColumn<QStringList>("lines");

    const QByteArray none;
    const QStringList quiet;
    QTest::newRow("versions") << "versions" << identify
                              << bytes({0x0B, 0x0A, 0x00, 0x01, 0x0D, 0x0C}) << QString()
                              << none << quiet;
    // The request holds the address 0x0064 low byte first and the count 0x3C. The log line shows
    // the reply's code, its length 0x3E (two address bytes plus 60 data bytes), the address it
    // carries and the address that was asked for.
    QTest::newRow("readCfg 100 60")
        << "readCfg" << bytes({0x04, 0x03, 0x64, 0x00, 0x3C}) << counting(100, 60) << QString()
        << none << QStringList{"readCfg 4 3e 64 64", "readCfg Ok"};
    // An address with a nonzero high byte, so swapped address bytes would show: 0x1F00 has to
    // leave as 00 1F.
    QTest::newRow("readCfg high address byte")
        << "readCfgHigh" << bytes({0x04, 0x03, 0x00, 0x1F, 0x04}) << counting(0, 4)
        << QString() << none << QStringList{"readCfg 4 6 1f00 1f00", "readCfg Ok"};
    QTest::newRow("readNvMem") << "readNvMem" << bytes({0x07, 0x03, 0x80, 0x00, 0x10})
                               << QByteArray::fromHex("7f7e7d7c7b7a79787776757473727170")
                               << QString() << none << quiet;
    // The block has 60 data bytes, 10 from the first piece and 50 from the second. Out starts with
    // the count 60, flags 0 and limit 10, and ends with the four filler bytes that must stay
    // untouched.
    QTest::newRow("readDynCfg first block")
        << "readDynCfg" << bytes({0x04, 0x04, 0x00, 0x00, 0x00, 0x40})
        << bytes({60, 0x00, 10}) + counting(0x10, 10) + counting(0x80, 50)
               + QByteArray(4, char(0xAA))
        << QString() << none << quiet;
    // A block without data is still a success: count 0, flags 1, limit 0, and nothing written to
    // the buffer.
    QTest::newRow("readDynCfg empty block")
        << "readDynCfgNext" << bytes({0x04, 0x04, 0x00, 0x00, 0x00, 0x00})
        << bytes({0, 0x01, 0}) + QByteArray(64, char(0xAA)) << QString() << none << quiet;
    QTest::newRow("writeCfg") << "writeCfg" << bytes({0x05, 0x05, 0x34, 0x12, 1, 2, 3}) << none
                              << "cfg:4660:3" << bytes({1, 2, 3}) << quiet;
    // The largest plain write: 60 data bytes and the two address bytes give the length 0x3E.
    QTest::newRow("writeCfg 60 bytes")
        << "writeCfg60" << bytes({0x05, 0x3E, 0x00, 0x01}) + counting(0x40, 60) << none
        << "cfg:256:60" << counting(0x40, 60) << quiet;
    QTest::newRow("writeDynCfg") << "writeDynCfg" << bytes({0x05, 0x05, 0x01, 0x03, 9, 8, 7})
                                 << none << "dyn" << QByteArray("1:090807") << quiet;
    QTest::newRow("writeDynCfg null buffer")
        << "writeDynCfgEmpty" << bytes({0x05, 0x02, 0x02, 0x00}) << none << "dyn"
        << QByteArray("1:") << quiet;
    QTest::newRow("saveCfg") << "saveCfg" << bytes({0x06, 0x00}) << none << "saves"
                             << QByteArray("1") << quiet;
    QTest::newRow("writeNvMem") << "writeNvMem" << bytes({0x08, 0x04, 0x10, 0x00, 5, 6}) << none
                                << "nvm:16:2" << bytes({5, 6}) << quiet;
    // The frame is sent, but the simulator's reset counter stays at 0, because it counts resets of
    // the bridge board only.
    QTest::newRow("reset on a controller") << "reset" << bytes({0x0E, 0x00}) << none << "resets"
                                           << QByteArray("0") << quiet;
    QTest::newRow("reset on the bridge") << "resetBridge" << bytes({0xEE, 0x00}) << none
                                         << "resets" << QByteArray("1") << quiet;
    QTest::newRow("frmData") << "frmData" << bytes({0xEF, 18, 0x34, 0x12}) + counting(0, 16)
                             << none << "firmware" << counting(0, 16).toHex() + ";" << quiet;
    // The length byte is 0xF2 = 242, the word plus 240 data bytes.
    QTest::newRow("frmData 240 bytes")
        << "frmData240" << bytes({0xEF, 0xF2, 0x01, 0x00}) + counting(0x30, 240) << none
        << "firmware" << counting(0x30, 240).toHex() + ";" << quiet;
    QTest::newRow("frmData without data") << "frmDataEmpty" << bytes({0xEF, 0x02, 0x07, 0x00})
                                          << none << "firmware" << QByteArray(";") << quiet;
}

// Runs one operation on a clean connection and compares the frame, the data read, the board's
// state and the log. The last check makes sure that the reply was consumed to its final byte.
void TestTcpIoFrames::requestBytesAndEffects()
{
    QFETCH(QString, op);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, out);
    QFETCH(QString, state);
    QFETCH(QByteArray, stateBytes);
    QFETCH(QStringList, lines);

    connectFor(op);
    // Changed after opening, so the expected words differ from those the link stored during open
    // and can come only from this call.
    if (op == "versions") {
        fx->board.triple[0] = 0x0A0B;
        fx->board.triple[2] = 0x0C0D;
    }
    // Created once the link is connected, so the line logged by open is not part of it.
    LogCapture log;
    QByteArray got;
    QVERIFY(runOp(op, &got));
    // Frames without a reply leave when the event loop runs.
    QTRY_COMPARE_WITH_TIMEOUT(fx->frames(), QList<QByteArray>{request}, 2000);
    if (!out.isEmpty())
        QCOMPARE(got.toHex(), out.toHex());
    if (!state.isEmpty())
        QCOMPARE(boardState(state).toHex(), stateBytes.toHex());
    QCOMPARE(log.lines(), lines);
    QCOMPARE(fx->io->tcp->bytesAvailable(), qint64(0));
}

// Each row spoils one reply in one way and states whether it must still be accepted. StatusByte
// replaces the reply's length byte; the bytes beyond that length remain on the stream and make up
// leftover.
void TestTcpIoFrames::replyAcceptance_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<SimBoard::Fault::Kind>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("lines");
    // The reply's bytes the operation left on the stream, as the next send reports them.
    QTest::addColumn<QByteArray>("leftover");

    using Fault = SimBoard::Fault;
    const QStringList quiet;
    const QByteArray none;
    const QByteArray stray = QByteArray("stray").toHex();
    // Values of Delay and Trickle rows are milliseconds.
    QTest::newRow("versions length byte 5") << "versions" << Fault::StatusByte << 5 << false
                                            << QStringList{"Error versions"} << QByteArray("02");
    QTest::newRow("versions length byte 0") << "versions" << Fault::StatusByte << 0 << false
                                            << QStringList{"Error versions"}
                                            << QByteArray("030100010102");
    QTest::newRow("versions byte by byte") << "versions" << Fault::Trickle << 3 << true << quiet
                                           << none;
    QTest::newRow("versions late") << "versions" << Fault::Delay << 150 << true << quiet << none;
    QTest::newRow("versions with strays") << "versions" << Fault::Stray << 2 << true << quiet
                                          << stray + stray;

    const QStringList readOk{"readCfg 4 6 10 10", "readCfg Ok"};
    // The true reply is 04 06 10 00 10 11 12 13. A length of 5 stops before the 13, which is left
    // over.
    QTest::newRow("readCfg length byte 5")
        << "readCfgSmall" << Fault::StatusByte << 5 << false
        << QStringList{"readCfg 4 5 10 10", "Error readCfg"} << QByteArray("13");
    QTest::newRow("readCfg other address")
        << "readCfgSmall" << Fault::WrongAddress << 1 << false
        << QStringList{"readCfg 4 6 11 10", "Error readCfg"} << none;
    // Only the high byte of the address is wrong here, so this row fails if the link compares just
    // the low byte.
    QTest::newRow("readCfg address high byte differs")
        << "readCfgSmall" << Fault::WrongAddress << 0x100 << false
        << QStringList{"readCfg 4 6 110 10", "Error readCfg"} << none;
    QTest::newRow("readCfg byte by byte") << "readCfgSmall" << Fault::Trickle << 3 << true
                                          << readOk << none;
    QTest::newRow("readCfg late") << "readCfgSmall" << Fault::Delay << 150 << true << readOk
                                  << none;
    QTest::newRow("readCfg with a stray") << "readCfgSmall" << Fault::Stray << 1 << true << readOk
                                          << stray;

    QTest::newRow("readNvMem other address")
        << "readNvMemSmall" << Fault::WrongAddress << 0x100 << false
        << QStringList{"Error readNvMem"} << none;
    // The length covers 80 00 7f, the address and one data byte; the other three bytes stay
    // behind.
    QTest::newRow("readNvMem length byte 3")
        << "readNvMemSmall" << Fault::StatusByte << 3 << false << QStringList{"Error readNvMem"}
        << QByteArray("7e7d7c");
    QTest::newRow("readNvMem byte by byte") << "readNvMemSmall" << Fault::Trickle << 3 << true
                                            << quiet << none;

    // The dynamic block: flags 01, limit 05, then 10 11 12 20 21.
    QTest::newRow("readDynCfg length 1") << "readDynCfg" << Fault::StatusByte << 1 << false
                                         << QStringList{"Error readDynCfg"}
                                         << QByteArray("051011122021");
    QTest::newRow("readDynCfg length 0") << "readDynCfg" << Fault::StatusByte << 0 << false
                                         << QStringList{"Error readDynCfg"}
                                         << QByteArray("01051011122021");
    // Flags and limit alone are two bytes, the shortest reply that is accepted. The five data
    // bytes are then no part of the block and count as left over.
    QTest::newRow("readDynCfg length 2 is an empty block")
        << "readDynCfg" << Fault::StatusByte << 2 << true << quiet << QByteArray("1011122021");
    QTest::newRow("readDynCfg byte by byte") << "readDynCfg" << Fault::Trickle << 3 << true
                                             << quiet << none;

    // The reply is ef 06 34 12 00 00 00 00. The log prints code, length and the bytes taken, here
    // five, and the sixth remains.
    QTest::newRow("frmData length byte 5")
        << "frmData" << Fault::StatusByte << 5 << false
        << QStringList{"Error firmware ef 5 3412000000"} << QByteArray("00");
    QTest::newRow("frmData length byte 0")
        << "frmData" << Fault::StatusByte << 0 << false << QStringList{"Error firmware ef 0 "}
        << QByteArray("341200000000");
    // Only the code and the length of its reply are looked at.
    QTest::newRow("frmData other echoed word") << "frmData" << Fault::WrongAddress << 1 << true
                                               << quiet << none;
    QTest::newRow("frmData byte by byte") << "frmData" << Fault::Trickle << 3 << true << quiet
                                          << none;
}

// After the spoiled reply the test sends one more request, which shows that the link drops the
// remains and is in step with the board again.
void TestTcpIoFrames::replyAcceptance()
{
    QFETCH(QString, op);
    QFETCH(SimBoard::Fault::Kind, kind);
    QFETCH(int, value);
    QFETCH(bool, accepted);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, leftover);

    connectFor(op);
    // Replaces the long pieces by five bytes, so the expected remains of a dynamic block stay
    // short.
    fx->board.groups[0] = {counting(0x10, 3), counting(0x20, 2)};
    SimBoard::Fault fault;
    fault.kind = kind;
    fault.value = value;
    // Which of the two fields a fault uses depends on its kind, so the row's single number is put
    // into both. The fault is added after connecting, so it is not in place while open exchanges
    // its own frames.
    fault.delayMs = value;
    fx->board.addFault(fault);
    // Values the board does not have. A refused versions reply must leave them, which shows as 01
    // 00 02 00 03 00.
    fx->io->ver[0] = 1;
    fx->io->ver[1] = 2;
    fx->io->ver[2] = 3;

    LogCapture log;
    QByteArray got;
    QCOMPARE(runOp(op, &got), accepted);
    QCOMPARE(log.lines(), lines);
    // A spoiled reply is not answered by asking again.
    QCOMPARE(fx->frames().size(), 1);
    if (!accepted) {
        // A refused reply leaves the triple and the caller's buffer as they were.
        if (op == "versions")
            QCOMPARE(got.toHex(), QByteArray("010002000300"));
        else if (op.startsWith("read"))
            QCOMPARE(got, QByteArray(got.size(), char(0xAA)));
    } else if (op.startsWith("read")) {
        // For the empty block accepted with length 2 the difference lies in the count, flags and
        // limit at the front, not in the data.
        QVERIFY(got != QByteArray(got.size(), char(0xAA)));
    }

    // What is left of the reply is dropped, with one line, by the next request.
    QVERIFY(fx->waitForBytes(leftover.size() / 2));
    log.clear();
    QVERIFY(fx->io->versions());
    const QStringList dropped{QString("Unexpecred tcp data %1: %2")
                                  .arg(leftover.size() / 2)
                                  .arg(QString::fromLatin1(leftover))};
    QCOMPARE(log.lines(), leftover.isEmpty() ? QStringList() : dropped);
    // For the operations other than versions this replaces the 1 stored above, so it proves that
    // the second reply was really read.
    QCOMPARE(fx->io->ver[0], quint16(0x0103));
}

// Takes the count to the most a one-byte length allows: 255 less the flags and the limit leaves
// 253 data bytes. The 300-byte buffer shows where writing stopped.
void TestTcpIoFrames::largestDynamicBlockFillsOnlyItsBytes()
{
    connectFor("readDynCfg");
    // 60 stream bytes, then filler the length byte 255 takes in: 253 data bytes.
    fx->board.addFault({SimBoard::Fault::WrongLength, 4, -1, 1, 193, 0});
    // Both faults apply to the same reply: 2 + 60 + 193 = 255, so the changed length byte covers
    // exactly the flags, the limit, the true data and the filler.
    fx->board.addFault({SimBoard::Fault::StatusByte, 4, -1, 1, 255, 0});
    fx->board.triple[1] = SimBoard::dynamicClass;
    unsigned char buf[300];
    std::memset(buf, 0xAA, sizeof buf);
    unsigned char count = 0, flags = 0xAA, limit = 0xAA;
    QVERIFY(fx->io->readDynCfg(buf, 0x40000000, &count, &flags, &limit));
    QCOMPARE(int(count), 253);
    QCOMPARE(int(flags), 0);
    QCOMPARE(int(limit), 10);
    const QByteArray got(reinterpret_cast<char *>(buf), sizeof buf);
    // The stretch across the end of the real data: 60 bytes from the board, then the first 10
    // filler bytes.
    QCOMPARE(got.left(70).toHex(), (counting(0x10, 10) + counting(0x80, 50)
                                    + QByteArray(10, char(0xEE))).toHex());
    QCOMPARE(got.mid(60, 193), QByteArray(193, char(0xEE)));
    // The remaining 47 bytes of the buffer must be untouched.
    QCOMPARE(got.mid(253), QByteArray(300 - 253, char(0xAA)));

    // Outputs may be left out.
    QVERIFY(fx->io->readDynCfg(nullptr, 0, nullptr, nullptr, nullptr));
}

// The row names are the names runOp knows. The two machine setup calls with 61 bytes are in the
// table of unsupported operations.
void TestTcpIoFrames::limitsSendNothing_data()
{
    QTest::addColumn<QString>("op");
    for (const char *op : {"readCfg61", "writeCfg61", "readNvMem61", "writeNvMem61",
                           "writeDynCfg61", "frmData241"})
        QTest::newRow(op) << QString(op);
}

// A size above the limit is refused before anything is sent, logged or shown.
void TestTcpIoFrames::limitsSendNothing()
{
    QFETCH(QString, op);

    connectFor(op);
    BoxAnswerer boxes;
    LogCapture log;
    QByteArray got;
    QVERIFY(!runOp(op, &got));
    QCOMPARE(log.lines(), QStringList());
    // The next request is the first frame the board sees.
    QVERIFY(fx->io->versions());
    // versions waits for its reply, so a frame queued by the refused call would have arrived
    // before this one and made the list longer.
    QCOMPARE(fx->frames(), QList<QByteArray>{identify});
    QCOMPARE(boxes.boxes, QStringList());
}

// The rows with 61 bytes expect no box, which fixes the order of the tests: the size is checked
// before the link reports the function as unsupported.
void TestTcpIoFrames::unsupportedOperations_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QStringList>("boxes");
    const QStringList box{"Unspported|Unsupported function"};
    QTest::newRow("writeSerial") << "writeSerial" << box;
    QTest::newRow("readMachineSetup 32") << "readMachineSetup" << box;
    QTest::newRow("writeMachineSetup 32") << "writeMachineSetup" << box;
    QTest::newRow("readMachineSetup 61") << "readMachineSetup61" << QStringList();
    QTest::newRow("writeMachineSetup 61") << "writeMachineSetup61" << QStringList();
}

// Unsupported calls fail with at most a box, leave no log line and send nothing; the versions call
// afterwards is again the probe for that.
void TestTcpIoFrames::unsupportedOperations()
{
    QFETCH(QString, op);
    QFETCH(QStringList, boxes);

    connectFor(op);
    BoxAnswerer answerer;
    LogCapture log;
    QByteArray got;
    QVERIFY(!runOp(op, &got));
    QCOMPARE(answerer.boxes, boxes);
    QCOMPARE(log.lines(), QStringList());
    QVERIFY(fx->io->versions());
    QCOMPARE(fx->frames(), QList<QByteArray>{identify});
}

void TestTcpIoFrames::lateReplyTimesOutAndIsDroppedByTheNextSend()
{
    connectFor("readCfgSmall");
    // The reply is held for 5300 ms, longer than the link's wait of a little over 5000 ms. It
    // therefore comes in shortly after the call gave up and lies on the socket when the next
    // request is sent.
    fx->board.addFault({SimBoard::Fault::Delay, 4, -1, 1, 0, 5300});
    bool ticked = false;
    // Can fire only if the link keeps the event loop running while it waits.
    QTimer::singleShot(100, this, [&ticked] { ticked = true; });

    LogCapture log;
    QByteArray got;
    QVERIFY(!runOp("readCfgSmall", &got));
    QCOMPARE(got, QByteArray(4, char(0xAA)));
    // The wait ran the event loop.
    QVERIFY(ticked);
    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), 3);
    // Nothing of the header came: need 2, the request's length byte still in the buffer.
    const QRegularExpressionMatch timeout =
        QRegularExpression("^Error tcp receive \\(2, (\\d+)\\): 0 3$").match(lines.at(0));
    QVERIFY2(timeout.hasMatch(), qPrintable(lines.at(0)));
    QVERIFY2(timeout.captured(1).toInt() >= 5000, qPrintable(lines.at(0)));
    QCOMPARE(lines.mid(1), (QStringList{"readCfg 0 3 10 10", "Error readCfg"}));

    // The whole late reply is 8 bytes: code, length, two address bytes and four data bytes.
    QVERIFY(fx->waitForBytes(8));
    log.clear();
    unsigned char buf[4];
    // Reads another address than the one that timed out, so the late data could not pass for the
    // right answer.
    QVERIFY(fx->io->readCfg(buf, 0x20, 4));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), counting(0x20, 4));
    QCOMPARE(log.lines(), (QStringList{"Unexpecred tcp data 8: 0406100010111213",
                                       "readCfg 4 6 20 20", "readCfg Ok"}));
}

void TestTcpIoFrames::unrequestedStreamIsDroppedAsItComes()
{
    fx = new BridgeFixture;
    QVERIFY(fx->start());
    // Far more than any reply, streamed right behind the identification's.
    const qint64 total = qint64(32) << 20;
    fx->bridge->floodBytes = total;
    QSignalSpy done(fx->bridge, &SimBridge::floodDone);
    qint64 most = 0;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this, [this, &most] {
        if (fx->io->tcp)
            most = qMax(most, fx->io->tcp->bytesAvailable());
    });
    sample.start(0);
    QVERIFY(fx->openController());

    // The link takes the whole stream while it is idle, and never holds much of it.
    QTRY_VERIFY_WITH_TIMEOUT(fx->io->tcp && fx->bridge->flooded == total
                                 && fx->io->unrequested + fx->io->tcp->bytesAvailable() == total,
                             30000);
    sample.stop();
    QCOMPARE(done.count(), 1);
    QVERIFY2(most <= TcpIo::readLimit, qPrintable(QString::number(most)));
    QVERIFY(fx->io->tcp->bytesAvailable() <= TcpIo::keptUnrequested);

    // The next request reports it in one line of bounded size, and its reply is taken.
    LogCapture log;
    QVERIFY(fx->io->versions());
    QCOMPARE(log.lines(), QStringList{QString("Unexpecred tcp data %1: %2...")
                                          .arg(total)
                                          .arg(QString::fromLatin1(counting(0, 64).toHex()))});
    QCOMPARE(fx->frames(), QList<QByteArray>{identify});
    QCOMPARE(fx->io->unrequested, qint64(0));
    unsigned char buf[4];
    QVERIFY(fx->io->readCfg(buf, 0x20, 4));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 4), counting(0x20, 4));
}

void TestTcpIoFrames::loginSecretIsWipedOnceSent_data()
{
    QTest::addColumn<QByteArray>("secret");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("ok");

    QTest::newRow("accepted") << password.toUtf8() << true << true;
    QTest::newRow("refused by the board") << QByteArray("guess") << true << false;
    const QByteArray cyrillic = QString::fromUtf8("\u043f\u0430\u0440\u043e\u043b\u044c").toUtf8();
    QTest::newRow("non-ASCII") << cyrillic << true << false;
    QTest::newRow("too long, not sent") << QByteArray(256, 'a') << false << false;
}

void TestTcpIoFrames::loginSecretIsWipedOnceSent()
{
    QFETCH(QByteArray, secret);
    QFETCH(bool, sent);
    QFETCH(bool, ok);

    connectFor("resetBridge");
    const QByteArray typed = QByteArray(secret.constData(), secret.size());
    // The link's copy is the only one, so the bytes it overwrites are these.
    QByteArray bytes = QByteArray(secret.constData(), secret.size());
    secret.clear();
    const char *at = bytes.constData();
    LogCapture log;
    QCOMPARE(fx->io->versionsString(bytes), ok);
    QCOMPARE(bytes.size(), typed.size());
    QCOMPARE(static_cast<const void *>(bytes.constData()), static_cast<const void *>(at));
    QCOMPARE(bytes, QByteArray(typed.size(), '\0'));
    QCOMPARE(fx->frames(), sent ? QList<QByteArray>{frame(0xE0, typed)} : QList<QByteArray>());
}

void TestTcpIoFrames::loginPasswords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("boardPassword");
    QTest::addColumn<int>("trickleMs");
    QTest::addColumn<QList<QByteArray>>("sent");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("box");

    const QStringList accepted{"Connected to: 203 e000 0"};
    const QStringList wrong{"Error versions Str e0 0"};
    const QString cyrillic = QString::fromUtf8("пароль€");
    const QString a255(255, 'a');
    const QString zh128(128, QChar(0x0436));
    QTest::newRow("ASCII") << password << false << password << -1
                           << QList<QByteArray>{frame(0xE0, "secret")} << true << accepted
                           << QString();
    QTest::newRow("non-ASCII as UTF-8") << cyrillic << false << cyrillic << -1
                                        << QList<QByteArray>{frame(0xE0, cyrillic.toUtf8())}
                                        << true << accepted << QString();
    QTest::newRow("255 bytes") << a255 << false << a255 << -1
                               << QList<QByteArray>{frame(0xE0, a255.toUtf8())} << true
                               << accepted << QString();
    QTest::newRow("256 UTF-8 bytes are refused")
        << zh128 << false << zh128 << -1 << QList<QByteArray>() << false << QStringList()
        << "Connection|The password is too long.";
    const QString refused = "Connection|The bridge board refused the password.";
    QTest::newRow("wrong") << "guess" << false << password << -1
                           << QList<QByteArray>{frame(0xE0, "guess")} << false << wrong
                           << refused;
    // The refusal has length 0: it is complete with its header, also one byte at a time.
    QTest::newRow("wrong, refusal byte by byte") << "guess" << false << password << 5
                                                 << QList<QByteArray>{frame(0xE0, "guess")}
                                                 << false << wrong << refused;
    QTest::newRow("empty") << "" << false << password << -1 << QList<QByteArray>() << false
                           << QStringList() << QString();
    QTest::newRow("cancelled") << password << true << password << -1 << QList<QByteArray>()
                               << false << QStringList() << QString();
}

// One attempt per row, and for a failed one a second attempt that must run the same way. That
// shows that a failed login leaves neither a connection nor changed version data.
void TestTcpIoFrames::loginPasswords()
{
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(QString, boardPassword);
    QFETCH(int, trickleMs);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(bool, ok);
    QFETCH(QStringList, lines);
    QFETCH(QString, box);

    fx = new BridgeFixture;
    fx->board.bridgePassword = boardPassword;
    QVERIFY(fx->start());
    if (trickleMs >= 0)
        fx->board.addFault({SimBoard::Fault::Trickle, 0xE0, -1, 1, 0, trickleMs});
    // Marks the stored versions, so that a login which fails can be seen to have left them alone.
    fx->io->ver[0] = 1;
    fx->io->ver[1] = 2;
    fx->io->ver[2] = 3;
    fx->io->versionText = "old";

    BoxAnswerer boxes;
    PasswordAnswerer answerer(typed, cancel);
    QSignalSpy connected(fx->io, &TcpIo::connected);
    LogCapture log;
    QCOMPARE(fx->io->open(fx->bridgeId), ok);
    // The dialog masks the input and opens with an empty text, which is why the record ends with a
    // bare separator.
    QCOMPARE(answerer.dialogs,
             QStringList{"Connection|Access password:|" + QString::number(QLineEdit::Password)
                         + "|"});
    QCOMPARE(log.lines(), lines);
    QCOMPARE(connected.count(), ok ? 1 : 0);
    const QStringList oneBox = box.isEmpty() ? QStringList() : QStringList{box};
    QCOMPARE(boxes.boxes, oneBox);
    if (ok) {
        // The login frame is all that is sent: no identification follows, because the version
        // comes with the login's reply.
        QCOMPARE(fx->frames(), sent);
        QCOMPARE(fx->io->versionText, QString("2.3 sim"));
        QCOMPARE(fx->io->target, quint8(0xE0));
        return;
    }
    QCOMPARE(fx->io->versionText, QString("old"));
    QCOMPARE(fx->io->ver[0], quint16(1));
    QCOMPARE(fx->io->ver[1], quint16(2));
    QCOMPARE(fx->io->ver[2], quint16(3));

    // The connection is released: another press opens a fresh one and asks again.
    QVERIFY(!fx->io->tcp);
    QVERIFY(!fx->io->open(fx->bridgeId));
    QVERIFY(!fx->io->tcp);
    // Each attempt sends its frame once, or nothing in both cases.
    QCOMPARE(fx->frames(), sent + sent);
    QCOMPARE(answerer.dialogs.size(), 2);
    QCOMPARE(boxes.boxes, oneBox + oneBox);
    QCOMPARE(connected.count(), 0);
}

// The first version word is the first number times 256 plus the second, cut to 16 bits. "1.12"
// gives 0x010C; "2.300" gives 0x0200 + 0x012C = 0x032C. Text that does not begin with number, dot,
// number gives 0.
void TestTcpIoFrames::loginVersionText_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("ver0");

    QTest::newRow("1.12 build 7") << "1.12 build 7" << 0x010C;
    QTest::newRow("leading letter") << "R2.3" << 0;
    QTest::newRow("letter after the numbers") << "2.3x" << 0x0203;
    QTest::newRow("second number above 255") << "2.300" << 0x032C;
    // 70000 is 0x11170; moved up by eight bits and cut to 16 bits it leaves 0x7000, and the second
    // number adds 1.
    QTest::newRow("first number cut to 16 bits") << "70000.1" << 0x7001;
    QTest::newRow("leading space") << " 2.3" << 0;
    QTest::newRow("no second number") << "2." << 0;
    QTest::newRow("empty text") << "" << 0;
    QTest::newRow("UTF-8 text") << QString::fromUtf8("3.1 версия") << 0x0301;
}

// Whatever the text looks like, the login succeeds and the text is kept whole; only the first word
// depends on it.
void TestTcpIoFrames::loginVersionText()
{
    QFETCH(QString, version);
    QFETCH(int, ver0);

    fx = new BridgeFixture;
    fx->board.bridgeVersion = version;
    QVERIFY(fx->start());
    LogCapture log;
    PasswordAnswerer answerer(password);
    QVERIFY(fx->io->open(fx->bridgeId));
    QCOMPARE(fx->io->versionText, version);
    QCOMPARE(fx->io->ver[0], quint16(ver0));
    // The second and third word do not come from the text. They are what the fixture's model
    // recognises a bridge board by.
    QCOMPARE(fx->io->ver[1], quint16(0xE000));
    QCOMPARE(fx->io->ver[2], quint16(0));
    QCOMPARE(log.lines(), QStringList{QString("Connected to: %1 e000 0").arg(ver0, 0, 16)});
}

void TestTcpIoFrames::refusedBoardIsReleased_data()
{
    QTest::addColumn<bool>("bridge");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("spoilIdentification");
    QTest::addColumn<bool>("identifiedBefore");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("lines");

    // The "Connected to" line is logged once the board is identified, before a model is chosen, so
    // it appears although no connected signal follows.
    QTest::newRow("controller refused")
        << false << true << false << false
        << QStringList{"TCP error|Incompatible version: 103 100 201."}
        << QStringList{"Connected to: 103 100 201"};
    QTest::newRow("bridge refused") << true << true << false << false
                                    << QStringList{"TCP error|Incompatible version: 203 e000 0."}
                                    << QStringList{"Connected to: 203 e000 0"};
    // An unanswered identification is no refusal: no box, and no model choice on the
    // triple the link still holds.
    QTest::newRow("identification fails, nothing identified before")
        << false << false << true << false << QStringList() << QStringList{"Error versions"};
    QTest::newRow("identification fails, a board identified before")
        << false << false << true << true << QStringList() << QStringList{"Error versions"};
}

// A failed open must release the connection and leave the link able to open the same board right
// away.
void TestTcpIoFrames::refusedBoardIsReleased()
{
    QFETCH(bool, bridge);
    QFETCH(bool, refuse);
    QFETCH(bool, spoilIdentification);
    QFETCH(bool, identifiedBefore);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, lines);

    fx = new BridgeFixture;
    fx->refuse = refuse;
    QVERIFY(fx->start());
    // Gives the identification reply a length of 0, which the link refuses as an invalid answer.
    if (spoilIdentification)
        fx->board.addFault({SimBoard::Fault::StatusByte, 0x02, -1, 1, 0, 0});
    // A triple the model would accept. If the link went on to the model choice after the failed
    // identification, it would find these values and connect.
    if (identifiedBefore) {
        fx->io->ver[0] = 0x0103;
        fx->io->ver[1] = 0x0100;
        fx->io->ver[2] = 0x0201;
    }
    BoxAnswerer answerer;
    PasswordAnswerer passwords(password);
    QSignalSpy connected(fx->io, &TcpIo::connected);
    QSignalSpy gone(fx->io, &TcpIo::disconnected);
    LogCapture log;
    const int id = bridge ? fx->bridgeId : fx->controllerId;
    QVERIFY(!fx->io->open(id));
    QCOMPARE(answerer.boxes, boxes);
    QCOMPARE(log.lines(), lines);
    QCOMPARE(connected.count(), 0);

    // The connection is released at once, through the one close of the link.
    QVERIFY(!fx->io->tcp);
    QCOMPARE(gone.count(), 1);
    // The next press opens a fresh connection and, to the bridge board, asks again.
    fx->refuse = false;
    fx->board.clearFrames();
    QVERIFY(fx->io->open(id));
    QCOMPARE(passwords.dialogs.size(), bridge ? 2 : 0);
    QCOMPARE(answerer.boxes, boxes);
    QCOMPARE(connected.count(), 1);
    // The second attempt needs one frame: the identification, or the login for the bridge board.
    QCOMPARE(fx->frames().size(), 1);
}

void TestTcpIoFrames::onlyTheCurrentModelIsAsked()
{
    fx = new BridgeFixture;
    fx->acceptBridge = false;
    // Built after the fixture, whose constructor empties the registry and would otherwise remove
    // this model. It would accept the bridge board if it were asked.
    RecordingModel bridgeModel("Bridge", nullptr,
                               [](RecordingModel *, quint16, quint16 b, quint16) {
                                   return b == 0xE000;
                               });
    QVERIFY(fx->connectTo(false));
    // Opening the controller made the fixture's model the current one, and it stays so after the
    // close.
    QCOMPARE(DeviceCfg::current, static_cast<DeviceCfg *>(fx->model));
    fx->io->close();

    BoxAnswerer boxes;
    PasswordAnswerer passwords(password);
    // Taken after the first open, so only questions put during the second one could change it.
    const int asked = bridgeModel.asked;
    QVERIFY(!fx->io->open(fx->bridgeId));
    // The login went through; only the model choice refused the bridge board.
    QCOMPARE(fx->io->versionText, QString("2.3 sim"));
    QCOMPARE(boxes.boxes, QStringList{"TCP error|Incompatible version: 203 e000 0."});
    QCOMPARE(bridgeModel.asked, asked);
    // The fixture is deleted while bridgeModel still lives; cleanup would do it only after the
    // local model is gone.
    delete fx;
    fx = nullptr;
}

// Operations that wait for a reply must fail on a closed link, and those that only send still
// return true. An empty lastLine means that nothing may be logged.
void TestTcpIoFrames::boardClosingDisconnectsOnce_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("lastLine");

    QTest::newRow("versions") << "versions" << false << "Error versions";
    QTest::newRow("readCfg") << "readCfgSmall" << false << "Error readCfg";
    QTest::newRow("readNvMem") << "readNvMemSmall" << false << "Error readNvMem";
    QTest::newRow("readDynCfg") << "readDynCfg" << false << "Error readDynCfg";
    QTest::newRow("frmData") << "frmData" << false << "Error firmware 0 ";
    QTest::newRow("writeCfg") << "writeCfg" << true << "";
    QTest::newRow("writeNvMem") << "writeNvMem" << true << "";
    QTest::newRow("writeDynCfg") << "writeDynCfg" << true << "";
    QTest::newRow("saveCfg") << "saveCfg" << true << "";
    QTest::newRow("reset") << "resetBridge" << true << "";
}

void TestTcpIoFrames::boardClosingDisconnectsOnce()
{
    QFETCH(QString, op);
    QFETCH(bool, result);
    QFETCH(QString, lastLine);

    connectFor(op);
    QSignalSpy gone(fx->io, &TcpIo::disconnected);
    // Watches the socket object itself, since the link clears its own pointer before the socket is
    // necessarily deleted.
    const QPointer<QTcpSocket> socket = fx->io->tcp;
    fx->bridge->dropConnections();
    QVERIFY(gone.wait(2000));
    QVERIFY(!fx->io->tcp);
    QVERIFY(DevIo::scanEnabled);
    // Once the socket is gone it can report nothing more.
    QTRY_VERIFY_WITH_TIMEOUT(socket.isNull(), 2000);
    QCOMPARE(gone.count(), 1);
    // Closing a link that is already closed must not emit a second signal.
    fx->io->close();
    QCOMPARE(gone.count(), 1);

    LogCapture log;
    QByteArray got;
    QCOMPARE(runOp(op, &got), result);
    if (lastLine.isEmpty()) {
        QCOMPARE(log.lines(), QStringList());
    } else {
        QVERIFY(!log.lines().isEmpty());
        // Compares only the beginning of the last line, because readCfg logs a line with the
        // reply's values before its error.
        QVERIFY2(log.lines().last().startsWith(lastLine), qPrintable(log.lines().join(';')));
    }
    QCOMPARE(fx->frames(), QList<QByteArray>());
    QCOMPARE(gone.count(), 1);

    // The announced ids stay valid: the board can be opened again.
    fx->board.triple[1] = 0x0100;
    // The class word was put back just above because the dynamic rows changed it, and the plain
    // read that follows needs a board of the plain class.
    QVERIFY(onBridge(op) ? fx->openBridge() : fx->openController());
    // Runs on whichever board was reopened, so it also shows that controller reads work over a
    // connection made to the bridge board.
    QVERIFY(runOp("readCfgSmall", &got));
    QCOMPARE(got, counting(0x10, 4));
}

void TestTcpIoFrames::closeDuringAWaitFailsTheReply()
{
    connectFor("readCfgSmall");
    // The reply would take 3 seconds and the connection is dropped after 50 ms, so the wait can
    // end early only through the close.
    fx->board.addFault({SimBoard::Fault::Delay, 4, -1, 1, 0, 3000});
    QSignalSpy gone(fx->io, &TcpIo::disconnected);
    QTimer::singleShot(50, fx->bridge, [this] { fx->bridge->dropConnections(); });

    LogCapture log;
    QByteArray got;
    QVERIFY(!runOp("readCfgSmall", &got));
    QCOMPARE(got, QByteArray(4, char(0xAA)));
    // There is no "Error tcp receive" line, which sets this end of the wait apart from the
    // timeout.
    QCOMPARE(log.lines(), (QStringList{"readCfg 0 3 10 10", "Error readCfg"}));
    QCOMPARE(gone.count(), 1);
    QVERIFY(!fx->io->tcp);
}

void TestTcpIoFrames::closeDuringThePasswordDialogFailsTheLogin()
{
    fx = new BridgeFixture;
    QVERIFY(fx->start());
    PasswordAnswerer answerer(password);
    answerer.onShown = [this] { fx->bridge->dropConnections(); };
    // Holds the password back until the link has noticed the loss, so that the dialog is accepted
    // with the connection already gone.
    answerer.ready = [this] { return !fx->io->tcp; };
    QSignalSpy connected(fx->io, &TcpIo::connected);
    QSignalSpy gone(fx->io, &TcpIo::disconnected);
    BoxAnswerer boxes;
    LogCapture log;
    QVERIFY(!fx->io->open(fx->bridgeId));
    QCOMPARE(answerer.dialogs.size(), 1);
    QCOMPARE(gone.count(), 1);
    QCOMPARE(connected.count(), 0);
    // Nothing was sent; the reply test saw no reply.
    QCOMPARE(log.lines().size(), 1);
    // The 0 in the code's place shows that no header arrived. The rest of the line is not fixed
    // here.
    QVERIFY2(log.lines().first().startsWith("Error versions Str 0 "),
             qPrintable(log.lines().first()));
    QCOMPARE(fx->frames(), QList<QByteArray>());
    QCOMPARE(boxes.boxes, QStringList());
    QVERIFY(fx->io->versionText.isEmpty());
}

// The target chosen by a bridge login must not survive into the next connection, or the
// controller's reset would leave as 0xEE instead of 0x0E.
void TestTcpIoFrames::controllerAfterTheBridgeTakesPlainCodes()
{
    connectFor("resetBridge");
    QCOMPARE(fx->io->target, quint8(0xE0));
    fx->io->close();
    QVERIFY(fx->openController());
    QCOMPARE(fx->io->target, quint8(0));
    QVERIFY(fx->io->reset());
    // reset waits for no reply, so this call makes sure both frames have reached the board before
    // they are compared.
    QVERIFY(fx->io->versions());
    QCOMPARE(fx->frames(), (QList<QByteArray>{bytes({0x0E, 0x00}), identify}));
    QCOMPARE(fx->board.resets, 0);
}

void TestTcpIoFrames::destructionEmitsNothing()
{
    connectFor("versions");
    QSignalSpy gone(fx->io, &TcpIo::disconnected);
    // Makes sure there is a connection to lose; otherwise the check for 0 below would prove
    // nothing.
    QCOMPARE(fx->bridge->connections(), 1);
    delete fx->io;
    fx->io = nullptr;
    QCOMPARE(gone.count(), 0);
    // The socket went with the link, and with it the connection.
    QTRY_COMPARE_WITH_TIMEOUT(fx->bridge->connections(), 0, 2000);
}

void TestTcpIoFrames::connectionRefusedIsSilent()
{
    fx = new BridgeFixture;
    QVERIFY(fx->start());
    // An answer from an address and port where nothing takes connections.
    QUdpSocket nobody;
    // A bound UDP socket takes no TCP connections, so connecting to the address its datagram came
    // from is refused.
    QVERIFY(nobody.bind(QHostAddress::LocalHost, 10600));
    QSignalSpy announced(fx->io, &TcpIo::newDevice);
    // The size is passed explicitly because the message ends with two zero bytes, which a string
    // length would leave out: 10 letters and 2 zeros are 12.
    nobody.writeDatagram("DSCRNOBODY\0\0", 12, QHostAddress::LocalHost, TcpIo::linkPort);
    QVERIFY(announced.wait(2000));
    // The extra entry gets an id like a real board, so open takes its usual path up to the failed
    // connection.
    const int id = announced.first().at(1).toInt();

    BoxAnswerer boxes;
    LogCapture log;
    QSignalSpy connected(fx->io, &TcpIo::connected);
    QSignalSpy gone(fx->io, &TcpIo::disconnected);
    QVERIFY(!fx->io->open(id));
    QCOMPARE(boxes.boxes, QStringList());
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(connected.count(), 0);
    // The socket reported the failure during the wait, which closes the connection.
    QCOMPARE(gone.count(), 1);
    QVERIFY(!fx->io->tcp);

    // Nothing was left behind that refuses the next open.
    QVERIFY(fx->openController());
}

void TestTcpIoFrames::idOutsideTheListFails()
{
    fx = new BridgeFixture;
    QVERIFY(fx->start());
    BoxAnswerer boxes;
    PasswordAnswerer passwords(password);
    QSignalSpy connected(fx->io, &TcpIo::connected);
    QSignalSpy gone(fx->io, &TcpIo::disconnected);
    // One below the list, the first position past its end, and one far outside. The cast gives the
    // braced list a single element type.
    for (int id : {-1, int(fx->io->found.size()), 1000}) {
        QVERIFY(!fx->io->open(id));
        QVERIFY(!fx->io->tcp);
    }
    // An entry without an address: the socket reports an error at once, each time.
    QCOMPARE(gone.count(), 3);
    QCOMPARE(boxes.boxes, QStringList());
    QCOMPARE(passwords.dialogs, QStringList());
    QCOMPARE(connected.count(), 0);
    // The failed attempts must not disturb the entries that do exist.
    QVERIFY(fx->openController());
}

// Supplies a main with a QApplication, which the dialogs need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestTcpIoFrames)
#include "tst_tcpioframes.moc"
