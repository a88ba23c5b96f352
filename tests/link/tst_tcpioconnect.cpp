// The network link's connect to a found board: a bridge that never takes the connection
// keeps the window answering while the link waits for it, and opens nothing.
#include "devio.h"
#include "netguard.h"
#include "silentlistener.h"
#include "tcpio.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

class TestTcpIoConnect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VQ_REQUIRE_PRIVATE_NETWORK(); }

    void connectToSilentBridgeLetsEventsRun();
};

void TestTcpIoConnect::connectToSilentBridgeLetsEventsRun()
{
    SilentListener silent;
    QVERIFY(silent.start(9310));
    DevIo::scanEnabled = true;
    TcpIo io(nullptr);
    io.found.append({QStringLiteral("SILENT"), 0, QHostAddress(QHostAddress::LocalHost),
                     silent.port});
    QSignalSpy connected(&io, &TcpIo::connected);

    // A timer of the window, counting while the link waits for the connection.
    int ticksWhileConnecting = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (io.tcp && io.tcp->state() == QAbstractSocket::ConnectingState)
            ++ticksWhileConnecting;
    });
    ticker.start(10);

    QVERIFY(!io.open(0));

    QVERIFY(ticksWhileConnecting > 0);
    QCOMPARE(connected.count(), 0);
    QVERIFY(!io.tcp);
}

QTEST_MAIN(TestTcpIoConnect)
#include "tst_tcpioconnect.moc"
