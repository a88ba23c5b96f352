#pragma once

#ifdef VQ_USB_EDITION
#include <QObject>
#else
#include "devio.h"
#endif

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSet>
#include <QString>

struct libusb_device;
struct libusb_device_handle;
struct UsbBuffer;
class QTimer;
class QUdpSocket;

#ifdef VQ_USB_EDITION
#define VQ_USBIO_OVERRIDE
#else
#define VQ_USBIO_OVERRIDE override
#endif

// The link to a board on USB (bulk endpoints) or on the local network (the same frames
// as UDP datagrams). Discovery runs on its own timer; a USB board is announced through
// newDevice, a board that answers the UDP probe is opened by the link itself. The
// USB-only edition's link stands alone: each scan opens the first acceptable USB board.
#ifdef VQ_USB_EDITION
class UsbIo : public QObject
#else
class UsbIo : public DevIo
#endif
{
    Q_OBJECT

public:
    explicit UsbIo(QObject *parent);
    ~UsbIo() override;

    bool readCfg(unsigned char *buf, int addr, int count) VQ_USBIO_OVERRIDE;
    bool writeCfg(unsigned char *buf, int addr, int count) VQ_USBIO_OVERRIDE;
    bool saveCfg() VQ_USBIO_OVERRIDE;
    bool readNvMem(unsigned char *buf, int addr, int count) VQ_USBIO_OVERRIDE;
    bool writeNvMem(unsigned char *buf, int addr, int count) VQ_USBIO_OVERRIDE;
    bool writeSerial(const char *sn) VQ_USBIO_OVERRIDE;
    bool readMachineSetup(unsigned char *buf, int count) VQ_USBIO_OVERRIDE;
    bool writeMachineSetup(unsigned char *buf, int count) VQ_USBIO_OVERRIDE;
    bool readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                    unsigned char *flags, unsigned char *limit) VQ_USBIO_OVERRIDE;
    bool writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                     unsigned char complete) VQ_USBIO_OVERRIDE;
#ifdef VQ_USB_EDITION
    // Probes and opens an enumerated board in one step; only scan calls it.
    bool open(int id, libusb_device *dev);
#else
    bool open(int id) override;

    // The probe: the product string of an acceptable board, else an empty string.
    QString checkDev(int id, libusb_device *dev);
#endif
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
    // Exchanges in a row without a reply after which a connected UDP board has left.
    static constexpr int udpMissedLimit = 3;
    // The product string of an acceptable board, compared with its NUL.
    static constexpr char productName[8] = {'V', 'Q', '0', '1', 'R', '6', '6', '\0'};

#ifdef VQ_USB_EDITION
    static constexpr int maxPayload = 60;
    static constexpr int maxDynBlock = 60;

    // Identification triple of the board identified last.
    quint16 ver[3];
    // Ids of boards that failed to open; not tried again until a board is opened.
    QSet<int> refused;
#else
    // Every USB board announced so far, by id, each holding one libusb reference.
    QHash<int, libusb_device *> devices;
    // Ids announced or refused; not probed again until a board is opened.
    QSet<int> announced;
#endif
    int openId;
    libusb_device_handle *handle;
    QUdpSocket *udp;
    // The UDP board being identified or connected; its frames go over UDP while no USB
    // board is open.
    QHostAddress udpPeer;
    QTimer *scanTimer;

public slots:
    void scan();
    void pendingUdpData();
    void udpOpen();

signals:
#ifndef VQ_USB_EDITION
    void newDevice(QString name, int id);
#endif
    void connected();
    void disconnected();

private:
    // Opens dev, sets its configuration and claims its interface; a board that cannot
    // be opened joins skipped.
    bool openHandle(int id, libusb_device *dev, QSet<int> &skipped);
    void releaseHandle();
    // Identifies the claimed board; an accepted board is connected and empties skipped,
    // a refused one joins it and is closed.
    bool identify(int id, QSet<int> &skipped);
    bool readMemory(unsigned char code, const char *error, unsigned char *buf, int addr,
                    int count);
    bool writeMemory(unsigned char code, const char *error, const unsigned char *buf, int addr,
                     int count);
    bool viaUdp() const;
    bool takeUdpReply(UsbBuffer *buf);
    void closeUsb();
    bool udpRefusedBefore(const QHostAddress &address) const;
    // Forgets the UDP board (reporting it gone when asked), then reads what is queued.
    void dropUdpBoard(bool gone);
    void missedUdpReply();

    // libusb_init succeeded; without it no libusb function is called.
    bool usbReady = false;
    // An opening of the UDP board that answered last is scheduled and has not run yet.
    bool udpOpenPending = false;
    QHostAddress udpAnswer;
    // UDP boards that no model accepted; their answers are dropped until a board opens.
    QList<QHostAddress> udpRefused;
    // The UDP board was accepted and reported connected.
    bool udpConnected = false;
    // Its identification runs; only that exchange goes to it, nothing nested in its wait.
    bool udpIdentifying = false;
    bool udpWaiting = false;
    int udpMissed = 0;
    // Boards opened so far: a scan decides nothing from a list older than an opening.
    quint64 opened = 0;
};
