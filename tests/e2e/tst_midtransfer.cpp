#include "boardsfixture.h"
#include "modal.h"
#include "partext.h"
#include "testbytes.h"
#include "ui_partext.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <initializer_list>

using namespace boards;

using Via = SimBoard::Frame::Via;
Q_DECLARE_METATYPE(Via)

namespace {

const QList<int> dynamicDevice{0x0101, 0x0200, 0x0001};
// 600 bytes of description: ten blocks of a USB frame, and six chunks of a write.
constexpr int dynamicItems = 60;
constexpr int dynamicReadRequests = 10 + 1 + 1;

// The bridge offers no machine setup, which the dynamic device asks for at each read.
const char unsupportedBox[] = "Unspported|Unsupported function";
// A text edit whose write broke off did not reach the board: the next board's read asks
// before it replaces the edit.
const char readQuestion[] = "Read configuration|The configuration shown was changed since it "
                            "was chosen, loaded or saved. Reading the connected device "
                            "replaces it.\nRead the device now?";
#ifndef VQ_USB_EDITION
const char firmwareFailedBox[] = "Firmware|Load failed";
#endif

// Group 1, coin validator 2, item n: a 16-bit number in the range 0 to 1000.
quint32 coinUid(int item)
{
    return 1u << 30 | 0x02u << 24 | 1u << 20 | 2u << 12 | quint32(item);
}

// The board describes dynamicItems numbers, valued from base on.
void describe(SimBoard *board, int base)
{
    for (int i = 1; i <= dynamicItems; ++i)
        board->groups[0] << u32(coinUid(i)) + u16(0) + u16(1000) + u16(base + i);
}

const char *viaName(Via via)
{
    return via == Via::Usb ? "usb" : via == Via::Udp ? "udp" : "tcp";
}

} // namespace

// A board that leaves in the middle of a transfer (unplugged, its bridge closing the
// connection, or silent on UDP) ends that transfer with what the user is owed, and
// nothing of it reaches the board that comes next; the board that left is found and read
// as before when it comes back.
class TestMidTransfer : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init();
    void cleanup() { closeAll(); }

    void boardLeavesMidRead_data();
    void boardLeavesMidRead();
    void boardLeavesMidWrite_data();
    void boardLeavesMidWrite();
    void boardLeavesMidTextWrite_data();
    void boardLeavesMidTextWrite();
#ifndef VQ_USB_EDITION
    void bridgeBoardLeavesMidUpload();
#endif

private:
    // One board leaving one transfer, and what the window showed meanwhile.
    struct Run
    {
        Run(bool dynamic, Via via, bool bridgeBoard = false)
            : dynamic(dynamic)
            , bridgeBoard(bridgeBoard)
            , via(via)
            , identifyCode(bridgeBoard       ? 0xE0
                           : via == Via::Tcp ? 0x02
                                             : 0x01)
            , setupRefused(dynamic && via == Via::Tcp)
        {
            leave.kind = SimBoard::Fault::Leave;
        }
        Run(bool dynamic, Via via, int code, int tcpCode, int address, int after)
            : Run(dynamic, via)
        {
            leaveAt(code, tcpCode, address, after);
        }

        // The board leaves after it answers the transfer's frame (of code, over TCP of
        // tcpCode): at address of a fixed family's image, or the dynamic device's frame
        // that follows `after` of them.
        void leaveAt(int code, int tcpCode, int address, int after)
        {
            leave.command = via == Via::Tcp ? tcpCode : code;
            if (dynamic) {
                leave.after = after;
                reached = after + 1;
            } else {
                leave.address = address;
                reached = address / 60 + 1;
            }
        }

        const bool dynamic;
        const bool bridgeBoard;
        const Via via;
        const int identifyCode;
        const bool setupRefused;
        // The frame the board answers before it leaves, and how many frames of the
        // transfer reached it: up to the one it left on.
        SimBoard::Fault leave;
        int reached = 0;
        SimBoard *board = nullptr;
        SimBoard *second = nullptr;
        SimUdp *udp = nullptr;
        Modals modals;
        QStringList boxes;
    };

    static QList<Via> links();
    static void addLinkRows(std::initializer_list<bool> dynamicOrFixed);
    // The row's run, whose board leaves at the given frame (see Run::leaveAt).
    static Run rowRun(int code, int tcpCode, int address, int after);
    void makeBoards(Run &run);
    void startOn(Run &run, bool leaveWhileRead);
    // Whether startOn got there without a failure.
    bool started(Run &run, bool leaveWhileRead)
    {
        startOn(run, leaveWhileRead);
        return !QTest::currentTestFailed();
    }
    void checkGoneAndBack(Run &run);

    std::unique_ptr<QTemporaryDir> dir;
    // The window's status each time a link reported its board gone.
    QStringList statusAtLeave;
    SimUsbDevice *secondDevice = nullptr;
};

void TestMidTransfer::init()
{
    startClean();
    dir = std::make_unique<QTemporaryDir>();
    statusAtLeave.clear();
    secondDevice = nullptr;
}

QList<Via> TestMidTransfer::links()
{
#ifdef VQ_USB_EDITION
    return {Via::Usb, Via::Udp};
#else
    return {Via::Usb, Via::Udp, Via::Tcp};
#endif
}

void TestMidTransfer::addLinkRows(std::initializer_list<bool> dynamicOrFixed)
{
    QTest::addColumn<bool>("dynamic");
    QTest::addColumn<Via>("via");
    for (const bool dynamic : dynamicOrFixed) {
        for (const Via via : links())
            QTest::addRow("%s, %s", dynamic ? "dynamic" : "fixed", viaName(via)) << dynamic << via;
    }
}

// Both kinds of model, over each link.
void TestMidTransfer::boardLeavesMidRead_data()
{
    addLinkRows({false, true});
}

void TestMidTransfer::boardLeavesMidWrite_data()
{
    addLinkRows({false, true});
}

// The text pool exists in the fixed families only.
void TestMidTransfer::boardLeavesMidTextWrite_data()
{
    addLinkRows({false});
}

TestMidTransfer::Run TestMidTransfer::rowRun(int code, int tcpCode, int address, int after)
{
    QFETCH(bool, dynamic);
    QFETCH(Via, via);
    return Run(dynamic, via, code, tcpCode, address, after);
}

// The board, and beside a controller a second one that stands by on USB: it is plugged
// in while the first is being read.
void TestMidTransfer::makeBoards(Run &run)
{
    const QList<int> triple = run.dynamic ? dynamicDevice : firstGeneration;
    run.board = newBoard(triple, 7);
    run.second = run.bridgeBoard ? nullptr : newBoard(triple, 11);
    if (run.dynamic) {
        describe(run.board, 100);
        describe(run.second, 500);
    } else {
        // Erased: its texts are empty, so that the pool holds what the test writes.
        run.board->cfg.fill(char(0xFF));
    }

    // Right after the first has gone, discovery runs between two frames of the transfer:
    // as the link's timer may.
    SimBoard *second = run.second;
    const int identifyCode = run.identifyCode;
    run.board->observer = [this, identifyCode, second](const SimBoard::Frame &frame,
                                                       const SimBoard::Answer &answer) {
        if (second && !frame.data.isEmpty() && quint8(frame.data[0]) == identifyCode) {
            QMetaObject::invokeMethod(
                this,
                [this, second] {
                    if (!secondDevice)
                        secondDevice = plugUsb(second, 5);
                },
                Qt::QueuedConnection);
        }
        // Queued twice: after the unplugged board's removal, which comes queued too.
        if (answer.leaves) {
            QMetaObject::invokeMethod(
                this, [this] { scanSoon(); }, Qt::QueuedConnection);
        }
    };
}

// The boards, the first on its link, and the window that finds it and reads it: the board
// leaves on that read, or the read completes.
void TestMidTransfer::startOn(Run &run, bool leaveWhileRead)
{
    makeBoards(run);
    if (leaveWhileRead)
        run.board->addFault(run.leave);
#ifndef VQ_USB_EDITION
    if (run.via == Via::Tcp) {
        QVERIFY(
            serveBridge(run.board, "127.0.0.2", "WASH-A", run.bridgeBoard ? "Gate" : QString()));
        run.modals.passwords = QStringList{"s3cret"};
    }
#endif
    if (run.via == Via::Usb)
        QVERIFY(plugUsb(run.board, 4));
    if (run.via == Via::Udp) {
        run.udp = serveUdp(run.board, "127.0.0.2");
        QVERIFY(run.udp);
    }
    startWindow();
    const auto left = [this] {
        statusAtLeave << status();
        scanSoon();
    };
    QObject::connect(window->usb, &UsbIo::disconnected, window.get(), left);
#ifndef VQ_USB_EDITION
    QObject::connect(window->tcp, &TcpIo::disconnected, window.get(), left);
    if (run.via == Via::Tcp) {
        QPushButton *button = waitForButton(run.bridgeBoard ? "Gate" : "WASH-A");
        QVERIFY(button);
        button->click();
    }
#endif
    if (run.setupRefused)
        run.boxes << unsupportedBox;
    if (leaveWhileRead)
        return;
    QVERIFY(waitConnectedAndRead(8000));
    QTRY_VERIFY(run.bridgeBoard || secondDevice);
}

// The board has gone, the window said so and the transfer is over; the second board got
// nothing of it; the board comes back and is found, read and served as before.
void TestMidTransfer::checkGoneAndBack(Run &run)
{
    SimBoard *board = run.board;
    QTRY_VERIFY_WITH_TIMEOUT(!statusAtLeave.isEmpty(), 3 * UsbIo::scanPeriod);
    QCOMPARE(statusAtLeave.first(), QString(disconnectedText));
    QTRY_VERIFY(!reading());
    QCOMPARE(frames(board, run.leave.command, run.via).size(), run.reached);
    QCOMPARE(board->resets, 0);

    if (run.second) {
        // The second board was read, and got nothing of the transfer that lost its board.
        QVERIFY(secondDevice);
        QTRY_VERIFY_WITH_TIMEOUT(status() == connectedText && !reading()
                                     && window->ui->scrollAreaWidgetContents->isEnabled(),
                                 3 * UsbIo::scanPeriod);
        QCOMPARE(frames(run.second, 1, Via::Usb).size(), 1);
        QCOMPARE(frames(run.second, 4, Via::Usb), QList<QByteArray>());
        QCOMPARE(frames(run.second, 7, Via::Usb), QList<QByteArray>());
        QCOMPARE(reads(run.second, Via::Usb), run.dynamic ? dynamicReadRequests : 137);
        if (!run.dynamic)
            QCOMPARE(frames(run.second, 6, Via::Usb).size(), 4);
        statusAtLeave.clear();
        secondDevice->unplug();
        scanSoon();
        QTRY_VERIFY_WITH_TIMEOUT(!statusAtLeave.isEmpty(), 3 * UsbIo::scanPeriod);
    }
    QCOMPARE(run.modals.boxes, run.boxes);

    board->observer = nullptr;
    board->clearFrames();
    if (run.via == Via::Usb) {
        QVERIFY(plugUsb(board, 6));
        scanSoon();
    } else if (run.udp) {
        run.udp->setSilent(false);
        scanSoon();
    }
#ifndef VQ_USB_EDITION
    if (run.via == Via::Tcp) {
        QMetaObject::invokeMethod(window->tcp, "scan", Qt::QueuedConnection);
        QPushButton *button = waitForButton(run.bridgeBoard ? "Gate" : "WASH-A",
                                            2 * UsbIo::scanPeriod + 2000);
        QVERIFY(button);
        run.modals.passwords = QStringList{"s3cret"};
        button->click();
    }
#endif
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    QVERIFY(window->ui->scrollAreaWidgetContents->isEnabled());
    if (run.bridgeBoard)
        return;
    QCOMPARE(frames(board, run.identifyCode, run.via).size(), 1);
    QCOMPARE(reads(board, run.via), run.dynamic ? dynamicReadRequests : 137);
    if (run.setupRefused)
        run.boxes << unsupportedBox;
    QCOMPARE(run.modals.boxes, run.boxes);
    store();
    QTRY_COMPARE(board->saves, 1);
}

void TestMidTransfer::boardLeavesMidRead()
{
    VQ_REQUIRE_USB();
    Run run = rowRun(0x03, 0x04, 40 * 60, 2);
    if (!started(run, true))
        return;

    run.boxes << readFailedBox;
    QTRY_VERIFY_WITH_TIMEOUT(run.modals.boxes.contains(readFailedBox), 8000);
    // A UDP board that misses a reply may still be there: the dynamic device's read ends
    // at its first failure, and each read again waits for it once more.
    for (int i = 0; i < UsbIo::udpMissedLimit && statusAtLeave.isEmpty(); ++i) {
        QVERIFY(run.via == Via::Udp && run.dynamic);
        QCOMPARE(status(), QString(connectedText));
        QPushButton *again = window->findChild<QPushButton *>("butDevRead");
        QTRY_VERIFY(again && again->isVisible());
        again->click();
        run.boxes << readFailedBox;
        QTRY_COMPARE(run.modals.boxes, run.boxes);
    }
    checkGoneAndBack(run);
}

// A fixed family's saved file, or a dynamic device's dump, loaded into the board.
void TestMidTransfer::boardLeavesMidWrite()
{
    VQ_REQUIRE_USB();
    Run run = rowRun(0x04, 0x05, 40 * 60, 1);
    if (!started(run, false))
        return;

    const QString dump = dir->filePath("dump.bin");
    if (run.dynamic) {
        QFile file(dump);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray records("DevCom2", 8);
        for (int i = 1; i <= dynamicItems; ++i)
            records += u32(coinUid(i)) + u16(100 + i);
        file.write(records);
    } else {
        answerFileDialog(dump);
        window->save();
    }
    run.board->addFault(run.leave);
    answerFileDialog(dump);
    window->load();
    checkGoneAndBack(run);
}

void TestMidTransfer::boardLeavesMidTextWrite()
{
    VQ_REQUIRE_USB();
    // The pool's third chunk.
    Run run = rowRun(0x04, 0x05, 834 + 2 * 60, 0);
    run.reached = 3;
    if (!started(run, false))
        return;

    run.board->addFault(run.leave);
    ParText *line = nullptr;
    for (ParText *text : window->ui->scrollAreaWidgetContents->findChildren<ParText *>()) {
        if (text->id == 284)
            line = text;
    }
    QVERIFY(line);
    line->ui->lineEdit->setText(QString(300, QLatin1Char('T')));
    line->ui->lineEdit->setModified(true);
    emit line->ui->lineEdit->editingFinished();
    // The bridge answers no write, so over it the edit seemed to have arrived.
    if (run.via != Via::Tcp)
        run.boxes << readQuestion;
    checkGoneAndBack(run);
}

#ifndef VQ_USB_EDITION
// The bridge board's own firmware, whose model no controller fits: no second board.
void TestMidTransfer::bridgeBoardLeavesMidUpload()
{
    Run run(false, Via::Tcp, true);
    // The third data frame, after the header.
    run.leave.command = 0xEF;
    run.leave.after = 3;
    run.reached = run.leave.after + 1;
    if (!started(run, false))
        return;

    QFile firmware(dir->filePath("update.efrm"));
    QVERIFY(firmware.open(QIODevice::WriteOnly));
    firmware.write(QByteArray(1000, '\x5A'));
    firmware.close();
    run.board->addFault(run.leave);
    QPushButton *update = waitForButton("Update firmware");
    QVERIFY(update);
    answerFileDialog(firmware.fileName());
    update->click();
    run.boxes << firmwareFailedBox;
    QCOMPARE(run.modals.boxes, run.boxes);
    checkGoneAndBack(run);
    if (QTest::currentTestFailed())
        return;

    // The bridge board takes a whole upload again.
    const int framesBefore = int(run.board->firmware.size());
    update = waitForButton("Update firmware");
    QVERIFY(update);
    answerFileDialog(dir->filePath("update.efrm"));
    update->click();
    QCOMPARE(int(run.board->firmware.size()) - framesBefore, 1 + 5);
    QTRY_COMPARE(run.board->resets, 1);
    run.boxes << "Firmware|The firmware was sent. The device restarts with it.";
    QCOMPARE(run.modals.boxes, run.boxes);
}
#endif

QTEST_MAIN(TestMidTransfer)
#include "tst_midtransfer.moc"
