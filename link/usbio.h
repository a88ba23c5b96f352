#pragma once

#include "devio.h"

#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QString>

struct libusb_device;
struct libusb_device_handle;
struct UsbBuffer;
class QTimer;
class QUdpSocket;

// The link to a board on USB (bulk endpoints) or on the local network (the same frames
// as UDP datagrams). Discovery runs on its own timer; a USB board is announced through
// newDevice, a board that answers the UDP probe is opened by the link itself.
class UsbIo : public DevIo
{
    Q_OBJECT

public:
    explicit UsbIo(QObject *parent);
    ~UsbIo() override;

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

    // The probe: the product string of an acceptable board, else an empty string.
    QString checkDev(int id, libusb_device *dev);
    // Identification exchange; true when the board's triple was taken into ver.
    bool versions();
    // Forgets the UDP peer and closes the USB board, if one is open.
    void close();
    void toastMsg(const QString &format, int n);

    void send(UsbBuffer *buf);
    void receive(UsbBuffer *buf);

    static constexpr int vendorId = 0x04D8;
    static constexpr int productId = 0x3101;
    static constexpr int configuration = 1;
    static constexpr int interfaceNumber = 0;
    static constexpr unsigned char endpointOut = 0x01;
    static constexpr unsigned char endpointIn = 0x81;
    static constexpr unsigned int transferTimeout = 500;
    static constexpr quint16 linkPort = 8965;
    static constexpr quint16 boardPort = 8964;
    static constexpr int scanPeriod = 4000;
    static constexpr int firstScanDelay = 20;
    static constexpr int udpOpenDelay = 10;
    static constexpr int udpReplyWait = 499;

    // Every USB board announced so far, by id, each holding one libusb reference.
    QHash<int, libusb_device *> devices;
    // Ids announced or refused; not probed again until a board is opened.
    QSet<int> announced;
    int openId;
    libusb_device_handle *handle;
    QUdpSocket *udp;
    // While set (and no USB board is open), the frames go over UDP to this address.
    QHostAddress udpPeer;
    QTimer *scanTimer;

public slots:
    void scan();
    void pendingUdpData();
    void udpOpen();

signals:
    void newDevice(QString name, int id);
    void connected();
    void disconnected();

private:
    bool readMemory(unsigned char code, const char *error, unsigned char *buf, int addr,
                    int count);
    bool writeMemory(unsigned char code, const char *error, const unsigned char *buf, int addr,
                     int count);
    bool viaUdp() const;
    bool takeUdpReply(UsbBuffer *buf);
    void closeUsb();

    // libusb_init succeeded; without it no libusb function is called.
    bool usbReady = false;
    // An opening of the UDP peer is scheduled and has not run yet.
    bool udpOpenPending = false;
};
