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

private slots:
    void readProbes();
    void takeConnection();
    void readFrames();

private:
    void write(QTcpSocket *socket, const QByteArray &reply, int trickleMs);

    QUdpSocket *probes = nullptr;
    QUdpSocket *answers = nullptr;
    QTcpServer *server = nullptr;
    QHash<QTcpSocket *, QByteArray> pending;
};
