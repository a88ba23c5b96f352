#pragma once

#include <QObject>
#include <QString>

class QByteArray;

// The link to one board. Operations are synchronous and return true on success.
class DevIo : public QObject
{
    Q_OBJECT

public:
    explicit DevIo(QObject *parent);

    virtual bool readCfg(unsigned char *buf, int addr, int count) = 0;
    virtual bool writeCfg(unsigned char *buf, int addr, int count) = 0;
    virtual bool saveCfg() = 0;
    virtual bool readNvMem(unsigned char *buf, int addr, int count) = 0;
    virtual bool writeNvMem(unsigned char *buf, int addr, int count) = 0;
    virtual bool writeSerial(const char *sn) = 0;
    virtual bool readMachineSetup(unsigned char *buf, int count) = 0;
    virtual bool writeMachineSetup(unsigned char *buf, int count) = 0;
    virtual bool readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                            unsigned char *flags, unsigned char *limit) = 0;
    virtual bool writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                             unsigned char complete) = 0;
    virtual bool open(int id) = 0;
    // Asks the board connected whether it is still there where nothing else would tell
    // (a board that only answers); one that does not answer is gone as after any
    // exchange it missed. Nothing on a link that notices by itself.
    virtual void checkBoard();
    virtual bool reset();
    virtual bool frmData(unsigned short param, const QByteArray &data);

    // Largest payload of one memory or machine-setup frame.
    static constexpr int maxPayload = 60;
    // Largest payload of one firmware frame.
    static constexpr int maxFirmwareFrame = 240;
    // Largest block readDynCfg may deliver (the network link's length byte less its two
    // header bytes); the caller's buffer must hold this many.
    static constexpr int maxDynBlock = 253;

    // Identification triple of the board identified last on this link.
    quint16 ver[3];
    // Version text of a bridge board's login; empty on every other link.
    QString versionText;
    // Exchanges that failed so far: an edit whose exchanges added none reached the board.
    quint64 failures = 0;

    // Discovery and automatic opening run only while no board is connected.
    static bool scanEnabled;
};
