#pragma once

#include <QString>

class SimUsbDevice;

// The emulated USB bus: one umockdev testbed for the whole process. Create it before
// the first libusb_init, or libusb never sees its devices. Its devices work only in a
// process that runs under umockdev's preload library.
class SimUsbBus
{
public:
    SimUsbBus();
    ~SimUsbBus();
    SimUsbBus(const SimUsbBus &) = delete;
    SimUsbBus &operator=(const SimUsbBus &) = delete;

    // True when this process runs under umockdev's preload library.
    bool inMockEnvironment() const;
    QString rootDir() const;

    // Routes the ioctls of a device node to device (null: every ioctl fails with
    // ENODEV). umockdev takes one handler per node for the life of the testbed, so a
    // node keeps its handler when its device goes.
    bool route(const QString &node, SimUsbDevice *device);
    bool addDevice(const QString &description);
    void uevent(const QString &sysPath, const QString &action);
    void removeDevice(const QString &sysPath);

private:
    struct Private;
    Private *d;
};
