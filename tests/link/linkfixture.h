#pragma once

#include "simboard.h"
#include "simusbdevice.h"

#include <QObject>

class RecordingModel;
class SimUdp;
class SimUsbBus;
class UsbIo;

// One simulated board and a link that found and opened it through its own discovery,
// over UDP or over emulated USB. The model accepts exactly the board's triple, unless
// told to refuse.
class LinkFixture : public QObject
{
    Q_OBJECT

public:
    enum Via { Udp, Usb };

    explicit LinkFixture(SimUsbBus *bus);
    ~LinkFixture() override;

    // Starts the board on via, creates the link and waits for connected().
    bool connectBoard(Via via, const SimUsbDevice::Setup &setup = SimUsbDevice::Setup());
    // Starts the board only; the link is created by createLink.
    bool startBoard(Via via, const SimUsbDevice::Setup &setup = SimUsbDevice::Setup());
    // Creates the link; like the main window it clears the scan flag while connected and,
    // when asked, opens each announced board at once.
    void createLink(bool openAnnounced = true);
    // The frames the board received over via since the last clearFrames.
    QList<QByteArray> frames(Via via) const;

    SimUsbBus *bus;
    SimBoard board;
    SimUdp *udp = nullptr;
    SimUsbDevice *usb = nullptr;
    RecordingModel *model = nullptr;
    // The model refuses every board while set.
    bool refuse = false;
    UsbIo *io = nullptr;
};
