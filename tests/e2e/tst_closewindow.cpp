#include "boardsfixture.h"

#include <QProgressBar>
#include <QtTest>

using namespace boards;

// Closing the window in the middle of a board's read or write ends the program as its
// entry point runs it: the event loop returns once the transfer has given up, and the
// board gets no frame after the close, over every link.
class TestCloseWindow : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void closingMidTransferEndsTheProgram_data();
    void closingMidTransferEndsTheProgram();
};

void TestCloseWindow::closingMidTransferEndsTheProgram_data()
{
    QTest::addColumn<int>("via");
    QTest::addColumn<bool>("write");
    const QList<QPair<const char *, SimBoard::Frame::Via>> links{
        {"usb", SimBoard::Frame::Usb},
        {"udp", SimBoard::Frame::Udp},
#ifndef VQ_USB_EDITION
        {"tcp", SimBoard::Frame::Tcp},
#endif
    };
    for (const auto &link : links) {
        QTest::addRow("%s, read", link.first) << int(link.second) << false;
        QTest::addRow("%s, write", link.first) << int(link.second) << true;
    }
}

void TestCloseWindow::closingMidTransferEndsTheProgram()
{
    QFETCH(int, via);
    QFETCH(bool, write);
    const auto transport = SimBoard::Frame::Via(via);
    if (transport == SimBoard::Frame::Usb)
        VQ_REQUIRE_USB();
    const bool overTcp = transport == SimBoard::Frame::Tcp;
    // The bridge's codes are one above the others' for the configuration's read and write.
    const int code = (write ? 4 : 3) + (overTcp ? 1 : 0);
    SimBoard *board = newBoard(firstGeneration, 5);
    if (transport == SimBoard::Frame::Usb)
        QVERIFY(plugUsb(board, 4));
    if (transport == SimBoard::Frame::Udp)
        QVERIFY(serveUdp(board, "127.0.0.2"));
#ifndef VQ_USB_EDITION
    if (overTcp)
        QVERIFY(serveBridge(board, "127.0.0.2", "WASH-Q"));
#endif
    startWindow();
    // As the program's entry point does.
    QObject::connect(window.get(), &QDialog::finished, qApp, &QCoreApplication::quit);

    // The user closes the window while the bar shows the transfer's seventh frame: the
    // close comes with the next events, during that frame or right after it.
    constexpr int closingAt = 6 * 60;
    bool armed = !write;
    QObject::connect(window->ui->progressBar, &QProgressBar::valueChanged, [&](int value) {
        if (!armed || value != closingAt)
            return;
        armed = false;
        QMetaObject::invokeMethod(window.get(), "close", Qt::QueuedConnection);
    });
    // What the user does from the event loop: press the bridge's button, and once the
    // board is read, write the configuration shown.
#ifndef VQ_USB_EDITION
    bool pressed = !overTcp;
#endif
    bool written = !write;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
#ifndef VQ_USB_EDITION
        if (!pressed && !buttons("WASH-Q").isEmpty()) {
            pressed = true;
            buttons("WASH-Q").first()->click();
            return;
        }
#endif
        if (!written && status() == connectedText && !reading()) {
            written = true;
            armed = true;
            window->writeFlash();
        }
    });
    user.start(20);
    // Should the transfer never run, the run still ends (and the test fails below).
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
    // Whatever was on its way has arrived by now.
    QTest::qWait(300);
    // From the transfer's first frame on, the board got its frames up to the one shown
    // when the window closed (which the bridge's socket may still have dropped unsent),
    // and nothing after them.
    QList<QByteArray> got = frames(board, -1, transport);
    const auto isTransfer = [code](const QByteArray &frame, int address) {
        return frame.size() >= 4 && quint8(frame[0]) == code
               && (quint8(frame[2]) | quint8(frame[3]) << 8) == address;
    };
    while (!got.isEmpty() && !isTransfer(got.first(), 0))
        got.removeFirst();
    QVERIFY2(got.size() == closingAt / 60 + 1 || (overTcp && got.size() == closingAt / 60),
             qPrintable(QString::number(got.size())));
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(isTransfer(got.at(i), i * 60), got.at(i).toHex().constData());
}

QTEST_MAIN(TestCloseWindow)
#include "tst_closewindow.moc"
