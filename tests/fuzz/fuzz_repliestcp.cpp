// Feeds the input as a network bridge's replies to the network link's commands, over a
// real TCP connection on the loopback network that the link opened to the board its
// discovery found; each reply reaches the link's socket and its own receive path, in the
// pieces the input gives.
// Checked for every command: the frames the board receives (nothing when a count or a
// frame is past its limit); whether the link accepts the reply, as the command table
// gives it; what it copies into the caller's buffers, which are exactly as large as the
// command asks, and that a refused reply leaves them, the triple and the version text as
// they were; the login's version text (up to its first NUL) and the triple it gives;
// bytes after a reply are dropped before the next request; a reply cut short by the
// board closing the connection fails, the link reports the board gone, and from then on
// sends nothing: the commands that await a reply fail, the others succeed.
//
// Input: a byte whose bit 0 addresses the bridge board itself, then commands. Each: a
// kind byte, the command's arguments, and for a command that awaits a reply the board's
// bytes: a size byte (a frame and what may follow it), a byte of the points where they are
// cut into pieces, and the bytes. Bytes that end inside a frame are followed by the board
// closing the connection.
#include "fuzzapp.h"
#include "fuzzcommand.h"
#include "fuzzsupport.h"
#include "testbytes.h"

#include "devio.h"
#include "modelchoice.h"
#include "tcpio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <cstring>

namespace {

using fuzz::Command;

constexpr int dynBlock = DevIo::maxDynBlock;
const Command::Kind kinds[] = {Command::Versions,   Command::ReadCfg,  Command::ReadNvMem,
                               Command::ReadDynCfg, Command::WriteCfg, Command::WriteNvMem,
                               Command::WriteDynCfg, Command::SaveCfg, Command::Login,
                               Command::Reset,      Command::Firmware};

// A request the board expects, and what it answers.
struct Expected
{
    QByteArray request;
    bool replies = false;
    QList<QByteArray> pieces;
    bool closes = false;
};

class Board : public QObject
{
public:
    Board()
    {
        server = new QTcpServer(this);
        if (!server->listen(QHostAddress::LocalHost)) {
            fprintf(stderr, "cannot listen\n");
            abort();
        }
        connect(server, &QTcpServer::newConnection, this, [this] { take(); });
    }

    // Reads what the link sent so far, waiting for it when told.
    void drain(int waitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (socket && !queue.isEmpty() && clock.elapsed() < waitMs) {
            if (!socket->waitForReadyRead(waitMs - int(clock.elapsed())))
                break;
            read();
        }
    }

    QTcpServer *server;
    QTcpSocket *socket = nullptr;
    QList<Expected> queue;
    // Requests that were not the ones expected, or came when none was.
    int wrong = 0;
    int frames = 0;

private:
    void take()
    {
        while (QTcpSocket *next = server->nextPendingConnection()) {
            if (socket)
                socket->deleteLater();
            socket = next;
            // Pieces leave at once, not held back until the last one is acknowledged.
            next->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            pending.clear();
            connect(next, &QTcpSocket::readyRead, this, [this, next] {
                if (next == socket)
                    read();
            });
        }
    }

    void read()
    {
        pending += socket->readAll();
        while (pending.size() >= 2 && pending.size() >= 2 + quint8(pending.at(1))) {
            const int n = 2 + quint8(pending.at(1));
            const QByteArray frame = pending.left(n);
            pending.remove(0, n);
            ++frames;
            if (queue.isEmpty() || queue.first().request != frame) {
                ++wrong;
                continue;
            }
            const Expected e = queue.takeFirst();
            if (e.replies)
                answer(e.pieces, e.closes);
        }
    }

    void answer(QList<QByteArray> pieces, bool closes)
    {
        QTcpSocket *to = socket;
        to->write(pieces.takeFirst());
        to->flush();
        if (!pieces.isEmpty()) {
            // The rest in a later turn of the event loop.
            QTimer::singleShot(0, this, [this, to, pieces, closes] {
                if (to == socket)
                    answer(pieces, closes);
            });
        } else if (closes) {
            to->disconnectFromHost();
        }
    }

    QByteArray pending;
};

Board *board = nullptr;
TcpIo *link = nullptr;
int gone = 0;

bool accepts(quint16, quint16, quint16)
{
    return true;
}

QByteArray frameOf(unsigned char code, const QByteArray &payload)
{
    return QByteArray(1, char(code)) + char(payload.size()) + payload;
}

unsigned char codeOf(const Command &c, unsigned char target)
{
    switch (c.kind) {
    case Command::Versions:
        return 0x02;
    case Command::ReadCfg:
    case Command::ReadDynCfg:
        return 0x04;
    case Command::WriteCfg:
    case Command::WriteDynCfg:
        return 0x05;
    case Command::SaveCfg:
        return 0x06;
    case Command::ReadNvMem:
        return 0x07;
    case Command::WriteNvMem:
        return 0x08;
    case Command::Login:
        return target;
    case Command::Reset:
        return target | 0x0E;
    default:
        return target | 0x0F;
    }
}

// The frame the link sends for c, or nothing when c is past its limit.
QByteArray requestOf(const Command &c, unsigned char code)
{
    QByteArray p;
    switch (c.kind) {
    case Command::ReadCfg:
    case Command::ReadNvMem:
        if (c.count > DevIo::maxPayload)
            return QByteArray();
        p += u16(c.addr);
        p.append(char(c.count));
        break;
    case Command::WriteCfg:
    case Command::WriteNvMem:
        if (c.count > DevIo::maxPayload)
            return QByteArray();
        p += u16(c.addr);
        p += c.data;
        break;
    case Command::ReadDynCfg:
        p += u32(c.req);
        break;
    case Command::WriteDynCfg:
        if (c.count > DevIo::maxPayload)
            return QByteArray();
        p.append(char(c.seq)).append(char(c.complete)) += c.data;
        break;
    case Command::Login:
        p = QString::fromUtf8(c.data).toUtf8();
        if (p.size() > TcpIo::maxPassword)
            return QByteArray();
        break;
    case Command::Firmware:
        if (c.data.size() > DevIo::maxFirmwareFrame)
            return QByteArray();
        p += u16(c.param);
        p += c.data;
        break;
    default:
        break;
    }
    return frameOf(code, p);
}

bool awaitsReply(const Command &c)
{
    switch (c.kind) {
    case Command::Versions:
    case Command::ReadCfg:
    case Command::ReadNvMem:
    case Command::ReadDynCfg:
    case Command::Login:
    case Command::Firmware:
        return true;
    default:
        return false;
    }
}

// The outcome of c when the reply frame was complete.
fuzz::Outcome expected(const Command &c, unsigned char code, const QByteArray &frame)
{
    fuzz::Outcome r;
    r.out = fuzz::untouched(c, dynBlock);
    if (quint8(frame.at(0)) != code)
        return r;
    const int length = quint8(frame.at(1));
    const QByteArray payload = frame.mid(2);
    switch (c.kind) {
    case Command::Versions:
        r.ok = length == 6;
        break;
    case Command::ReadCfg:
    case Command::ReadNvMem:
        r.ok = length == c.count + 2 && word(payload, 0) == c.addr;
        if (r.ok)
            r.out = payload.mid(2);
        break;
    case Command::ReadDynCfg:
        r.ok = length >= 2;
        if (r.ok) {
            r.out[0] = char(length - 2);
            r.out[1] = payload.at(0);
            r.out[2] = payload.at(1);
            r.out.replace(3, length - 2, payload.mid(2));
        }
        break;
    case Command::Login:
        r.ok = length != 0;
        break;
    case Command::Firmware:
        r.ok = length == 6;
        break;
    default:
        break;
    }
    return r;
}

// The login's version text, and its triple where the text plainly begins with two
// numbers or with no digit at all.
void checkLogin(const QByteArray &payload)
{
    const int end = payload.indexOf('\0');
    const QString text = QString::fromUtf8(payload.left(end < 0 ? payload.size() : end));
    FUZZ_CHECK(link->versionText == text);
    FUZZ_CHECK(link->ver[1] == 0xE000 && link->ver[2] == 0);
    if (text.isEmpty() || !text.at(0).isDigit()) {
        FUZZ_CHECK(link->ver[0] == 0);
        return;
    }
    // Up to 9 plain digits each, so that both fit; anything else is not judged here.
    int at = 0;
    unsigned int numbers[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const int from = at;
        while (at < text.size() && at - from < 9 && text.at(at) >= '0' && text.at(at) <= '9')
            numbers[i] = numbers[i] * 10 + unsigned(text.at(at++).unicode() - '0');
        if (at == from || (at < text.size() && text.at(at).isDigit()))
            return;
        if (i == 0) {
            if (at >= text.size() || text.at(at) != '.')
                return;
            ++at;
        }
    }
    FUZZ_CHECK(link->ver[0] == quint16(numbers[0] << 8 | numbers[1]));
}

void connectLink()
{
    DevIo::scanEnabled = true;
    board->queue = {{QByteArray("\x02\x00", 2), true,
                     {QByteArray::fromHex("0206030100010102")}, false}};
    const bool ok = link->open(0);
    DevIo::scanEnabled = false;
    FUZZ_CHECK(ok && link->tcp && board->queue.isEmpty());
    // Frames leave as the link writes them, without waiting for the board's
    // acknowledgements; how they are cut on the way is the same to both ends.
    link->tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::requirePrivateNetwork();
    fuzz::startApplication();
    ModelChoice::registry = accepts;
    board = new Board;
    link = new TcpIo(nullptr);
    link->findChild<QTimer *>()->stop();
    QObject::connect(link, &TcpIo::disconnected, [] { ++gone; });
    // The board is found as the link finds a bridge: its answer comes from the address
    // and port it serves on.
    QUdpSocket answers;
    if (!answers.bind(QHostAddress::LocalHost, board->server->serverPort())) {
        fprintf(stderr, "cannot bind the answer's port\n");
        abort();
    }
    answers.writeDatagram(QByteArray("DSCRFUZZ\0\0\0\0", 12), QHostAddress::LocalHost,
                          TcpIo::linkPort);
    link->pendingUdpData();
    FUZZ_CHECK(link->found.size() == 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Reader in(data, size);
    if (!link->tcp)
        connectLink();
    board->wrong = 0;
    link->target = in.byte() & 0x01 ? TcpIo::bridgeTarget : 0;
    const int goneBefore = gone;

    while (!in.atEnd()) {
        const int pick = in.byte() % int(sizeof kinds / sizeof kinds[0]);
        const Command c = fuzz::readCommand(in, kinds[pick]);
        const bool awaits = awaitsReply(c);
        QByteArray bytes;
        QList<QByteArray> pieces;
        if (awaits) {
            const int n = in.byte();
            const uint8_t cuts = in.byte();
            bytes = fuzz::takeBytes(in, size_t(n));
            // Cut points inside the frame only, so that whatever follows the frame comes
            // with its last piece.
            const int frameEnd = bytes.size() >= 2 ? qMin(bytes.size(), 2 + quint8(bytes.at(1)))
                                                   : bytes.size();
            int at = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int point = bit < 2 ? bit + 1 : (frameEnd * bit) / 8;
                if ((cuts >> bit & 1) && point > at && point < frameEnd) {
                    pieces.append(bytes.mid(at, point - at));
                    at = point;
                }
            }
            pieces.append(bytes.mid(at));
        }
        const bool complete = bytes.size() >= 2 && bytes.size() >= 2 + quint8(bytes.at(1));
        const bool open = link->tcp;
        // As the opening of a bridge board does before its login.
        if (c.kind == Command::Login)
            link->target = TcpIo::bridgeTarget;
        const unsigned char code = codeOf(c, link->target);
        const QByteArray request = requestOf(c, code);
        if (open && !request.isEmpty())
            board->queue.append({request, awaits, pieces, awaits && !complete});
        const quint16 verBefore[3] = {link->ver[0], link->ver[1], link->ver[2]};
        const QString textBefore = link->versionText;

        fuzz::Outcome got;
        if (c.kind == Command::Login)
            got.ok = link->versionsString(QString::fromUtf8(c.data));
        else if (c.kind == Command::Reset)
            got.ok = link->reset();
        else if (c.kind == Command::Firmware)
            got.ok = link->frmData(c.param, c.data);
        else
            got = fuzz::runCommand(link, c, dynBlock);

        fuzz::Outcome want;
        want.out = fuzz::untouched(c, dynBlock);
        if (request.isEmpty() || !open) {
            // Past its limit, or without a connection: nothing sent, only a write that
            // got past its limit succeeds.
            want.ok = !request.isEmpty() && !awaits;
        } else if (!awaits) {
            want.ok = true;
        } else if (complete) {
            want = expected(c, code, bytes.left(2 + quint8(bytes.at(1))));
            FUZZ_CHECK(board->queue.isEmpty());
        } else {
            FUZZ_CHECK(!link->tcp && gone == goneBefore + 1);
        }
        FUZZ_CHECK(got.ok == want.ok);
        FUZZ_CHECK(got.out == want.out);
        const bool verSet = got.ok && (c.kind == Command::Versions || c.kind == Command::Login);
        if (!verSet) {
            FUZZ_CHECK(std::memcmp(verBefore, link->ver, sizeof verBefore) == 0);
            FUZZ_CHECK(link->versionText == textBefore);
        } else if (c.kind == Command::Versions) {
            for (int i = 0; i < 3; ++i)
                FUZZ_CHECK(link->ver[i] == word(bytes, 2 + 2 * i));
        } else {
            checkLogin(bytes.mid(2, quint8(bytes.at(1))));
        }
    }
    // The board takes in the frames that needed no reply.
    if (link->tcp)
        link->tcp->flush();
    board->drain(2000);
    FUZZ_CHECK(board->wrong == 0);
    FUZZ_CHECK(board->queue.isEmpty() || !link->tcp);
    board->queue.clear();
    FUZZ_CHECK(gone - goneBefore <= 1);
    return 0;
}
