// How the main program's USB link finds boards: each scan probes every compatible USB
// board that it has not announced yet and announces the acceptable ones; the window opens
// one. The USB-only edition's link opens boards by itself (usbedition/usbioscan.cpp).
#include "usbio.h"

#include <QMessageBox>
#include <QPointer>

#include <libusb.h>

void UsbIo::scan()
{
    libusb_device **list = nullptr;
    const int n = startScan(DevIo::scanEnabled, &list);
    if (n < 0)
        return;
    const quint64 openedBefore = opened;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        libusb_device *dev = list[i];
        const int id = libusb_get_bus_number(dev) << 16 | libusb_get_device_address(dev);
        if (id == openId)
            found = true;
        // A board being opened waits for its identification: no other is probed beside.
        if (!DevIo::scanEnabled || handle || announced.contains(id) || probing.contains(id))
            continue;
        const QPointer<UsbIo> self(this);
        probing.insert(id);
        const QString name = checkDev(id, dev);
        if (!self)
            return;
        probing.remove(id);
        // Events ran while the board was asked: another may have been opened meanwhile, or
        // the program begun to end.
        if (name.isEmpty() || !DevIo::scanEnabled || handle || abandoned)
            continue;
        libusb_ref_device(dev);
        libusb_device *old = devices.value(id);
        if (old)
            libusb_unref_device(old);
        devices.insert(id, dev);
        announced.insert(id);
        emit newDevice(name, id);
        found = true;
    }
    libusb_free_device_list(list, 1);

    // A board opened since the list was taken (by a scan inside a box meanwhile) is
    // not in it, and has not left.
    if (found || openId == -1 || opened != openedBefore)
        return;
    // The open board is no longer enumerated: it has left.
    udpPeer.clear();
    closeUsb();
}

QString UsbIo::checkDev(int id, libusb_device *dev)
{
    if (!isBoard(dev))
        return QString();
    libusb_device_handle *probe = nullptr;
    const int e = libusb_open(dev, &probe);
    if (e != 0) {
        announced.insert(id);
        QMessageBox::information(nullptr, tr("USB error"),
                                 tr("Failed to connect. Error: %1").arg(e));
        return QString();
    }
    if (!claim(probe))
        return QString();
    const QString product = takeProduct(id, dev, probe, announced);
    if (probe)
        release(probe);
    return product;
}

bool UsbIo::open(int id)
{
    if (!DevIo::scanEnabled)
        return false;
    if (handle) {
        qDebug("already open");
        return false;
    }
    libusb_device *dev = usbReady ? devices.value(id) : nullptr;
    if (!dev || !openHandle(id, dev, announced))
        return false;
    return identify(id, announced);
}

bool UsbIo::mayOpen() const
{
    return DevIo::scanEnabled;
}

void UsbIo::forgetBoards()
{
    for (libusb_device *dev : qAsConst(devices))
        libusb_unref_device(dev);
    devices.clear();
}
