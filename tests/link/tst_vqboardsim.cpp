#include "netguard.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

// The simulator program a person runs: one fixed board over UDP, or emulated on USB for
// a command it starts.
class TestVqBoardSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void servesAFixedBoardOverUdp();
    void runsTheCommandUnderUsbEmulation();
    void refusesConflictingModes();
};

namespace {

QByteArray exchange(QUdpSocket &socket, const QByteArray &request)
{
    socket.writeDatagram(request, QHostAddress::LocalHost, 8964);
    if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(2000))
        return QByteArray();
    QByteArray reply(int(socket.pendingDatagramSize()), '\0');
    socket.readDatagram(reply.data(), reply.size());
    return reply;
}

} // namespace

void TestVqBoardSim::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestVqBoardSim::servesAFixedBoardOverUdp()
{
    QTemporaryDir dir;
    QFile image(dir.filePath("dump.bin"));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write(QByteArray::fromHex("0102030405"));
    image.close();

    QProcess sim;
    sim.start(VQBOARDSIM, {"--udp", "--triple", "0a0b,0100,0c0d", "--image", image.fileName()});
    QVERIFY(sim.waitForStarted());
    QVERIFY(sim.waitForReadyRead(3000));

    QUdpSocket link;
    QVERIFY(link.bind(QHostAddress::LocalHost, 8965));
    QCOMPARE(exchange(link, QByteArray::fromHex("0000")).toHex(), QByteArray("000a"));
    QCOMPARE(exchange(link, QByteArray::fromHex("0100")).toHex(),
             QByteArray("01020b0a00010d0c"));
    QCOMPARE(exchange(link, QByteArray::fromHex("030001000300")).toHex(),
             QByteArray("03020100020304"));

    sim.terminate();
    QVERIFY(sim.waitForFinished(3000));
    const QString out = QString::fromLatin1(sim.readAllStandardOutput());
    QVERIFY2(out.contains("udp > 01 00\nudp < 01 02 0b 0a 00 01 0d 0c\n"), qPrintable(out));
}

void TestVqBoardSim::runsTheCommandUnderUsbEmulation()
{
    QProcess sim;
    sim.start(VQBOARDSIM, {"--usb", "--quiet", "--", "sh", "-c",
                           "case \"$LD_PRELOAD\" in *umockdev-preload*) "
                           "test -d \"$UMOCKDEV_DIR\" && exit 3;; esac; exit 1"});
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 3);
}

void TestVqBoardSim::refusesConflictingModes()
{
    QProcess sim;
    sim.start(VQBOARDSIM, {"--udp", "--usb"});
    QVERIFY(sim.waitForFinished(3000));
    QCOMPARE(sim.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestVqBoardSim)
#include "tst_vqboardsim.moc"
