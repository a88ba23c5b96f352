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
class QWidget;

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
    // Login to the bridge board; true when it accepted the password. A refusal is told
    // apart from a reply that never came by passwordRefused.
    bool versionsString(const QString &password);
    // The same with the password's UTF-8 bytes, which are overwritten with zeros once
    // they are sent (or refused), so that no copy of the link's outlives the login.
    bool versionsString(QByteArray &secret);

    void send(TcpBuffer *buf);
    // Reads one frame into buf; code 0 when none came in time.
    void receive(TcpBuffer *buf);
    // The program is ending: the connection is dropped with what it has not sent, a wait
    // in progress gives up, and nothing more is sent or looked for.
    void abandon();

    static constexpr quint16 linkPort = 10502;
    static constexpr quint16 bridgePort = 10501;
    static constexpr int scanPeriod = 4000;
    static constexpr int firstScanDelay = 20;
    static constexpr int connectTimeout = 5000;
    static constexpr int replyTimeout = 4999;
    // Replies missed in a row after which a connected board has left.
    static constexpr int missedLimit = 3;
    static constexpr int eventSlice = 50;
    static constexpr int answerSize = 192;
    static constexpr unsigned char bridgeTarget = 0xE0;
    // The login frame's length is one byte.
    static constexpr int maxPassword = 255;
    // Found boards kept and announced; names beyond are ignored until the next start.
    static constexpr int maxFound = 128;
    // Discovery answers read in one turn of the event loop; the rest wait for the next.
    static constexpr int answersPerTurn = 64;
    // The most the connection's socket holds of what the board sent.
    static constexpr qint64 readLimit = 4096;
    // Unrequested bytes left on the socket for the next request to report; beyond
    // them they are read and dropped as they come.
    static constexpr qint64 keptUnrequested = 512;
    // Unrequested bytes shown in the line that reports them.
    static constexpr int shownUnrequested = 64;

    // Over which the password prompt and the login's boxes open: the window, not the
    // middle of the screen.
    QWidget *dialogParent = nullptr;
    // The last login was answered, and the answer refused the password.
    bool passwordRefused = false;

    QUdpSocket *udp;
    QTcpSocket *tcp;
    unsigned char target;
    QMutex closeLock;
    // Every board found so far, in order of discovery; the index is its id.
    QList<TcpDevice> found;
    // Bytes nobody asked for, dropped since the last request reported them.
    qint64 unrequested = 0;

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
    // Whether the list takes one more entry; says once that it is full.
    bool roomForOne();
    void refuseVersion();
    // Tells the user that a board connected meanwhile has the window.
    void oneBoardAtATime();
    bool unsupported();
    // Bytes outside an exchange: read and dropped once more than a reply's worth waits.
    void dropUnrequested();
    void takeUnrequested(const QByteArray &bytes);
    // Runs events for at most ms, until the connection has news; false when the event
    // loop no longer runs (the program is quitting) or the link was abandoned.
    bool waitOnConnection(int ms);
    // Connects the new socket to device, running events meanwhile; false without a
    // connection.
    bool connectTo(const TcpDevice &device);

    QTimer *scanTimer;
    // The first of the dropped bytes, for the line that reports them.
    QByteArray unrequestedStart;
    // Reply waits in progress; bytes that come meanwhile are the reply's.
    int awaiting = 0;
    // Replies missed in a row on this connection.
    int missed = 0;
    bool abandoned = false;
    bool answersQueued = false;
    bool foundFull = false;
};
