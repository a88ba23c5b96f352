/*
 * Starts the simulator program as a child process and tests it from outside, through UDP, TCP,
 * signals, exit codes and its printed output. Each test runs its own process, and the network
 * tests wait for its first output before they send anything. The ports are fixed, so a test has to
 * end its process before the next one starts. What the simulator printed is collected and searched
 * for frames and changes of state.
 */
#include "netguard.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>

// The simulator program a person runs: one fixed board over UDP, or emulated on USB for
// a command it starts.
class TestVqBoardSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void servesAFixedBoardOverUdp();
    void servesABoardBehindABridge();
    void runsTheCommandUnderUsbEmulation();
    void udpBoardFallsSilentAndAnswersAgainOnSignals();
    void usbBoardIsUnpluggedAndPluggedOnSignals();
    void refusesConflictingModes_data();
    void refusesConflictingModes();
};

namespace {

// Sends one request to the board's port and returns one datagram. An empty result means that no
// answer came within 2000 ms, which the signal test uses as proof of silence.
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
    // Closing writes out the buffered bytes before the simulator opens the image.
    image.close();

    QProcess sim;
    sim.start(VQBOARDSIM, {"--udp", "--triple", "0a0b,0100,0c0d", "--image", image.fileName()});
    QVERIFY(sim.waitForStarted());
    // Being started does not yet mean listening; the first output is taken as the sign that
    // requests can be sent.
    QVERIFY(sim.waitForReadyRead(3000));

    QUdpSocket link;
    QVERIFY(link.bind(QHostAddress::LocalHost, 8965));
    QCOMPARE(exchange(link, QByteArray::fromHex("0000")).toHex(), QByteArray("000a"));
    QCOMPARE(exchange(link, QByteArray::fromHex("0100")).toHex(),
             QByteArray("01020b0a00010d0c"));
    // Asks for 3 bytes from address 1 and gets 02 03 04, so the image's first byte lies at address
    // 0.
    QCOMPARE(exchange(link, QByteArray::fromHex("030001000300")).toHex(),
             QByteArray("03020100020304"));

    sim.terminate();
    QVERIFY(sim.waitForFinished(3000));
    // Read after the process has ended, so the output is complete.
    const QString out = QString::fromLatin1(sim.readAllStandardOutput());
    QVERIFY2(out.contains("udp > 01 00\nudp < 01 02 0b 0a 00 01 0d 0c\n"), qPrintable(out));
}

QByteArray frameExchange(QTcpSocket &socket, const QByteArray &request)
{
    socket.write(request);
    QByteArray reply;
    // TCP may deliver a frame in pieces, so reading goes on until the two header bytes and the
    // length given in the second are there: 02 06 means 8 bytes in all. The quint8 cast keeps
    // lengths from 0x80 up from turning negative. On a time-out the partial reply is returned and
    // the caller's comparison fails.
    while (reply.size() < 2 || reply.size() < 2 + quint8(reply.at(1))) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(2000))
            break;
        reply += socket.readAll();
    }
    return reply;
}

void TestVqBoardSim::servesABoardBehindABridge()
{
    QProcess sim;
    sim.start(VQBOARDSIM, {"--bridge", "--name", "WASH-3", "--bridge-name", "Gate",
                           "--password", "pw", "--address", "127.0.0.2", "--triple",
                           "0a0b,0100,0c0d"});
    QVERIFY(sim.waitForStarted());
    QVERIFY(sim.waitForReadyRead(3000));

    QUdpSocket discovery;
    // The discovery request goes out from port 10502 to 10501 on the local host, but the answer
    // must come from the address given with --address.
    QVERIFY(discovery.bind(QHostAddress::LocalHost, 10502));
    discovery.writeDatagram("DSCR", QHostAddress::LocalHost, 10501);
    QVERIFY(discovery.waitForReadyRead(2000));
    QByteArray answer(int(discovery.pendingDatagramSize()), '\0');
    QHostAddress from;
    quint16 port = 0;
    discovery.readDatagram(answer.data(), answer.size(), &from, &port);
    // 24 bytes: the tag, "WASH-3" filled up to 8 bytes, "Gate" and 8 zeros. The explicit size 16
    // is needed because the literal contains zero bytes.
    QCOMPARE(answer, QByteArray("DSCRWASH-3\0\0Gate", 16) + QByteArray(8, '\0'));
    QCOMPARE(from, QHostAddress("127.0.0.2"));
    QCOMPARE(port, quint16(10501));

    QTcpSocket link;
    // Uses the address and port the answer came from, as a client that knows only the discovery
    // port would.
    link.connectToHost(from, port);
    QVERIFY(link.waitForConnected(2000));
    QCOMPARE(frameExchange(link, QByteArray::fromHex("0200")).toHex(),
             QByteArray("02060b0a00010d0c"));
    // The literal is split because a hex escape takes in all hex digits that follow, so the 2
    // would become part of \x08. The 8 counts the text with its closing zero.
    QCOMPARE(frameExchange(link, QByteArray::fromHex("e0027077")),
             QByteArray("\xe0\x08" "2.3 sim\0", 10));

    sim.terminate();
    QVERIFY(sim.waitForFinished(3000));
    const QString out = QString::fromLatin1(sim.readAllStandardOutput());
    QVERIFY2(out.contains("tcp > 02 00\ntcp < 02 06 0b 0a 00 01 0d 0c\n"), qPrintable(out));
    // The password is not printed.
    QVERIFY2(out.contains("tcp > e0 (login)\n") && !out.contains("70 77"), qPrintable(out));
}

void TestVqBoardSim::runsTheCommandUnderUsbEmulation()
{
    QProcess sim;
    // The shell does the checking: it exits with 3 if the preload library and the testbed
    // directory are set up, otherwise with 1. The simulator must pass that code on as its own.
    sim.start(VQBOARDSIM, {"--usb", "--quiet", "--", "sh", "-c",
                           "case \"$LD_PRELOAD\" in *umockdev-preload*) "
                           "test -d \"$UMOCKDEV_DIR\" && exit 3;; esac; exit 1"});
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 3);
}

// Waits until the simulator has printed line.
bool printed(QProcess &sim, QString &out, const QString &line)
{
    // Reading empties the process's buffer, so out gathers the text across calls. A line already
    // in it succeeds at once; each call must therefore wait for a line not printed before.
    return QTest::qWaitFor(
        [&] {
            out += QString::fromLatin1(sim.readAllStandardOutput());
            return out.contains(line + "\n");
        },
        3000);
}

void TestVqBoardSim::udpBoardFallsSilentAndAnswersAgainOnSignals()
{
    QProcess sim;
    sim.start(VQBOARDSIM, {"--udp", "--quiet"});
    QVERIFY(sim.waitForStarted());
    QString out;
    QVERIFY(printed(sim, out, "board 0103 0100 0201 on UDP port 8964"));
    QUdpSocket link;
    QVERIFY(link.bind(QHostAddress::LocalHost, 8965));
    QCOMPARE(exchange(link, QByteArray::fromHex("0000")).toHex(), QByteArray("000a"));

    ::kill(pid_t(sim.processId()), SIGUSR1);
    // A signal takes effect at some later moment, so the printed line has to be seen before
    // silence is tested.
    QVERIFY2(printed(sim, out, "not answering"), qPrintable(out));
    QCOMPARE(exchange(link, QByteArray::fromHex("0000")), QByteArray());
    QCOMPARE(exchange(link, QByteArray::fromHex("0100")), QByteArray());

    ::kill(pid_t(sim.processId()), SIGUSR2);
    QVERIFY2(printed(sim, out, "answering again"), qPrintable(out));
    QCOMPARE(exchange(link, QByteArray::fromHex("0000")).toHex(), QByteArray("000a"));
    sim.terminate();
    QVERIFY(sim.waitForFinished(3000));
}

void TestVqBoardSim::usbBoardIsUnpluggedAndPluggedOnSignals()
{
    // The program itself is the command: it identifies the board, sees it leave on
    // SIGUSR1 and identifies it again once SIGUSR2 has plugged it in. A sanitized build's
    // program needs its runtime ahead of the preload library.
    QProcess sim;
    // The program's path is passed as $0, and exec puts it in the shell's place, so no shell is
    // left between it and the simulator.
    sim.start(VQBOARDSIM,
              {"--usb", "--", "sh", "-c",
               "LD_PRELOAD=\"${VQ_ASAN_RUNTIME:+$VQ_ASAN_RUNTIME:}$LD_PRELOAD\" exec \"$0\"",
               VQCONFIGURATOR});
    QVERIFY(sim.waitForStarted());
    // Ending the simulator ends the program, also when a check fails.
    auto stop = qScopeGuard([&sim] {
        sim.terminate();
        sim.waitForFinished(5000);
    });
    QString out;
    // Whether the program has identified the board that many times, within timeout ms.
    const auto identified = [&](int times, int timeout) {
        // The count covers the whole run and must match exactly: 2 means one identification before
        // the unplugging and one after. Without --quiet the frames are printed, which this relies
        // on.
        return QTest::qWaitFor(
            [&] {
                out += QString::fromLatin1(sim.readAllStandardOutput());
                return out.count("usb > 01 00\n") == times;
            },
            timeout);
    };
    QVERIFY2(identified(1, 10000), qPrintable(out));
    ::kill(pid_t(sim.processId()), SIGUSR1);
    QVERIFY2(printed(sim, out, "unplugged"), qPrintable(out));
    ::kill(pid_t(sim.processId()), SIGUSR2);
    QVERIFY2(printed(sim, out, "plugged in"), qPrintable(out));
    QVERIFY2(identified(2, 15000), qPrintable(out));
    // From here the test ends the process itself in order to check how it ended, so the guard is
    // no longer needed.
    stop.dismiss();
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
}

void TestVqBoardSim::refusesConflictingModes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("udp and usb") << QStringList{"--udp", "--usb"};
    QTest::newRow("udp and bridge") << QStringList{"--udp", "--bridge"};
    QTest::newRow("no mode") << QStringList{"--quiet"};
    QTest::newRow("bridge board without password")
        << QStringList{"--bridge", "--bridge-name", "Gate"};
    // "here" does not parse as an address.
    QTest::newRow("bad address") << QStringList{"--bridge", "--address", "here"};
}

void TestVqBoardSim::refusesConflictingModes()
{
    QFETCH(QStringList, arguments);
    QProcess sim;
    sim.start(VQBOARDSIM, arguments);
    // Nothing terminates the process here: it has to refuse the arguments and exit by itself
    // within 3 seconds.
    QVERIFY(sim.waitForFinished(3000));
    QCOMPARE(sim.exitCode(), 2);
}

// Sockets and processes need just a core application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestVqBoardSim)
#include "tst_vqboardsim.moc"
