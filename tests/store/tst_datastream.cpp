#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"
#include "storetesthelpers.h"
#include "storetypes.h"
#include "testbytes.h"

#include <QtTest>

namespace {

// The group bits with type code 0 form a group start word, which asks for the whole list; a UID
// with a type code asks for that one parameter.
const unsigned long group1 = 0x40000000;
// Group 1, type 0x02, area kind 1, instance 0, item 1.
const unsigned long workedUid = 0x42100001;

// Writes the fields directly and so bypasses the clamping of setVal(). The UID must carry type
// code 0x02, because createItem() picks the class from it and the cast relies on that.
Num *number(unsigned long uid, unsigned short min, unsigned short max, unsigned short v)
{
    auto *par = static_cast<Num *>(CfgPar::host[CfgPar::group(uid)].createItem(uid));
    par->minVal = min;
    par->maxVal = max;
    par->val = v;
    return par;
}

// For UIDs with type code 0x07 only. The length goes to 0 before add(), so the text starts from an
// empty string even if the UID was already listed.
CfgParStr *string(unsigned long uid, const char *text)
{
    auto *par = static_cast<CfgParStr *>(CfgPar::host[CfgPar::group(uid)].createItem(uid));
    par->str.len = 0;
    par->str.add(text);
    return par;
}

// One parameter of every class in group 1, some of them in the hidden set.
void makeMixedGroup(int rounds)
{
    for (int r = 0; r < rounds; ++r) {
        // Steps of 16 leave the low four bits free to tell the eight parameters of a round apart.
        // Up to 128 rounds give distinct UIDs; in a further one r * 16 reaches bit 0x800, and
        // 0x45000801 | item would repeat the UID of round 0.
        const unsigned long item = 0x100000ul + unsigned(r) * 16;
        // The value must stay within 5..500, because a value-only load clamps numbers and the
        // round trip would otherwise not restore it.
        number(0x42000000 | item, 5, 500, quint16(100 + r));
        static_cast<Mask16 *>(CfgPar::host[1].createItem(0x45000801 | item))->val = quint16(r);
        static_cast<CfgParM<unsigned long, 0x6000000> *>(
            CfgPar::host[1].createItem(0x46000002 | item))->val = 0x80000000ul | unsigned(r);
        // Lengths run from 0 to 8 with the round, so records start at shifting offsets and chunk
        // borders fall at many different places inside them.
        string(0x47000003 | item, QByteArray(r % 9, char('a' + r % 26)).constData());
        auto *values = static_cast<Values *>(CfgPar::host[1].createItem(0x48000804 | item));
        values->minVal = 1;
        values->maxVal = 9;
        // Many of these values exceed the maximum of 9. That is intended to survive, as array
        // elements are not clamped on loading.
        for (int i = 0; i < 16; ++i)
            (*values)[i] = quint16(r + i);
        auto *bg = static_cast<CfgParArr<unsigned short, 3, 0x9000000> *>(
            CfgPar::host[1].createItem(0x49000005 | item));
        (*bg)[0] = 2;
        (*bg)[2] = quint16(r);
        static_cast<CfgParM<unsigned short, 0xA000000> *>(
            CfgPar::host[1].createItem(0x4A000006 | item))->val = 0xF800;
        auto *view = static_cast<View *>(CfgPar::host[1].createItem(0x4B000807 | item));
        (*view)[r % 16].lineText.add("line");
        (*view)[r % 16].ypos = quint16(r);
    }
}

// Every parameter of group 1 as full records, in list order.
QByteArray groupImage()
{
    // The chunk is large enough for a whole test group, so no cutting is involved. Full records
    // include the ranges, which makes a changed minimum or maximum visible too.
    return joined(storeChunks(group1, DataStream::dsSerialize, 1 << 20));
}

QList<Chunk> single(const QByteArray &bytes, int limit)
{
    return QList<Chunk>{Chunk(bytes, limit)};
}

} // namespace

class TestDataStream : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void workedExample();
    void chunking_data();
    void chunking();
    void roundTripAtChunkSizes_data();
    void roundTripAtChunkSizes();
    void valueOnlyReadUpdatesListedParameters();
    void fullReadCreatesThenUpdatesInPlace();
    void limitZeroKeepsTheWholeChunk();
    void limits_data();
    void limits();
    void unlistedRecords_data();
    void unlistedRecords();
    void errorIsSticky();
    void recordBound_data();
    void recordBound();
    void fullRecordBeyondTheStoreFails();
    void loadBeginDropsAPartialRecord();
    void hsetWhenStoring_data();
    void hsetWhenStoring();
    void hsetWhenLoading_data();
    void hsetWhenLoading();
    void singleParameter();
    void spillBufferIsReused();
    void stalledSenderIsBounded();
};

void TestDataStream::init()
{
    clearGroups();
}

void TestDataStream::cleanup()
{
    clearGroups();
}

void TestDataStream::workedExample()
{
    // Four bytes of UID, then minimum 0, maximum 100 and value 7, two bytes each: 10 bytes in all,
    // which is also the limit.
    const QByteArray full = hex("01001042000064000700");
    QVERIFY(loadChunks({{full, 10}}, DataStream::dsSerialize));
    auto *par = static_cast<Num *>(CfgPar::host[1].findItem(workedUid));
    QVERIFY(par);
    QCOMPARE(int(par->min()), 0);
    QCOMPARE(int(par->max()), 100);
    QCOMPARE(int(*par), 7);

    QCOMPARE(storeChunks(workedUid, DataStream::dsSerialize, 60),
             single(full, 10));
    // Without dsSerialize the range is left out, and 10 bytes become 6.
    QCOMPARE(storeChunks(workedUid, 0, 60), single(hex("010010420700"), 6));

    // Five more numbers make six records of 10 bytes, which fill a 60-byte chunk exactly. The last
    // record starts at offset 50, and the limit is the full 60.
    for (unsigned long item = 2; item <= 6; ++item)
        number(0x42100000 | item, 0, 100, 7);
    const QList<Chunk> chunks = storeChunks(group1, DataStream::dsSerialize, 60);
    QCOMPARE(chunks.size(), 1);
    QCOMPARE(chunks[0].first.size(), 60);
    QCOMPARE(chunks[0].second, 60);
    QCOMPARE(chunks[0].first.mid(50, 4), hex("06001042"));
}

void TestDataStream::chunking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("chunkSize");
    // Sizes are the bytes in each chunk. A limit is the offset in that chunk at which the last
    // record finished there ends, or 0 if none ends in it.
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("limits");
    QTest::newRow("10-byte records fill") << "number" << 6 << 60 << QList<int>{60}
                                          << QList<int>{60};
    QTest::newRow("10-byte records, 13") << "number" << 13 << 60 << QList<int>{60, 60, 10}
                                         << QList<int>{60, 60, 10};
    // A string of one character takes 4 + 2 + 1 = 7 bytes. Eight of them end at 56, four bytes of
    // the ninth fill the chunk, and its last three form the second chunk.
    QTest::newRow("7-byte records") << "string" << 9 << 60 << QList<int>{60, 3}
                                    << QList<int>{56, 3};
    QTest::newRow("7-byte records, 17") << "string" << 17 << 60 << QList<int>{60, 59}
                                        << QList<int>{56, 59};
    QTest::newRow("132-byte view") << "view" << 1 << 60 << QList<int>{60, 60, 12}
                                   << QList<int>{0, 0, 12};
    // An empty view takes 4 + 16 * 8 = 132 bytes. The first ends 12 bytes into the third chunk,
    // whose other 48 bytes already belong to the second view; that one ends after 60 and 24 more.
    QTest::newRow("two views") << "view" << 2 << 60 << QList<int>{60, 60, 60, 60, 24}
                               << QList<int>{0, 0, 12, 0, 24};
    QTest::newRow("1-byte chunks") << "number" << 1 << 1
                                   << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}
                                   << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // The sender loop calls storeTo() at least once, so an empty group still gives one chunk of no
    // bytes.
    QTest::newRow("empty group") << "none" << 0 << 60 << QList<int>{0} << QList<int>{0};
}

// Full records in chunks of chunkSize; the chunks carry the records back to back, and a
// receiver that parses each up to its limit rebuilds the same group.
void TestDataStream::chunking()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    QFETCH(int, chunkSize);
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, limits);
    for (int i = 0; i < count; ++i) {
        const unsigned long item = unsigned(i) + 1;
        if (kind == "number")
            number(0x42100000 | item, 0, 100, quint16(i));
        else if (kind == "string")
            string(0x47100000 | item, "x");
        else
            CfgPar::host[1].createItem(0x4B100000 | item);
    }
    // Strings go out as value-only records, which gives the 7 bytes the rows count on; the other
    // kinds are sent in full.
    const unsigned int flags = kind == "string" ? 0 : unsigned(DataStream::dsSerialize);
    const QByteArray image = joined(storeChunks(group1, flags, 1 << 20));

    const QList<Chunk> chunks = storeChunks(group1, flags, chunkSize);
    QList<int> gotSizes;
    QList<int> gotLimits;
    for (const Chunk &c : chunks) {
        gotSizes << c.first.size();
        gotLimits << c.second;
    }
    QCOMPARE(gotSizes, sizes);
    QCOMPARE(gotLimits, limits);
    // Cutting may neither add, drop nor reorder bytes: joined together, the chunks equal the group
    // written in one piece.
    QCOMPARE(joined(chunks), image);

    clearGroups();
    // Value-only records do not create parameters, so the strings must be listed beforehand. They
    // start with another text, which shows that loading replaced it.
    if (flags == 0) {
        for (int i = 0; i < count; ++i)
            string(0x47100000 | (unsigned(i) + 1), "old");
    }
    QVERIFY(loadChunks(chunks, flags));
    QCOMPARE(joined(storeChunks(group1, flags, 1 << 20)), image);
}

void TestDataStream::roundTripAtChunkSizes_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<bool>("full");
    // With 1 byte every record is split many times, even within its UID; 4 bytes is just a UID;
    // 253 holds any single record of the mixed group, the longest being a view of 136 bytes.
    for (int size : {1, 4, 7, 60, 64, 253}) {
        QTest::newRow(qPrintable(QString("full %1").arg(size))) << size << true;
        QTest::newRow(qPrintable(QString("value %1").arg(size))) << size << false;
    }
}

void TestDataStream::roundTripAtChunkSizes()
{
    QFETCH(int, chunkSize);
    QFETCH(bool, full);
    makeMixedGroup(20);
    const QByteArray image = groupImage();
    const unsigned int flags = full ? unsigned(DataStream::dsSerialize) : 0u;
    const QList<Chunk> chunks = storeChunks(group1, flags, chunkSize);
    // Only the last chunk may be shorter; a sender that stopped early at a record's end would fail
    // here.
    for (const Chunk &c : chunks)
        QVERIFY(c.first.size() == chunkSize || &c == &chunks.last());

    if (full) {
        clearGroups();
    } else {
        // Other values in the same parameters; ranges stay.
        for (CfgPar *p = CfgPar::host[1].firstPar; p; p = p->next) {
            if (CfgPar::typeCode(p->uid) == 0x07)
                static_cast<CfgParStr *>(p)->str.add("-changed-");
            else if (CfgPar::typeCode(p->uid) == 0x02)
                static_cast<Num *>(p)->val = 5;
            else if (CfgPar::typeCode(p->uid) == 0x0B)
                (*static_cast<View *>(p))[0].color = 1;
            else if (CfgPar::typeCode(p->uid) == 0x08)
                (*static_cast<Values *>(p))[3] = 999;
        }
        // Makes sure the changes took effect, as otherwise the comparison after loading would
        // prove nothing.
        QVERIFY(groupImage() != image);
    }
    QVERIFY(loadChunks(chunks, flags));
    // The image follows list order, so in the full case this also shows that the parameters were
    // created in the order of their records.
    QCOMPARE(groupImage(), image);
}

void TestDataStream::valueOnlyReadUpdatesListedParameters()
{
    Num *num = number(0x42000001, 10, 20, 15);
    CfgParStr *str = string(0x47000002, "abc");
    // Records of an unlisted number and of group 2 are passed over.
    const QByteArray stream = u32(0x42000009) + hex("0500") + u32(0x42000001) + hex("1900")
                              + u32(0x82000001) + hex("0100") + u32(0x47000002)
                              + hex("02007879");
    QVERIFY(loadChunks({{stream, stream.size()}}, 0));
    // The record holds 25, which the value-only read clamps to the listed maximum of 20.
    QCOMPARE(int(*num), 20);
    QCOMPARE(QByteArray(str->str.constData()), QByteArray("xy"));
    // A value-only record never creates a parameter, neither in a group that has others nor in one
    // that is empty.
    QCOMPARE(int(CfgPar::host[1].parCount), 2);
    QCOMPARE(CfgPar::host[2].firstPar, nullptr);
}

void TestDataStream::fullReadCreatesThenUpdatesInPlace()
{
    // Three full records for two groups in one stream: the group comes from each record's own UID.
    // The first number has the range 10..20 and value 25, which a full read keeps.
    const QByteArray stream = u32(0x42000001) + hex("0a001400" "1900") + u32(0x87000002)
                              + hex("0100") + "z" + u32(0x42000003) + hex("000001000100");
    QVERIFY(loadChunks({{stream, stream.size()}}, DataStream::dsSerialize));
    auto *num = static_cast<Num *>(CfgPar::host[1].firstPar);
    QCOMPARE(num->uid, 0x42000001ul);
    QCOMPARE(int(*num), 25);
    QCOMPARE(num->next->uid, 0x42000003ul);
    QCOMPARE(int(CfgPar::host[1].parCount), 2);
    QCOMPARE(int(CfgPar::host[2].parCount), 1);

    const QByteArray again = u32(0x42000001) + hex("00006400" "0200");
    // This message shows that the full read goes through createItem() for a listed UID too and
    // gets the existing object back.
    QTest::ignoreMessage(QtDebugMsg, "CfgPar UID 42000001 already exsist.");
    QVERIFY(loadChunks({{again, again.size()}}, DataStream::dsSerialize));
    // The object stays the same and only its contents change, so pointers to it held elsewhere
    // remain valid.
    QCOMPARE(CfgPar::host[1].firstPar, num);
    QCOMPARE(int(num->max()), 100);
    QCOMPARE(int(*num), 2);
    QCOMPARE(int(CfgPar::host[1].parCount), 2);
}

void TestDataStream::limitZeroKeepsTheWholeChunk()
{
    Num *num = number(0x42000001, 0, 100, 1);
    // The UID and the first of the two value bytes: a record that cannot be finished from this
    // chunk.
    QByteArray first = u32(0x42000001) + hex("07");
    QByteArray second = hex("00") + u32(0x42000001) + hex("08");
    DataStream ds;
    ds.loadBegin();
    ds.loadFrom(reinterpret_cast<unsigned char *>(first.data()), first.size(), 0);
    QCOMPARE(ds.streamFlags, 0u);
    // With limit 0 nothing is parsed. All five bytes move to the spill buffer, and the number
    // keeps its old value.
    QCOMPARE(ds.buffFill, 5);
    QCOMPARE(ds.chunkPos, 0);
    QCOMPARE(int(*num), 1);
    // Bytes from the spill buffer do not count towards the limit.
    ds.loadFrom(reinterpret_cast<unsigned char *>(second.data()), second.size(), 1);
    QCOMPARE(ds.streamFlags, 0u);
    QCOMPARE(int(*num), 7);
    // One byte of the second chunk completed the first record, which brought the position to the
    // limit of 1. The other five bytes start a new record and are kept, to be read from the start
    // of the buffer.
    QCOMPARE(ds.buffFill, 5);
    QCOMPARE(ds.buffRead, 0);
    QByteArray third = hex("00");
    ds.loadFrom(reinterpret_cast<unsigned char *>(third.data()), third.size(), 1);
    QCOMPARE(ds.streamFlags, 0u);
    QCOMPARE(int(*num), 8);
    // The finished record leaves nothing behind, so the next chunk would again be read directly.
    QCOMPARE(ds.buffFill, 0);
}

void TestDataStream::limits_data()
{
    QTest::addColumn<int>("len");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("applied");
    QTest::addColumn<int>("kept");
    // Two 6-byte records, then 3 bytes of a third.
    QTest::newRow("limit at the end of the records") << 15 << 12 << false << 2 << 3;
    // A record is started as long as the position is below the limit. After the first one the
    // position is 6, below 8, so the second is read to its end at 12 and three bytes are kept.
    QTest::newRow("limit inside the second") << 15 << 8 << false << 2 << 3;
    // A limit above the length does not widen the chunk. The third record is started at 12 with
    // three bytes to go and runs out, which is an error; the two records already applied stay
    // applied.
    QTest::newRow("limit beyond the length") << 15 << 40 << true << 2 << 0;
    QTest::newRow("limit at the length") << 15 << 15 << true << 2 << 0;
    QTest::newRow("limit 0") << 15 << 0 << false << 0 << 15;
    // A limit below zero counts like 0: parse nothing, keep everything.
    QTest::newRow("negative limit") << 15 << -5 << false << 0 << 15;
    QTest::newRow("negative length") << -1 << 12 << true << 0 << 0;
    QTest::newRow("zero length, limit 0") << 0 << 0 << false << 0 << 0;
}

void TestDataStream::limits()
{
    QFETCH(int, len);
    QFETCH(int, limit);
    QFETCH(bool, error);
    QFETCH(int, applied);
    QFETCH(int, kept);
    Num *a = number(0x42000001, 0, 100, 0);
    Num *b = number(0x42000002, 0, 100, 0);
    QByteArray bytes = u32(0x42000001) + hex("0100") + u32(0x42000002) + hex("0200")
                       + u32(0x42000001).left(3);
    // Filler behind the stated length, so that a reader that ignored len would still stay inside
    // the array and show itself through wrong results.
    bytes.append(64, '\x55');
    DataStream ds;
    ds.loadBegin();
    ds.loadFrom(reinterpret_cast<unsigned char *>(bytes.data()), len, limit);
    QCOMPARE(bool(ds.streamFlags & DataStream::dsError), error);
    // Both numbers start at 0 and the records carry 1 and 2, so the non-zero ones are the records
    // applied.
    QCOMPARE(int(a->val != 0) + int(b->val != 0), applied);
    QCOMPARE(ds.buffFill, kept);
    QVERIFY(ds.buffFill <= ds.buffSize);
}

void TestDataStream::unlistedRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("error");
    QTest::newRow("0x02") << u32(0x42000009) + hex("0100") << false;
    QTest::newRow("0x05") << u32(0x45000009) + hex("0100") << false;
    QTest::newRow("0x06") << u32(0x46000009) + hex("01000000") << false;
    QTest::newRow("0x07") << u32(0x47000009) + hex("0300616263") << false;
    QTest::newRow("0x08") << u32(0x48000009) + QByteArray(32, '\1') << false;
    QTest::newRow("0x09") << u32(0x49000009) + hex("010002000300") << false;
    QTest::newRow("0x0A") << u32(0x4A000009) + hex("1f00") << false;
    // Eight lines with one character and eight empty ones, 8 * 9 + 8 * 8 = 136 bytes: the skip has
    // to follow the length of each line and cannot use a fixed size.
    QTest::newRow("0x0B") << u32(0x4B000009) + QByteArray(hex("01007affff00003200")).repeated(8)
                                 + QByteArray(hex("0000ffff00003200")).repeated(8)
                          << false;
    QTest::newRow("0x03") << u32(0x43000009) + hex("0100") << true;
    QTest::newRow("0x04") << u32(0x44000009) << true;
    QTest::newRow("0x00") << u32(0x40000009) << true;
    QTest::newRow("0x0C") << u32(0x4C000009) << true;
    QTest::newRow("0x07 0xFFFF") << u32(0x47000009) + hex("ffff") + QByteArray(100, 'a') << true;
}

// A value-only record of an unlisted UID is skipped by its type code and loading goes on;
// a code without a class cannot be skipped, so the rest of the chunk is dropped.
void TestDataStream::unlistedRecords()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, error);
    Num *num = number(0x42000001, 0, 100, 0);
    // The record behind the unlisted one is the real check. If the skip were off by a single byte,
    // the next UID would be misread and the value 42 would not arrive.
    const QByteArray stream = record + u32(0x42000001) + hex("2a00");
    DataStream ds;
    QVERIFY(!loadChunks({{stream, stream.size()}}, 0, &ds) == error);
    // After an error the following record must not be applied, and the spill buffer is left empty.
    QCOMPARE(int(*num), error ? 0 : 42);
    QCOMPARE(ds.buffFill, 0);
    QCOMPARE(int(CfgPar::host[1].parCount), 1);
}

void TestDataStream::errorIsSticky()
{
    Num *num = number(0x42000001, 0, 100, 0);
    QByteArray bad = u32(0x43000001);
    QByteArray good = u32(0x42000001) + hex("0500");
    DataStream ds;
    ds.loadBegin();
    ds.loadFrom(reinterpret_cast<unsigned char *>(bad.data()), bad.size(), bad.size());
    QVERIFY(ds.streamFlags & DataStream::dsError);
    // This record is correct, but the error of the previous chunk still holds, so it is ignored.
    // Nothing could tell where a new record begins after a failure.
    ds.loadFrom(reinterpret_cast<unsigned char *>(good.data()), good.size(), good.size());
    QVERIFY(ds.streamFlags & DataStream::dsError);
    QCOMPARE(int(*num), 0);

    // Only a new start clears the error. loadBegin() resets the other flags as well, which is why
    // loadChunks() adds its flags after calling it.
    ds.loadBegin();
    QCOMPARE(ds.streamFlags, 0u);
    ds.loadFrom(reinterpret_cast<unsigned char *>(good.data()), good.size(), good.size());
    QCOMPARE(int(*num), 5);
}

void TestDataStream::recordBound_data()
{
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("perChunk");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("applied");
    QTest::newRow("as many as the bound") << 3 << 3 << 3 << false << 3;
    QTest::newRow("one more") << 3 << 4 << 4 << true << 3;
    QTest::newRow("one more, a chunk each") << 3 << 4 << 1 << true << 3;
    QTest::newRow("one more, in the second chunk") << 3 << 4 << 2 << true << 3;
    QTest::newRow("bound 0") << 0 << 1 << 1 << true << 0;
    QTest::newRow("no bound") << -1 << 10 << 4 << false << 10;
}

// Records are counted over the chunks of one load; the one beyond the bound fails it.
void TestDataStream::recordBound()
{
    QFETCH(int, bound);
    QFETCH(int, records);
    QFETCH(int, perChunk);
    QFETCH(bool, error);
    QFETCH(int, applied);
    QList<Num *> nums;
    QList<Chunk> chunks;
    for (int i = 1; i <= records; ++i) {
        nums << number(0x42000000u | unsigned(i), 0, 100, 0);
        if ((i - 1) % perChunk == 0)
            chunks << Chunk();
        chunks.last().first += u32(0x42000000u | unsigned(i)) + u16(i);
        chunks.last().second = chunks.last().first.size();
    }
    DataStream ds;
    ds.loadBegin();
    ds.recordsLeft = bound;
    bool failed = false;
    for (Chunk c : chunks) {
        ds.loadFrom(reinterpret_cast<unsigned char *>(c.first.data()), c.first.size(),
                    c.second);
        failed |= ds.error();
    }
    QCOMPARE(failed, error);
    int set = 0;
    for (Num *num : nums)
        set += int(*num) != 0;
    QCOMPARE(set, applied);
    ds.loadBegin();
    QCOMPARE(ds.recordsLeft, -1);
}

// Once the store is full, a record of a new UID fails the load at that record: its full
// body is not passed over by its value-only size, and what follows is not read.
void TestDataStream::fullRecordBeyondTheStoreFails()
{
    Num *num = number(0x42000001, 0, 100, 0);
    for (int i = 2; i <= CfgParHost::maxHeld; ++i)
        QVERIFY(CfgPar::host[2].createItem(0x82000000u | unsigned(i)));
    const QByteArray stream = u32(0x42000002) + hex("0000" "6400" "0700") + u32(0x42000001)
                              + hex("0000" "6400" "0500");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Cannot create UID 42000002"));
    QVERIFY(!loadChunks({{stream, stream.size()}}, DataStream::dsSerialize));
    QCOMPARE(int(*num), 0);
    QCOMPARE(CfgPar::host[1].findItem(0x42000002), nullptr);
    QCOMPARE(CfgParHost::held(), CfgParHost::maxHeld);
}

void TestDataStream::loadBeginDropsAPartialRecord()
{
    Num *num = number(0x42000001, 0, 100, 0);
    QByteArray head = u32(0x42000001);
    QByteArray next = u32(0x42000001) + hex("0900");
    DataStream ds;
    ds.loadBegin();
    ds.loadFrom(reinterpret_cast<unsigned char *>(head.data()), head.size(), 0);
    QCOMPARE(ds.buffFill, 4);
    // The four bytes of the abandoned transfer must go. If they stayed, the first two bytes of the
    // next UID, 01 00, would be taken as the value 1 of the old record.
    ds.loadBegin();
    QCOMPARE(ds.buffFill, 0);
    ds.loadFrom(reinterpret_cast<unsigned char *>(next.data()), next.size(), next.size());
    QCOMPARE(ds.streamFlags, 0u);
    QCOMPARE(int(*num), 9);
}

void TestDataStream::hsetWhenStoring_data()
{
    QTest::addColumn<quint32>("uid");
    QTest::addColumn<QByteArray>("bytes");
    // Bit 0x800 in the UID marks the hidden set. With dsHset only such parameters are written, so
    // the two without it are left out although they stand in the same list.
    QTest::newRow("whole group") << quint32(group1)
                                 << u32(0x42000801) + hex("0100") + u32(0x42000803) + hex("0300");
    QTest::newRow("single hset") << 0x42000803u << u32(0x42000803) + hex("0300");
    // The flag also applies when one parameter is asked for by its UID: without bit 0x800 the
    // result is a chunk of no bytes with limit 0.
    QTest::newRow("single plain") << 0x42000002u << QByteArray();
}

void TestDataStream::hsetWhenStoring()
{
    QFETCH(quint32, uid);
    QFETCH(QByteArray, bytes);
    number(0x42000801, 0, 9, 1);
    number(0x42000002, 0, 9, 2);
    number(0x42000803, 0, 9, 3);
    number(0x42000004, 0, 9, 4);
    const QList<Chunk> chunks = storeChunks(uid, DataStream::dsHset, 60);
    QCOMPARE(chunks, single(bytes, bytes.size()));
}

void TestDataStream::hsetWhenLoading_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("value only") << false;
    QTest::newRow("full") << true;
}

// Under dsHset a listed hidden-set parameter's record is consumed and not applied.
void TestDataStream::hsetWhenLoading()
{
    QFETCH(bool, full);
    Num *hidden = number(0x42000801, 0, 9, 1);
    Num *plain = number(0x42000002, 0, 9, 2);
    // The new value 8 fits the old range 0..9, so clamping cannot disguise whether it was applied.
    // The full body also raises the maximum to 0x63 = 99.
    const QByteArray body = full ? hex("0000" "6300" "0800") : hex("0800");
    const QByteArray stream = u32(0x42000801) + body + u32(0x42000002) + body;
    unsigned int flags = DataStream::dsHset;
    if (full)
        flags |= DataStream::dsSerialize;
    QVERIFY(loadChunks({{stream, stream.size()}}, flags));
    // When loading, dsHset works the other way round from storing: hidden-set records are passed
    // over and the others applied. The plain number comes second, so it is reached correctly only
    // if the first record was consumed to its end.
    QCOMPARE(int(*hidden), 1);
    QCOMPARE(int(hidden->max()), 9);
    QCOMPARE(int(*plain), 8);
    QCOMPARE(int(plain->max()), full ? 99 : 9);

    // The same bytes without dsHset do change the hidden number, so it was the flag that held them
    // back.
    QVERIFY(loadChunks({{stream, stream.size()}}, full ? unsigned(DataStream::dsSerialize) : 0u));
    QCOMPARE(int(*hidden), 8);
}

void TestDataStream::singleParameter()
{
    number(0x42000001, 0, 9, 1);
    number(0x42000002, 0, 9, 2);
    DataStream ds;
    QCOMPARE(storeChunks(0x42000002, 0, 60, &ds), single(u32(0x42000002) + hex("0200"), 6));
    QVERIFY(ds.streamFlags & DataStream::dsSingle);
    // A UID that is not listed gives an empty chunk and no error; the stream still counts as a
    // transfer of one parameter.
    QCOMPARE(storeChunks(0x42000003, 0, 60, &ds), single(QByteArray(), 0));
    QVERIFY(ds.streamFlags & DataStream::dsSingle);
    // A group start word must clear dsSingle left over from the previous use of the stream, or a
    // reused stream would stop after one parameter.
    QCOMPARE(storeChunks(0x80000000, 0, 60, &ds), single(QByteArray(), 0));
    QVERIFY(!(ds.streamFlags & DataStream::dsSingle));
}

// Once grown, the spill buffer serves later transfers of the same stream as it is.
void TestDataStream::spillBufferIsReused()
{
    // A view is longer than a 60-byte chunk, so storing and loading both have to use the spill
    // buffer.
    CfgPar::host[1].createItem(0x4B000001);
    makeMixedGroup(5);
    DataStream ds;
    const QList<Chunk> chunks = storeChunks(group1, DataStream::dsSerialize, 60, &ds);
    QVERIFY(loadChunks(chunks, DataStream::dsSerialize, &ds));
    // Taken after one transfer in each direction, when the buffer has grown as far as these
    // records need.
    const unsigned char *buffer = ds.buff;
    const int size = ds.buffSize;
    QVERIFY(size > 0);
    // Loading wrote the same contents back into the listed parameters, so the second transfer must
    // give the same chunks.
    QCOMPARE(storeChunks(group1, DataStream::dsSerialize, 60, &ds), chunks);
    QVERIFY(loadChunks(chunks, DataStream::dsSerialize, &ds));
    // The same address and the same size together show that the buffer was neither replaced nor
    // enlarged.
    QCOMPARE(ds.buff, buffer);
    QCOMPARE(ds.buffSize, size);
}

// A sender whose limits never let a record end cannot make the receiver hold more than
// the longest record.
void TestDataStream::stalledSenderIsBounded()
{
    QByteArray junk(4096, '\x47');
    DataStream ds;
    ds.loadBegin();
    int chunks = 0;
    // The cap of 1000 chunks ends the test even if the error never comes.
    while (!(ds.streamFlags & DataStream::dsError) && chunks < 1000) {
        ds.loadFrom(reinterpret_cast<unsigned char *>(junk.data()), junk.size(), 0);
        ++chunks;
    }
    QVERIFY(ds.streamFlags & DataStream::dsError);
    // maxRecord / 4096 whole chunks still fit; the next one would pass maxRecord and sets the
    // error. The division rounds down, so the sum also holds if maxRecord is not a multiple of
    // 4096.
    QCOMPARE(chunks, DataStream::maxRecord / junk.size() + 1);
    QVERIFY(ds.buffSize <= DataStream::maxRecord);
}

QTEST_GUILESS_MAIN(TestDataStream)
#include "tst_datastream.moc"
