#include "recordinglink.h"

#include <cstring>

RecordingLink::RecordingLink(QObject *parent)
    : DevIo(parent)
    , cfg(8192, '\0')
    , nvm(256, '\0')
{
}

bool RecordingLink::record(const QString &op, int addr, int count, const QByteArray &data)
{
    calls.append({op, addr, count, data});
    if (!failingCalls.contains(calls.size() - 1))
        return true;
    // As the real links do: an edit is known to have failed by this count.
    ++failures;
    return false;
}

bool RecordingLink::read(QByteArray &memory, const QString &op, unsigned char *buf, int addr,
                         int count)
{
    if (count > maxPayload || addr < 0 || addr + count > memory.size()) {
        // Fails whether chosen to or not, and is counted once either way.
        if (record(op, addr, count, QByteArray()))
            ++failures;
        return false;
    }
    const QByteArray data = memory.mid(addr, count);
    if (!record(op, addr, count, data))
        return false;
    std::memcpy(buf, data.constData(), size_t(count));
    return true;
}

bool RecordingLink::write(QByteArray &memory, const QString &op, unsigned char *buf, int addr,
                          int count)
{
    const QByteArray data(reinterpret_cast<const char *>(buf), count);
    if (count > maxPayload || addr < 0 || addr + count > memory.size()) {
        if (record(op, addr, count, data))
            ++failures;
        return false;
    }
    if (!record(op, addr, count, data))
        return false;
    memory.replace(addr, count, data);
    return true;
}

bool RecordingLink::readCfg(unsigned char *buf, int addr, int count)
{
    return read(cfg, "readCfg", buf, addr, count);
}

bool RecordingLink::writeCfg(unsigned char *buf, int addr, int count)
{
    return write(cfg, "writeCfg", buf, addr, count);
}

bool RecordingLink::saveCfg()
{
    return record("saveCfg", 0, 0, QByteArray());
}

bool RecordingLink::readNvMem(unsigned char *buf, int addr, int count)
{
    return read(nvm, "readNvMem", buf, addr, count);
}

bool RecordingLink::writeNvMem(unsigned char *buf, int addr, int count)
{
    return write(nvm, "writeNvMem", buf, addr, count);
}

bool RecordingLink::writeSerial(const char *sn)
{
    return record("writeSerial", 0, 0, QByteArray(sn));
}

bool RecordingLink::readMachineSetup(unsigned char *, int count)
{
    // The caller's buffer is left as it was.
    return record("readMachineSetup", 0, count, QByteArray());
}

bool RecordingLink::writeMachineSetup(unsigned char *buf, int count)
{
    return record("writeMachineSetup", 0, count,
                  QByteArray(reinterpret_cast<const char *>(buf), count));
}

bool RecordingLink::readDynCfg(unsigned char *, unsigned int req, unsigned char *,
                               unsigned char *, unsigned char *)
{
    return record("readDynCfg", int(req), 0, QByteArray());
}

bool RecordingLink::writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                                unsigned char)
{
    // seq takes the place of the address in the log.
    return record("writeDynCfg", seq, count,
                  buf ? QByteArray(reinterpret_cast<const char *>(buf), count) : QByteArray());
}

bool RecordingLink::open(int id)
{
    return record("open", id, 0, QByteArray());
}

QList<RecordingLink::Call> RecordingLink::callsOf(const QString &op) const
{
    QList<Call> found;
    for (const Call &call : calls) {
        if (call.op == op)
            found.append(call);
    }
    return found;
}
