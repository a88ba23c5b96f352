#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;
class SimBoard;

// Serves one board as a network bridge board would: it answers the "DSCR" broadcast on
// port 10501 with the controller's (and the bridge board's) name, from the address the
// TCP connection must then go to, and serves frames on that connection.
class SimBridge : public QObject
{
    Q_OBJECT

public:
    explicit SimBridge(SimBoard *board, QObject *parent = nullptr);

    // Answers from address (any local address when AnyIPv4) and listens there for the
    // connection. Several bridges may run side by side on distinct addresses.
    bool start(const QHostAddress &address = QHostAddress::AnyIPv4, quint16 port = bridgePort);
    // The bridge closes its connections, as a board that leaves does.
    void dropConnections();
    int connections() const;

    static constexpr quint16 bridgePort = 10501;

    SimBoard *board;

    // A hostile bridge: once it has answered the first frame of a connection, it streams
    // this many bytes nobody asked for (0x00, 0x01, ... 0xFF over and over), as fast as
    // the connection takes them; the frames that come meanwhile are served after it.
    qint64 floodBytes = 0;
    // The bytes of floods that have left so far, on every connection.
    qint64 flooded = 0;

signals:
    // A connection's flood has been handed to its socket in full.
    void floodDone();

private slots:
    void readProbes();
    void takeConnection();
    void readFrames();

private:
    void serveFrames(QTcpSocket *socket);
    void write(QTcpSocket *socket, const QByteArray &reply, int trickleMs);
    void startFlood(QTcpSocket *socket);
    void feedFlood(QTcpSocket *socket);

    QUdpSocket *probes = nullptr;
    QUdpSocket *answers = nullptr;
    QTcpServer *server = nullptr;
    QHash<QTcpSocket *, QByteArray> pending;
    // Per connection: what is left of its flood; absent once it has had its flood.
    QHash<QTcpSocket *, qint64> floodLeft;
    QHash<QTcpSocket *, bool> flooding;
};
