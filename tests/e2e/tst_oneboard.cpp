#include "boardsfixture.h"
#include "modal.h"
#include "parslider2.h"
#include "sysdialog.h"
#include "ui_parslider2.h"

#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace boards;

// The real window talks to one board at a time, the one it shows as connected: a board
// it refused gets no frame, and while a board is connected no other board is opened.
class TestOneBoard : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void refusedBoardGetsNothing_data();
    void refusedBoardGetsNothing();
    void usbBoardWaitsWhileAUdpBoardIsConnected();
#ifndef VQ_USB_EDITION
    void networkButtonWhileABoardIsConnected_data();
    void networkButtonWhileABoardIsConnected();
    void boardConnectsDuringThePasswordDialog_data();
    void boardConnectsDuringThePasswordDialog();
#endif

private:
    // Lives for the whole run, so a file from one row is still there in the next; the load rows
    // put the offline index in the name to keep theirs apart.
    QTemporaryDir dir;
};

// Two pairings of offline model and unsuitable board, each with three actions, give six rows. The
// two boxes carry different version numbers, so the box also shows that the row's own board was
// the one refused.
void TestOneBoard::refusedBoardGetsNothing_data()
{
    QTest::addColumn<int>("offline");   // the model chosen offline, by its button
    QTest::addColumn<QList<int>>("triple");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("action");

    const QString exchangeRefused = "UDP error|Incompatible version: 300 100 300.";
    const QString firstRefused = "UDP error|Incompatible version: 103 100 201.";
    for (const QString action : {"edit", "load", "clear nvm"}) {
        QTest::addRow("exchange machine, first generation current: %s", qPrintable(action))
            << 0 << exchange << exchangeRefused << action;
        QTest::addRow("first generation, ccTalk offline: %s", qPrintable(action))
            << 1 << firstGeneration << firstRefused << action;
    }
}

void TestOneBoard::refusedBoardGetsNothing()
{
    QFETCH(int, offline);
    QFETCH(QList<int>, triple);
    QFETCH(QString, box);
    QFETCH(QString, action);
    startWindow();
    modelButtons().at(offline)->click();
    SimBoard *board = newBoard(triple, 7);
    Modals modals;
    QVERIFY(serveUdp(board, "127.0.0.2"));
    QTRY_COMPARE_WITH_TIMEOUT(modals.boxes, QStringList{box}, 6000);
    // The frames that led to the refusal are dropped here, so the final check sees only what the
    // action caused.
    board->clearFrames();

    if (action == QLatin1String("edit")) {
        auto *editor = window->ui->scrollAreaWidgetContents->findChild<ParSlider2 *>();
        QVERIFY(editor);
        QSpinBox *spin = editor->form->spin;
        // Steps up by one, or from the maximum back to the minimum: setting the value already
        // shown would signal no change and test nothing.
        spin->setValue(spin->value() < spin->maximum() ? spin->value() + 1 : spin->minimum());
    } else if (action == QLatin1String("load")) {
        const QString path = dir.filePath(QString("offline%1.bin").arg(offline));
        // The dialog's answer is arranged before the call that opens it. Saving first gives the
        // load a file that fits the current model.
        answerFileDialog(path);
        window->save();
        answerFileDialog(path);
        window->load();
    } else {
        SysDialog menu(window.get());
        auto *clear = menu.findChild<QPushButton *>("clearNvmButton");
        QVERIFY(clear);
        clear->click();
    }
    // Let anything sent arrive; the refused board still hears the probes, nothing else.
    QTest::qWait(200);
    QCOMPARE(frames(board, -1, SimBoard::Frame::Udp), frames(board, 0, SimBoard::Frame::Udp));
    QCOMPARE(status(), QString(disconnectedText));
    // With no board connected a write goes nowhere and fails.
    unsigned char bytes[4] = {1, 2, 3, 4};
    QVERIFY(!window->boardIo()->writeCfg(bytes, 0, 4));
    // Still the single box of the refusal: neither the action nor the failed write added another.
    QCOMPARE(modals.boxes, QStringList{box});
}

void TestOneBoard::usbBoardWaitsWhileAUdpBoardIsConnected()
{
    VQ_REQUIRE_USB();
    SimBoard *udpBoard = newBoard(firstGeneration, 7);
    SimUdp *udp = serveUdp(udpBoard, "127.0.0.2");
    QVERIFY(udp);
    startWindow();
    QVERIFY(waitConnectedAndRead());

    SimBoard *usbBoard = newBoard(firstGeneration, 9);
    SimUsbDevice *device = plugUsb(usbBoard, 13);
    QVERIFY(device);
    // Two scans give the link its chance to open the plugged board, so zero opens means that it
    // was left alone, not that it was yet to be noticed.
    QVERIFY(waitScans(2));
    QCOMPARE(device->counts().opens, 0);
    QVERIFY(usbBoard->received(SimBoard::Frame::Usb).isEmpty());
    QCOMPARE(status(), QString(connectedText));
    // One whole read takes 137 requests; a second read would add to the count.
    QCOMPARE(reads(udpBoard, SimBoard::Frame::Udp), 137);

    // Once the UDP board has gone, the USB board is opened.
    udp->setSilent(true);
    // Each store to the silent board is a missed reply. At most udpMissedLimit are sent, and the
    // loop ends early once the status changes.
    for (int i = 0; i < UsbIo::udpMissedLimit && status() == connectedText; ++i)
        store();
    QVERIFY(waitStatus(disconnectedText, 5000));
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    QCOMPARE(reads(usbBoard, SimBoard::Frame::Usb), 137);
    QCOMPARE(reads(udpBoard, SimBoard::Frame::Udp), 137);
}

#ifndef VQ_USB_EDITION
// overUsb is the link of the board already connected, not of the one behind the button.
void TestOneBoard::networkButtonWhileABoardIsConnected_data()
{
    QTest::addColumn<bool>("overUsb");
    QTest::addColumn<bool>("listening");   // a board behind the button, or nothing at all
    QTest::newRow("UDP board, bridge's controller") << false << true;
    QTest::newRow("USB board, bridge's controller") << true << true;
    QTest::newRow("UDP board, nothing listening") << false << false;
    QTest::newRow("USB board, nothing listening") << true << false;
}

void TestOneBoard::networkButtonWhileABoardIsConnected()
{
    QFETCH(bool, overUsb);
    QFETCH(bool, listening);
    if (overUsb)
        VQ_REQUIRE_USB();
    startWindow();
    // Offline first: the network button then goes on top of the interface and stays.
    modelButtons().at(0)->click();
    SimBoard *network = newBoard(firstGeneration, 5);
    // Stays null in the rows where nothing listens, and the checks on the network board are
    // skipped there.
    SimBridge *bridge = nullptr;
    if (listening) {
        bridge = serveBridge(network, "127.0.0.2", "WASH-01");
        QVERIFY(bridge);
    } else {
        QVERIFY(announceNobody("WASH-01"));
    }
    QPushButton *button = waitForButton("WASH-01");
    QVERIFY(button);

    SimBoard *board = newBoard(firstGeneration, 7);
    if (overUsb)
        QVERIFY(plugUsb(board, 12));
    else
        QVERIFY(serveUdp(board, "127.0.0.3"));
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    const SimBoard::Frame::Via via = overUsb ? SimBoard::Frame::Usb : SimBoard::Frame::Udp;

    Modals modals;
    button->click();
    // Compared without waiting: the box has opened and been answered by the time click() returns.
    QCOMPARE(modals.boxes, QStringList{"Connection|A device is already connected."});
    if (bridge) {
        QVERIFY(network->received(SimBoard::Frame::Tcp).isEmpty());
        QCOMPARE(bridge->connections(), 0);
    }
    // The window stays with its board, which still takes the commands.
    QTest::qWait(200);
    QCOMPARE(status(), QString(connectedText));
    QVERIFY(storeShown());
    // The usb link carries UDP boards as well, so the same pointer is expected in all four rows.
    QCOMPARE(window->io, static_cast<DevIo *>(window->usb));
    store();
    QCOMPARE(board->saves, 1);
    QCOMPARE(reads(board, via), 137);
}

void TestOneBoard::boardConnectsDuringThePasswordDialog_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("then cancelled") << true;
    QTest::newRow("then the password") << false;
}

void TestOneBoard::boardConnectsDuringThePasswordDialog()
{
    QFETCH(bool, cancel);
    startWindow();
    SimBoard *network = newBoard(firstGeneration, 5);
    SimBridge *bridge = serveBridge(network, "127.0.0.2", "WASH-01", "Gate");
    QVERIFY(bridge);
    QPushButton *gate = waitForButton("Gate");
    QVERIFY(gate);

    SimBoard *board = newBoard(firstGeneration, 7);
    Modals modals;
    if (!cancel)
        modals.passwords = QStringList{"s3cret"};
    // While the password is asked for, a UDP board answers and is connected.
    modals.whileOpen = [&] {
        QVERIFY(serveUdp(board, "127.0.0.3"));
        QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    };
    gate->click();
    QCOMPARE(modals.passwordDialogs, 1);
    // The user is told why the bridge board does not open, whatever was answered, and
    // no password went to it.
    QCOMPARE(modals.boxes, QStringList{"Connection|A device is already connected."});
    QVERIFY(frames(network, 0xE0, SimBoard::Frame::Tcp).isEmpty());
    QCOMPARE(status(), QString(connectedText));
    QCOMPARE(window->io, static_cast<DevIo *>(window->usb));
    QCOMPARE(DeviceCfg::current->name(), QString("vqControler"));
    QTRY_COMPARE(bridge->connections(), 0);

    // Nothing of the network board reaches the window afterwards.
    bridge->dropConnections();
    QTest::qWait(200);
    QCOMPARE(status(), QString(connectedText));
    QVERIFY(storeShown());
    store();
    QCOMPARE(board->saves, 1);
    QCOMPARE(reads(board, SimBoard::Frame::Udp), 137);
    QVERIFY(frames(network, 0x04, SimBoard::Frame::Tcp).isEmpty());
}
#endif

QTEST_MAIN(TestOneBoard)
#include "tst_oneboard.moc"
