// umockdev first: its GLib headers use names that Qt's keywords take.
#include <umockdev.h>

#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>

#include "simusbdevice.h"

#include "littleendian.h"
#include "simboard.h"
#include "simusbbus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// Pads to three digits, the form usbfs uses in node names: 2 gives "002".
QString number3(int n)
{
    return QString("%1").arg(n, 3, 10, QChar('0'));
}

// Each character becomes a 16-bit unit with a zero high byte, so this suits Latin-1 text. The
// first byte counts the whole descriptor: "VQ01R66" gives 2 + 2 * 7 = 16. One length byte limits
// the text to 126 characters.
QByteArray stringDescriptor(const QByteArray &text)
{
    QByteArray out;
    out.append(char(2 + 2 * text.size()));
    out.append(char(0x03));
    for (char c : text) {
        out.append(c);
        out.append('\0');
    }
    return out;
}

// Ends a request: result 0 with error 0, or -1 with the errno the caller is to see.
void complete(UMockdevIoctlClient *client, long result, int error)
{
    umockdev_ioctl_client_complete(client, result, error);
}

} // namespace

struct SimUsbDevice::Private
{
    // URBs belong to the file descriptor (umockdev client) that submitted them.
    struct Urbs
    {
        QList<UMockdevIoctlData *> in;
        QList<UMockdevIoctlData *> done;
        // Control requests that get no answer.
        QList<UMockdevIoctlData *> unanswered;
    };

    // Guards all the state below except onBus, against umockdev's worker thread. It is not
    // recursive, so code that holds it must not call plugged(), counts() or announceRemoval().
    QMutex mutex;
    QHash<void *, Urbs> urbs;
    QByteArray reply;
    bool hasReply = false;
    // Earliest time, in milliseconds on clock, at which the waiting reply may be read.
    qint64 readyAt = 0;
    // The IN endpoint is stalled; waiting IN URBs end in EPIPE until the halt is cleared or the
    // device is plugged again.
    bool halted = false;
    bool present = false;
    // The board leaves once its reply is read (or at once, without one); then it has
    // gone, and the next request fails.
    bool leavesAfterReply = false;
    // Set between leave() and pull(); present is still true in that time.
    bool leaving = false;
    QElapsedTimer clock;
    Counts counts;
    // On the testbed, its removal not yet announced; the main thread's alone.
    bool onBus = false;
    // Where the worker thread leaves the removal of a board that left, for the main
    // thread; pending notices go with it.
    QObject notices;

    static void drop(Urbs &queues)
    {
        for (UMockdevIoctlData *urb : qAsConst(queues.in))
            g_object_unref(urb);
        for (UMockdevIoctlData *urb : qAsConst(queues.done))
            g_object_unref(urb);
        for (UMockdevIoctlData *urb : qAsConst(queues.unanswered))
            g_object_unref(urb);
        queues.in.clear();
        queues.done.clear();
        queues.unanswered.clear();
    }

    void dropUrbs()
    {
        for (Urbs &queues : urbs)
            drop(queues);
        urbs.clear();
    }
};

SimUsbDevice::SimUsbDevice(SimUsbBus *bus, SimBoard *board, const Setup &setup)
    : board(board)
    , setup(setup)
    , d(new Private)
    , bus(bus)
{
    d->clock.start();
}

// Unplugging comes first, so that requests already fail with ENODEV when the node loses its
// handler. The handler must be gone before d is deleted, because it reaches this object through a
// plain pointer.
SimUsbDevice::~SimUsbDevice()
{
    unplug();
    if (setup.unopenable)
        QDir(bus->rootDir() + devNode()).removeRecursively();
    else
        bus->route(devNode(), nullptr);
    {
        // Waits for a request that is still being served. The scope ends before the delete, since
        // the mutex itself lives in d.
        QMutexLocker lock(&d->mutex);
        d->dropUrbs();
    }
    delete d;
}

// Bus number in the upper half, device number in the lower: bus 1, device 2 gives 0x10002. Unique
// as long as devnum stays below 65536.
int SimUsbDevice::id() const
{
    return setup.bus << 16 | setup.devnum;
}

QString SimUsbDevice::devNode() const
{
    return "/dev/bus/usb/" + number3(setup.bus) + "/" + number3(setup.devnum);
}

// Must name the same device as the "P:" line of description(), which leaves out "/sys"; removal
// looks the device up by this path. Bus 1, device 2 gives /sys/devices/usb1/1-2.
QString SimUsbDevice::sysPath() const
{
    return QString("/sys/devices/usb%1/%1-%2").arg(setup.bus).arg(setup.devnum);
}

// Builds umockdev's text form of the device: P is the path, N the node, E a udev property, A a
// sysfs attribute and H a binary attribute in hex. An unopenable device gets no N line, because
// plug() puts a directory in the node's place.
QString SimUsbDevice::description() const
{
    QByteArray desc;
    const auto add = [&desc](std::initializer_list<int> bytes) {
        for (int b : bytes)
            desc.append(char(b));
    };
    // Device, configuration 1, interface 0 with bulk endpoints 0x01 and 0x81.
    add({18, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 64, setup.vendorId & 0xFF,
         setup.vendorId >> 8, setup.productId & 0xFF, setup.productId >> 8, 0x00, 0x01, 0,
         setup.productIndex, 0, 1});
    // The total length 32 covers this descriptor and the three after it: 9 + 9 + 7 + 7. Adding an
    // endpoint changes it, and the endpoint count of the interface as well.
    add({9, 0x02, 32, 0, 1, 1, 0, 0x80, 50});
    add({9, 0x04, 0, 0, 2, 0xFF, 0, 0, 0});
    add({7, 0x05, 0x01, 0x02, 64, 0, 0});
    add({7, 0x05, 0x81, 0x02, 64, 0, 0});

    const QString b = number3(setup.bus);
    const QString n = number3(setup.devnum);
    QString text = QString("P: /devices/usb%1/%1-%2\n").arg(setup.bus).arg(setup.devnum);
    if (!setup.unopenable)
        text += "N: bus/usb/" + b + "/" + n + "\n";
    text += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n";
    text += "E: DEVNAME=" + devNode() + "\n";
    text += "E: BUSNUM=" + b + "\nE: DEVNUM=" + n + "\n";
    text += QString("A: busnum=%1\nA: devnum=%2\n").arg(setup.bus).arg(setup.devnum);
    text += "A: bConfigurationValue=1\nA: speed=12\n";
    text += "H: descriptors=" + QString::fromLatin1(desc.toHex()) + "\n";
    return text;
}

// The node is routed and the state reset before the bus hears of the device, since libusb may open
// the node as soon as the uevent arrives. If adding fails, present goes back to false and requests
// fail again.
bool SimUsbDevice::plug()
{
    if (plugged())
        return true;
    if (setup.unopenable) {
        // A directory where the node should be: opening it fails.
        if (!QDir().mkpath(bus->rootDir() + devNode()))
            return false;
    } else if (!bus->route(devNode(), this)) {
        return false;
    }
    {
        // The lock is released again before addDevice(), so that requests caused by the uevent can
        // be served meanwhile.
        QMutexLocker lock(&d->mutex);
        d->dropUrbs();
        d->hasReply = false;
        d->halted = false;
        d->present = true;
    }
    if (bus->addDevice(description())) {
        d->onBus = true;
        return true;
    }
    QMutexLocker lock(&d->mutex);
    d->present = false;
    return false;
}

void SimUsbDevice::unplug()
{
    announceRemoval();
}

// Queued URBs are released without being reaped; a later reap gets ENODEV. Clearing both leave
// flags keeps an earlier departure from pulling the device again after a new plug().
void SimUsbDevice::pull()
{
    d->present = false;
    d->leavesAfterReply = false;
    d->leaving = false;
    d->dropUrbs();
    d->hasReply = false;
}

void SimUsbDevice::leave()
{
    // The cable is pulled: from the next request on everything fails, and the bus learns
    // of it a moment later, as from a real hub.
    d->leavesAfterReply = false;
    // handleIoctl() acts on this at the next submitted URB; until the device is pulled, reaps are
    // still answered.
    d->leaving = true;
    // Queued for two reasons: the caller holds the lock that announceRemoval() takes, and the bus
    // is to be changed from the thread that notices belongs to. That thread needs a running event
    // loop.
    QMetaObject::invokeMethod(&d->notices, [this] { announceRemoval(); }, Qt::QueuedConnection);
}

void SimUsbDevice::announceRemoval()
{
    {
        QMutexLocker lock(&d->mutex);
        pull();
    }
    if (!d->onBus)
        return;
    // Cleared first, so that unplug() and a queued notice together announce one removal. The
    // uevent goes out while the device is still on the testbed.
    d->onBus = false;
    bus->uevent(sysPath(), "remove");
    bus->removeDevice(sysPath());
}

bool SimUsbDevice::plugged() const
{
    QMutexLocker lock(&d->mutex);
    return d->present;
}

// Releases the URBs of the closed descriptor and leaves those of other clients alone. Erasing the
// entry also keeps a later client with the same handle address from inheriting them.
void SimUsbDevice::clientGone(void *client)
{
    QMutexLocker lock(&d->mutex);
    auto it = d->urbs.find(client);
    if (it == d->urbs.end())
        return;
    Private::drop(*it);
    d->urbs.erase(it);
}

SimUsbDevice::Counts SimUsbDevice::counts() const
{
    QMutexLocker lock(&d->mutex);
    return d->counts;
}

bool SimUsbDevice::handleIoctl(void *clientHandle)
{
    auto *client = static_cast<UMockdevIoctlClient *>(clientHandle);
    QMutexLocker lock(&d->mutex);
    const gulong request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    // The requests in flight when the board left complete; the next one finds it gone.
    if (d->leaving && request == USBDEVFS_SUBMITURB)
        pull();
    if (!d->present) {
        complete(client, -1, ENODEV);
        return true;
    }

    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        UMockdevIoctlData *caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), nullptr);
        if (!caps) {
            complete(client, -1, EFAULT);
            return true;
        }
        const guint32 value = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
        std::memcpy(caps->data, &value, sizeof value);
        g_object_unref(caps);
        ++d->counts.opens;
        complete(client, 0, 0);
        return true;
    }
    case USBDEVFS_SETCONFIGURATION:
        ++d->counts.configurations;
        complete(client, setup.configurationErrno ? -1 : 0, setup.configurationErrno);
        return true;
    case USBDEVFS_CLAIMINTERFACE:
        ++d->counts.claims;
        complete(client, setup.claimErrno ? -1 : 0, setup.claimErrno);
        return true;
    case USBDEVFS_RELEASEINTERFACE:
        ++d->counts.releases;
        complete(client, 0, 0);
        return true;
    case USBDEVFS_CLEAR_HALT: {
        UMockdevIoctlData *ep = umockdev_ioctl_data_resolve(arg, 0, sizeof(unsigned int), nullptr);
        if (!ep) {
            complete(client, -1, EFAULT);
            return true;
        }
        unsigned int endpoint = 0;
        std::memcpy(&endpoint, ep->data, sizeof endpoint);
        g_object_unref(ep);
        if (endpoint == 0x81) {
            d->halted = false;
            ++d->counts.clearHalts;
        }
        complete(client, 0, 0);
        return true;
    }
    case USBDEVFS_RESET:
    case USBDEVFS_RESETEP:
        complete(client, 0, 0);
        return true;
    case USBDEVFS_SUBMITURB:
        break;
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY: {
        Private::Urbs &mine = d->urbs[client];
        if (mine.done.isEmpty() && !mine.in.isEmpty()) {
            UMockdevIoctlData *urbData = mine.in.first();
            auto *urb = reinterpret_cast<usbdevfs_urb *>(urbData->data);
            if (d->halted) {
                urb->status = -EPIPE;
                urb->actual_length = 0;
                mine.done.append(mine.in.takeFirst());
            } else if (d->hasReply && d->clock.elapsed() >= d->readyAt) {
                const int room = qMax(urb->buffer_length, 0);
                const int n = qMin(int(d->reply.size()), room);
                if (n > 0) {
                    UMockdevIoctlData *buffer = umockdev_ioctl_data_resolve(
                        urbData, G_STRUCT_OFFSET(usbdevfs_urb, buffer), gsize(room), nullptr);
                    if (buffer) {
                        std::memcpy(buffer->data, d->reply.constData(), size_t(n));
                        g_object_unref(buffer);
                    }
                }
                urb->actual_length = n;
                urb->status = d->reply.size() > room ? -EOVERFLOW : 0;
                d->hasReply = false;
                if (d->leavesAfterReply)
                    leave();
                mine.done.append(mine.in.takeFirst());
            }
        }
        if (mine.done.isEmpty()) {
            complete(client, -1, EAGAIN);
            return true;
        }
        UMockdevIoctlData *urbData = mine.done.takeFirst();
        UMockdevIoctlData *slot = umockdev_ioctl_data_resolve(arg, 0, sizeof(gpointer), nullptr);
        if (slot) {
            umockdev_ioctl_data_set_ptr(slot, 0, urbData);
            g_object_unref(slot);
        }
        g_object_unref(urbData);
        complete(client, slot ? 0 : -1, slot ? 0 : EFAULT);
        return true;
    }
    case USBDEVFS_DISCARDURB: {
        // The argument is the URB's address itself; a discarded URB is reaped as ENOENT.
        gulong address = 0;
        std::memcpy(&address, arg->data, qMin(sizeof address, size_t(qMax(arg->data_len, 0))));
        Private::Urbs &mine = d->urbs[client];
        for (QList<UMockdevIoctlData *> *queue : {&mine.in, &mine.unanswered}) {
            for (int i = 0; i < queue->size(); ++i) {
                if (queue->at(i)->client_addr != address)
                    continue;
                auto *urb = reinterpret_cast<usbdevfs_urb *>(queue->at(i)->data);
                urb->status = -ENOENT;
                urb->actual_length = 0;
                mine.done.append(queue->takeAt(i));
                complete(client, 0, 0);
                return true;
            }
        }
        complete(client, -1, EINVAL);
        return true;
    }
    default:
        complete(client, -1, ENOTTY);
        return true;
    }

    // USBDEVFS_SUBMITURB
    UMockdevIoctlData *urbData =
        umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
    if (!urbData) {
        complete(client, -1, EFAULT);
        return true;
    }
    auto *urb = reinterpret_cast<usbdevfs_urb *>(urbData->data);
    const int length = urb->buffer_length;
    UMockdevIoctlData *buffer = nullptr;
    if (length > 0) {
        buffer = umockdev_ioctl_data_resolve(urbData, G_STRUCT_OFFSET(usbdevfs_urb, buffer),
                                             gsize(length), nullptr);
    }
    if (length < 0 || (length > 0 && !buffer)) {
        g_object_unref(urbData);
        complete(client, -1, length < 0 ? EINVAL : EFAULT);
        return true;
    }
    urb->status = 0;
    urb->actual_length = 0;
    bool accepted = true;
    if (urb->type == USBDEVFS_URB_TYPE_CONTROL && length >= 8) {
        // 8 setup bytes, then room for the data; actual_length counts the data only.
        const unsigned char *s = buffer->data;
        const int value = LittleEndian::readU16(s + 2);
        const int wanted = qMin(int(LittleEndian::readU16(s + 6)), length - 8);
        QByteArray descriptor;
        const bool stringRequest = s[0] == 0x80 && s[1] == 0x06 && (value >> 8) == 0x03;
        if (stringRequest && setup.stringsSilent) {
            d->urbs[client].unanswered.append(urbData);
            if (buffer)
                g_object_unref(buffer);
            complete(client, 0, 0);
            return true;
        }
        if (stringRequest && !setup.stringsFail) {
            const int index = value & 0xFF;
            if (index == 0)
                descriptor = QByteArray("\x04\x03\x09\x04", 4);
            else if (index == setup.productIndex)
                descriptor = stringDescriptor(setup.product);
        }
        if (descriptor.isEmpty()) {
            urb->status = -EPIPE;
        } else {
            const int n = qMin(int(descriptor.size()), wanted);
            std::memcpy(buffer->data + 8, descriptor.constData(), size_t(n));
            urb->actual_length = n;
        }
        d->urbs[client].done.append(urbData);
    } else if (urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == 0x01) {
        SimBoard::Frame frame;
        frame.via = SimBoard::Frame::Usb;
        frame.data = QByteArray(reinterpret_cast<const char *>(buffer ? buffer->data : nullptr),
                                length);
        const SimBoard::Answer answer = board->serve(frame);
        if (answer.stall)
            d->halted = true;
        // A new request replaces a reply that was never read.
        d->hasReply = answer.replies;
        d->reply = answer.reply;
        d->readyAt = d->clock.elapsed() + answer.delayMs;
        urb->actual_length = length;
        if (answer.leaves) {
            d->leavesAfterReply = answer.replies;
            if (!answer.replies)
                leave();
        }
        d->urbs[client].done.append(urbData);
    } else if (urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == 0x81) {
        d->urbs[client].in.append(urbData);
    } else {
        accepted = false;
        g_object_unref(urbData);
    }
    if (buffer)
        g_object_unref(buffer);
    complete(client, accepted ? 0 : -1, accepted ? 0 : EINVAL);
    return true;
}
