#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

// A stand-in for one controller board: what the board keeps, how it answers each
// frame of the USB and UDP protocol, the faults a test chose for it, and a record of
// every frame it received. Thread-safe: the emulated USB device serves it from
// umockdev's worker thread.
class SimBoard
{
public:
    // One fault, chosen per board. It applies to the frames whose command (and, for the
    // memory commands, address) match; shots counts the frames it still spoils, -1 for
    // every frame.
    struct Fault
    {
        enum Kind {
            NoReply,       // no answer at all
            WrongLength,   // value bytes more (less when negative) in the reply
            WrongAddress,  // the echoed address plus value
            StatusByte,    // the reply's second byte is value
            Stall,         // USB: the IN endpoint halts, the reply is lost
            Delay,         // the reply comes delayMs late
            Stray,         // value stray datagrams follow the reply (UDP), or bytes (TCP)
            SecondAddress, // a spoilt copy comes first from the second address (UDP)
            Trickle,       // TCP: the reply leaves one byte at a time, delayMs apart
            // The board answers this frame and then goes away: unplugged from USB, silent
            // on UDP, its bridge closing the connection.
            Leave,
        };
        Kind kind = NoReply;
        // -1: any command; 0 is the UDP probe of either link; over TCP the frame's code
        int command = -1;
        int address = -1; // -1: any address
        int shots = 1;
        int value = 1;
        int delayMs = 0;
        // Matching frames let through untouched before the fault applies.
        int after = 0;
    };

    // One frame the board received.
    struct Frame
    {
        enum Via { Udp, Usb, Tcp };
        Via via = Udp;
        QByteArray data;
        QHostAddress from;
        QHostAddress to;
        quint16 fromPort = 0;
    };

    // What the board does with one frame.
    struct Answer
    {
        bool replies = false;
        QByteArray reply;
        int delayMs = 0;
        bool stall = false;
        int strays = 0;
        bool secondAddress = false;
        int trickleMs = -1;
        // The board has gone; its transport takes it away.
        bool leaves = false;
    };

    SimBoard();

    // A frame of the USB and UDP protocol.
    Answer serve(const Frame &frame);
    // The bridge link: the "DSCR" probe over UDP, or one whole frame over TCP.
    Answer serveBridge(const Frame &frame);

    void addFault(const Fault &fault);
    void clearFaults();

    QList<Frame> frames() const;
    // The bytes of every frame received over the given transport, probes included.
    QList<QByteArray> received(Frame::Via via) const;
    void clearFrames();

    static constexpr int cfgSize = 8192;
    static constexpr int nvmSize = 256;
    static constexpr int serialSize = 16;
    static constexpr int setupSize = 32;
    static constexpr int maxBlock = 60;
    static constexpr quint16 dynamicClass = 0x0200;

    // Locked by serve; hold it to change the board while a transport may serve it.
    mutable QMutex mutex;

    quint16 triple[3] = {0x0103, 0x0100, 0x0201};
    QByteArray cfg;
    QByteArray nvm;
    QByteArray serial;
    QByteArray machineSetup;
    // The verdict word of a serial number write; 0 refuses it.
    quint16 serialVerdict = 1;
    int saves = 0;

    // Dynamic device (device class 0x0200): the records of parameter groups 1 to 3 as
    // the board describes them, and the stream of the last write.
    QList<QByteArray> groups[3];
    QByteArray dynWritten;
    int dynWrites = 0;
    // Data bytes per block of the stream; a bridge may send up to 253, USB and UDP 60.
    int dynamicBlockSize = maxBlock;

    // Told of every frame served, inside serve and under the lock.
    std::function<void(const Frame &, const Answer &)> observer;

    // Network bridge identity, for the bridge link. The bridge board is announced only
    // when it has a name; its login takes the password and answers the version text.
    QString controllerName;
    QString bridgeName;
    QString bridgePassword;
    QString bridgeVersion;
    int resets = 0;
    // The payloads of the firmware frames the bridge board received.
    QList<QByteArray> firmware;

private:
    void applyFaults(Answer &answer, int command, int address);
    QByteArray answerFrame(const QByteArray &in);
    QByteArray bridgeFrame(const QByteArray &in);
    QByteArray memoryRead(const QByteArray &in, const QByteArray &memory);
    QByteArray memoryWrite(const QByteArray &in, QByteArray &memory);
    QByteArray dynamicBlock(const QByteArray &in);
    QByteArray dynamicWrite(const QByteArray &in);

    QList<Fault> faults;
    QList<Frame> log;
    int streamGroup = -1;
    int streamPos = 0;
};
