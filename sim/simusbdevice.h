#pragma once

#include <QByteArray>
#include <QString>

class SimBoard;
class SimUsbBus;

// One board on the emulated USB bus: its descriptors, and the usbdevfs requests that
// libusb makes of its device node, served from umockdev's worker thread. Bulk OUT
// frames go to the board; its reply waits for the next bulk IN.
class SimUsbDevice
{
public:
    struct Setup
    {
        int bus = 1;
        int devnum = 2;
        quint16 vendorId = 0x04D8;
        quint16 productId = 0x3101;
        QByteArray product = "VQ01R66";
        // String index of the product name; 0: the device names none.
        int productIndex = 2;
        // The device node cannot be opened.
        bool unopenable = false;
        // errno of setting the configuration and of claiming the interface (0: success).
        int configurationErrno = 0;
        int claimErrno = 0;
        // String descriptor requests stall.
        bool stringsFail = false;
        // String descriptor requests are never answered, until the host gives up on them.
        bool stringsSilent = false;
    };

    SimUsbDevice(SimUsbBus *bus, SimBoard *board, const Setup &setup);
    ~SimUsbDevice();
    SimUsbDevice(const SimUsbDevice &) = delete;
    SimUsbDevice &operator=(const SimUsbDevice &) = delete;

    // Adds the device to the bus (an "add" uevent).
    bool plug();
    // The cable is pulled: a "remove" uevent, and every ioctl fails with ENODEV. A board
    // that leaves through its fault is pulled at once and removed from the bus from the
    // main thread's event loop.
    void unplug();
    bool plugged() const;

    int id() const;
    QString devNode() const;
    QString sysPath() const;

    // How often the device was opened (its capabilities asked), configured, claimed,
    // released, and had its IN endpoint's halt cleared.
    struct Counts
    {
        int opens = 0;
        int configurations = 0;
        int claims = 0;
        int releases = 0;
        int clearHalts = 0;
    };
    Counts counts() const;

    // Called by the bus for each ioctl on the node; true when handled.
    bool handleIoctl(void *client);
    // Called by the bus when a file descriptor on the node was closed.
    void clientGone(void *client);

    SimBoard *board;
    const Setup setup;

private:
    QString description() const;
    // Every ioctl fails from now on; under the device's lock.
    void pull();
    // The board has gone: the next request fails, and the removal follows from the main
    // thread's event loop; under the device's lock.
    void leave();
    // Pulls the device, and announces its removal from the testbed with a "remove"
    // uevent; main thread only.
    void announceRemoval();

    struct Private;
    Private *d;
    SimUsbBus *bus;
};
