#include "boardsfixture.h"
#include "modal.h"
#include "partext.h"
#include "ui_partext.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace boards;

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

QByteArray u16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray u32(quint32 v)
{
    return u16(int(v & 0xFFFF)) + u16(int(v >> 16));
}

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

    void boardLeavesMidTransfer_data();
    void boardLeavesMidTransfer();

private:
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

void TestMidTransfer::boardLeavesMidTransfer_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("transfer");
#ifdef VQ_USB_EDITION
    const QStringList links{"usb", "udp"};
#else
    const QStringList links{"usb", "udp", "tcp"};
#endif
    // The text pool exists in the fixed families only.
    for (const QString transfer : {"read", "write", "text"}) {
        for (const QString &via : links)
            QTest::addRow("fixed, %s, %s", qPrintable(via), qPrintable(transfer))
                << "fixed" << via << transfer;
    }
    for (const QString transfer : {"read", "write"}) {
        for (const QString &via : links)
            QTest::addRow("dynamic, %s, %s", qPrintable(via), qPrintable(transfer))
                << "dynamic" << via << transfer;
    }
#ifndef VQ_USB_EDITION
    QTest::newRow("bridge board, tcp, upload") << "bridge board" << "tcp" << "upload";
#endif
}

void TestMidTransfer::boardLeavesMidTransfer()
{
    QFETCH(QString, model);
    QFETCH(QString, via);
    QFETCH(QString, transfer);
    const bool dynamic = model == QLatin1String("dynamic");
    const bool bridgeBoard = model == QLatin1String("bridge board");
    const bool overUsb = via == QLatin1String("usb");
    const bool overTcp = via == QLatin1String("tcp");
    const SimBoard::Frame::Via transport = overTcp  ? SimBoard::Frame::Tcp
                                           : overUsb ? SimBoard::Frame::Usb
                                                     : SimBoard::Frame::Udp;
    // A second board stands by on USB, except beside the bridge board, whose model no
    // controller fits.
    if (!bridgeBoard)
        VQ_REQUIRE_USB();
    const QList<int> triple = dynamic ? dynamicDevice : firstGeneration;
    SimBoard *board = newBoard(triple, 7);
    SimBoard *second = bridgeBoard ? nullptr : newBoard(triple, 11);
    if (dynamic) {
        describe(board, 100);
        describe(second, 500);
    } else {
        // Erased: its texts are empty, so that the pool holds what the test writes.
        board->cfg.fill(char(0xFF));
    }

    // The board answers a frame in the middle of the transfer, and leaves.
    SimBoard::Fault leave;
    leave.kind = SimBoard::Fault::Leave;
    if (transfer == QLatin1String("read")) {
        leave.command = overTcp ? 0x04 : 0x03;
        if (dynamic)
            leave.after = 2;
        else
            leave.address = 40 * 60;
    } else if (transfer == QLatin1String("write")) {
        leave.command = overTcp ? 0x05 : 0x04;
        if (dynamic)
            leave.after = 1;
        else
            leave.address = 40 * 60;
    } else if (transfer == QLatin1String("text")) {
        // The pool's third chunk.
        leave.command = overTcp ? 0x05 : 0x04;
        leave.address = 834 + 2 * 60;
    } else {
        // The third data frame, after the header.
        leave.command = 0xEF;
        leave.after = 3;
    }
    // The frames of the transfer that reached the board: up to the one it left on.
    const int reached = transfer == QLatin1String("text") ? 3
                        : leave.address >= 0              ? leave.address / 60 + 1
                                                          : leave.after + 1;
    const bool leaveOnRead = transfer == QLatin1String("read");
    if (leaveOnRead)
        board->addFault(leave);

    // The second board is plugged in while the first is being read. Right after the first
    // has gone, discovery runs between two frames of the transfer: as the link's timer may.
    const int identifyCode = bridgeBoard ? 0xE0 : overTcp ? 0x02 : 0x01;
    board->observer = [this, identifyCode, second](const SimBoard::Frame &frame,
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

    Modals modals;
    const QString name = bridgeBoard ? "Gate" : "WASH-A";
    SimUdp *udp = nullptr;
#ifndef VQ_USB_EDITION
    SimBridge *bridge = nullptr;
    if (overTcp) {
        bridge = serveBridge(board, "127.0.0.2", "WASH-A", bridgeBoard ? "Gate" : QString());
        QVERIFY(bridge);
        modals.passwords = QStringList{"s3cret"};
    }
#endif
    if (overUsb)
        QVERIFY(plugUsb(board, 4));
    if (via == QLatin1String("udp")) {
        udp = serveUdp(board, "127.0.0.2");
        QVERIFY(udp);
    }
    startWindow();
    const auto left = [this] {
        statusAtLeave << status();
        scanSoon();
    };
    QObject::connect(window->usb, &UsbIo::disconnected, window.get(), left);
#ifndef VQ_USB_EDITION
    QObject::connect(window->tcp, &TcpIo::disconnected, window.get(), left);
    if (overTcp) {
        QPushButton *button = waitForButton(name);
        QVERIFY(button);
        button->click();
    }
#endif

    const bool setupRefused = dynamic && overTcp;
    QStringList boxes;
    if (setupRefused)
        boxes << unsupportedBox;
    if (leaveOnRead) {
        boxes << readFailedBox;
        QTRY_VERIFY_WITH_TIMEOUT(modals.boxes.contains(readFailedBox), 8000);
        // A UDP board that misses a reply may still be there: the dynamic device's read
        // ends at its first failure, and each read again waits for it once more.
        for (int i = 0; i < UsbIo::udpMissedLimit && statusAtLeave.isEmpty(); ++i) {
            QVERIFY(!overUsb && !overTcp && dynamic);
            QCOMPARE(status(), QString(connectedText));
            QPushButton *again = window->findChild<QPushButton *>("butDevRead");
            QTRY_VERIFY(again && again->isVisible());
            again->click();
            boxes << readFailedBox;
            QTRY_COMPARE(modals.boxes, boxes);
        }
    } else {
        QVERIFY(waitConnectedAndRead(8000));
        QTRY_VERIFY(bridgeBoard || secondDevice);
        if (transfer == QLatin1String("write")) {
            const QString dump = dir->filePath("dump.bin");
            if (dynamic) {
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
            board->addFault(leave);
            answerFileDialog(dump);
            window->load();
        } else if (transfer == QLatin1String("text")) {
            board->addFault(leave);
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
            if (!overTcp)
                boxes << readQuestion;
        } else {
#ifndef VQ_USB_EDITION
            QFile firmware(dir->filePath("update.efrm"));
            QVERIFY(firmware.open(QIODevice::WriteOnly));
            firmware.write(QByteArray(1000, '\x5A'));
            firmware.close();
            board->addFault(leave);
            QPushButton *update = waitForButton("Update firmware");
            QVERIFY(update);
            answerFileDialog(firmware.fileName());
            update->click();
            boxes << firmwareFailedBox;
            QCOMPARE(modals.boxes, boxes);
#endif
        }
    }

    // The board has gone, and the window said so; the transfer is over.
    QTRY_VERIFY_WITH_TIMEOUT(!statusAtLeave.isEmpty(), 3 * UsbIo::scanPeriod);
    QCOMPARE(statusAtLeave.first(), QString(disconnectedText));
    QTRY_VERIFY(!reading());
    QCOMPARE(frames(board, leave.command, transport).size(), reached);
    QCOMPARE(board->resets, 0);

    if (second) {
        // The second board was read, and got nothing of the transfer that lost its board.
        QVERIFY(secondDevice);
        QTRY_VERIFY_WITH_TIMEOUT(status() == connectedText && !reading()
                                     && window->ui->scrollAreaWidgetContents->isEnabled(),
                                 3 * UsbIo::scanPeriod);
        QCOMPARE(frames(second, 1, SimBoard::Frame::Usb).size(), 1);
        QCOMPARE(frames(second, 4, SimBoard::Frame::Usb), QList<QByteArray>());
        QCOMPARE(frames(second, 7, SimBoard::Frame::Usb), QList<QByteArray>());
        QCOMPARE(reads(second, SimBoard::Frame::Usb), dynamic ? dynamicReadRequests : 137);
        if (!dynamic)
            QCOMPARE(frames(second, 6, SimBoard::Frame::Usb).size(), 4);
        statusAtLeave.clear();
        secondDevice->unplug();
        scanSoon();
        QTRY_VERIFY_WITH_TIMEOUT(!statusAtLeave.isEmpty(), 3 * UsbIo::scanPeriod);
    }
    QCOMPARE(modals.boxes, boxes);

    // The board comes back: it is found, read and served as before.
    board->observer = nullptr;
    board->clearFrames();
    if (overUsb) {
        QVERIFY(plugUsb(board, 6));
        scanSoon();
    } else if (udp) {
        udp->setSilent(false);
        scanSoon();
    }
#ifndef VQ_USB_EDITION
    if (overTcp) {
        QMetaObject::invokeMethod(window->tcp, "scan", Qt::QueuedConnection);
        QPushButton *button = waitForButton(name, 2 * UsbIo::scanPeriod + 2000);
        QVERIFY(button);
        modals.passwords = QStringList{"s3cret"};
        button->click();
    }
#endif
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    QVERIFY(window->ui->scrollAreaWidgetContents->isEnabled());
    if (!bridgeBoard) {
        QCOMPARE(frames(board, identifyCode, transport).size(), 1);
        QCOMPARE(reads(board, transport), dynamic ? dynamicReadRequests : 137);
        if (setupRefused)
            boxes << unsupportedBox;
        QCOMPARE(modals.boxes, boxes);
        store();
        QTRY_COMPARE(board->saves, 1);
        return;
    }
#ifndef VQ_USB_EDITION
    // The bridge board takes a whole upload again.
    const int framesBefore = int(board->firmware.size());
    QPushButton *update = waitForButton("Update firmware");
    QVERIFY(update);
    answerFileDialog(dir->filePath("update.efrm"));
    update->click();
    QCOMPARE(int(board->firmware.size()) - framesBefore, 1 + 5);
    QTRY_COMPARE(board->resets, 1);
    boxes << "Firmware|The firmware was sent. The device restarts with it.";
    QCOMPARE(modals.boxes, boxes);
#endif
}

QTEST_MAIN(TestMidTransfer)
#include "tst_midtransfer.moc"
