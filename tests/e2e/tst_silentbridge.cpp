#include "boardsfixture.h"

#include <QtTest>

using namespace boards;

// A controller behind a bridge that stops answering in the middle of a read has left
// once it missed three replies in a row, as a UDP board: the read ends, the window shows
// it disconnected, and discovery goes on.
class TestSilentBridge : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void silentControllerIsGoneAfterThreeMissedReplies();
};

void TestSilentBridge::silentControllerIsGoneAfterThreeMissedReplies()
{
    SimBoard *board = newBoard(firstGeneration, 3);
    constexpr int answered = 10;
    // Silent for good from the eleventh read on; the connection stays open.
    board->addFault({SimBoard::Fault::NoReply, 0x04, -1, -1, 0, 0, answered});
    QVERIFY(serveBridge(board, "127.0.0.2", "WASH-S"));
    startWindow();
    Modals modals;
    QPushButton *button = waitForButton("WASH-S");
    QVERIFY(button);

    button->click();

    QCOMPARE(status(), QString(disconnectedText));
    QVERIFY(!reading());
    QCOMPARE(modals.boxes, QStringList{readFailedBox});
    // The three reads it missed, and none after them.
    QCOMPARE(reads(board, SimBoard::Frame::Tcp), answered + TcpIo::missedLimit);
    QVERIFY(DevIo::scanEnabled);
    const int heard = probesHeard(board);
    QTRY_VERIFY_WITH_TIMEOUT(probesHeard(board) > heard, 2 * UsbIo::scanPeriod);
    QCOMPARE(reads(board, SimBoard::Frame::Tcp), answered + TcpIo::missedLimit);
}

QTEST_MAIN(TestSilentBridge)
#include "tst_silentbridge.moc"
