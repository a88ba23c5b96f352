#include "boardsfixture.h"

#include <QtTest>

using namespace boards;

// Boards that come and go, in any order, are all found and opened by the real window,
// without restarting it: after another board, beside refused ones (one box at a time, once
// for each board), after one that went silent, after an identification that went
// unanswered, and (in the main program) behind a network bridge after a failed opening or
// after their button has gone.
class TestFindBoards : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void udpBoardIsFoundAfterAUsbBoardLeft();
    void refusedUdpBoardLeavesOthersReachable();
    void refusedUdpBoardsBringOneBoxAtATime();
    void silentUdpBoardIsGone_data();
    void silentUdpBoardIsGone();

    void unansweredIdentificationDecidesNothing_data();
    void unansweredIdentificationDecidesNothing();
    void boardOpenedInsideABoxStays();
#ifndef VQ_USB_EDITION
    void boardOfTheBridgeClassThatFallsSilentIsGone();
    void networkBoardOpensAfterAFailedOpening_data();
    void networkBoardOpensAfterAFailedOpening();
    void networkBoardAnsweringAgainGetsOneButton_data();
    void networkBoardAnsweringAgainGetsOneButton();
#endif
};

void TestFindBoards::udpBoardIsFoundAfterAUsbBoardLeft()
{
    VQ_REQUIRE_USB();
    SimBoard *usbBoard = newBoard(firstGeneration, 13);
    SimBoard *udpBoard = newBoard(firstGeneration, 7);
    SimUsbDevice *usb = plugUsb(usbBoard, 4);
    QVERIFY(usb);
    QVERIFY(serveUdp(udpBoard, "127.0.0.2"));
    startWindow();

    // The first scan probes and opens the USB board in the same call; the UDP board's
    // answer comes while the USB board is read.
    QVERIFY(waitConnectedAndRead());
    QCOMPARE(reads(usbBoard, SimBoard::Frame::Usb), 137);
    QTRY_COMPARE_WITH_TIMEOUT(udpBoard->received(SimBoard::Frame::Udp),
                              QList<QByteArray>{probe}, 3000);

    usb->unplug();
    QVERIFY(waitStatus(disconnectedText, 3 * UsbIo::scanPeriod));
    udpBoard->clearFrames();
    // Within one scan period: the first probe after the USB board left finds it.
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    const QList<QByteArray> sent = udpBoard->received(SimBoard::Frame::Udp);
    QCOMPARE(sent.mid(0, 2), (QList<QByteArray>{probe, identify}));
    QCOMPARE(reads(udpBoard, SimBoard::Frame::Udp), 137);
    // Bytes 0 to 127 in three frames, then the word at 232.
    QCOMPARE(frames(udpBoard, 6, SimBoard::Frame::Udp).size(), 4);
    QVERIFY(storeShown());
}

void TestFindBoards::refusedUdpBoardLeavesOthersReachable()
{
    SimBoard *refused = newBoard({0x0999, 0x0100, 0x0201}, 5);
    QVERIFY(serveUdp(refused, "127.0.0.2"));
    Modals modals;
    startWindow();
    QTRY_COMPARE_WITH_TIMEOUT(modals.boxes,
                              QStringList{"UDP error|Incompatible version: 999 100 201."}, 3000);

    // A compatible board that starts answering later is opened and read.
    SimBoard *good = newBoard(firstGeneration, 7);
    QVERIFY(serveUdp(good, "127.0.0.3"));
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    QCOMPARE(reads(good, SimBoard::Frame::Udp), 137);
    // The refused board heard the probes and got nothing else after its identification;
    // its answers brought no second box.
    QCOMPARE(frames(refused, 1, SimBoard::Frame::Udp).size(), 1);
    QCOMPARE(frames(refused, -1, SimBoard::Frame::Udp).size(),
             frames(refused, 0, SimBoard::Frame::Udp).size() + 1);
    QVERIFY(frames(refused, 0, SimBoard::Frame::Udp).size() >= 2);
    QCOMPARE(modals.boxes.size(), 1);
}

void TestFindBoards::refusedUdpBoardsBringOneBoxAtATime()
{
    const QString firstBox = "UDP error|Incompatible version: 999 100 201.";
    const QString secondBox = "UDP error|Incompatible version: 998 100 201.";
    SimBoard *first = newBoard({0x0999, 0x0100, 0x0201}, 5);
    QVERIFY(serveUdp(first, "127.0.0.2"));
    SimBoard *second = newBoard({0x0998, 0x0100, 0x0201}, 6);
    Modals modals;
    // Another refused board answers while the first one's box is open: no second box.
    modals.whileOpen = [&] {
        QVERIFY(serveUdp(second, "127.0.0.3"));
        QVERIFY(QTest::qWaitFor([&] { return !frames(second, 1, SimBoard::Frame::Udp).isEmpty(); },
                                2 * UsbIo::scanPeriod + 2000));
        QTest::qWait(100);
    };
    startWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!modals.boxes.isEmpty() && !QApplication::activeModalWidget(),
                             3 * UsbIo::scanPeriod + 2000);
    QCOMPARE(modals.boxes, QStringList{firstBox});

    // A board connects and leaves; both refused boards are identified again, and only the
    // one that had no box yet brings one.
    SimBoard *good = newBoard(firstGeneration, 7);
    SimUdp *udp = serveUdp(good, "127.0.0.4");
    QVERIFY(udp);
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    udp->setSilent(true);
    for (int i = 0; i < UsbIo::udpMissedLimit && status() == connectedText; ++i)
        store();
    QVERIFY(waitStatus(disconnectedText, 10000));
    QTRY_VERIFY_WITH_TIMEOUT(frames(first, 1, SimBoard::Frame::Udp).size() == 2
                                 && frames(second, 1, SimBoard::Frame::Udp).size() == 2
                                 && !QApplication::activeModalWidget(),
                             3 * UsbIo::scanPeriod + 2000);
    // The store questions asked meanwhile aside.
    auto refusals = [&] { return modals.boxes.filter("UDP error|"); };
    QCOMPARE(refusals(), (QStringList{firstBox, secondBox}));
    QVERIFY(waitScans(1));
    QCOMPARE(refusals().size(), 2);
    QCOMPARE(frames(first, 1, SimBoard::Frame::Udp).size(), 2);
}

void TestFindBoards::silentUdpBoardIsGone_data()
{
    QTest::addColumn<bool>("duringRead");
    QTest::addColumn<bool>("nextOnUsb");
    QTest::newRow("silent at the store, then a USB board") << false << true;
    QTest::newRow("silent during the read, then back") << true << false;
}

void TestFindBoards::silentUdpBoardIsGone()
{
    QFETCH(bool, duringRead);
    QFETCH(bool, nextOnUsb);
    if (nextOnUsb)
        VQ_REQUIRE_USB();
    SimBoard *board = newBoard(firstGeneration, 7);
    SimUdp *udp = serveUdp(board, "127.0.0.2");
    QVERIFY(udp);
    if (duringRead) {
        // The board stops answering after 20 reads and comes back a few frames later.
        SimBoard::Fault silence;
        silence.kind = SimBoard::Fault::NoReply;
        silence.command = 3;
        silence.after = 20;
        silence.shots = UsbIo::udpMissedLimit;
        board->addFault(silence);
    }
    Modals modals;
    startWindow();
    if (!duringRead) {
        QVERIFY(waitConnectedAndRead());
        udp->setSilent(true);
        // Each press waits in vain; a few in a row and the board has gone.
        for (int i = 0; i < UsbIo::udpMissedLimit && status() == connectedText; ++i)
            store();
    }
    QVERIFY(waitStatus(disconnectedText, 10000));
    QVERIFY(!storeShown());
    if (duringRead) {
        QTRY_COMPARE(modals.boxes, QStringList{readFailedBox});
        // The rest of the read went nowhere.
        QCOMPARE(reads(board, SimBoard::Frame::Udp), 20 + UsbIo::udpMissedLimit);
        QVERIFY(frames(board, 6, SimBoard::Frame::Udp).isEmpty());
    }

    // Discovery has resumed.
    board->clearFrames();
    if (nextOnUsb) {
        SimBoard *next = newBoard(firstGeneration, 11);
        QVERIFY(plugUsb(next, 7));
        QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
        QCOMPARE(reads(next, SimBoard::Frame::Usb), 137);
    } else {
        QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
        QCOMPARE(board->received(SimBoard::Frame::Udp).mid(0, 2),
                 (QList<QByteArray>{probe, identify}));
        QCOMPARE(reads(board, SimBoard::Frame::Udp), 137);
    }
    QVERIFY(storeShown());
}

void TestFindBoards::unansweredIdentificationDecidesNothing_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<bool>("late");
    // The link identified another board of the family before, which then left.
    QTest::addColumn<bool>("boardBefore");
    QTest::newRow("UDP, no reply") << "udp" << false << false;
    QTest::newRow("UDP, late reply, after a board") << "udp" << true << true;
    QTest::newRow("USB, no reply, after a board") << "usb" << false << true;
    QTest::newRow("USB, late reply") << "usb" << true << false;
#ifndef VQ_USB_EDITION
    QTest::newRow("TCP, no reply") << "tcp" << false << false;
    QTest::newRow("TCP, late reply, after a board") << "tcp" << true << true;
#endif
}

void TestFindBoards::unansweredIdentificationDecidesNothing()
{
    QFETCH(QString, via);
    QFETCH(bool, late);
    QFETCH(bool, boardBefore);
    const bool overTcp = via == QLatin1String("tcp");
    if (via == QLatin1String("usb") || (boardBefore && !overTcp))
        VQ_REQUIRE_USB();
    const SimBoard::Frame::Via transport = overTcp ? SimBoard::Frame::Tcp
                                           : via == QLatin1String("usb") ? SimBoard::Frame::Usb
                                                                         : SimBoard::Frame::Udp;
    Modals modals;
    startWindow();
    if (boardBefore) {
        SimBoard *before = newBoard(firstGeneration, 3);
#ifndef VQ_USB_EDITION
        if (overTcp) {
            QVERIFY(serveBridge(before, "127.0.0.2", "WASH-A"));
            QPushButton *button = waitForButton("WASH-A");
            QVERIFY(button);
            button->click();
            QVERIFY(waitConnectedAndRead());
            bridges.back()->dropConnections();
        }
#endif
        if (!overTcp) {
            SimUsbDevice *device = plugUsb(before, 8);
            QVERIFY(device);
            QVERIFY(waitConnectedAndRead());
            device->unplug();
        }
        QVERIFY(waitStatus(disconnectedText, 3 * UsbIo::scanPeriod));
    }

    SimBoard *board = newBoard(firstGeneration, 7);
    SimBoard::Fault fault;
    fault.kind = late ? SimBoard::Fault::Delay : SimBoard::Fault::NoReply;
    fault.command = overTcp ? 0x02 : 0x01;
    // Longer than the reply wait: 500 ms over USB and UDP, 5 s over TCP.
    fault.delayMs = overTcp ? 5500 : 700;
    board->addFault(fault);
    DebugLines log;
    QPushButton *button = nullptr;
#ifndef VQ_USB_EDITION
    if (overTcp) {
        QVERIFY(serveBridge(board, "127.0.0.3", "WASH-B"));
        button = waitForButton("WASH-B");
        QVERIFY(button);
        button->click();
    }
#endif
    if (transport == SimBoard::Frame::Udp)
        QVERIFY(serveUdp(board, "127.0.0.3"));
    if (transport == SimBoard::Frame::Usb)
        QVERIFY(plugUsb(board, 9));

    // The identification fails: no box, no connection, no read.
    QTRY_VERIFY_WITH_TIMEOUT(log.count("Error versions") == 1, 3 * UsbIo::scanPeriod);
    QCOMPARE(status(), QString(disconnectedText));
    QCOMPARE(modals.boxes, QStringList());
    QCOMPARE(reads(board, transport), 0);

    // Tried again at a later scan, or at the next press, it connects.
    if (button)
        button->click();
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    QCOMPARE(frames(board, overTcp ? 0x02 : 0x01, transport).size(), 2);
    QCOMPARE(reads(board, transport), 137);
    QCOMPARE(modals.boxes, QStringList());
}

void TestFindBoards::boardOpenedInsideABoxStays()
{
    VQ_REQUIRE_USB();
    SimBoard *bad = newBoard(firstGeneration, 3);
    SimUsbDevice::Setup other;
    other.product = "VQ02R66";
    QVERIFY(plugUsb(bad, 10, other));
    SimBoard *good = newBoard(firstGeneration, 7);
    Modals modals;
    bool readInside = false;
    // While the box about the other device is open, a good board is plugged in; a scan
    // inside the box opens and reads it.
    modals.whileOpen = [&] {
        QVERIFY(plugUsb(good, 11));
        readInside = waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000);
    };
    startWindow();
    QTRY_COMPARE_WITH_TIMEOUT(modals.boxes,
                              QStringList{"USB error|Incompatible device: VQ02R66."}, 15000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(readInside);

    // The scan that showed the box goes on from its older list: the board stays.
    QCOMPARE(status(), QString(connectedText));
    QVERIFY(storeShown());
    QVERIFY(waitScans(1));
    QCOMPARE(status(), QString(connectedText));
    QCOMPARE(frames(good, 1, SimBoard::Frame::Usb).size(), 1);
    QCOMPARE(reads(good, SimBoard::Frame::Usb), 137);
}

#ifndef VQ_USB_EDITION
void TestFindBoards::boardOfTheBridgeClassThatFallsSilentIsGone()
{
    // A UDP board that claims the bridge board's class: its model exchanges nothing with
    // it once it is connected.
    const QList<int> triple{0x0100, 0xE000, 0};
    SimBoard *board = newBoard(triple, 7);
    SimUdp *udp = serveUdp(board, "127.0.0.2");
    QVERIFY(udp);
    startWindow();
    QVERIFY(waitConnectedAndRead());

    // It is asked now and then whether it is still there, and nothing else; silent, it is
    // gone after its third missed answer.
    const int before = board->received(SimBoard::Frame::Udp).size();
    QTRY_VERIFY_WITH_TIMEOUT(frames(board, 1, SimBoard::Frame::Udp).size() >= 2,
                             2 * UsbIo::scanPeriod);
    QCOMPARE(board->received(SimBoard::Frame::Udp).mid(before), QList<QByteArray>{identify});
    udp->setSilent(true);
    QVERIFY(waitStatus(disconnectedText, 6 * UsbIo::scanPeriod));

    // Discovery goes on: another board is found and read.
    SimBoard *next = newBoard(triple, 11);
    QVERIFY(serveUdp(next, "127.0.0.3"));
    QVERIFY(waitConnectedAndRead(2 * UsbIo::scanPeriod + 2000));
    QVERIFY(!frames(next, 1, SimBoard::Frame::Udp).isEmpty());
}

void TestFindBoards::networkBoardOpensAfterAFailedOpening_data()
{
    QTest::addColumn<QStringList>("typed");   // none: the dialog is cancelled
    QTest::addColumn<bool>("offline");        // a model chosen offline refuses the bridge
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("pressedNext");

    QTest::newRow("cancelled") << QStringList() << false << QStringList() << "Gate";
    QTest::newRow("empty") << QStringList{""} << false << QStringList() << "Gate";
    QTest::newRow("wrong password")
        << QStringList{"guess"} << false
        << QStringList{"Connection|The bridge board refused the password."} << "Gate";
    QTest::newRow("password over 255 bytes")
        << QStringList{QString(128, QChar(0x0436))} << false
        << QStringList{"Connection|The password is too long."} << "Gate";
    QTest::newRow("refused bridge board")
        << QStringList{"s3cret"} << true
        << QStringList{"TCP error|Incompatible version: 203 e000 0."} << "WASH-01";
}

void TestFindBoards::networkBoardOpensAfterAFailedOpening()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, offline);
    QFETCH(QStringList, boxes);
    QFETCH(QString, pressedNext);
    startWindow();
    if (offline)
        modelButtons().at(0)->click();
    SimBoard *board = newBoard(firstGeneration, 7);
    SimBridge *bridge = serveBridge(board, "127.0.0.2", "WASH-01", "Gate");
    QVERIFY(bridge);
    QPushButton *gate = waitForButton("Gate");
    QVERIFY(gate && waitForButton("WASH-01"));

    Modals modals;
    modals.passwords = typed;
    gate->click();
    QCOMPARE(modals.passwordDialogs, 1);
    QCOMPARE(modals.boxes, boxes);
    QCOMPARE(status(), QString(disconnectedText));
    // The connection is released.
    QTRY_COMPARE(bridge->connections(), 0);

    // The next press opens a fresh connection, and the bridge board asks again.
    modals.passwords = QStringList{"s3cret"};
    buttons(pressedNext).first()->click();
    QVERIFY(waitConnectedAndRead());
    QCOMPARE(window->io, static_cast<DevIo *>(window->tcp));
    if (pressedNext == QLatin1String("Gate")) {
        QCOMPARE(modals.passwordDialogs, 2);
        QCOMPARE(window->tcp->versionText, QString("2.3 bridge"));
    } else {
        QCOMPARE(modals.passwordDialogs, 1);
        QCOMPARE(reads(board, SimBoard::Frame::Tcp), 137);
    }
    QCOMPARE(modals.boxes, boxes);
}

void TestFindBoards::networkBoardAnsweringAgainGetsOneButton_data()
{
    QTest::addColumn<bool>("connectFirst");
    QTest::newRow("button gone with the model list") << false;
    QTest::newRow("after the board left") << true;
}

void TestFindBoards::networkBoardAnsweringAgainGetsOneButton()
{
    QFETCH(bool, connectFirst);
    startWindow();
    SimBoard *board = newBoard(firstGeneration, 7);
    SimBridge *bridge = serveBridge(board, "127.0.0.2", "WASH-01");
    QVERIFY(bridge);
    QPushButton *button = waitForButton("WASH-01");
    QVERIFY(button);
    if (connectFirst) {
        button->click();
        QVERIFY(waitConnectedAndRead());
        QCOMPARE(reads(board, SimBoard::Frame::Tcp), 137);
        bridge->dropConnections();
        QVERIFY(waitStatus(disconnectedText, 3000));
    } else {
        modelButtons().at(0)->click();
    }
    QTRY_VERIFY(buttons("WASH-01").isEmpty());
    board->clearFrames();

    // It answers again: a button at the top of the interface, one however often it answers.
    QPushButton *again = waitForButton("WASH-01", 2 * UsbIo::scanPeriod + 2000);
    QVERIFY(again);
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout()->itemAt(0)->widget(),
             static_cast<QWidget *>(again));
    const int heard = probesHeard(board);
    QTRY_VERIFY_WITH_TIMEOUT(probesHeard(board) >= heard + 2, 3 * UsbIo::scanPeriod);
    QCOMPARE(buttons("WASH-01").size(), 1);

    again->click();
    QVERIFY(waitConnectedAndRead());
    QCOMPARE(reads(board, SimBoard::Frame::Tcp), 137);
}
#endif

QTEST_MAIN(TestFindBoards)
#include "tst_findboards.moc"
