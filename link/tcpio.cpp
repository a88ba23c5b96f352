#include "tcpio.h"

#include "dynblock.h"
#include "littleendian.h"
#include "modelchoice.h"
#include "refusalbox.h"
#include "tcpbuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPointer>
#include <QRegExp>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <cstring>

namespace {

// Fills the header only; the caller must set exactly length payload bytes, and length must fit in
// one byte.
void request(TcpBuffer &frame, unsigned char code, int length)
{
    frame.code = code;
    frame.length = static_cast<unsigned char>(length);
}

QByteArray hexText(const unsigned char *data, int count)
{
    return QByteArray(reinterpret_cast<const char *>(data), count).toHex();
}

// Through a volatile pointer, so that no store is left out as dead.
void wipe(void *data, size_t size)
{
    volatile unsigned char *at = static_cast<volatile unsigned char *>(data);
    while (size-- > 0)
        *at++ = 0;
}

// data() gives a copy of its own to a shared array, so nobody else's bytes change.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        wipe(bytes.data(), size_t(bytes.size()));
}

void wipe(QString &text)
{
    if (!text.isEmpty())
        wipe(text.data(), size_t(text.size()) * sizeof(QChar));
}

// Wipes a secret on every way out of a scope.
class WipeOnExit
{
public:
    explicit WipeOnExit(QByteArray &bytes)
        : bytes(bytes)
    {
    }
    ~WipeOnExit() { wipe(bytes); }
    WipeOnExit(const WipeOnExit &) = delete;
    WipeOnExit &operator=(const WipeOnExit &) = delete;

private:
    QByteArray &bytes;
};

// Reset and Firmware are combined with target, so they go out as 0x0E and 0x0F to a controller but
// as 0xEE and 0xEF to the bridge board.
enum Code : unsigned char {
    Identify = 0x02,
    ReadCfg = 0x04,
    WriteCfg = 0x05,
    SaveCfg = 0x06,
    ReadNvMem = 0x07,
    WriteNvMem = 0x08,
    Reset = 0x0E,
    Firmware = 0x0F,
};

} // namespace

TcpIo::TcpIo(QObject *parent)
    : DevIo(parent)
    , tcp(nullptr)
    , target(0)
{
    udp = new QUdpSocket(this);
    udp->bind(linkPort);
    connect(udp, &QUdpSocket::readyRead, this, &TcpIo::pendingUdpData);

    scanTimer = new QTimer(this);
    scanTimer->start(scanPeriod);
    connect(scanTimer, &QTimer::timeout, this, &TcpIo::scan);
    // An early first scan, so that discovery does not wait a whole period of four seconds.
    QTimer::singleShot(firstScanDelay, this, &TcpIo::scan);
}

TcpIo::~TcpIo()
{
    // The socket goes with the link's children; it must not call back into a link that
    // is being destroyed.
    if (tcp)
        tcp->disconnect(this);
}

void TcpIo::scan()
{
    if (DevIo::scanEnabled && !abandoned)
        udp->writeDatagram("DSCR", 4, QHostAddress::Broadcast, bridgePort);
}

void TcpIo::pendingUdpData()
{
    for (int taken = 0; udp->hasPendingDatagrams(); ++taken) {
        if (taken == answersPerTurn) {
            // However fast answers come, the window gets its turn between the batches.
            if (!answersQueued) {
                answersQueued = true;
                QTimer::singleShot(0, this, [this] {
                    answersQueued = false;
                    pendingUdpData();
                });
            }
            return;
        }
        char data[answerSize];
        QHostAddress from;
        quint16 port = 0;
        const qint64 n = udp->readDatagram(data, sizeof data, &from, &port);
        if (n < 12 || std::memcmp(data, "DSCR", 4) != 0)
            continue;
        const QString name = QString::fromLatin1(data + 4, int(qstrnlen(data + 4, 8)));
        int known = -1;
        for (int i = 0; i < found.size() && known < 0; ++i) {
            if (found.at(i).name == name)
                known = i;
        }
        if (known >= 0) {
            announceAgain(known, from, port, n >= 24);
            continue;
        }
        if (!roomForOne())
            continue;
        found.append({name, 0, from, port});
        emit newDevice(name, found.size() - 1);
        if (n >= 24 && roomForOne()) {
            const QString bridge = QString::fromUtf8(data + 12, int(qstrnlen(data + 12, 12)));
            found.append({bridge, 1, from, port});
            emit newDevice(bridge, found.size() - 1);
        }
    }
}

bool TcpIo::roomForOne()
{
    if (found.size() < maxFound)
        return true;
    // No site has this many boards: the rest is someone flooding the network.
    if (!foundFull) {
        foundFull = true;
        qDebug("Network devices: %d found, later names are ignored", maxFound);
    }
    return false;
}

void TcpIo::announceAgain(int id, const QHostAddress &from, quint16 port, bool withBridge)
{
    // The same board answering again is announced again, so that a window whose button
    // for it has gone can show one; the name from anywhere else adds nothing.
    const auto sameSource = [&from, port](const TcpDevice &device) {
        // The tolerant comparison treats an IPv4 address and its IPv6-mapped form as the same
        // source.
        return device.port == port
               && device.address.isEqual(from, QHostAddress::TolerantConversion);
    };
    const TcpDevice controller = found.at(id);
    if (controller.kind != 0 || !sameSource(controller))
        return;
    emit newDevice(controller.name, id);
    // The next entry may belong to another board, so its kind and source are checked before it is
    // announced as this board's bridge.
    if (!withBridge || id + 1 >= found.size())
        return;
    const TcpDevice bridge = found.at(id + 1);
    if (bridge.kind == 1 && sameSource(bridge))
        emit newDevice(bridge.name, id + 1);
}

bool TcpIo::open(int id)
{
    // One board at a time, on this link or the other one.
    if (tcp || !DevIo::scanEnabled || abandoned)
        return false;
    missed = 0;
    tcp = new QTcpSocket(this);
    // A board that sends what nobody asked for costs no more than this.
    tcp->setReadBufferSize(readLimit);
    connect(tcp, &QIODevice::readyRead, this, &TcpIo::dropUnrequested);
    connect(tcp, &QAbstractSocket::errorOccurred, this, &TcpIo::close);
    connect(tcp, &QAbstractSocket::disconnected, this, &TcpIo::close);

    const TcpDevice device = found.value(id);
    const QPointer<TcpIo> self(this);
    const bool reached = connectTo(device);
    if (!self)
        return false;
    if (!reached) {
        // An error reported during the wait may already have released the socket.
        if (tcp) {
            tcp->disconnect(this);
            tcp->deleteLater();
            tcp = nullptr;
        }
        return false;
    }
    // A board connected while the connection was made keeps the window: nothing is sent.
    if (!DevIo::scanEnabled) {
        close();
        oneBoardAtATime();
        return false;
    }

    // Whatever ends the opening without a connection releases the socket, so that the
    // next press opens a fresh one (and asks for the password again).
    if (device.kind == 0) {
        target = 0;
        // Unanswered: nothing is decided about the board.
        if (!versions()) {
            close();
            return false;
        }
    } else if (device.kind == 1) {
        // The dialog's own copies of the text go with it; the link's are wiped here.
        QString password =
            QInputDialog::getText(dialogParent, tr("Connection"), tr("Access password:"),
                                  QLineEdit::Password, QString());
        QByteArray secret = password.toUtf8();
        wipe(password);
        const WipeOnExit wiped(secret);
        // A board that connected while the dialog was open keeps the window: the password
        // is not sent.
        if (!DevIo::scanEnabled) {
            close();
            oneBoardAtATime();
            return false;
        }
        if (secret.isEmpty()) {
            close();
            return false;
        }
        if (secret.size() > maxPassword) {
            close();
            RefusalBox::show(tr("Connection"), tr("The password is too long."), dialogParent);
            return false;
        }
        target = bridgeTarget;
        if (!versionsString(secret)) {
            close();
            if (passwordRefused)
                RefusalBox::show(tr("Connection"),
                                 tr("The bridge board refused the password."), dialogParent);
            return false;
        }
    } else {
        close();
        return false;
    }
    if (abandoned)
        return false;
    // A board connected meanwhile (the waits run events) keeps the window.
    if (!DevIo::scanEnabled) {
        close();
        oneBoardAtATime();
        return false;
    }
    if (ModelChoice::accepts(ver[0], ver[1], ver[2])) {
        emit connected();
        return true;
    }
    close();
    refuseVersion();
    return false;
}

bool TcpIo::connectTo(const TcpDevice &device)
{
    // Events run meanwhile: a bridge that never answers does not freeze the window.
    tcp->connectToHost(device.address, device.port, QIODevice::ReadWrite);
    QElapsedTimer clock;
    clock.start();
    const QPointer<TcpIo> self(this);
    while (tcp && tcp->state() != QAbstractSocket::ConnectedState
           && tcp->state() != QAbstractSocket::UnconnectedState) {
        const qint64 left = connectTimeout - clock.elapsed();
        if (left <= 0)
            break;
        const bool ran = waitOnConnection(int(qMin<qint64>(left, eventSlice)));
        if (!self)
            return false;
        if (!ran)
            abandon();
    }
    return tcp && tcp->state() == QAbstractSocket::ConnectedState;
}

bool TcpIo::waitOnConnection(int ms)
{
    QEventLoop wait;
    QTimer slice;
    slice.setSingleShot(true);
    connect(&slice, &QTimer::timeout, &wait, &QEventLoop::quit);
    connect(tcp, &QIODevice::readyRead, &wait, &QEventLoop::quit);
    connect(tcp, &QAbstractSocket::stateChanged, &wait, &QEventLoop::quit);
    slice.start(ms);
    // An event loop that returns at once without running is one of a program that is
    // quitting: what it waits for would never be read.
    return wait.exec() >= 0;
}

void TcpIo::abandon()
{
    abandoned = true;
    scanTimer->stop();
    udp->close();
    if (!tcp)
        return;
    // What the socket still buffers is dropped: the board gets nothing more.
    tcp->disconnect(this);
    tcp->abort();
    tcp->deleteLater();
    tcp = nullptr;
}

void TcpIo::oneBoardAtATime()
{
    QMessageBox::information(dialogParent, tr("Connection"), tr("A device is already connected."));
}

void TcpIo::refuseVersion()
{
    RefusalBox::show(tr("TCP error"),
                     tr("Incompatible version: %1 %2 %3.")
                         .arg(ver[0], 0, 16)
                         .arg(ver[1], 0, 16)
                         .arg(ver[2], 0, 16),
                     dialogParent);
}

void TcpIo::close()
{
    QMutexLocker lock(&closeLock);
    if (!tcp)
        return;
    // The socket may be inside its own signal; once released it reports nothing more.
    tcp->disconnect(this);
    tcp->deleteLater();
    tcp = nullptr;
    // What the connection brought unasked goes with it.
    unrequested = 0;
    unrequestedStart.clear();
    emit disconnected();
}

void TcpIo::send(TcpBuffer *buf)
{
    if (!tcp)
        return;
    if (tcp->bytesAvailable() > 0)
        takeUnrequested(tcp->readAll());
    if (unrequested > 0) {
        // One line, whatever the amount.
        qDebug("Unexpecred tcp data %lld: %s%s", static_cast<long long>(unrequested),
               unrequestedStart.toHex().constData(),
               unrequested > unrequestedStart.size() ? "..." : "");
        unrequested = 0;
        unrequestedStart.clear();
    }
    const qint64 size = buf->length + 2;
    if (tcp->write(reinterpret_cast<const char *>(buf), size) != size) {
        // A bridge answers no write: this is the only sign that one did not go.
        ++failures;
        qDebug("Error send");
    }
}

void TcpIo::takeUnrequested(const QByteArray &bytes)
{
    unrequested += bytes.size();
    const int room = shownUnrequested - unrequestedStart.size();
    if (room > 0)
        unrequestedStart += bytes.left(room);
}

void TcpIo::dropUnrequested()
{
    // A reply's leftovers wait for the next request to report them; a stream does not.
    if (!tcp || awaiting > 0 || tcp->bytesAvailable() <= keptUnrequested)
        return;
    char scrap[readLimit];
    qint64 got = 0;
    while ((got = tcp->read(scrap, sizeof scrap)) > 0)
        takeUnrequested(QByteArray::fromRawData(scrap, int(got)));
}

void TcpIo::receive(TcpBuffer *buf)
{
    buf->code = 0;
    if (!tcp)
        return;
    QElapsedTimer clock;
    clock.start();
    const QPointer<TcpIo> self(this);
    // Bytes that come during the wait are the reply's; what follows it is unrequested.
    struct Awaiting
    {
        const QPointer<TcpIo> &link;
        explicit Awaiting(const QPointer<TcpIo> &link)
            : link(link)
        {
            ++link->awaiting;
        }
        ~Awaiting()
        {
            if (!link)
                return;
            --link->awaiting;
            link->dropUnrequested();
        }
    } inWait(self);
    int need = 2;
    bool header = false;
    int at = 0;
    while (need > 0) {
        if (clock.elapsed() > replyTimeout) {
            qDebug("Error tcp receive (%x, %d): %x %x", need, int(clock.elapsed()), buf->code,
                   buf->length);
            buf->code = 0;
            // A board that stopped answering has left, as a UDP board does.
            if (++missed >= missedLimit)
                close();
            return;
        }
        const qint64 avail = tcp->bytesAvailable();
        if (avail == 0 || (!header && avail == 1)) {
            // Sleep in the event loop for one slice, or until more bytes come.
            const bool ran = waitOnConnection(eventSlice);
            // The connection (or the link) may have gone while events ran.
            if (!self)
                return;
            if (!ran)
                abandon();
            if (!tcp) {
                buf->code = 0;
                return;
            }
            continue;
        }
        if (!header) {
            tcp->read(reinterpret_cast<char *>(buf), 2);
            header = true;
            need = buf->length;
            continue;
        }
        const qint64 got = tcp->read(reinterpret_cast<char *>(buf->payload) + at,
                                     qMin<qint64>(avail, need));
        if (got > 0) {
            at += int(got);
            need -= int(got);
        }
    }
    missed = 0;
}

bool TcpIo::versions()
{
    TcpBuffer frame;
    request(frame, Identify, 0);
    send(&frame);
    receive(&frame);
    if (frame.code != Identify || frame.length != 6) {
        qDebug("Error versions");
        ++failures;
        return false;
    }
    ver[0] = LittleEndian::readU16(frame.payload);
    ver[1] = LittleEndian::readU16(frame.payload + 2);
    ver[2] = LittleEndian::readU16(frame.payload + 4);
    return true;
}

bool TcpIo::versionsString(const QString &password)
{
    QByteArray secret = password.toUtf8();
    return versionsString(secret);
}

bool TcpIo::versionsString(QByteArray &secret)
{
    passwordRefused = false;
    // A password longer than the length byte allows is refused, never cut short.
    if (secret.size() > maxPassword) {
        wipe(secret);
        return false;
    }
    TcpBuffer frame;
    const int size = secret.size();
    request(frame, target, size);
    std::memcpy(frame.payload, secret.constData(), size_t(size));
    send(&frame);
    // The socket's buffer keeps its copy until the bytes have left; these two go now.
    wipe(frame.payload, size_t(size));
    wipe(secret);
    receive(&frame);
    if (frame.code != target || frame.length == 0) {
        qDebug("Error versions Str %x %x", frame.code, frame.length);
        // The bridge answers a wrong password with an empty version text.
        passwordRefused = frame.code == target;
        return false;
    }
    const char *text = reinterpret_cast<const char *>(frame.payload);
    versionText = QString::fromUtf8(text, int(qstrnlen(text, frame.length)));

    QRegExp number("^(\\d+)\\.(\\d+)", Qt::CaseSensitive);
    if (number.indexIn(versionText) == 0)
        ver[0] = quint16(number.cap(1).toUInt() << 8 | number.cap(2).toUInt());
    else
        ver[0] = 0;
    ver[1] = quint16(target << 8);
    ver[2] = 0;
    return true;
}

bool TcpIo::readMemory(unsigned char code, unsigned char *buf, int addr, int count)
{
    if (count < 0 || count > maxPayload || (count > 0 && !buf))
        return false;
    TcpBuffer frame;
    request(frame, code, 3);
    LittleEndian::writeU16(frame.payload, unsigned(addr));
    frame.payload[2] = static_cast<unsigned char>(count);
    send(&frame);
    receive(&frame);
    const quint16 echoed = LittleEndian::readU16(frame.payload);
    if (code == ReadCfg)
        qDebug("readCfg %x %x %x %x", frame.code, frame.length, echoed, unsigned(addr));
    // The echoed word is compared with the whole address, so 0x10000 and above fail.
    const bool ok = frame.code == code && frame.length == count + 2 && echoed == addr;
    if (!ok) {
        qDebug(code == ReadCfg ? "Error readCfg" : "Error readNvMem");
        ++failures;
        return false;
    }
    if (code == ReadCfg)
        qDebug("readCfg Ok");
    if (count > 0)
        std::memcpy(buf, frame.payload + 2, size_t(count));
    return true;
}

bool TcpIo::writeMemory(unsigned char code, const unsigned char *buf, int addr, int count)
{
    if (count < 0 || count > maxPayload || (count > 0 && !buf))
        return false;
    TcpBuffer frame;
    request(frame, code, count + 2);
    LittleEndian::writeU16(frame.payload, unsigned(addr));
    if (count > 0)
        std::memcpy(frame.payload + 2, buf, size_t(count));
    send(&frame);
    return true;
}

bool TcpIo::readCfg(unsigned char *buf, int addr, int count)
{
    return readMemory(ReadCfg, buf, addr, count);
}

bool TcpIo::writeCfg(unsigned char *buf, int addr, int count)
{
    return writeMemory(WriteCfg, buf, addr, count);
}

bool TcpIo::saveCfg()
{
    TcpBuffer frame;
    request(frame, SaveCfg, 0);
    send(&frame);
    return true;
}

bool TcpIo::readNvMem(unsigned char *buf, int addr, int count)
{
    return readMemory(ReadNvMem, buf, addr, count);
}

bool TcpIo::writeNvMem(unsigned char *buf, int addr, int count)
{
    return writeMemory(WriteNvMem, buf, addr, count);
}

bool TcpIo::unsupported()
{
    ++failures;
    QMessageBox::critical(nullptr, tr("Unspported"), tr("Unsupported function"),
                          QMessageBox::Ok);
    return false;
}

bool TcpIo::writeSerial(const char *)
{
    return unsupported();
}

bool TcpIo::readMachineSetup(unsigned char *, int count)
{
    // An oversized count is refused without the message box.
    if (count > maxPayload)
        return false;
    return unsupported();
}

bool TcpIo::writeMachineSetup(unsigned char *, int count)
{
    if (count > maxPayload)
        return false;
    return unsupported();
}

bool TcpIo::readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                       unsigned char *flags, unsigned char *limit)
{
    TcpBuffer frame;
    request(frame, ReadCfg, 4);
    LittleEndian::writeU32(frame.payload, req);
    send(&frame);
    receive(&frame);
    if (frame.code != ReadCfg || frame.length < 2) {
        qDebug("Error readDynCfg");
        ++failures;
        return false;
    }
    // At most maxDynBlock bytes: the length byte bounds the block.
    static_assert(sizeof(TcpBuffer::payload) - 2 == maxDynBlock, "block size");
    deliverBlock(frame.payload + 2, frame.length - 2, frame.payload[0], frame.payload[1], buf,
                 count, flags, limit);
    return true;
}

// Uses the code of writeCfg, with seq and complete in place of the address. As there, no reply is
// awaited.
bool TcpIo::writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                        unsigned char complete)
{
    if (count > maxPayload || (count > 0 && !buf))
        return false;
    TcpBuffer frame;
    request(frame, WriteCfg, count + 2);
    frame.payload[0] = seq;
    frame.payload[1] = complete;
    if (count > 0)
        std::memcpy(frame.payload + 2, buf, count);
    send(&frame);
    return true;
}

bool TcpIo::reset()
{
    TcpBuffer frame;
    request(frame, target | Reset, 0);
    send(&frame);
    return true;
}

bool TcpIo::frmData(unsigned short param, const QByteArray &data)
{
    if (data.size() > maxFirmwareFrame)
        return false;
    TcpBuffer frame;
    const unsigned char code = target | Firmware;
    request(frame, code, data.size() + 2);
    LittleEndian::writeU16(frame.payload, param);
    if (!data.isEmpty())
        std::memcpy(frame.payload + 2, data.constData(), size_t(data.size()));
    send(&frame);
    receive(&frame);
    if (frame.code != code || frame.length != 6) {
        qDebug("Error firmware %x %x %s", frame.code, frame.length,
               hexText(frame.payload, frame.code ? frame.length : 0).constData());
        ++failures;
        return false;
    }
    return true;
}
