// Discovery and opening of the USB-only edition's link: no announcements, each scan
// opens the first acceptable board itself.
#ifdef VQ_USB_EDITION

#include "usbio.h"

#include "modelchoice.h"

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QUdpSocket>

#include <libusb.h>

#include <cstring>

void UsbIo::scan()
{
    if (openId == -1 && udpPeer.isNull()) {
        static const char probe[2] = {0, 0};
        udp->writeDatagram(probe, sizeof probe, QHostAddress::Broadcast, boardPort);
    }
    if (!usbReady)
        return;

    libusb_device **list = nullptr;
    const ssize_t n = libusb_get_device_list(nullptr, &list);
    if (n < 0) {
        toastMsg("Error libusb_get_device_list %d", int(n));
        return;
    }
    QList<QPair<int, libusb_device *>> candidates;
    for (ssize_t i = 0; i < n; ++i) {
        libusb_device *dev = list[i];
        libusb_device_descriptor desc;
        if (libusb_get_device_descriptor(dev, &desc) != 0) {
            qDebug("Error libusb_get_device_descriptor");
            continue;
        }
        if (desc.idVendor != vendorId || desc.idProduct != productId)
            continue;
        const int id = libusb_get_bus_number(dev) << 16 | libusb_get_device_address(dev);
        if (id == openId) {
            // The open board is still there.
            libusb_free_device_list(list, 1);
            return;
        }
        if (!refused.contains(id))
            candidates.append({id, dev});
    }
    // The open board was not listed: it has left.
    if (handle) {
        udpPeer.clear();
        closeUsb();
    }
    // A connected UDP board keeps the link: no USB board is opened beside it.
    for (const auto &candidate : qAsConst(candidates)) {
        // A scan run inside a refusal box may have opened a board meanwhile.
        if (handle || udpConnected)
            break;
        // Listed before the attempt, so that a scan inside one of its boxes skips it; an
        // unanswered identification takes it off again.
        refused.insert(candidate.first);
        if (open(candidate.first, candidate.second))
            break;
    }
    libusb_free_device_list(list, 1);
}

bool UsbIo::open(int id, libusb_device *dev)
{
    if (handle) {
        qDebug("already open");
        return false;
    }
    if (!openHandle(id, dev, refused))
        return false;
    libusb_device_descriptor desc;
    unsigned char text[256] = {};
    if (libusb_get_device_descriptor(dev, &desc) != 0 || desc.iProduct == 0
        || libusb_get_string_descriptor_ascii(handle, desc.iProduct, text, sizeof text) < 0) {
        releaseHandle();
        qDebug("Error libusb_get_string_descriptor_ascii");
        return false;
    }
    if (std::memcmp(text, productName, sizeof productName) != 0) {
        refused.insert(id);
        releaseHandle();
        QMessageBox::information(
            nullptr, tr("USB error"),
            tr("Incompatible device: %1.")
                .arg(QString::fromLatin1(reinterpret_cast<const char *>(text))));
        return false;
    }
    return identify(id, refused);
}

#endif
