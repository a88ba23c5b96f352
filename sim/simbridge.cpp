#include "simbridge.h"

#include "simboard.h"

#include <QNetworkDatagram>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

SimBridge::SimBridge(SimBoard *board, QObject *parent)
    : QObject(parent)
    , board(board)
{
}

bool SimBridge::start(const QHostAddress &address, quint16 port)
{
    delete probes;
    delete answers;
    delete server;
    // A wildcard start makes no answers socket, and readProbes takes null to mean that probes does
    // the sending.
    answers = nullptr;
    const auto shared = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    // Broadcasts reach only sockets bound to the wildcard; the answer leaves from the
    // bridge's own address.
    probes = new QUdpSocket(this);
    if (!probes->bind(QHostAddress::AnyIPv4, port, shared))
        return false;
    connect(probes, &QUdpSocket::readyRead, this, &SimBridge::readProbes);
    if (address != QHostAddress::AnyIPv4) {
        answers = new QUdpSocket(this);
        if (!answers->bind(address, port, shared))
            return false;
    }
    server = new QTcpServer(this);
    connect(server, &QTcpServer::newConnection, this, &SimBridge::takeConnection);
    return server->listen(address, port);
}

void SimBridge::dropConnections()
{
    // A copy of the keys, because disconnectFromHost may emit disconnected at once, and that
    // handler removes the socket from pending.
    const auto sockets = pending.keys();
    for (QTcpSocket *socket : sockets)
        socket->disconnectFromHost();
}

int SimBridge::connections() const
{
    return pending.size();
}

void SimBridge::readProbes()
{
    while (probes->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = probes->receiveDatagram();
        if (!datagram.isValid())
            break;
        SimBoard::Frame frame;
        frame.via = SimBoard::Frame::Udp;
        frame.data = datagram.data();
        frame.from = datagram.senderAddress();
        frame.fromPort = quint16(datagram.senderPort());
        frame.to = datagram.destinationAddress();
        const SimBoard::Answer answer = board->serveBridge(frame);
        if (!answer.replies)
            continue;
        QUdpSocket *out = answers ? answers : probes;
        const QByteArray reply = answer.reply;
        const QHostAddress to = frame.from;
        const quint16 port = frame.fromPort;
        // out is the timer's context, so a restart that deletes the socket also drops its late
        // replies.
        QTimer::singleShot(qMax(0, answer.delayMs), out,
                           [out, reply, to, port] { out->writeDatagram(reply, to, port); });
    }
}

void SimBridge::takeConnection()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        pending.insert(socket, QByteArray());
        if (floodBytes > 0)
            floodLeft.insert(socket, floodBytes);
        connect(socket, &QTcpSocket::readyRead, this, &SimBridge::readFrames);
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feedFlood(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending.remove(socket);
            floodLeft.remove(socket);
            flooding.remove(socket);
            socket->deleteLater();
        });
    }
}

void SimBridge::readFrames()
{
    serveFrames(qobject_cast<QTcpSocket *>(sender()));
}

void SimBridge::serveFrames(QTcpSocket *socket)
{
    // A connection the bridge is closing serves nothing more.
    if (!socket || !pending.contains(socket)
        || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray &in = pending[socket];
    in += socket->readAll();
    while (!flooding.value(socket) && in.size() >= 2 && in.size() >= 2 + quint8(in.at(1))) {
        SimBoard::Frame frame;
        frame.via = SimBoard::Frame::Tcp;
        frame.data = in.left(2 + quint8(in.at(1)));
        frame.from = socket->peerAddress();
        frame.fromPort = socket->peerPort();
        frame.to = socket->localAddress();
        in.remove(0, frame.data.size());
        const SimBoard::Answer answer = board->serveBridge(frame);
        if (answer.leaves) {
            // The last answer goes out before the connection closes; what else is in its
            // buffer is not served.
            if (answer.replies)
                socket->write(answer.reply);
            dropConnections();
            return;
        }
        if (!answer.replies)
            continue;
        QByteArray reply = answer.reply;
        for (int i = 0; i < answer.strays; ++i)
            reply += "stray";
        const int trickle = answer.trickleMs;
        if (answer.delayMs > 0) {
            const QPointer<QTcpSocket> later(socket);
            QTimer::singleShot(answer.delayMs, this, [this, later, reply, trickle] {
                if (later)
                    write(later, reply, trickle);
            });
        } else {
            write(socket, reply, trickle);
        }
        startFlood(socket);
    }
}

void SimBridge::startFlood(QTcpSocket *socket)
{
    if (!floodLeft.contains(socket) || flooding.contains(socket))
        return;
    flooding.insert(socket, true);
    feedFlood(socket);
}

void SimBridge::feedFlood(QTcpSocket *socket)
{
    if (!flooding.value(socket))
        return;
    static const QByteArray chunk = [] {
        QByteArray out(64 * 1024, '\0');
        for (int i = 0; i < out.size(); ++i)
            out[i] = char(i);
        return out;
    }();
    qint64 &left = floodLeft[socket];
    // Only what the connection takes: the bridge's own buffer stays small.
    while (left > 0 && socket->bytesToWrite() < chunk.size()) {
        const qint64 n = qMin<qint64>(left, chunk.size());
        socket->write(chunk.constData(), n);
        left -= n;
        flooded += n;
    }
    if (left > 0)
        return;
    flooding.insert(socket, false);
    emit floodDone();
    // The frames that came during the flood.
    const QPointer<QTcpSocket> later(socket);
    QTimer::singleShot(0, this, [this, later] { serveFrames(later); });
}

// Sends all at once when trickleMs is negative, otherwise one byte per call and the rest by timer.
// Three bytes at 20 ms leave at about 0, 20 and 40 ms, and a last call with nothing left ends the
// chain.
void SimBridge::write(QTcpSocket *socket, const QByteArray &reply, int trickleMs)
{
    if (trickleMs < 0 || reply.isEmpty()) {
        socket->write(reply);
        return;
    }
    socket->write(reply.left(1));
    socket->flush();
    const QPointer<QTcpSocket> later(socket);
    const QByteArray rest = reply.mid(1);
    QTimer::singleShot(trickleMs, this, [this, later, rest, trickleMs] {
        if (later)
            write(later, rest, trickleMs);
    });
}
