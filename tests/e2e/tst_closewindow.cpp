#include "boardsfixture.h"

#include <QtTest>

#include <atomic>

using namespace boards;

// Closing the window in the middle of a board's read ends the program as its entry point
// runs it: the event loop returns once the read has given up, and the board gets no frame
// after the close, over every link.
class TestCloseWindow : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void closingMidReadEndsTheProgram_data();
    void closingMidReadEndsTheProgram();
};

void TestCloseWindow::closingMidReadEndsTheProgram_data()
{
    QTest::addColumn<int>("via");
    QTest::newRow("usb") << int(SimBoard::Frame::Usb);
    QTest::newRow("udp") << int(SimBoard::Frame::Udp);
#ifndef VQ_USB_EDITION
    QTest::newRow("tcp") << int(SimBoard::Frame::Tcp);
#endif
}

void TestCloseWindow::closingMidReadEndsTheProgram()
{
    QFETCH(int, via);
    const auto transport = SimBoard::Frame::Via(via);
    if (transport == SimBoard::Frame::Usb)
        VQ_REQUIRE_USB();
    SimBoard *board = newBoard(firstGeneration, 5);
    const char readCode = transport == SimBoard::Frame::Tcp ? 0x04 : 0x03;
    constexpr int closeAtRead = 6;

    // The window is closed while the board serves its sixth read, as a user would while
    // the bar runs; the board's transport may serve it on a thread of its own.
    std::atomic<int> reads{0};
    board->observer = [this, &reads, readCode](const SimBoard::Frame &frame,
                                               const SimBoard::Answer &) {
        if (frame.data.isEmpty() || frame.data.at(0) != readCode)
            return;
        if (++reads == closeAtRead)
            QMetaObject::invokeMethod(window.get(), "close", Qt::QueuedConnection);
    };

    if (transport == SimBoard::Frame::Usb)
        QVERIFY(plugUsb(board, 4));
    if (transport == SimBoard::Frame::Udp)
        QVERIFY(serveUdp(board, "127.0.0.2"));
#ifndef VQ_USB_EDITION
    if (transport == SimBoard::Frame::Tcp)
        QVERIFY(serveBridge(board, "127.0.0.2", "WASH-Q"));
#endif
    startWindow();

    int framesAtClose = -1;
    QObject::connect(window.get(), &QDialog::finished, [&] {
        framesAtClose = int(frames(board, -1, transport).size());
    });
    // As the program's entry point does.
    QObject::connect(window.get(), &QDialog::finished, qApp, &QCoreApplication::quit);
#ifndef VQ_USB_EDITION
    // The bridge's controller is opened by its button, from the event loop.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [this, &press] {
        const QList<QPushButton *> shown = buttons("WASH-Q");
        if (shown.isEmpty())
            return;
        press.stop();
        shown.first()->click();
    });
    if (transport == SimBoard::Frame::Tcp)
        press.start(20);
#endif
    // Should the board never be read, the run still ends (and the test fails below).
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
        stuck = true;
        QCoreApplication::quit();
    });
    watchdog.start(30000);

    QCoreApplication::exec();

    QVERIFY(!stuck);
    QVERIFY(!window->isVisible());
    QVERIFY(framesAtClose >= closeAtRead);
    // Whatever was on its way has arrived by now.
    QTest::qWait(300);
    QCOMPARE(int(frames(board, -1, transport).size()), framesAtClose);
    QCOMPARE(reads.load(), closeAtRead);
    board->observer = nullptr;
}

QTEST_MAIN(TestCloseWindow)
#include "tst_closewindow.moc"
