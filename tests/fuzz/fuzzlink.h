#pragma once

#include "devio.h"

#include <QByteArray>
#include <QList>

// A link inside the fuzz process, for the device models' parsers: it serves the stream
// blocks and the machine-setup block that an input describes, as a link hands them over
// (never more than maxDynBlock bytes), and records what the model sends. Memory reads
// fail; every write is taken.
class FuzzLink : public DevIo
{
    Q_OBJECT

public:
    struct Block
    {
        QByteArray data;
        unsigned char flags = 0;
        unsigned char limit = 0;
    };
    struct Chunk
    {
        QByteArray data;
        unsigned char seq;
        unsigned char complete;
    };
    struct Frame
    {
        unsigned short param;
        QByteArray data;
    };

    explicit FuzzLink(QObject *parent = nullptr);

    // Forgets what was served and sent.
    void clear();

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
    bool reset() override;
    bool frmData(unsigned short param, const QByteArray &data) override;

    // Served in order. Once they are used up, each read fails, or with lastBlocks set is
    // answered by an empty block that ends its group.
    QList<Block> blocks;
    bool lastBlocks = true;
    // The machine-setup block; an empty one fails the read.
    QByteArray setup;

    QList<unsigned int> requests;
    // The flags of the block that answered each request, -1 where the read failed.
    QList<int> answers;
    int setupReads = 0;
    QList<QByteArray> setupWrites;
    QList<Chunk> dynWrites;
    QList<Frame> firmware;
    int resets = 0;

private:
    int served = 0;
};
