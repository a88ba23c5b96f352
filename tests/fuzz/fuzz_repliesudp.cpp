// Feeds the input as a UDP board's replies to the USB link's commands, over real sockets
// on the loopback network: the link found the board through its own discovery and
// connected it, and each reply reaches the link's socket and its own receive path.
// Checked for every command: the request the board receives (nothing at all when a count
// is past its limit); whether the link accepts the reply, as the command table gives it
// (the datagram's first 64 bytes, the board's bits of the second byte cleared); what it
// copies into the caller's buffers, which are exactly as large as the command asks, and
// that a refused reply leaves them and the triple as they were; datagrams from another
// address during the wait are not the reply; datagrams queued after a reply are dropped
// before the next request; the board stays connected.
//
// Input: commands. Each: a kind byte, the command's arguments, then the board's answer: a
// byte (bits 0-1 datagrams from another address first, bits 2-3 datagrams after the
// reply, bit 4 the reply comes from another port of the board's address), the reply as a
// size byte (up to 69) and its bytes, then each further datagram the same way.
#include "fuzzapp.h"
#include "fuzzcommand.h"
#include "fuzzsupport.h"
#include "testbytes.h"
#include "fuzzudpboards.h"

#include "devio.h"
#include "modelchoice.h"
#include "usbio.h"

#include <QTimer>

#include <cstring>

namespace {

using fuzz::Command;

constexpr int dynBlock = 60;
const Command::Kind kinds[] = {Command::Versions,         Command::ReadCfg,
                               Command::ReadNvMem,        Command::ReadDynCfg,
                               Command::WriteCfg,         Command::WriteNvMem,
                               Command::WriteDynCfg,      Command::SaveCfg,
                               Command::WriteSerial,      Command::ReadMachineSetup,
                               Command::WriteMachineSetup};
const unsigned char codes[] = {1, 3, 6, 3, 4, 7, 4, 5, 8, 9, 10};

FuzzUdpBoards *boards = nullptr;
UsbIo *link = nullptr;

struct Answer
{
    QList<QByteArray> before;
    QByteArray reply;
    FuzzUdpBoards::Source from = FuzzUdpBoards::First;
    QList<QByteArray> after;
};
Answer answer;
bool answered = true;

bool accepts(quint16, quint16, quint16)
{
    return true;
}

// The request of c, or nothing when the link sends none.
QByteArray requestOf(const Command &c, unsigned char code)
{
    QByteArray r;
    r.append(char(code)).append('\0');
    switch (c.kind) {
    case Command::ReadCfg:
    case Command::ReadNvMem:
        if (c.count > DevIo::maxPayload)
            return QByteArray();
        r += u16(c.addr);
        r += u16(c.count);
        break;
    case Command::WriteCfg:
    case Command::WriteNvMem:
        if (c.count > DevIo::maxPayload)
            return QByteArray();
        r += u16(c.addr);
        r += c.data;
        break;
    case Command::ReadDynCfg:
        r += u32(c.req);
        break;
    case Command::WriteDynCfg:
        if (c.count > DevIo::maxPayload)
            return QByteArray();
        r.append(char(c.seq)).append(char(c.complete)) += c.data;
        break;
    case Command::WriteSerial: {
        const QByteArray text = QByteArray(c.data.constData()).left(15);
        r += text + QByteArray(16 - text.size(), '\0');
        break;
    }
    case Command::ReadMachineSetup:
        if (c.count > DevIo::maxPayload)
            return QByteArray();
        break;
    case Command::WriteMachineSetup:
        if (c.count > DevIo::maxPayload)
            return QByteArray();
        r += c.data;
        break;
    default:
        break;
    }
    return r;
}

// The outcome of c when the board answered with frame (as the link receives it).
fuzz::Outcome expected(const Command &c, unsigned char code, const QByteArray &frame)
{
    fuzz::Outcome r;
    r.out = fuzz::untouched(c, dynBlock);
    const int len = frame.size();
    if (len < 2 || word(frame, 0) != (code | 0x0200))
        return r;
    switch (c.kind) {
    case Command::Versions:
        r.ok = len == 8;
        break;
    case Command::ReadCfg:
    case Command::ReadNvMem:
        r.ok = len == c.count + 4 && word(frame, 2) == c.addr;
        if (r.ok)
            r.out = frame.mid(4);
        break;
    case Command::ReadDynCfg:
        r.ok = len >= 4;
        if (r.ok) {
            r.out[0] = char(len - 4);
            r.out[1] = frame.at(2);
            r.out[2] = frame.at(3);
            r.out.replace(3, len - 4, frame.mid(4));
        }
        break;
    case Command::WriteDynCfg:
        r.ok = true;
        break;
    case Command::WriteSerial:
        r.ok = len == 4 && word(frame, 2) != 0;
        break;
    case Command::ReadMachineSetup:
        r.ok = len == c.count + 2;
        if (r.ok)
            r.out = frame.mid(2);
        break;
    default:
        r.ok = len == 2;
        break;
    }
    return r;
}

QByteArray readDatagram(fuzz::Reader &in)
{
    return fuzz::takeBytes(in, in.byte() % 70);
}

void connectBoard()
{
    DevIo::scanEnabled = true;
    answered = false;
    answer = Answer();
    answer.reply = QByteArray::fromHex("0102030100010102");
    boards->send(FuzzUdpBoards::First, QByteArray("\x00\x0A", 2));
    link->pendingUdpData();
    link->udpOpen();
    DevIo::scanEnabled = false;
    FUZZ_CHECK(!link->udpPeer.isNull());
    boards->collect();
    boards->received.clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::requirePrivateNetwork();
    fuzz::startApplication();
    ModelChoice::registry = accepts;
    boards = new FuzzUdpBoards;
    // The board answers a request at once, as the input says.
    boards->onDatagram = [](FuzzUdpBoards::Source at, const QByteArray &) {
        if (at != FuzzUdpBoards::First || answered)
            return;
        answered = true;
        for (const QByteArray &d : qAsConst(answer.before))
            boards->send(FuzzUdpBoards::Second, d);
        boards->send(answer.from, answer.reply);
        for (const QByteArray &d : qAsConst(answer.after))
            boards->send(FuzzUdpBoards::First, d);
    };
    link = new UsbIo(nullptr);
    link->scanTimer->stop();
    connectBoard();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Reader in(data, size);
    while (!in.atEnd()) {
        const int pick = in.byte() % int(sizeof kinds / sizeof kinds[0]);
        const Command c = fuzz::readCommand(in, kinds[pick]);
        const unsigned char code = codes[pick];
        const uint8_t shape = in.byte();
        answer = Answer();
        answer.reply = readDatagram(in);
        answer.from = shape & 0x10 ? FuzzUdpBoards::OtherPort : FuzzUdpBoards::First;
        for (int i = 0; i < (shape & 0x03); ++i)
            answer.before.append(readDatagram(in));
        for (int i = 0; i < ((shape >> 2) & 0x03); ++i)
            answer.after.append(readDatagram(in));

        const QByteArray request = requestOf(c, code);
        quint16 ver[3];
        std::memcpy(ver, link->ver, sizeof ver);
        answered = request.isEmpty();
        const fuzz::Outcome got = fuzz::runCommand(link, c, dynBlock);
        // Late datagrams are in the link's queue before the next request.
        fuzz::settleLoopback();
        boards->collect();

        if (request.isEmpty()) {
            FUZZ_CHECK(boards->received.isEmpty());
            FUZZ_CHECK(!got.ok && got.out == fuzz::untouched(c, dynBlock));
            continue;
        }
        FUZZ_CHECK(boards->received.size() == 1);
        FUZZ_CHECK(boards->received.first().at == FuzzUdpBoards::First);
        FUZZ_CHECK(boards->received.first().data == request);
        boards->received.clear();

        // The frame as the link takes it: 64 bytes at most, the board's bits cleared.
        QByteArray frame = answer.reply.left(64);
        if (frame.size() >= 2)
            frame[1] = char(frame.at(1) & 0x03);
        const fuzz::Outcome want = expected(c, code, frame);
        FUZZ_CHECK(got.ok == want.ok);
        FUZZ_CHECK(got.out == want.out);
        if (c.kind == Command::Versions && got.ok) {
            for (int i = 0; i < 3; ++i)
                FUZZ_CHECK(link->ver[i] == word(frame, 2 + 2 * i));
        } else {
            FUZZ_CHECK(std::memcmp(ver, link->ver, sizeof ver) == 0);
        }
        FUZZ_CHECK(!link->udpPeer.isNull());
    }
    return 0;
}
