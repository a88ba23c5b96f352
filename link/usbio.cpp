#include "usbio.h"

#include "dynblock.h"
#include "littleendian.h"
#include "edition.h"
#include "modelchoice.h"
#include "refusalbox.h"
#include "usbbuffer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <libusb.h>

#include <algorithm>
#include <cstring>

namespace {

QString usbKey(int id)
{
    return QLatin1String("usb ") + QString::number(id);
}

// An IPv4 board may be reported as a mapped IPv6 address: both name the same board.
QString udpKey(const QHostAddress &address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return QLatin1String("udp ") + (v4 ? QHostAddress(ip) : address).toString();
}

// A reply carries its request's code and 2 in the low bits of its second byte.
bool isReply(const UsbBuffer &frame, unsigned char code)
{
    return LittleEndian::readU16(frame.data) == (code | 0x0200);
}

// A transfer's end, told to the wait that submitted it.
void LIBUSB_CALL transferEnded(libusb_transfer *transfer)
{
    *static_cast<int *>(transfer->user_data) = 1;
}

bool hasEnded(const libusb_transfer *transfer)
{
    return *static_cast<const int *>(transfer->user_data) != 0;
}

// As libusb_bulk_transfer reports the end of its transfer.
int result(const libusb_transfer *transfer)
{
    switch (transfer->status) {
    case LIBUSB_TRANSFER_COMPLETED:
        return 0;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return LIBUSB_ERROR_TIMEOUT;
    case LIBUSB_TRANSFER_STALL:
        return LIBUSB_ERROR_PIPE;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return LIBUSB_ERROR_NO_DEVICE;
    case LIBUSB_TRANSFER_OVERFLOW:
        return LIBUSB_ERROR_OVERFLOW;
    default:
        return LIBUSB_ERROR_IO;
    }
}

void request(UsbBuffer &frame, unsigned char code)
{
    // Clearing the whole frame makes padding and unset fields travel as zeros. The length of 2
    // suits a bare command; callers with arguments raise it after filling them in.
    std::memset(&frame, 0, sizeof frame);
    frame.data[0] = code;
    frame.data[1] = 0;
    frame.len = 2;
}

} // namespace

UsbIo::UsbIo(QObject *parent)
    : UsbIoBase(parent)
{
    const int r = libusb_init(nullptr);
    usbReady = r >= 0;
    if (!usbReady)
        toastMsg("Error libusb_init %d", r);
    // Ids are built from bus number and device address and are not negative, so -1 can stand for
    // no open USB board.
    openId = -1;
    handle = nullptr;

    udp = new QUdpSocket(this);
    udp->bind(linkPort);
    connect(udp, &QUdpSocket::readyRead, this, &UsbIo::pendingUdpData);

    scanTimer = new QTimer(this);
    scanTimer->start(scanPeriod);
    connect(scanTimer, &QTimer::timeout, this, &UsbIo::scan);
    if (Edition::linkStartsScanning)
        QTimer::singleShot(firstScanDelay, this, &UsbIo::scan);
}

UsbIo::~UsbIo()
{
    close();
    // A wait below may still have a transfer of a probe in flight.
    if (usbReady)
        cancelTransfers(nullptr);
    forgetBoards();
    if (usbReady)
        libusb_exit(nullptr);
}

void UsbIo::abandon()
{
    abandoned = true;
    scanTimer->stop();
    udp->close();
    udpPeer.clear();
    udpConnected = false;
    if (usbReady)
        cancelTransfers(nullptr);
}

int UsbIo::bulk(unsigned char endpoint, unsigned char *data, int length, int *done)
{
    *done = 0;
    libusb_transfer *transfer = libusb_alloc_transfer(0);
    if (!transfer)
        return LIBUSB_ERROR_NO_MEM;
    libusb_fill_bulk_transfer(transfer, handle, endpoint, data, length, nullptr, nullptr,
                              transferTimeout);
    const int r = await(transfer);
    *done = transfer->actual_length;
    libusb_free_transfer(transfer);
    return r;
}

int UsbIo::stringDescriptor(libusb_device_handle *h, int index, int language,
                            unsigned char *data, int size)
{
    unsigned char request[LIBUSB_CONTROL_SETUP_SIZE + 255];
    size = qBound(0, size, 255);
    libusb_fill_control_setup(request, LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_GET_DESCRIPTOR,
                              quint16(LIBUSB_DT_STRING << 8 | (index & 0xFF)), quint16(language),
                              quint16(size));
    libusb_transfer *transfer = libusb_alloc_transfer(0);
    if (!transfer)
        return LIBUSB_ERROR_NO_MEM;
    libusb_fill_control_transfer(transfer, h, request, nullptr, nullptr, controlTimeout);
    const int r = await(transfer);
    const int got = qBound(0, transfer->actual_length, size);
    libusb_free_transfer(transfer);
    if (r != 0)
        return r;
    std::memcpy(data, request + LIBUSB_CONTROL_SETUP_SIZE, size_t(got));
    return got;
}

int UsbIo::readProduct(libusb_device_handle *h, int index, unsigned char *text, int size)
{
    if (size < 1)
        return LIBUSB_ERROR_INVALID_PARAM;
    // The first language the board offers, then the string in it.
    unsigned char languages[4];
    int r = stringDescriptor(h, 0, 0, languages, sizeof languages);
    if (r < 0)
        return r;
    if (r != 4 || languages[0] < 4 || languages[1] != LIBUSB_DT_STRING)
        return LIBUSB_ERROR_IO;
    unsigned char descriptor[255];
    r = stringDescriptor(h, index, LittleEndian::readU16(languages + 2), descriptor,
                         sizeof descriptor);
    if (r < 0)
        return r;
    if (r < 2 || descriptor[0] > r || descriptor[1] != LIBUSB_DT_STRING)
        return LIBUSB_ERROR_IO;
    // UTF-16 to ASCII, as libusb does: any other character becomes '?'.
    int n = 0;
    for (int at = 2; at + 1 < descriptor[0] && n < size - 1; at += 2)
        text[n++] = ((descriptor[at] & 0x80) || descriptor[at + 1]) ? '?' : descriptor[at];
    text[n] = 0;
    return n;
}

int UsbIo::await(libusb_transfer *transfer)
{
    int ended = 0;
    transfer->user_data = &ended;
    transfer->callback = transferEnded;
    if (abandoned)
        return LIBUSB_ERROR_INTERRUPTED;
    const int r = libusb_submit_transfer(transfer);
    if (r != 0)
        return r;
    inFlight.append(transfer);
    const QPointer<UsbIo> self(this);
    // libusb's own wait, in slices, and the window's events between them; the link (or
    // the board) going meanwhile cancels the transfer and waits for it to end.
    timeval slice{0, usbEventSlice};
    while (!ended) {
        libusb_handle_events_timeout_completed(nullptr, &slice, &ended);
        if (ended)
            break;
        QCoreApplication::processEvents();
        if (!self)
            break;
    }
    if (self)
        inFlight.removeOne(transfer);
    return ended ? result(transfer) : LIBUSB_ERROR_INTERRUPTED;
}

void UsbIo::cancelTransfers(libusb_device_handle *h)
{
    QList<libusb_transfer *> cancelled;
    for (libusb_transfer *transfer : qAsConst(inFlight)) {
        if (!h || transfer->dev_handle == h) {
            libusb_cancel_transfer(transfer);
            cancelled << transfer;
        }
    }
    QElapsedTimer clock;
    clock.start();
    timeval slice{0, usbEventSlice};
    const auto allEnded = [&cancelled] {
        return std::all_of(cancelled.cbegin(), cancelled.cend(), hasEnded);
    };
    while (!allEnded() && clock.elapsed() < cancelWait)
        libusb_handle_events_timeout(nullptr, &slice);
    for (libusb_transfer *transfer : qAsConst(cancelled)) {
        if (hasEnded(transfer))
            inFlight.removeOne(transfer);
    }
}

// The format must hold exactly one int conversion such as %d, since n is its only argument. The
// finished text is printed through "%s" so that a percent sign in it is not read as a format
// again.
void UsbIo::toastMsg(const QString &format, int n)
{
    const QByteArray text = format.toLatin1();
    qDebug("%s", qPrintable(QString::asprintf(text.constData(), n)));
}

int UsbIo::startScan(bool probe, libusb_device ***list)
{
    if (abandoned)
        return -1;
    if (probe) {
        static const char datagram[2] = {0, 0};
        udp->writeDatagram(datagram, sizeof datagram, QHostAddress::Broadcast, boardPort);
    }
    if (!usbReady)
        return -1;
    const ssize_t n = libusb_get_device_list(nullptr, list);
    if (n < 0) {
        toastMsg("Error libusb_get_device_list %d", int(n));
        return -1;
    }
    return int(n);
}

bool UsbIo::isBoard(libusb_device *dev)
{
    libusb_device_descriptor desc;
    if (libusb_get_device_descriptor(dev, &desc) != 0) {
        qDebug("Error libusb_get_device_descriptor");
        return false;
    }
    return desc.idVendor == vendorId && desc.idProduct == productId;
}

bool UsbIo::openHandle(int id, libusb_device *dev, QSet<int> &skipped)
{
    const int e = libusb_open(dev, &handle);
    if (e != 0) {
        handle = nullptr;
        // The id is listed before the box opens, because the box runs the event loop and a scan
        // inside it would otherwise try the same board again and stack up boxes.
        skipped.insert(id);
        QMessageBox::information(
            nullptr, tr("USB error"),
            tr("Failed to connect. Error: %1\nMaybe USB driver is not installed!").arg(e));
        return false;
    }
    return claim(handle);
}

bool UsbIo::claim(libusb_device_handle *&h)
{
    const int r = libusb_set_configuration(h, configuration);
    // Busy means that the configuration could not be changed while an interface is claimed. That
    // alone is not fatal; the claim below decides whether the board can be used.
    if (r != 0 && r != LIBUSB_ERROR_BUSY) {
        libusb_close(h);
        h = nullptr;
        toastMsg("Error libusb_set_configuration %d", r);
        return false;
    }
    if (libusb_claim_interface(h, interfaceNumber) != 0) {
        libusb_close(h);
        h = nullptr;
        qDebug("Error libusb_claim_interface");
        return false;
    }
    return true;
}

void UsbIo::release(libusb_device_handle *&h)
{
    // Needs an open handle with its interface claimed. The reference parameter lets the caller's
    // own variable become null, so a later test of it sees the board as closed.
    libusb_release_interface(h, interfaceNumber);
    libusb_close(h);
    h = nullptr;
}

QString UsbIo::takeProduct(int id, libusb_device *dev, libusb_device_handle *&h,
                           QSet<int> &skipped)
{
    libusb_device_descriptor desc;
    unsigned char text[256] = {};
    if (libusb_get_device_descriptor(dev, &desc) != 0 || desc.iProduct == 0
        || readProduct(h, desc.iProduct, text, sizeof text) < 0 || !h) {
        // The edition's board may have been closed while it was asked.
        if (!h)
            return QString();
        release(h);
        qDebug("Error libusb_get_string_descriptor_ascii");
        return QString();
    }
    const QString product = QString::fromLatin1(reinterpret_cast<const char *>(text));
    if (std::memcmp(text, productName, sizeof productName) == 0)
        return product;
    skipped.insert(id);
    release(h);
    refuse(usbKey(id), tr("USB error"), tr("Incompatible device: %1.").arg(product));
    return QString();
}

bool UsbIo::identify(int id, QSet<int> &skipped)
{
    // An unanswered identification says nothing about the board: it is not refused, and
    // a later scan tries it again. The same when, while it waited, the board was closed,
    // another board took the window or the program began to end.
    const bool answered = versions();
    if (!answered || !handle || abandoned || !mayOpen() || udpConnected) {
        skipped.remove(id);
        if (handle)
            release(handle);
        return false;
    }
    if (ModelChoice::accepts(ver[0], ver[1], ver[2])) {
        openId = id;
        ++opened;
        skipped.clear();
        udpRefused.clear();
        emit connected();
        return true;
    }
    skipped.insert(id);
    release(handle);
    refuse(usbKey(id), tr("USB error"),
           tr("Incompatible version: %1 %2 %3.")
               .arg(QString::number(ver[0], 16), QString::number(ver[1], 16),
                    QString::number(ver[2], 16)));
    return false;
}

void UsbIo::pendingUdpData()
{
    // The replies of the UDP board being identified or connected are its wait's to read.
    if (!udpPeer.isNull() || abandoned)
        return;
    // Everything else is read, so that the socket keeps reporting new datagrams; answers
    // are taken only while no board has the link.
    for (int taken = 0; udp->hasPendingDatagrams(); ++taken) {
        // However fast datagrams come, the window gets its turn between the batches.
        if (taken == datagramsPerTurn) {
            if (!udpReadQueued) {
                udpReadQueued = true;
                QTimer::singleShot(0, this, [this] {
                    udpReadQueued = false;
                    pendingUdpData();
                });
            }
            return;
        }
        char answer[8];
        QHostAddress from;
        quint16 port = 0;
        const qint64 n = udp->readDatagram(answer, sizeof answer, &from, &port);
        if (n < 0)
            break;
        if (n != 2 || answer[0] != 0x00 || answer[1] != 0x0A || port != boardPort)
            continue;
        if (handle || !mayOpen() || udpRefusedBefore(from))
            continue;
        udpAnswer = from;
        // Several answers in one batch open the last sender once.
        if (!udpOpenPending) {
            udpOpenPending = true;
            QTimer::singleShot(udpOpenDelay, this, &UsbIo::udpOpen);
        }
    }
}

bool UsbIo::udpRefusedBefore(const QHostAddress &address) const
{
    for (const QHostAddress &refused : udpRefused) {
        // The tolerant comparison treats an IPv4 address and its IPv6-mapped form as equal, since
        // a socket bound to both families may report a sender either way.
        if (refused.isEqual(address, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

void UsbIo::udpOpen()
{
    udpOpenPending = false;
    const QHostAddress board = udpAnswer;
    udpAnswer.clear();
    // A board connected since the answer keeps the link.
    if (board.isNull() || !udpPeer.isNull() || handle || !mayOpen())
        return;
    udpPeer = board;
    udpIdentifying = true;
    const bool identified = versions();
    udpIdentifying = false;
    // Without a reply in time nothing is decided: the board's next answer tries again.
    // A board connected during the wait keeps the link.
    if (!identified || handle || !mayOpen()) {
        dropUdpBoard(false);
        return;
    }
    if (ModelChoice::accepts(ver[0], ver[1], ver[2])) {
        udpConnected = true;
        udpMissed = 0;
        udpRefused.clear();
        emit connected();
        return;
    }
    // Refused once: it gets no frame, and its answers are dropped until a board opens.
    udpRefused.append(board);
    if (udpRefused.size() > udpRefusedLimit)
        udpRefused.removeFirst();
    dropUdpBoard(false);
    refuse(udpKey(board), tr("UDP error"),
           tr("Incompatible version: %1 %2 %3.")
               .arg(QString::number(ver[0], 16), QString::number(ver[1], 16),
                    QString::number(ver[2], 16)));
}

void UsbIo::refuse(const QString &key, const QString &title, const QString &text)
{
    if (abandoned)
        return;
    // Boards answer by themselves, and a network full of refused ones (or of forged
    // addresses) must not stack boxes nor bring the same one back after every opening.
    if (RefusalBox::isOpen() || refusalsShown.contains(key)
        || refusalsShown.size() >= refusalBoxLimit) {
        qDebug().nospace() << "Refused without a box: " << text;
        return;
    }
    refusalsShown.insert(key);
    RefusalBox::show(title, text);
}

void UsbIo::close()
{
    udpPeer.clear();
    lateReply.invalidate();
    udpConnected = false;
    closeUsb();
}

void UsbIo::dropUdpBoard(bool gone)
{
    udpPeer.clear();
    lateReply.invalidate();
    udpConnected = false;
    udpMissed = 0;
    if (gone)
        emit disconnected();
    // What came meanwhile is read now: another board's answer is taken, the rest dropped.
    pendingUdpData();
}

void UsbIo::missedUdpReply()
{
    // A connected UDP board that no longer answers has left, like an unplugged USB board.
    if (udpConnected && ++udpMissed >= udpMissedLimit)
        dropUdpBoard(true);
}

void UsbIo::closeUsb()
{
    if (!handle)
        return;
    // A wait below this call may have a transfer in flight on the handle.
    cancelTransfers(handle);
    emit disconnected();
    libusb_release_interface(handle, interfaceNumber);
    libusb_close(handle);
    handle = nullptr;
    openId = -1;
}

bool UsbIo::viaUdp() const
{
    // An open USB board takes its own frames. A UDP board gets frames once accepted;
    // before, only its own identification, and nothing that runs during that wait.
    if (udpPeer.isNull() || handle)
        return false;
    // While the identification sleeps in receive, udpWaiting is true, so an operation started by a
    // slot meanwhile gets false here. With no USB handle either, its send and receive do nothing
    // and it fails on its untouched request.
    return udpConnected || (udpIdentifying && !udpWaiting);
}

bool UsbIo::waitForDatagram(int ms)
{
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    connect(udp, &QUdpSocket::readyRead, &wait, &QEventLoop::quit);
    timer.start(ms);
    const QPointer<UsbIo> self(this);
    const bool outerWait = udpWaiting;
    udpWaiting = true;
    // An event loop that returns at once without running is one of a program that is
    // quitting: the reply would never be read.
    const bool ran = wait.exec() >= 0;
    if (!self)
        return false;
    udpWaiting = outerWait;
    if (!ran)
        abandon();
    return !abandoned;
}

void UsbIo::send(UsbBuffer *buf)
{
    if (abandoned)
        return;
    const int len = qBound(0, buf->len, int(sizeof buf->data));
    if (viaUdp()) {
        // A reply that did not come in time may still be on its way: it must not be taken
        // for the reply to this request, so this request waits for it (or for its time to
        // pass), and it is dropped with the rest below.
        const QHostAddress peer = udpPeer;
        while (lateReply.isValid() && !udp->hasPendingDatagrams()) {
            const qint64 left = lateReplyWait - lateReply.elapsed();
            if (left <= 0)
                break;
            if (!waitForDatagram(int(left)))
                return;
        }
        lateReply.invalidate();
        // The board may have gone, or the link with it, while events ran.
        if (udpPeer != peer || !viaUdp())
            return;
        while (udp->hasPendingDatagrams()) {
            QByteArray stray(int(qMax<qint64>(udp->pendingDatagramSize(), 0)), Qt::Uninitialized);
            const qint64 n = udp->readDatagram(stray.data(), stray.size());
            if (n < 0)
                break;
            stray.truncate(int(n));
            qDebug("Unexpecred udp data %d: %s", int(n), stray.toHex().constData());
        }
        udp->writeDatagram(reinterpret_cast<const char *>(buf->data), len, udpPeer, boardPort);
        return;
    }
    if (!handle)
        return;
    int sent = 0;
    const QPointer<UsbIo> self(this);
    const int r = bulk(endpointOut, buf->data, len, &sent);
    if (self && r != 0)
        toastMsg("Error send %d", r);
}

bool UsbIo::takeUdpReply(UsbBuffer *buf)
{
    while (udp->hasPendingDatagrams()) {
        // Read into a local array first, so that a datagram from another sender does not overwrite
        // the request in buf.
        unsigned char data[sizeof buf->data];
        QHostAddress from;
        const qint64 n = udp->readDatagram(reinterpret_cast<char *>(data), sizeof data, &from);
        if (n < 0)
            return false;
        // Only the peer answers; anything else that arrives meanwhile is dropped.
        if (udpPeer.isNull() || !from.isEqual(udpPeer, QHostAddress::TolerantConversion))
            continue;
        std::memcpy(buf->data, data, size_t(n));
        buf->len = int(n);
        return true;
    }
    return false;
}

void UsbIo::receive(UsbBuffer *buf)
{
    if (abandoned)
        return;
    if (viaUdp()) {
        const QHostAddress peer = udpPeer;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (takeUdpReply(buf)) {
                buf->data[1] &= 0x03;
                udpMissed = 0;
                return;
            }
            const qint64 left = udpReplyWait - clock.elapsed();
            if (left < 0)
                break;
            // Sleep in the event loop until a datagram comes or the time is up.
            if (!waitForDatagram(int(left) + 1))
                return;
        }
        qDebug("Error udp receive");
        if (udpPeer == peer)
            lateReply.start();
        missedUdpReply();
        return;
    }
    if (!handle)
        return;
    int got = 0;
    libusb_device_handle *const h = handle;
    const QPointer<UsbIo> self(this);
    const int r = bulk(endpointIn, buf->data, sizeof buf->data, &got);
    if (!self)
        return;
    buf->len = got;
    if (r == LIBUSB_ERROR_PIPE) {
        qDebug("pipe");
        // Unless the board was closed while the transfer waited.
        if (handle == h)
            libusb_clear_halt(handle, endpointIn);
    } else if (r != 0) {
        toastMsg("Error receive %d", r);
    }
    buf->data[1] &= 0x03;
}

void UsbIo::checkBoard()
{
    if (udpConnected && viaUdp()) {
        // The triple stays the one the board was connected with.
        quint16 known[3];
        std::memcpy(known, ver, sizeof known);
        versions();
        std::memcpy(ver, known, sizeof known);
    }
}

bool UsbIo::versions()
{
    UsbBuffer frame;
    request(frame, 1);
    send(&frame);
    receive(&frame);
    if (frame.len != 8 || !isReply(frame, 1)) {
        qDebug("Error versions");
        ++failures;
        return false;
    }
    ver[0] = LittleEndian::readU16(frame.data + 2);
    ver[1] = LittleEndian::readU16(frame.data + 4);
    ver[2] = LittleEndian::readU16(frame.data + 6);
    return true;
}

bool UsbIo::readMemory(unsigned char code, const char *error, unsigned char *buf, int addr,
                       int count)
{
    if (count < 0 || count > maxPayload || (count > 0 && !buf))
        return false;
    UsbBuffer frame;
    request(frame, code);
    LittleEndian::writeU16(frame.data + 2, unsigned(addr));
    LittleEndian::writeU16(frame.data + 4, unsigned(count));
    frame.len = 6;
    send(&frame);
    receive(&frame);
    // The echoed word is compared with the whole address, so 0x10000 and above fail.
    if (frame.len != count + 4 || !isReply(frame, code)
        || LittleEndian::readU16(frame.data + 2) != addr) {
        qDebug("%s", error);
        ++failures;
        return false;
    }
    if (count > 0)
        std::memcpy(buf, frame.data + 4, size_t(count));
    return true;
}

bool UsbIo::writeMemory(unsigned char code, const char *error, const unsigned char *buf,
                        int addr, int count)
{
    if (count < 0 || count > maxPayload || (count > 0 && !buf))
        return false;
    UsbBuffer frame;
    request(frame, code);
    LittleEndian::writeU16(frame.data + 2, unsigned(addr));
    if (count > 0)
        std::memcpy(frame.data + 4, buf, size_t(count));
    frame.len = count + 4;
    send(&frame);
    receive(&frame);
    if (frame.len != 2 || !isReply(frame, code)) {
        qDebug("%s", error);
        ++failures;
        return false;
    }
    return true;
}

bool UsbIo::readCfg(unsigned char *buf, int addr, int count)
{
    return readMemory(3, "Error readCfg", buf, addr, count);
}

bool UsbIo::writeCfg(unsigned char *buf, int addr, int count)
{
    return writeMemory(4, "Error writeCfg", buf, addr, count);
}

bool UsbIo::readNvMem(unsigned char *buf, int addr, int count)
{
    return readMemory(6, "Error readNvMem", buf, addr, count);
}

bool UsbIo::writeNvMem(unsigned char *buf, int addr, int count)
{
    return writeMemory(7, "Error writeNvMem", buf, addr, count);
}

bool UsbIo::saveCfg()
{
    UsbBuffer frame;
    request(frame, 5);
    send(&frame);
    receive(&frame);
    if (frame.len != 2 || !isReply(frame, 5)) {
        qDebug("Error saveCfg");
        ++failures;
        return false;
    }
    return true;
}

bool UsbIo::writeSerial(const char *sn)
{
    UsbBuffer frame;
    request(frame, 8);
    const size_t n = sn ? strnlen(sn, 15) : 0;
    if (n > 0)
        std::memcpy(frame.data + 2, sn, n);
    frame.len = 18;
    send(&frame);
    receive(&frame);
    if (frame.len != 4 || !isReply(frame, 8)) {
        qDebug("Error writeSn");
        ++failures;
        return false;
    }
    return LittleEndian::readU16(frame.data + 2) != 0;
}

bool UsbIo::readMachineSetup(unsigned char *buf, int count)
{
    if (count < 0 || count > maxPayload || (count > 0 && !buf))
        return false;
    UsbBuffer frame;
    request(frame, 9);
    send(&frame);
    receive(&frame);
    if (frame.len != count + 2 || !isReply(frame, 9)) {
        qDebug("Error readMachineSetup");
        ++failures;
        return false;
    }
    if (count > 0)
        std::memcpy(buf, frame.data + 2, size_t(count));
    return true;
}

bool UsbIo::writeMachineSetup(unsigned char *buf, int count)
{
    if (count < 0 || count > maxPayload || (count > 0 && !buf))
        return false;
    UsbBuffer frame;
    request(frame, 10);
    if (count > 0)
        std::memcpy(frame.data + 2, buf, size_t(count));
    frame.len = count + 2;
    send(&frame);
    receive(&frame);
    if (frame.len != 2 || !isReply(frame, 10)) {
        qDebug("Error writeMachineSetup");
        ++failures;
        return false;
    }
    return true;
}

bool UsbIo::readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                       unsigned char *flags, unsigned char *limit)
{
    UsbBuffer frame;
    request(frame, 3);
    LittleEndian::writeU32(frame.data + 2, req);
    frame.len = 6;
    send(&frame);
    receive(&frame);
    if (frame.len < 4 || !isReply(frame, 3)) {
        qDebug("Error readDynCfg");
        ++failures;
        return false;
    }
    deliverBlock(frame.data + 4, frame.len - 4, frame.data[2], frame.data[3], buf, count, flags,
                 limit);
    return true;
}

bool UsbIo::writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                        unsigned char complete)
{
    if (count > maxPayload || (count > 0 && !buf))
        return false;
    UsbBuffer frame;
    request(frame, 4);
    frame.data[2] = seq;
    frame.data[3] = complete;
    if (count > 0)
        std::memcpy(frame.data + 4, buf, count);
    frame.len = count + 4;
    send(&frame);
    receive(&frame);
    if (!isReply(frame, 4)) {
        qDebug("Error writeDynCfg");
        ++failures;
        return false;
    }
    return true;
}
