#pragma once

// The main program's USB link is one of two links behind the abstract link; the USB-only
// edition's is its only link and stands on its own.
#ifdef VQ_USB_EDITION
#include <QObject>
using UsbIoBase = QObject;
#else
#include "devio.h"
using UsbIoBase = DevIo;
#endif

#include <QHash>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QSet>
#include <QString>

struct libusb_device;
struct libusb_device_handle;
struct libusb_transfer;
struct UsbBuffer;
class QTimer;
class QUdpSocket;

// The link to a board on USB (bulk endpoints) or on the local network (the same frames
// as UDP datagrams). Discovery runs on its own timer; a board that answers the UDP probe
// is opened by the link itself. USB boards are found in two ways: the main program's link
// announces them through newDevice and the window opens one (usbioannounce.cpp); the
// USB-only edition's opens the first acceptable one itself (usbedition/usbioscan.cpp).
class UsbIo : public UsbIoBase
{
    Q_OBJECT

public:
    explicit UsbIo(QObject *parent);
    ~UsbIo();

    // The board operations; in the main program they are DevIo's. None says override,
    // as the edition's link has no base to override (and compilers want all or none).
    bool readCfg(unsigned char *buf, int addr, int count);
    bool writeCfg(unsigned char *buf, int addr, int count);
    bool saveCfg();
    bool readNvMem(unsigned char *buf, int addr, int count);
    bool writeNvMem(unsigned char *buf, int addr, int count);
    bool writeSerial(const char *sn);
    bool readMachineSetup(unsigned char *buf, int count);
    bool writeMachineSetup(unsigned char *buf, int count);
    bool readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                    unsigned char *flags, unsigned char *limit);
    bool writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                     unsigned char complete);
    // Identification exchange; true when the board's triple was taken into ver.
    bool versions();
    // A UDP board is asked for its identification: only an exchange tells that it went.
    // A USB board's leaving shows in the device list.
    void checkBoard();
    // Forgets the UDP peer and closes the USB board, if one is open.
    void close();
    // The program is ending: the transfer in progress is given up, and nothing more is
    // sent to a board or looked for.
    void abandon();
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
    // While a USB transfer waits, the window's events run at least this often (us).
    static constexpr int usbEventSlice = 5000;
    // How long a transfer that was cancelled may take to end (ms).
    static constexpr int cancelWait = 1000;
    // Time-out of a string descriptor request, as libusb's own (ms).
    static constexpr unsigned int controlTimeout = 1000;
    // How long after a missed reply it may still come; the next request waits for it.
    static constexpr int lateReplyWait = 600;
    // Exchanges in a row without a reply after which a connected UDP board has left.
    static constexpr int udpMissedLimit = 3;
    // Datagrams discovery reads in one turn of the event loop; the rest in the next.
    static constexpr int datagramsPerTurn = 64;
    // The product string of an acceptable board, compared with its NUL.
    static constexpr char productName[8] = {'V', 'Q', '0', '1', 'R', '6', '6', '\0'};
    // Boards that may be shown a refusal box in one run; later refusals write a debug line.
    static constexpr int refusalBoxLimit = 32;
    // Refused UDP boards whose answers are dropped until a board opens; beyond, the oldest
    // is identified again at its next answer.
    static constexpr int udpRefusedLimit = 64;

    // How each program opens USB boards, and what it keeps of them.
#ifdef VQ_USB_EDITION
    // Probes and opens an enumerated board in one step; only scan calls it.
    bool open(int id, libusb_device *dev);

    static constexpr int maxPayload = 60;
    static constexpr int maxDynBlock = 60;

    // Identification triple of the board identified last.
    quint16 ver[3] = {0, 0, 0};
    // Exchanges that failed so far: an edit whose exchanges added none reached the board.
    quint64 failures = 0;
    // Ids of boards that failed to open; not tried again until a board is opened.
    QSet<int> refused;
#else
    bool open(int id);
    // The probe: the product string of an acceptable board, else an empty string.
    QString checkDev(int id, libusb_device *dev);

    // Every USB board announced so far, by id, each holding one libusb reference.
    QHash<int, libusb_device *> devices;
    // Ids announced or refused; not probed again until a board is opened.
    QSet<int> announced;
    // Ids being probed; a scan that runs during the probe's wait leaves them alone.
    QSet<int> probing;

signals:
    void newDevice(QString name, int id);

public:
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
    void connected();
    void disconnected();

private:
    // Opens dev, sets its configuration and claims its interface; a board that cannot
    // be opened joins skipped.
    bool openHandle(int id, libusb_device *dev, QSet<int> &skipped);
    // Sets the configuration of the opened board h and claims its interface; otherwise h
    // is closed and null.
    bool claim(libusb_device_handle *&h);
    // Releases the interface of h, closes it and makes it null.
    void release(libusb_device_handle *&h);
    // Reads the product string of the board whose interface h has claimed. Its text when
    // the board is acceptable; otherwise h is released and an empty text returned, and a
    // board of another product joins skipped and is reported.
    QString takeProduct(int id, libusb_device *dev, libusb_device_handle *&h,
                        QSet<int> &skipped);
    // Identifies the claimed board; an accepted board is connected and empties skipped,
    // a refused one joins it and is closed.
    bool identify(int id, QSet<int> &skipped);
    // A scan's first steps: the UDP probe when asked, then the USB device list. The
    // list's length, or -1 without a list.
    int startScan(bool probe, libusb_device ***list);
    // Reads dev's device descriptor: true for the vendor and product id of a board.
    static bool isBoard(libusb_device *dev);
    // A board that answers the UDP probe may be opened now.
    bool mayOpen() const;
    // One bulk transfer on the open board, as libusb_bulk_transfer reports it; events
    // run while it waits, so a board that does not answer freezes nothing.
    int bulk(unsigned char endpoint, unsigned char *data, int length, int *done);
    // The product string of the board h has open, as libusb_get_string_descriptor_ascii
    // reads it, with events running while the board is asked.
    int readProduct(libusb_device_handle *h, int index, unsigned char *text, int size);
    // One string descriptor into data; its length, or a libusb error.
    int stringDescriptor(libusb_device_handle *h, int index, int language, unsigned char *data,
                         int size);
    // Submits transfer and runs events until it has ended; its result as a libusb error.
    int await(libusb_transfer *transfer);
    // Cancels the transfers in flight on h (every one without h) and waits for them.
    void cancelTransfers(libusb_device_handle *h);
    // Gives back what the link keeps of the boards it found.
    void forgetBoards();
    bool readMemory(unsigned char code, const char *error, unsigned char *buf, int addr,
                    int count);
    bool writeMemory(unsigned char code, const char *error, const unsigned char *buf, int addr,
                     int count);
    bool viaUdp() const;
    bool takeUdpReply(UsbBuffer *buf);
    // Runs events until a datagram comes or ms have passed; false when the link went.
    bool waitForDatagram(int ms);
    void closeUsb();
    bool udpRefusedBefore(const QHostAddress &address) const;
    // Tells of a refused board, known by key, in a refusal box: once in the run for each
    // board, and not while another refusal box is open; otherwise in a debug line.
    void refuse(const QString &key, const QString &title, const QString &text);
    // Forgets the UDP board (reporting it gone when asked), then reads what is queued.
    void dropUdpBoard(bool gone);
    void missedUdpReply();

    // libusb_init succeeded; without it no libusb function is called.
    bool usbReady = false;
    // The program is ending; see abandon().
    bool abandoned = false;
    // USB transfers submitted and not yet ended, innermost last.
    QList<libusb_transfer *> inFlight;
    // An opening of the UDP board that answered last is scheduled and has not run yet.
    bool udpOpenPending = false;
    // The next batch of discovery's datagrams is to be read in the next turn.
    bool udpReadQueued = false;
    QHostAddress udpAnswer;
    // UDP boards that no model accepted; their answers are dropped until a board opens.
    QList<QHostAddress> udpRefused;
    // Boards that were shown a refusal box, as "usb ID" or "udp ADDRESS".
    QSet<QString> refusalsShown;
    // The UDP board was accepted and reported connected.
    bool udpConnected = false;
    // Its identification runs; only that exchange goes to it, nothing nested in its wait.
    bool udpIdentifying = false;
    bool udpWaiting = false;
    int udpMissed = 0;
    // Runs from a reply the UDP board missed, while it may still come.
    QElapsedTimer lateReply;
    // Boards opened so far: a scan decides nothing from a list older than an opening.
    quint64 opened = 0;
};
