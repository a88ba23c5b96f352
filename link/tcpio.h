#pragma once

#include "devio.h"

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QString>

struct TcpBuffer;
class QTcpSocket;
class QTimer;
class QUdpSocket;

// One board found through a network bridge: the controller behind it (kind 0) or the
// bridge board itself (kind 1), reached over TCP at the address and port that answered.
struct TcpDevice
{
    QString name;
    int kind = 0;
    QHostAddress address;
    quint16 port = 0;
};

// The link to boards behind a network bridge board: UDP discovery, then one TCP
// connection at a time. The bridge board itself is opened after a password login.
class TcpIo : public DevIo
{
    Q_OBJECT

public:
    explicit TcpIo(QObject *parent);
    ~TcpIo() override;

    bool readCfg(unsigned char *buf, int addr, int count) override;
    bool writeCfg(unsigned char *buf, int addr, int count) override;
    bool saveCfg() override;
    bool readNvMem(unsigned char *buf, int addr, int count) override;
    bool writeNvMem(unsigned char *buf, int addr, int count) override;
    bool writeSerial(const char *sn) override;
    bool readMachineSetup(unsigned char *buf, int count) override;
    bool writeMachineSetup(unsigned char *buf, int count) override;
    bool readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                    unsigned char *flags, unsigned char *limit) override;
    bool writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                     unsigned char complete) override;
    bool open(int id) override;
    bool reset() override;
    bool frmData(unsigned short param, const QByteArray &data) override;

    // Identification of the controller; true when its triple was taken into ver.
    bool versions();
    // Login to the bridge board; true when it accepted the password.
    bool versionsString(const QString &password);

    void send(TcpBuffer *buf);
    // Reads one frame into buf; code 0 when none came in time.
    void receive(TcpBuffer *buf);

    static constexpr quint16 linkPort = 10502;
    static constexpr quint16 bridgePort = 10501;
    static constexpr int scanPeriod = 4000;
    static constexpr int firstScanDelay = 20;
    static constexpr int connectTimeout = 5000;
    static constexpr int replyTimeout = 4999;
    static constexpr int eventSlice = 50;
    static constexpr int answerSize = 192;
    static constexpr unsigned char bridgeTarget = 0xE0;
    // The login frame's length is one byte.
    static constexpr int maxPassword = 255;

    QUdpSocket *udp;
    QTcpSocket *tcp;
    unsigned char target;
    QMutex closeLock;
    // Every board found so far, in order of discovery; the index is its id.
    QList<TcpDevice> found;

public slots:
    void scan();
    void pendingUdpData();
    void close();

signals:
    void newDevice(QString name, int id);
    void connected();
    void disconnected();

private:
    bool readMemory(unsigned char code, unsigned char *buf, int addr, int count);
    bool writeMemory(unsigned char code, const unsigned char *buf, int addr, int count);
    void announceAgain(int id, const QHostAddress &from, quint16 port, bool withBridge);
    void refuseVersion();
    // Tells the user that a board connected meanwhile has the window.
    void oneBoardAtATime();
    bool unsupported();

    QTimer *scanTimer;
};
