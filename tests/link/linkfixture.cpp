/*
 * Builds the simulated board, its transport and the link, and takes them down again. connectBoard
 * runs the whole sequence: start the board, create the link, wait for connected(), then stop
 * scanning and forget the discovery traffic. The registry and the scan flag are process-wide, so
 * both constructor and destructor reset them.
 */
#include "linkfixture.h"

#include "devio.h"
#include "recordingmodel.h"
#include "simudp.h"
#include "simusbdevice.h"
#include "usbio.h"

#include <QSignalSpy>
#include <QTimer>

LinkFixture::LinkFixture(SimUsbBus *bus)
    : bus(bus)
{
    RecordingModel::clearRegistry();
    DevIo::scanEnabled = true;
    // The check reads refuse and the triple at each call, so a test can change either after
    // construction.
    model = new RecordingModel("Sim", nullptr, [this](RecordingModel *, quint16 a, quint16 b,
                                                      quint16 c) {
        return !refuse && a == board.triple[0] && b == board.triple[1] && c == board.triple[2];
    });
}

LinkFixture::~LinkFixture()
{
    // The link goes first, while the transport and the model it worked with still exist.
    delete io;
    delete udp;
    delete usb;
    delete model;
    RecordingModel::clearRegistry();
    DevIo::scanEnabled = true;
}

bool LinkFixture::startBoard(Via via, const SimUsbDevice::Setup &setup)
{
    if (via == Udp) {
        udp = new SimUdp(&board);
        return udp->start();
    }
    usb = new SimUsbDevice(bus, &board, setup);
    return usb->plug();
}

void LinkFixture::createLink(bool openAnnounced)
{
    io = new UsbIo(nullptr);
    // The scan flag follows the connection, as the main window keeps it.
    connect(io, &UsbIo::connected, io, [] { DevIo::scanEnabled = false; });
    connect(io, &UsbIo::disconnected, io, [] { DevIo::scanEnabled = true; });
    if (openAnnounced) {
        UsbIo *link = io;
        connect(io, &UsbIo::newDevice, io, [link](const QString &, int id) { link->open(id); });
    }
}

bool LinkFixture::connectBoard(Via via, const SimUsbDevice::Setup &setup)
{
    if (!startBoard(via, setup))
        return false;
    createLink();
    // The spy sees only signals sent after this point, so connected() has to come from the event
    // loop.
    QSignalSpy connected(io, &UsbIo::connected);
    if (!connected.wait(3000))
        return false;
    // From here on the test drives the link; no scan runs in between.
    io->scanTimer->stop();
    // Drops the frames of the discovery, so frames() starts with the test's own traffic.
    board.clearFrames();
    return true;
}

QList<QByteArray> LinkFixture::frames(Via via) const
{
    return board.received(via == Udp ? SimBoard::Frame::Udp : SimBoard::Frame::Usb);
}
