#pragma once

#include <QHostAddress>
#include <QObject>

class QUdpSocket;
class SimBoard;

// Serves one board over UDP: the probe on port 8964, then one frame per datagram,
// answered to its sender. Started on an address of its own, it hears the broadcast probe
// on the wildcard address and answers from its own, so several boards can run side by
// side. A second address, when set, answers from another local address for the faults
// that need one.
class SimUdp : public QObject
{
    Q_OBJECT

public:
    explicit SimUdp(SimBoard *board, QObject *parent = nullptr);

    bool start(const QHostAddress &address = QHostAddress::AnyIPv4, quint16 port = boardPort);
    // A silent board hears nothing and answers nothing, as one that is switched off.
    void setSilent(bool silent);
    bool isSilent() const { return silent; }
    bool setSecondAddress(const QHostAddress &address);
    // Sends a datagram that no request asked for to the last sender.
    void sendStray(const QByteArray &data);

    static constexpr quint16 boardPort = 8964;

    SimBoard *board;

private slots:
    void readPending();

private:
    void readFrom(QUdpSocket *socket);

    QUdpSocket *socket = nullptr;
    QUdpSocket *probes = nullptr;
    QUdpSocket *second = nullptr;
    bool silent = false;
    QHostAddress lastSender;
    quint16 lastPort = 0;
    int strays = 0;
};
