#pragma once

#include <QSet>

class CfgPar;

// Moves parameters between the group lists and the caller's byte chunks as records:
// a u32 UID, then the parameter's body. A record may span chunks; what does not fit
// waits in the spill buffer. Every number is little-endian.
class DataStream
{
public:
    enum Flags : unsigned int {
        dsError = 0x01,
        dsSingle = 0x02,
        dsSerialize = 0x04,
        dsHset = 0x10,
    };

    DataStream();
    ~DataStream();
    DataStream(const DataStream &) = delete;
    DataStream &operator=(const DataStream &) = delete;

    void storeBegin(unsigned long uid);
    // Fills out with up to size bytes and returns their count; chunkComplete is then
    // the receiver's parse limit.
    int storeTo(unsigned char *out, int size);
    void loadBegin();
    // Parses the records of in that end by limit and keeps the rest for the next chunk.
    void loadFrom(unsigned char *in, int len, int limit);
    // Consumes the value-only body of a type code; false for a code without a class.
    bool skipParLoad(unsigned long uid);

    void write(const unsigned char *src, int n);
    void read(unsigned char *dst, int n);
    // Consumes n bytes as read does, keeping none.
    void skip(int n);

    void writeU16(unsigned short v);
    void writeU32(unsigned long v);
    // The number read, or fallback when the read runs short.
    unsigned short readU16(unsigned short fallback = 0);
    unsigned long readU32(unsigned long fallback = 0);
    // A string's length word; 0xFFFF cannot be held by a String and fails the stream
    // (then -1).
    int readStringLength();
    void skipString();

    bool error() const { return streamFlags & dsError; }

    // A loaded spill buffer never needs more than the longest record: sixteen lines of
    // the longest text; more means the sender's limits are corrupt.
    static constexpr int maxRecord = 4 + 16 * (2 + 0xFFFE + 6);

    CfgPar *curPar;
    unsigned char *chunk;
    int chunkPos;
    int chunkSize;
    int chunkComplete;
    unsigned char *buff;
    int buffRead;
    int buffFill;
    int buffSize;
    unsigned int streamFlags;
    // When set, loading adds every listed parameter that a record named, applied or not.
    QSet<CfgPar *> *named = nullptr;
    // Loading: the records that may still follow, any number when negative; one more
    // fails the stream. loadBegin lifts the bound.
    int recordsLeft = -1;

private:
    bool take(unsigned char *dst, int n);
    void spill(const unsigned char *src, int n);
};
