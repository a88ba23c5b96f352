// Exchange cost of the network bridge link against the board simulator's bridge.
// Run inside a private network namespace:
//   tests/harness/vqtest --net build/bench/link/bench_tcpio [exchanges]
// readCfg exchanges of 60 bytes through TcpIo versus a plain TCP ping-pong of the same
// frames in the same thread, waiting the same way; then a full write of 137 frames
// without replies, until the board has taken them all.

#include "benchsupport.h"
#include "devio.h"
#include "recordingmodel.h"
#include "simboard.h"
#include "simbridge.h"
#include "tcpio.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

namespace {

// Waits on socket as the link does: event-loop slices that end on readyRead.
bool waitForBytes(QTcpSocket &socket, qint64 bytes)
{
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() < bytes && clock.elapsed() < 5000) {
        QEventLoop wait;
        QTimer slice;
        slice.setSingleShot(true);
        QObject::connect(&slice, &QTimer::timeout, &wait, &QEventLoop::quit);
        QObject::connect(&socket, &QIODevice::readyRead, &wait, &QEventLoop::quit);
        slice.start(50);
        wait.exec();
    }
    return socket.bytesAvailable() >= bytes;
}

// The same request and reply bytes over a plain TCP connection.
class PlainPingPong
{
public:
    bool start()
    {
        if (!server.listen(QHostAddress::LocalHost, 9200))
            return false;
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this] {
                pending += peer->readAll();
                while (pending.size() >= 5) {
                    pending.remove(0, 5);
                    peer->write(reply);
                }
            });
        });
        client.connectToHost(QHostAddress::LocalHost, 9200);
        return client.waitForConnected(3000);
    }

    bool exchange()
    {
        static const char request[5] = {0x04, 0x03, 0x64, 0x00, 0x3C};
        client.write(request, sizeof request);
        if (!waitForBytes(client, reply.size()))
            return false;
        char in[64];
        return client.read(in, sizeof in) == reply.size();
    }

private:
    QTcpServer server;
    QTcpSocket client;
    QTcpSocket *peer = nullptr;
    QByteArray pending;
    QByteArray reply = QByteArray(64, char(0x5A));
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int exchanges = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    if (!benchEnvironmentReady())
        return 2;

    SimBoard board;
    RecordingModel model("Bench", nullptr, [&board](RecordingModel *, quint16 a, quint16 b,
                                                    quint16 c) {
        return a == board.triple[0] && b == board.triple[1] && c == board.triple[2];
    });
    SimBridge bridge(&board);
    if (!bridge.start(QHostAddress("127.0.0.2"))) {
        std::fprintf(stderr, "cannot bind the bridge's port\n");
        return 1;
    }
    TcpIo io(nullptr);
    QSignalSpy found(&io, &TcpIo::newDevice);
    if (!found.wait(3000) || !io.open(0)) {
        std::fprintf(stderr, "the link did not find and open the bridge\n");
        return 1;
    }
    DevIo::scanEnabled = false;

    PlainPingPong plain;
    if (!plain.start()) {
        std::fprintf(stderr, "cannot start the plain ping-pong\n");
        return 1;
    }
    unsigned char buf[64];
    Run tcpRun;
    Run plainRun;
    measurePair(
        exchanges, [&](int i) { return io.readCfg(buf, (i * 60) % 8100, 60); },
        [&plain](int) { return plain.exchange(); }, &tcpRun, &plainRun);
    std::printf("%d exchanges of 60 bytes\n", exchanges);
    report("TcpIo::readCfg", tcpRun);
    report("plain TCP ping-pong", plainRun);
    std::printf("%-28s %9.2f wall %9.2f cpu\n", "ratio", tcpRun.wallUs / plainRun.wallUs,
                tcpRun.cpuUs / plainRun.cpuUs);

    // A full write: 137 frames without replies, sent as fast as the socket takes them.
    const int rounds = 20;
    double writeMs = 0;
    for (int r = 0; r < rounds; ++r) {
        board.clearFrames();
        QElapsedTimer clock;
        clock.start();
        for (int off = 0; off < 8192; off += 60)
            io.writeCfg(buf, off, std::min(60, 8184 - off));
        while (board.received(SimBoard::Frame::Tcp).size() < 137 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        writeMs += double(clock.nsecsElapsed()) / 1e6;
    }
    std::printf("%-28s %9.2f ms per full write of 137 frames\n", "TcpIo::writeCfg",
                writeMs / rounds);
    return 0;
}
