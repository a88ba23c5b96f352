/*
 * Plays the boards with one UDP socket per Source, each bound to a loopback address. Datagrams
 * come in through readyRead when an event loop runs, or through collect() when the target polls.
 * Both paths end in readFrom, which records first and then calls the handler.
 */
#include "fuzzudpboards.h"

#include "usbio.h"

#include <QUdpSocket>

#include <cstdio>
#include <cstdlib>

namespace {

const QHostAddress addresses[FuzzUdpBoards::Sources] = {
    QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("127.0.0.2")),
    QHostAddress(QStringLiteral("127.0.0.1"))};

} // namespace

FuzzUdpBoards::FuzzUdpBoards()
{
    for (int i = 0; i < Sources; ++i) {
        auto *socket = new QUdpSocket(this);
        // Port 0 lets the system pick a free port.
        const quint16 port = i == OtherPort ? 0 : UsbIo::boardPort;
        if (!socket->bind(addresses[i], port)) {
            fprintf(stderr, "cannot bind %s:%d\n", qPrintable(addresses[i].toString()), port);
            abort();
        }
        sockets[i] = socket;
        connect(socket, &QUdpSocket::readyRead, this, [this, i] { readFrom(Source(i)); });
    }
}

void FuzzUdpBoards::send(Source from, const QByteArray &data)
{
    sockets[from]->writeDatagram(data, QHostAddress::LocalHost, UsbIo::linkPort);
}

QHostAddress FuzzUdpBoards::address(Source source) const
{
    return addresses[source];
}

void FuzzUdpBoards::collect()
{
    for (int i = 0; i < Sources; ++i)
        readFrom(Source(i));
}

void FuzzUdpBoards::readFrom(Source source)
{
    QUdpSocket *socket = sockets[source];
    while (socket->hasPendingDatagrams()) {
        // The size can be -1 when no datagram is pending, so it is held at 0 or above.
        QByteArray data(int(qMax<qint64>(socket->pendingDatagramSize(), 0)), Qt::Uninitialized);
        const qint64 n = socket->readDatagram(data.data(), data.size());
        if (n < 0)
            break;
        data.truncate(int(n));
        // The entry is added before the handler runs, so the handler finds it last in received.
        received.append({source, data});
        if (onDatagram)
            onDatagram(source, data);
    }
}
