#include "simboard.h"

#include "littleendian.h"

#include <QMutexLocker>

namespace {

int word(const QByteArray &frame, int at)
{
    return LittleEndian::readU16(frame.constData() + at);
}

void appendWord(QByteArray &out, int value)
{
    char bytes[2];
    LittleEndian::writeU16(bytes, unsigned(value));
    out.append(bytes, 2);
}

QByteArray header(int code)
{
    QByteArray out;
    out.append(char(code));
    out.append(char(0x02));
    return out;
}

} // namespace

SimBoard::SimBoard()
    : cfg(cfgSize, char(0xFF))
    , nvm(nvmSize, char(0xFF))
    , serial(serialSize, '\0')
    , machineSetup(setupSize, char(0xFF))
    , controllerName("SIMBOARD")
{
}

void SimBoard::addFault(const Fault &fault)
{
    QMutexLocker lock(&mutex);
    faults.append(fault);
}

void SimBoard::clearFaults()
{
    QMutexLocker lock(&mutex);
    faults.clear();
}

QList<SimBoard::Frame> SimBoard::frames() const
{
    QMutexLocker lock(&mutex);
    return log;
}

QList<QByteArray> SimBoard::received(Frame::Via via) const
{
    QMutexLocker lock(&mutex);
    QList<QByteArray> out;
    for (const Frame &frame : log) {
        if (frame.via == via)
            out.append(frame.data);
    }
    return out;
}

void SimBoard::clearFrames()
{
    QMutexLocker lock(&mutex);
    log.clear();
}

SimBoard::Answer SimBoard::serve(const Frame &frame)
{
    QMutexLocker lock(&mutex);
    log.append(frame);
    const QByteArray &in = frame.data;

    Answer answer;
    answer.reply = answerFrame(in);
    // Decided before the faults run, so a WrongLength fault cannot make the board answer a frame
    // it refused.
    answer.replies = !answer.reply.isEmpty();
    const int command = in.isEmpty() ? -1 : quint8(in.at(0));
    // Elsewhere the address stays -1, and a fault that names an address does not match. Refused
    // frames are matched too, and use up shots.
    const bool memoryForm = triple[1] != dynamicClass
                            && (command == 3 || command == 4 || command == 6 || command == 7);
    const int address = memoryForm && in.size() >= 4 ? word(in, 2) : -1;
    applyFaults(answer, command, address);
    if (observer)
        observer(frame, answer);
    return answer;
}

SimBoard::Answer SimBoard::serveBridge(const Frame &frame)
{
    QMutexLocker lock(&mutex);
    log.append(frame);
    const QByteArray &in = frame.data;

    Answer answer;
    int command = -1;
    int address = -1;
    if (frame.via == Frame::Tcp) {
        // bridgeFrame goes to answerFrame and not to serve, which would lock the mutex a second
        // time, log the frame twice and run the faults twice.
        answer.reply = bridgeFrame(in);
        command = in.isEmpty() ? -1 : quint8(in.at(0));
        // The bridge codes are one above the USB commands they stand for, and faults on this link
        // match the bridge code.
        const bool memoryForm = triple[1] != dynamicClass
                                && (command == 4 || command == 5 || command == 7 || command == 8);
        if (memoryForm && in.size() >= 4)
            address = word(in, 2);
    } else if (in == "DSCR") {
        command = 0;
        answer.reply = "DSCR" + controllerName.toLatin1().leftJustified(8, '\0', true);
        if (!bridgeName.isEmpty())
            answer.reply += bridgeName.toUtf8().leftJustified(12, '\0', true);
    }
    answer.replies = !answer.reply.isEmpty();
    applyFaults(answer, command, address);
    if (observer)
        observer(frame, answer);
    return answer;
}

// Goes through the faults in the order they were added, and each match works on what the earlier
// ones left, so several can combine on one frame. With after 2 and shots 1, two matching frames
// pass, the third is spoilt and the fault is gone.
void SimBoard::applyFaults(Answer &answer, int command, int address)
{
    for (int i = 0; i < faults.size();) {
        Fault &fault = faults[i];
        if ((fault.command != -1 && fault.command != command)
            || (fault.address != -1 && fault.address != address)) {
            ++i;
            continue;
        }
        if (fault.after > 0) {
            --fault.after;
            ++i;
            continue;
        }
        switch (fault.kind) {
        case Fault::NoReply:
            answer.replies = false;
            break;
        case Fault::WrongLength:
            if (fault.value >= 0)
                answer.reply.append(QByteArray(fault.value, char(0xEE)));
            else
                answer.reply.chop(-fault.value);
            break;
        case Fault::WrongAddress:
            if (answer.reply.size() >= 4) {
                // The mask wraps the sum to 16 bits: 0xFFFF plus 1 is echoed as 0, and 0 plus -1
                // as 0xFFFF.
                const int echoed = (word(answer.reply, 2) + fault.value) & 0xFFFF;
                answer.reply[2] = char(echoed & 0xFF);
                answer.reply[3] = char(echoed >> 8);
            }
            break;
        case Fault::StatusByte:
            if (answer.reply.size() >= 2)
                answer.reply[1] = char(fault.value);
            break;
        case Fault::Stall:
            answer.stall = true;
            answer.replies = false;
            break;
        case Fault::Delay:
            answer.delayMs = fault.delayMs;
            break;
        case Fault::Stray:
            answer.strays += fault.value;
            break;
        case Fault::SecondAddress:
            answer.secondAddress = true;
            answer.delayMs = fault.delayMs;
            break;
        case Fault::Trickle:
            answer.trickleMs = fault.delayMs;
            break;
        case Fault::Leave:
            answer.leaves = true;
            break;
        }
        // Removal moves the next fault into slot i, so i advances only when the fault stays. A
        // shots of -1 is not counted down.
        if (fault.shots > 0 && --fault.shots == 0)
            faults.removeAt(i);
        else
            ++i;
    }
    if (!answer.replies)
        answer.reply.clear();
}

// Carries out one frame of command byte, zero byte and payload. An empty result stands for no
// answer, which is how a malformed, unknown or out-of-range request ends.
QByteArray SimBoard::answerFrame(const QByteArray &in)
{
    if (in.size() < 2 || in.at(1) != 0)
        return QByteArray();
    const int command = quint8(in.at(0));
    const bool dynamic = triple[1] == dynamicClass;
    QByteArray out;
    switch (command) {
    case 0:
        if (in.size() != 2)
            return QByteArray();
        out.append('\0');
        out.append(char(0x0A));
        return out;
    case 1:
        if (in.size() != 2)
            return QByteArray();
        out = header(1);
        for (quint16 w : triple)
            appendWord(out, w);
        return out;
    case 3:
        return dynamic ? dynamicBlock(in) : memoryRead(in, cfg);
    case 4:
        return dynamic ? dynamicWrite(in) : memoryWrite(in, cfg);
    case 5:
        if (in.size() != 2)
            return QByteArray();
        ++saves;
        return header(5);
    case 6:
        return memoryRead(in, nvm);
    case 7:
        return memoryWrite(in, nvm);
    case 8:
        if (in.size() != 2 + serialSize)
            return QByteArray();
        serial = in.mid(2, serialSize);
        out = header(8);
        appendWord(out, serialVerdict);
        return out;
    case 9:
        if (in.size() != 2)
            return QByteArray();
        return header(9) + machineSetup;
    case 10:
        if (in.size() > 2 + setupSize)
            return QByteArray();
        // A shorter write replaces just the leading bytes, so machineSetup keeps its 32 bytes for
        // command 9: a 5-byte payload leaves bytes 5 to 31 alone.
        machineSetup.replace(0, in.size() - 2, in.mid(2));
        return header(10);
    default:
        return QByteArray();
    }
}

QByteArray SimBoard::memoryRead(const QByteArray &in, const QByteArray &memory)
{
    if (in.size() != 6)
        return QByteArray();
    const int addr = word(in, 2);
    const int count = word(in, 4);
    // A read must fit whole: in the 8192 bytes of cfg, address 8190 with count 2 is answered and
    // with count 3 is not. Both words are at most 65535, so the sum cannot overflow an int.
    if (count > maxBlock || addr + count > memory.size())
        return QByteArray();
    QByteArray out = header(quint8(in.at(0)));
    appendWord(out, addr);
    return out + memory.mid(addr, count);
}

QByteArray SimBoard::memoryWrite(const QByteArray &in, QByteArray &memory)
{
    if (in.size() < 4)
        return QByteArray();
    const int addr = word(in, 2);
    const int count = in.size() - 4;
    if (addr + count > memory.size())
        return QByteArray();
    memory.replace(addr, count, in.mid(4));
    return header(quint8(in.at(0)));
}

QByteArray SimBoard::dynamicBlock(const QByteArray &in)
{
    if (in.size() != 6)
        return QByteArray();
    const quint32 req = LittleEndian::readU32(in.constData() + 2);
    if (req != 0) {
        if ((req & 0x3FFFFFFF) != 0)
            return QByteArray();
        streamGroup = int(req >> 30) - 1;
        streamPos = 0;
    }
    QByteArray stream;
    QList<int> ends;
    if (streamGroup >= 0) {
        for (const QByteArray &record : groups[streamGroup]) {
            stream += record;
            ends.append(stream.size());
        }
    }
    const int start = qMin(streamPos, int(stream.size()));
    const int end = qMin(start + qBound(0, dynamicBlockSize, 253), int(stream.size()));
    int limit = 0;
    for (int e : qAsConst(ends)) {
        if (e > start && e <= end)
            limit = e - start;
    }
    streamPos = end;
    QByteArray out = header(3);
    out.append(char(end == stream.size() ? 0x01 : 0x00));
    out.append(char(limit));
    return out + stream.mid(start, end - start);
}

QByteArray SimBoard::dynamicWrite(const QByteArray &in)
{
    if (in.size() < 4)
        return QByteArray();
    if (in.at(2) == 1)
        dynWritten.clear();
    dynWritten += in.mid(4);
    ++dynWrites;
    return header(4);
}

// The bridge's frames are the USB and UDP board's commands under other codes: code,
// length, payload, with a one-byte count in the memory reads. Writes get no answer.
QByteArray SimBoard::bridgeFrame(const QByteArray &in)
{
    if (in.size() < 2 || in.size() != 2 + quint8(in.at(1)))
        return QByteArray();
    const int code = quint8(in.at(0));
    const QByteArray payload = in.mid(2);
    const bool dynamic = triple[1] == dynamicClass;
    const auto usb = [](int command, const QByteArray &data) {
        QByteArray out;
        out.append(char(command));
        out.append('\0');
        return out + data;
    };
    // Swaps the two USB header bytes for the bridge's code and payload length; no answer stays no
    // answer.
    const auto asBridge = [code](const QByteArray &reply) {
        if (reply.size() < 2)
            return QByteArray();
        QByteArray out;
        out.append(char(code));
        out.append(char(reply.size() - 2));
        return out + reply.mid(2);
    };
    const auto memoryRequest = [&payload]() {
        // addr u16, count u8 as the USB frame's addr u16, count u16
        return payload.left(2) + payload.mid(2, 1) + QByteArray(1, '\0');
    };
    if (code == 0xE0) {
        QByteArray out;
        out.append(char(code));
        if (payload != bridgePassword.toUtf8()) {
            out.append('\0');
            return out;
        }
        // Cut to 254 bytes so that the text and its closing zero fit the one-byte length.
        const QByteArray text = bridgeVersion.toUtf8().left(254) + QByteArray(1, '\0');
        out.append(char(text.size()));
        return out + text;
    }
    switch (code) {
    case 0x02:
        return payload.isEmpty() ? asBridge(answerFrame(usb(1, payload))) : QByteArray();
    case 0x04:
        if (payload.size() == 3 && !dynamic)
            return asBridge(answerFrame(usb(3, memoryRequest())));
        if (payload.size() == 4 && dynamic)
            return asBridge(answerFrame(usb(3, payload)));
        return QByteArray();
    case 0x05:
        answerFrame(usb(4, payload));
        return QByteArray();
    case 0x06:
        answerFrame(usb(5, payload));
        return QByteArray();
    case 0x07:
        return payload.size() == 3 ? asBridge(answerFrame(usb(6, memoryRequest())))
                                   : QByteArray();
    case 0x08:
        answerFrame(usb(7, payload));
        return QByteArray();
    case 0xEE:
        ++resets;
        return QByteArray();
    case 0xEF: {
        if (payload.size() < 2)
            return QByteArray();
        firmware.append(payload.mid(2));
        QByteArray out;
        out.append(char(code));
        out.append(char(6));
        return out + payload.left(2) + QByteArray(4, '\0');
    }
    default:
        return QByteArray();
    }
}
