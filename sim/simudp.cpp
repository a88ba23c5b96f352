/*
 * Carries datagrams between UDP sockets and a SimBoard. The main socket, the wildcard one for
 * probes and the one for the second address share the readPending slot; readFrom then turns each
 * datagram into a frame for serve and plays out the answer with its delay, strays and spoilt copy.
 * lastSender and lastPort remember who was served last, for sendStray.
 */
#include "simudp.h"

#include "simboard.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

SimUdp::SimUdp(SimBoard *board, QObject *parent)
    : QObject(parent)
    , board(board)
{
}

bool SimUdp::start(const QHostAddress &address, quint16 port)
{
    delete socket;
    delete probes;
    // Stays null after a wildcard start, where socket hears the broadcasts itself; readFrom then
    // treats no socket as the probe one.
    probes = nullptr;
    const auto shared = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    socket = new QUdpSocket(this);
    // Shared, so that a second address can take the same port beside it.
    if (!socket->bind(address, port, shared))
        return false;
    connect(socket, &QUdpSocket::readyRead, this, &SimUdp::readPending);
    if (address == QHostAddress::AnyIPv4)
        return true;
    // Broadcasts reach only sockets bound to the wildcard.
    probes = new QUdpSocket(this);
    if (!probes->bind(QHostAddress::AnyIPv4, port, shared))
        return false;
    connect(probes, &QUdpSocket::readyRead, this, &SimUdp::readPending);
    return true;
}

void SimUdp::setSilent(bool on)
{
    silent = on;
}

// Binds boardPort whatever port start was given. Requests that arrive here are served too, and
// answered from this address.
bool SimUdp::setSecondAddress(const QHostAddress &address)
{
    delete second;
    second = new QUdpSocket(this);
    if (!second->bind(address, boardPort,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return false;
    connect(second, &QUdpSocket::readyRead, this, &SimUdp::readPending);
    return true;
}

void SimUdp::sendStray(const QByteArray &data)
{
    if (socket && !lastSender.isNull())
        socket->writeDatagram(data, lastSender, lastPort);
}

void SimUdp::readPending()
{
    auto *from = qobject_cast<QUdpSocket *>(sender());
    if (from)
        readFrom(from);
}

void SimUdp::readFrom(QUdpSocket *in)
{
    while (in->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = in->receiveDatagram();
        if (!datagram.isValid())
            break;
        // Tested after the datagram is taken, so that what arrives in silence is thrown away, not
        // kept for later, and the board does not log it.
        if (silent)
            continue;
        // The wildcard socket of a board on its own address serves the probe alone, and
        // answers it from that address.
        if (in == probes && datagram.data() != QByteArray(2, '\0'))
            continue;
        SimBoard::Frame frame;
        frame.via = SimBoard::Frame::Udp;
        frame.data = datagram.data();
        frame.from = datagram.senderAddress();
        frame.fromPort = quint16(datagram.senderPort());
        frame.to = datagram.destinationAddress();
        lastSender = frame.from;
        lastPort = frame.fromPort;

        const SimBoard::Answer answer = board->serve(frame);
        // Its last answer, if any, still goes out.
        if (answer.leaves)
            silent = true;
        if (!answer.replies)
            continue;

        const QHostAddress to = frame.from;
        const quint16 port = frame.fromPort;
        if (answer.secondAddress && second) {
            // A probe answer comes unchanged; a frame's copy is spoilt in its last byte.
            QByteArray copy = answer.reply;
            if (frame.data.size() > 0 && frame.data.at(0) != 0)
                copy[copy.size() - 1] = char(copy.at(copy.size() - 1) ^ 0xFF);
            // A delay holds back only the real reply, so this copy leaves first.
            second->writeDatagram(copy, to, port);
        }
        QUdpSocket *out = in == probes ? socket : in;
        // answer is captured by value because a timer may run this after the loop has moved on.
        // The member strays counts on across frames, so two frames with two strays each give stray
        // 1 to stray 4.
        const auto reply = [this, out, to, port, answer]() {
            out->writeDatagram(answer.reply, to, port);
            for (int i = 0; i < answer.strays; ++i)
                out->writeDatagram(QByteArray("stray ") + QByteArray::number(++strays), to,
                                   port);
        };
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, out, reply);
        else
            reply();
    }
}
