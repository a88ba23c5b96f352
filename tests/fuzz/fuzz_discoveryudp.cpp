// Feeds the input as datagrams that reach the USB link's UDP socket from boards on the
// local network, in batches. Each batch is read as the socket's readyRead reads it, then
// the opening the link schedules runs, and the board it asks answers the identification
// request with a reply the input gives.
// Checked: only the exact two-byte answer from the boards' port counts, and neither while
// the scan flag is clear nor from a board refused before; of several answers in a batch
// the last sender alone is asked, once; the triple is taken only from a whole
// identification reply; the board is then connected exactly when the model choice accepts
// it, or refused, with a box the first time the board is refused in the link's run; while
// a board is connected answers wait unread.
//
// Input: batches. Each: a control byte (0x01 the connected board is closed first, 0x02 the
// scan flag is clear, its bits 2 to 4 the number of datagrams), per datagram a source byte
// (which board sends it), a size byte (up to 16) and the bytes; then the identification
// reply, a size byte (up to 69) and the bytes. The model choice accepts a triple whose
// first word is below 0x8000.
#include "fuzzapp.h"
#include "fuzzsupport.h"
#include "fuzzudpboards.h"
#include "modalanswerer.h"
#include "testbytes.h"

#include "devio.h"
#include "modelchoice.h"
#include "usbio.h"

#include <QCoreApplication>
#include <QTimer>

#include <libusb.h>

#include <cstring>

namespace {

FuzzUdpBoards *boards = nullptr;
QByteArray reply;

bool accepts(quint16 a, quint16, quint16)
{
    return a < 0x8000;
}

bool isAnswer(const FuzzUdpBoards::Datagram &d)
{
    return d.at != FuzzUdpBoards::OtherPort && d.data.size() == 2 && d.data.at(0) == 0x00
           && d.data.at(1) == 0x0A;
}

QByteArray take(fuzz::Reader &in, int size)
{
    const int n = int(qMin<size_t>(size_t(size), in.left()));
    return QByteArray(reinterpret_cast<const char *>(in.take(size_t(n))), n);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::requirePrivateNetwork();
    fuzz::startApplication();
    // Each input makes a link of its own; with the default context held here, its
    // libusb_init and libusb_exit only count references instead of starting and stopping
    // the library each time.
    libusb_init(nullptr);
    ModelChoice::registry = accepts;
    boards = new FuzzUdpBoards;
    // A board asked to identify itself answers at once with the reply of its batch.
    boards->onDatagram = [](FuzzUdpBoards::Source at, const QByteArray &) {
        boards->send(at, reply);
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Reader in(data, size);
    DevIo::scanEnabled = true;
    auto *link = new UsbIo(nullptr);
    link->scanTimer->stop();
    int connections = 0;
    QObject::connect(link, &UsbIo::connected, [&connections] {
        ++connections;
        DevIo::scanEnabled = false;
    });
    ModalAnswerer answerer;

    // What the link has been told and decided, as its rules give it.
    bool connected = false;
    bool refused[FuzzUdpBoards::Sources] = {};
    bool boxed[FuzzUdpBoards::Sources] = {};
    QList<FuzzUdpBoards::Datagram> unread;
    int boxes = 0;
    int opened = 0;

    while (!in.atEnd()) {
        const uint8_t control = in.byte();
        if ((control & 0x01) && connected) {
            link->close();
            connected = false;
            DevIo::scanEnabled = true;
        }
        if (!connected)
            DevIo::scanEnabled = !(control & 0x02);
        const int count = (control >> 2) & 0x07;
        for (int i = 0; i < count; ++i) {
            const auto from = FuzzUdpBoards::Source(in.byte() % FuzzUdpBoards::Sources);
            const QByteArray datagram = take(in, in.byte() % 17);
            boards->send(from, datagram);
            unread.append({from, datagram});
        }
        reply = take(in, in.byte() % 70);

        fuzz::settleLoopback();
        link->pendingUdpData();
        int asked = -1;
        if (!connected) {
            for (const FuzzUdpBoards::Datagram &d : qAsConst(unread)) {
                if (isAnswer(d) && DevIo::scanEnabled && !refused[d.at])
                    asked = d.at;
            }
            unread.clear();
        }

        const int before = boards->received.size();
        quint16 ver[3];
        std::memcpy(ver, link->ver, sizeof ver);
        // As the timer the link started would, without waiting for it.
        link->udpOpen();
        boards->collect();

        if (asked < 0) {
            FUZZ_CHECK(boards->received.size() == before);
            FUZZ_CHECK(std::memcmp(ver, link->ver, sizeof ver) == 0);
            FUZZ_CHECK(answerer.boxes == boxes);
            continue;
        }
        FUZZ_CHECK(boards->received.size() == before + 1);
        const FuzzUdpBoards::Datagram &request = boards->received.last();
        FUZZ_CHECK(request.at == asked && request.data == QByteArray("\x01\x00", 2));
        const QByteArray taken = reply.left(64);
        const bool identified = taken.size() == 8 && taken.at(0) == 0x01
                                && (taken.at(1) & 0x03) == 0x02;
        if (!identified) {
            FUZZ_CHECK(std::memcmp(ver, link->ver, sizeof ver) == 0);
        } else {
            for (int i = 0; i < 3; ++i)
                FUZZ_CHECK(link->ver[i] == word(taken, 2 + 2 * i));
            if (accepts(link->ver[0], 0, 0)) {
                connected = true;
                ++opened;
                std::fill(refused, refused + FuzzUdpBoards::Sources, false);
                FUZZ_CHECK(link->udpPeer.isEqual(boards->address(request.at),
                                                 QHostAddress::TolerantConversion));
            } else {
                refused[asked] = true;
                if (!boxed[asked]) {
                    boxed[asked] = true;
                    ++boxes;
                    FUZZ_CHECK(answerer.lastTitle
                               == QCoreApplication::translate("UsbIo", "UDP error"));
                }
            }
        }
        FUZZ_CHECK(connections == opened);
        FUZZ_CHECK(answerer.boxes == boxes);
        FUZZ_CHECK(connected != link->udpPeer.isNull());
    }
    delete link;
    // The timers the link started are gone with it; their records go on the next pass.
    QCoreApplication::processEvents();
    boards->collect();
    boards->received.clear();
    DevIo::scanEnabled = true;
    return 0;
}
