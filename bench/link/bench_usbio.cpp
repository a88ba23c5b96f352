// Exchange cost of the USB and UDP link against the board simulator.
// Run inside a private network namespace, under umockdev for the USB part:
//   tests/harness/vqtest --net --usb build/bench/link/bench_usbio [exchanges]
// UDP: readCfg exchanges of 60 bytes through UsbIo versus a plain socket ping-pong of the
// same frames in the same thread; USB: the same readCfg over the emulated device.

#include "benchsupport.h"
#include "devio.h"
#include "netguard.h"
#include "recordingmodel.h"
#include "simboard.h"
#include "simudp.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "usbio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUdpSocket>

#include <cstdio>
#include <memory>

namespace {

// Returns an opened link with scanning stopped, or null when the connected signal does not come
// within 3 s. DevIo::scanEnabled stays false afterwards, so a caller that wants another link must
// set it again first.
std::unique_ptr<UsbIo> connectLink(SimBoard &board)
{
    std::unique_ptr<UsbIo> io(new UsbIo(nullptr));
    QSignalSpy connected(io.get(), &UsbIo::connected);
    QObject::connect(io.get(), &UsbIo::newDevice, io.get(),
                     [&io](const QString &, int id) { io->open(id); });
    if (!connected.wait(3000))
        return nullptr;
    io->scanTimer->stop();
    DevIo::scanEnabled = false;
    board.clearFrames();
    return io;
}

// The same request and reply bytes between two plain sockets, waiting the same way.
class PlainPingPong
{
public:
    PlainPingPong()
    {
        server.bind(QHostAddress::LocalHost, 9100);
        client.bind(QHostAddress::LocalHost, 9101);
        // Server and client share the thread, so this runs only while exchange waits in its event
        // loop; the cost of answering is part of the measured time.
        QObject::connect(&server, &QUdpSocket::readyRead, [this] {
            char in[64];
            QHostAddress from;
            quint16 port;
            // Drains the queue, because readyRead is not emitted again for datagrams left unread.
            while (server.hasPendingDatagrams()) {
                server.readDatagram(in, sizeof in, &from, &port);
                server.writeDatagram(reply, from, port);
            }
        });
    }

    bool exchange()
    {
        // Code 0x03, a zero, then address and count with the low byte first: 0x64 0x00 is offset
        // 100 and 0x3C 0x00 is 60 bytes.
        static const char request[6] = {0x03, 0x00, 0x64, 0x00, 0x3C, 0x00};
        client.writeDatagram(request, sizeof request, QHostAddress::LocalHost, 9100);
        waitForDatagram(client);
        char in[64];
        // After a timeout readDatagram returns -1, so a lost reply comes out as false and is
        // counted as a failure.
        return client.readDatagram(in, sizeof in) == 64;
    }

private:
    QUdpSocket server;
    QUdpSocket client;
    QByteArray reply = QByteArray(64, char(0x5A));
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int exchanges = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    if (!benchEnvironmentReady())
        return 2;
    // The testbed must exist before the first libusb_init.
    SimUsbBus bus;

    SimBoard board;
    // The lambda reads board.triple at each call through a reference, so board has to outlive the
    // model; the order of declaration sees to that.
    RecordingModel model("Bench", nullptr, [&board](RecordingModel *, quint16 a, quint16 b,
                                                    quint16 c) {
        return a == board.triple[0] && b == board.triple[1] && c == board.triple[2];
    });
    unsigned char buf[64];
    const auto readCfg = [&buf](UsbIo *io) {
        // Offsets advance by 60 and wrap at 8100 = 135 * 60: exchange 134 reads at 8040, exchange
        // 135 at 0 again, so the read never passes 8100.
        return [io, &buf](int i) { return io->readCfg(buf, (i * 60) % 8100, 60); };
    };

    Run udpRun;
    Run plainRun;
    {
        // The block ends the UDP board and its link before the USB part starts, leaving the
        // emulated device as the one board to find.
        SimUdp udp(&board);
        if (!udp.start()) {
            std::fprintf(stderr, "cannot bind the board's port\n");
            return 1;
        }
        std::unique_ptr<UsbIo> io = connectLink(board);
        if (!io) {
            std::fprintf(stderr, "the link did not find the UDP board\n");
            return 1;
        }
        PlainPingPong plain;
        measurePair(exchanges, readCfg(io.get()), [&plain](int) { return plain.exchange(); },
                    &udpRun, &plainRun);
    }
    std::printf("%d exchanges of 60 bytes\n", exchanges);
    report("UsbIo::readCfg over UDP", udpRun);
    report("plain socket ping-pong", plainRun);
    std::printf("%-28s %9.2f wall %9.2f cpu\n", "ratio", udpRun.wallUs / plainRun.wallUs,
                udpRun.cpuUs / plainRun.cpuUs);

    if (!bus.inMockEnvironment()) {
        std::printf("USB: not under umockdev's preload library, skipped\n");
        return 0;
    }
    // connectLink switched scanning off for the whole program; the second link needs it on to find
    // its device.
    DevIo::scanEnabled = true;
    RecordingModel::clearRegistry();
    RecordingModel usbModel("Bench", nullptr, [&board](RecordingModel *, quint16 a, quint16 b,
                                                       quint16 c) {
        return a == board.triple[0] && b == board.triple[1] && c == board.triple[2];
    });
    SimUsbDevice device(&bus, &board, SimUsbDevice::Setup());
    device.plug();
    std::unique_ptr<UsbIo> io = connectLink(board);
    if (!io) {
        std::fprintf(stderr, "the link did not find the USB board\n");
        return 1;
    }
    report("UsbIo::readCfg over umockdev", measure(exchanges, readCfg(io.get())));
    return 0;
}
