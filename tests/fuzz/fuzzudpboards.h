#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>

#include <functional>

class QUdpSocket;

// Boards of the USB link's UDP side for the link targets, on the loopback network: two
// that use the boards' port at two addresses, and one socket on another port. Every
// datagram that reaches them is recorded; a handler may answer it at once, as a board
// answers a request.
class FuzzUdpBoards : public QObject
{
    Q_OBJECT

public:
    enum Source { First, Second, OtherPort, Sources };
    struct Datagram
    {
        Source at;
        QByteArray data;
    };

    FuzzUdpBoards();

    // Sends data from source to the link's socket.
    void send(Source from, const QByteArray &data);
    QHostAddress address(Source source) const;
    // Takes in what has reached the boards, without waiting for events.
    void collect();

    QList<Datagram> received;
    std::function<void(Source, const QByteArray &)> onDatagram;

private:
    void readFrom(Source source);

    QUdpSocket *sockets[Sources];
};
