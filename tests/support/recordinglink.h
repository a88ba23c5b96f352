#pragma once

#include "devio.h"

#include <QByteArray>
#include <QList>
#include <QSet>

// A test double of a board link: a board memory in plain buffers, every call recorded,
// chosen calls failing. For model unit tests; end-to-end tests use the simulator.
class RecordingLink : public DevIo
{
    Q_OBJECT

public:
    struct Call
    {
        QString op;
        int addr;
        int count;
        QByteArray data;   // what was written, or what a read returned
        bool operator==(const Call &o) const
        {
            return op == o.op && addr == o.addr && count == o.count && data == o.data;
        }
    };

    explicit RecordingLink(QObject *parent = nullptr);

    bool readCfg(unsigned char *buf, int addr, int count) override;
    bool writeCfg(unsigned char *buf, int addr, int count) override;
    bool saveCfg() override;
    bool readNvMem(unsigned char *buf, int addr, int count) override;
    bool writeNvMem(unsigned char *buf, int addr, int count) override;
    bool writeSerial(const char *sn) override;
    bool readMachineSetup(unsigned char *buf, int count) override;
    bool writeMachineSetup(unsigned char *buf, int count) override;
    bool readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                    unsigned char *flags, unsigned char *limit) override;
    bool writeDynCfg(unsigned char *buf, unsigned char count, unsigned char seq,
                     unsigned char complete) override;
    bool open(int id) override;

    QList<Call> callsOf(const QString &op) const;

    QByteArray cfg;          // the board's configuration memory
    QByteArray nvm;          // the board's non-volatile memory
    QList<Call> calls;
    QSet<int> failingCalls;  // indexes into calls that fail

private:
    bool record(const QString &op, int addr, int count, const QByteArray &data);
    bool read(QByteArray &memory, const QString &op, unsigned char *buf, int addr, int count);
    bool write(QByteArray &memory, const QString &op, unsigned char *buf, int addr, int count);
};
