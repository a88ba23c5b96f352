#include "devvqcontroler1_1.h"
#include "devvqcontroler2_0.h"
#include "devvqcontroler3_0.h"
#include "devvqcontrolerrobo1_0.h"
#include "devvqexchange1_0.h"
#include "maindialog.h"
#include "netguard.h"
#include "parbitmaskbutton.h"
#include "recordinglink.h"
#include "ui_maindialog.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using Calls = QList<RecordingLink::Call>;

namespace {

// Gives the caller a model of its own, apart from those the main window made. A string that
// matches none of the four tests yields the Exchange model, so a mistyped family does not fail
// here but runs as Exchange.
std::unique_ptr<DevVqFixed> makeModel(const QString &family)
{
    if (family == "1_1")
        return std::make_unique<DevVqControler1_1>(nullptr);
    if (family == "2_0")
        return std::make_unique<DevVqControler2_0>(nullptr);
    if (family == "3_0")
        return std::make_unique<DevVqControler3_0>(nullptr);
    if (family == "Robo")
        return std::make_unique<DevVqControlerRobo1_0>(nullptr);
    return std::make_unique<DevVqExchange1_0>(nullptr);
}

// The strings makeModel understands. Data slots that loop over this list gain a row when a family
// is added, but the tables written out by hand do not.
const QStringList families{"1_1", "2_0", "3_0", "Robo", "Exchange"};

// Reads two bytes with the low one first, as the images store their words: 0x34, 0x12 gives
// 0x1234. The pointer needs two readable bytes but no alignment.
quint16 word(const unsigned char *p)
{
    return quint16(p[0] | p[1] << 8);
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared there. A
// slot ending in _data is not a test itself: it runs before its namesake and fills the table that
// QFETCH reads.
class TestFixedModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every row, not just once per test slot, so rows cannot see each other's window,
    // link or recorded calls.
    void init();
    void cleanup();

    void identification_data();
    void identification();
    void registryOffersTheTripleInCreationOrder();
    void freshModelIsErased_data();
    void freshModelIsErased();

    void savedDumpLoadsInAFreshModel_data();
    void savedDumpLoadsInAFreshModel();
    void dumpRefusals_data();
    void dumpRefusals();
    void everyLengthOfADump_data();
    void everyLengthOfADump();
    void everyFlippedBitIsRefused_data();
    void everyFlippedBitIsRefused();
    void randomBytesAreRefused();
    void systemFlagOfALoadedDump_data();
    void systemFlagOfALoadedDump();
    void hexDumpStampsTheHeader();

    void readMakesEveryTransfer();
    void failedReadStillMakesEveryTransfer();
    void nonVolatileValueReadOnItsOwn_data();
    void nonVolatileValueReadOnItsOwn();
    void writeSendsTheImageButTheChecksum();
    void textPoolWrites_data();
    void textPoolWrites();
    void liveWrites();
    void clearNvmZeroesTheFirst128Bytes();
    void relayTest_data();
    void relayTest();
    void systemFlag_data();
    void systemFlag();

    void offlineChoiceBuildsTheFrame_data();
    void offlineChoiceBuildsTheFrame();
    void layoutKeyTellsInterfacesApart_data();
    void layoutKeyTellsInterfacesApart();

private:
    QString dumpPath(const QString &name) const { return dir.filePath(name); }
    // Returns the bytes that reached the file, or an empty array when the file cannot be opened or
    // the model refuses to write. Callers notice a failure through the size or the comparisons
    // that follow.
    QByteArray saveDump(DevVqFixed &model, const QString &path);
    // Returns the verdict of readFile. The model's image may have changed even when the result is
    // false.
    bool loadDump(DevVqFixed &model, const QByteArray &bytes);

    // One directory serves the whole run, so tests that use the same file name overwrite each
    // other's file. That works because each test writes its file before it reads it.
    QTemporaryDir dir;
    std::unique_ptr<MainDialog> window;
    // Set again by init for each row. It belongs with the window of that row and must not be used
    // once cleanup has reset the window.
    RecordingLink *link = nullptr;
    // Shared by all tests and not reset between them, so its range and value mean something only
    // after a transfer in the same test.
    QProgressBar bar;
};

void TestFixedModels::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestFixedModels::init()
{
    // The pointers are cleared before the window is built, because building it registers the
    // models. Otherwise the registry would start from whatever the previous row left there.
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    window = std::make_unique<MainDialog>();
    // The link is put in after the window's constructor has finished, so nothing done during
    // construction is recorded and each test starts with an empty list of calls.
    link = new RecordingLink(window.get());
    window->io = link;
}

void TestFixedModels::cleanup()
{
    window.reset();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

QByteArray TestFixedModels::saveDump(DevVqFixed &model, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !model.writeFile(file))
        return QByteArray();
    // Closing flushes the written bytes, and opening again starts at position 0, so readAll
    // returns the complete file as another reader would see it.
    file.close();
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

bool TestFixedModels::loadDump(DevVqFixed &model, const QByteArray &bytes)
{
    QFile file(dumpPath("load.bin"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    // Without this close the bytes could still sit in the write buffer. The second open also puts
    // the position back to the start, where readFile begins.
    file.close();
    file.open(QIODevice::ReadOnly);
    return model.readFile(file);
}

// The column "board" holds the three words passed to isCompatible, and "recorded" holds what ver
// contains afterwards. The two differ by family: 1_1 takes over the first word only, 2_0 and
// Exchange show the offered version even when they refuse it, and Robo keeps its own triple.
void TestFixedModels::identification_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QList<int>>("board");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("recorded");

    QTest::newRow("1_1 lowest") << "1_1" << QList<int>{0x0101, 0x0100, 0x0200} << true
                                << QList<int>{0x0101, 0x0100, 0xFFFF};
    QTest::newRow("1_1 highest") << "1_1" << QList<int>{0x0103, 0x0100, 0x0202} << true
                                 << QList<int>{0x0103, 0x0100, 0xFFFF};
    // A refusal does not undo the recording: 0x0104 lies above the highest accepted 0x0103, yet
    // ver[0] holds it afterwards, while ver[2] stays at 0xFFFF.
    QTest::newRow("1_1 newer version, recorded anyway")
        << "1_1" << QList<int>{0x0104, 0x0100, 0x0201} << false
        << QList<int>{0x0104, 0x0100, 0xFFFF};
    QTest::newRow("1_1 second word out of range")
        << "1_1" << QList<int>{0x0102, 0x0100, 0x0203} << false
        << QList<int>{0x0102, 0x0100, 0xFFFF};
    QTest::newRow("1_1 dynamic device class") << "1_1" << QList<int>{0x0102, 0x0200, 0x0201}
                                              << false << QList<int>{0x0102, 0x0100, 0xFFFF};
    // The third word may carry more than its low part: 0x3201 is accepted and kept whole, whereas
    // 0x1203 below is refused.
    QTest::newRow("2_0 options kept") << "2_0" << QList<int>{0x0242, 0x0100, 0x3201} << true
                                      << QList<int>{0x0242, 0x0100, 0x3201};
    QTest::newRow("2_0 unknown version") << "2_0" << QList<int>{0x0202, 0x0100, 0x0201}
                                         << false << QList<int>{0x0202, 0x0100, 0x0201};
    QTest::newRow("2_0 second word") << "2_0" << QList<int>{0x0200, 0x0100, 0x1203} << false
                                     << QList<int>{0x0200, 0x0100, 0x1203};
    // Decimal 201 is 0x00C9, far below 0x0201, which is 513. The board's 201 is accepted and 200
    // refused, but ver[2] reads 0x0201 in both cases, so the board's third word is not what gets
    // recorded.
    QTest::newRow("3_0 lower bound is decimal 201")
        << "3_0" << QList<int>{0x0300, 0x0100, 201} << true << QList<int>{0x0300, 0x0100, 0x0201};
    QTest::newRow("3_0 below 201") << "3_0" << QList<int>{0x0300, 0x0100, 200} << false
                                   << QList<int>{0x0300, 0x0100, 0x0201};
    QTest::newRow("3_0 highest") << "3_0" << QList<int>{0x0304, 0x0100, 0x0202} << true
                                 << QList<int>{0x0304, 0x0100, 0x0201};
    QTest::newRow("3_0 newer") << "3_0" << QList<int>{0x0305, 0x0100, 0x0202} << false
                               << QList<int>{0x0305, 0x0100, 0x0201};
    QTest::newRow("Robo exact") << "Robo" << QList<int>{0x0100, 0x0100, 0x0400} << true
                                << QList<int>{0x0100, 0x0100, 0x0400};
    // The version differs from the accepted one by a single step and is refused, and ver still
    // shows 0x0100 rather than the offered 0x0101.
    QTest::newRow("Robo records nothing") << "Robo" << QList<int>{0x0101, 0x0100, 0x0400}
                                          << false << QList<int>{0x0100, 0x0100, 0x0400};
    QTest::newRow("Exchange 2.1") << "Exchange" << QList<int>{0x0201, 0x0100, 0x0300} << true
                                  << QList<int>{0x0201, 0x0100, 0x0300};
    QTest::newRow("Exchange 2.2") << "Exchange" << QList<int>{0x0202, 0x0100, 0x0300} << false
                                  << QList<int>{0x0202, 0x0100, 0x0300};
    QTest::newRow("Exchange second word") << "Exchange" << QList<int>{0x0300, 0x0100, 0x0301}
                                          << false << QList<int>{0x0300, 0x0100, 0x0300};
}

void TestFixedModels::identification()
{
    QFETCH(QString, family);
    QFETCH(QList<int>, board);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, recorded);
    auto model = makeModel(family);
    // ver is looked at only after this call, since isCompatible is what changes it. Each row uses
    // a fresh model, so no earlier board shows through.
    QCOMPARE(model->isCompatible(quint16(board[0]), quint16(board[1]), quint16(board[2])),
             accepted);
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its commas and pass QCOMPARE too many arguments.
    QCOMPARE((QList<int>{model->ver[0], model->ver[1], model->ver[2]}), recorded);
}

void TestFixedModels::registryOffersTheTripleInCreationOrder()
{
    // The main window created the models; the first four refuse, the Robo model takes it.
    QVERIFY(DeviceCfg::isVerCompatible(0x0100, 0x0100, 0x0400));
    // A successful isVerCompatible leaves the accepting model in current. The cast gives null for
    // another class, so this fails if an earlier model in the list had taken the triple.
    QVERIFY(qobject_cast<DevVqControlerRobo1_0 *>(DeviceCfg::current));
    QCOMPARE(DeviceCfg::current->name(), QString("vqControler - Robo"));
}

// The triples are what ver holds before a board has been identified. For 1_1 the first and third
// words are 0xFFFF, while 3_0 already starts with its highest accepted version, 0x0304.
void TestFixedModels::freshModelIsErased_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("triple");
    QTest::newRow("1_1") << "1_1" << "vqControler" << QList<int>{0xFFFF, 0x0100, 0xFFFF};
    QTest::newRow("2_0") << "2_0" << "vqControler ccTalk" << QList<int>{0xFFFF, 0x0100, 0x9F0F};
    QTest::newRow("3_0") << "3_0" << "vqControler Totalizer"
                         << QList<int>{0x0304, 0x0100, 0x0201};
    QTest::newRow("Robo") << "Robo" << "vqControler - Robo" << QList<int>{0x0100, 0x0100, 0x0400};
    QTest::newRow("Exchange") << "Exchange" << "vqExchange" << QList<int>{0x0300, 0x0100, 0x0300};
}

void TestFixedModels::freshModelIsErased()
{
    QFETCH(QString, family);
    QFETCH(QString, name);
    QFETCH(QList<int>, triple);
    // The language is fixed before the model is built, so the names compared below do not depend
    // on a language left in the settings.
    window->settings.setValue("lang", "en");
    window->loadLang();
    auto model = makeModel(family);
    QCOMPARE(model->name(), name);
    QCOMPARE((QList<int>{model->ver[0], model->ver[1], model->ver[2]}), triple);
    QCOMPARE(model->textBase(), model->cfgImage);
    // Only the first 8192 bytes of the image, the part that is saved and transferred, start as
    // 0xFF. The 8192 bytes behind them start as zero, so cfgImage spans at least 16384 bytes.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->cfgImage), 8192), QByteArray(8192, '\xff'));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->cfgImage) + 8192, 8192),
             QByteArray(8192, '\0'));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->nvmImage), 256), QByteArray(256, '\xff'));
}

void TestFixedModels::savedDumpLoadsInAFreshModel_data()
{
    QTest::addColumn<QString>("family");
    for (const QString &family : families)
        QTest::newRow(qPrintable(family)) << family;
}

void TestFixedModels::savedDumpLoadsInAFreshModel()
{
    QFETCH(QString, family);
    auto saved = makeModel(family);
    // The pattern ends at 8000 (0x1F40), below the markers and checksums. Byte 0x1FF5 therefore
    // stays 0xFF here and in the fresh model. This matters because 1_1 and 3_0 keep that byte's
    // top bit from memory when loading: with different bits the images compared below would
    // differ.
    for (int i = 0; i < 8000; ++i)
        saved->cfgImage[i] = uchar(i * 7 + 3);
    const QByteArray dump = saveDump(*saved, dumpPath("saved.bin"));
    QCOMPARE(dump.size(), 8192);
    // Saving also stamps the model's own image, so the file has to match the image as it is after
    // the save, not as it was filled.
    QCOMPARE(dump, QByteArray(reinterpret_cast<char *>(saved->cfgImage), 8192));

    auto fresh = makeModel(family);
    QVERIFY(loadDump(*fresh, dump));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(fresh->cfgImage), 8192), dump);
    QVERIFY(fresh->checkChecksum());
}

// Each word in "damage" selects a branch in dumpRefusals. A file that is too long is accepted,
// because the byte after the first 8192 is ignored, while one byte too few is refused.
void TestFixedModels::dumpRefusals_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("accepted");
    for (const QString &family : families) {
        const QByteArray f = family.toLatin1();
        QTest::newRow(f + " empty") << family << "empty" << false;
        QTest::newRow(f + " 8191 bytes") << family << "short" << false;
        QTest::newRow(f + " 8193 bytes") << family << "long" << true;
        QTest::newRow(f + " wrong marker") << family << "marker" << false;
        // The Robo dump holds no checksum: only its size and marker are tested.
        QTest::newRow(f + " changed byte") << family << "byte" << (family == "Robo");
        // The last word is the checksum, or the Robo family's marker.
        QTest::newRow(f + " flipped bit in the last word") << family << "last" << false;
    }
}

void TestFixedModels::dumpRefusals()
{
    QFETCH(QString, family);
    QFETCH(QString, damage);
    QFETCH(bool, accepted);
    auto saved = makeModel(family);
    for (int i = 0; i < 100; ++i)
        saved->cfgImage[i] = uchar(i);
    QByteArray dump = saveDump(*saved, dumpPath("saved.bin"));
    // Offset of the marker's low byte: 8184 for Robo, 8136 for Exchange and 8180 for the other
    // three. Saving puts 1 there, so the 2 written below makes the marker wrong.
    const int marker = family == "Robo" ? 0x1FF8 : family == "Exchange" ? 0x1FC8 : 0x1FF4;
    if (damage == "empty")
        dump.clear();
    else if (damage == "short")
        dump.chop(1);
    else if (damage == "long")
        dump.append('x');
    else if (damage == "marker")
        dump[marker] = 2;
    else if (damage == "byte")
        dump[50] = char(dump[50] ^ 0x10);
    else if (damage == "last")
        dump[8191] = char(dump[8191] ^ 0x01);

    auto fresh = makeModel(family);
    QCOMPARE(loadDump(*fresh, dump), accepted);
    // What was read stays in the image, also when refused.
    const int kept = std::min(int(dump.size()), 8192);
    // The comparison can cover the whole dump because both images began erased, with the top bit
    // of 0x1FF5 set in each. For the 8193-byte file only the first 8192 bytes are compared, for
    // the empty one none.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(fresh->cfgImage), kept), dump.left(kept));
}

void TestFixedModels::everyLengthOfADump_data()
{
    savedDumpLoadsInAFreshModel_data();
}

void TestFixedModels::everyLengthOfADump()
{
    QFETCH(QString, family);
    auto saved = makeModel(family);
    for (int i = 0; i < 8192; ++i)
        saved->cfgImage[i] = uchar(i * 31 + 7);
    // The added byte makes 8193, so the loop starts one above the size of a dump and passes the
    // limit from above: 8193 and 8192 are accepted, 8191 and everything shorter are refused.
    const QByteArray dump = saveDump(*saved, dumpPath("full.bin")) + 'x';
    QFile file(dumpPath("cut.bin"));
    QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    QVERIFY(file.write(dump) == dump.size());
    auto model = makeModel(family);
    // Shortest last: each cut keeps the bytes before it.
    for (int length = 8193; length >= 0; --length) {
        QVERIFY(file.resize(length));
        // Each readFile moves the file position, so it must return to 0 before the next one.
        // Otherwise a refusal could come from the position rather than from the length.
        file.seek(0);
        QCOMPARE(model->readFile(file), length >= 8192);
    }
}

// Not a test for every family: Robo has no checksum, so it accepts a flipped bit outside its
// marker, as the "changed byte" row of dumpRefusals shows.
void TestFixedModels::everyFlippedBitIsRefused_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("1_1") << "1_1";
}

void TestFixedModels::everyFlippedBitIsRefused()
{
    QFETCH(QString, family);
    auto saved = makeModel(family);
    // Mixing in the high part of the index makes the 256-byte blocks differ: index 0x0000 gives
    // 0x00, but index 0x0100 gives 0x01.
    for (int i = 0; i < 8192; ++i)
        saved->cfgImage[i] = uchar(i ^ (i >> 8));
    const QByteArray dump = saveDump(*saved, dumpPath("flip.bin"));
    QFile file(dumpPath("flip.bin"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    auto model = makeModel(family);
    int accepted = 0;
    // Runs through all 65536 bits of the dump. Bit 10, for example, is in byte 10 / 8 = 1 with the
    // mask 1 << 2, or 0x04.
    for (int bit = 0; bit < 8192 * 8; ++bit) {
        const char flipped = char(dump[bit / 8] ^ (1 << (bit % 8)));
        file.seek(bit / 8);
        file.write(&flipped, 1);
        file.seek(0);
        accepted += model->readFile(file);
        // The original byte goes back before the next round, so the file holds exactly one wrong
        // bit at a time. Left in place, the flips would add up and could cancel out in a checksum.
        file.seek(bit / 8);
        file.write(dump.constData() + bit / 8, 1);
    }
    QCOMPARE(accepted, 0);
    file.seek(0);
    // The restored file must still load. Without this check, a model that refused everything would
    // also give a count of 0.
    QVERIFY(model->readFile(file));
}

void TestFixedModels::randomBytesAreRefused()
{
    // The fixed seed makes a failure repeatable. One generator runs through all families, so
    // reordering or extending the list changes the bytes that later families are given.
    QRandomGenerator random(20261218);
    for (const QString &family : families) {
        auto model = makeModel(family);
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes(8192, '\0');
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), 8192 / 4);
            QVERIFY(!loadDump(*model, bytes));
        }
    }
}

// The flag is the top bit of the word at 0x1FF4, stored in byte 0x1FF5 as 0x80. The last column
// tells whether the image should end up with the file's flag or keep its own. 1_1 and 3_0 keep
// theirs, 2_0 takes the file's, and a wrong checksum changes neither outcome.
void TestFixedModels::systemFlagOfALoadedDump_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fileFlag");
    QTest::addColumn<bool>("memoryFlag");
    QTest::addColumn<bool>("refused");    // a file of 8192 bytes whose checksum is wrong
    QTest::addColumn<bool>("flagFromFile");
    for (const QString &family : {QString("1_1"), QString("3_0")}) {
        const QByteArray f = family.toLatin1();
        QTest::newRow(f + " keeps its flag") << family << true << false << false << false;
        QTest::newRow(f + " keeps its flag, refused file")
            << family << true << false << true << false;
        QTest::newRow(f + " keeps a set flag, refused file")
            << family << false << true << true << false;
    }
    QTest::newRow("2_0 takes the file's flag") << "2_0" << true << false << false << true;
    QTest::newRow("2_0 keeps what it read of a refused file")
        << "2_0" << true << false << true << true;
}

void TestFixedModels::systemFlagOfALoadedDump()
{
    QFETCH(QString, family);
    QFETCH(bool, fileFlag);
    QFETCH(bool, memoryFlag);
    QFETCH(bool, refused);
    QFETCH(bool, flagFromFile);
    auto saved = makeModel(family);
    // Only the high byte is set. The low byte is still 0xFF from the erased image, so the 0x8001
    // or 0x0001 expected in the dump shows that saving stamps the marker 1 and leaves the flag
    // alone.
    saved->cfgImage[0x1FF5] = fileFlag ? 0x80 : 0x00;
    QByteArray dump = saveDump(*saved, dumpPath("flag.bin"));
    QCOMPARE(word(reinterpret_cast<const uchar *>(dump.constData()) + 0x1FF4),
             quint16(fileFlag ? 0x8001 : 0x0001));
    // The damage is done after saving, so the checksum in the file no longer fits, while size,
    // marker and flag stay correct.
    if (refused)
        dump[100] = char(dump[100] ^ 0x01);
    QCOMPARE(dump.size(), 8192);

    auto fresh = makeModel(family);
    fresh->cfgImage[0x1FF4] = 0x01;
    fresh->cfgImage[0x1FF5] = memoryFlag ? 0x80 : 0x00;
    QCOMPARE(loadDump(*fresh, dump), !refused);
    // With the flag set in the file and clear in memory, 2_0 must end with 0x8001 and 1_1 with
    // 0x0001.
    const bool flag = flagFromFile ? fileFlag : memoryFlag;
    QCOMPARE(word(fresh->cfgImage + 0x1FF4), quint16(flag ? 0x8001 : 0x0001));
    // The rest of a refused file stays as read.
    QCOMPARE(fresh->cfgImage[100], uchar(dump[100]));
}

void TestFixedModels::hexDumpStampsTheHeader()
{
    DevVqExchange1_0 model(nullptr);
    QString text;
    model.hexDump(text);
    const QStringList lines = text.split('\n');
    // 8192 bytes at 32 a line make 256 lines. The last line also ends in a newline, so split adds
    // an empty string as number 257.
    QCOMPARE(lines.size(), 257);
    QVERIFY(lines.last().isEmpty());
    QCOMPARE(lines.first(), QString("0xff, ").repeated(31) + "0xff,");
    QStringList bytes;
    for (const QString &line : lines)
        bytes += line.split(' ', Qt::SkipEmptyParts);
    QCOMPARE(bytes.size(), 8192);
    QCOMPARE(bytes[0x1FC8], QString("0x01,"));
    for (int i = 0x1FC9; i < 0x1FD0; ++i)
        QCOMPARE(bytes[i], QString("0x00,"));
    // The checksum of an erased image with its marker.
    quint64 sum = 0;
    // XORs the image as 1024 little-endian 64-bit words, which must give zero. Apart from the
    // marker word 1, the checksum at 0x1FD0 and the zero word at 0x1FD8, there are 1021 words of
    // all ones. An odd number of them leaves all ones, so the checksum has to be
    // 0xFFFFFFFFFFFFFFFE.
    for (int i = 0; i < 8192; i += 8) {
        quint64 w = 0;
        for (int k = 7; k >= 0; --k)
            w = w << 8 | model.cfgImage[i + k];
        sum ^= w;
    }
    QCOMPARE(sum, quint64(0));
    for (int i = 0x1FD8; i < 0x1FE0; ++i)
        QCOMPARE(bytes[i], QString("0x00,"));
    for (int i = 0; i < 0x1FC8; ++i)
        QCOMPARE(bytes[i], QString("0xff,"));
    for (int i = 0x1FE0; i < 8192; ++i)
        QCOMPARE(bytes[i], QString("0xff,"));
}

void TestFixedModels::readMakesEveryTransfer()
{
    DevVqControler1_1 model(nullptr);
    // The pattern repeats every 251 bytes, which shares no factor with the 60-byte blocks, so
    // neighbouring blocks differ and one stored at a wrong address is noticed.
    for (int i = 0; i < 8192; ++i)
        link->cfg[i] = char(i % 251);
    for (int i = 0; i < 256; ++i)
        link->nvm[i] = char(i);

    // devRead returns true when a transfer failed, hence the negation for a good read.
    QVERIFY(!model.devRead(&bar));
    const Calls reads = link->callsOf("readCfg");
    QCOMPARE(reads.size(), 137);
    for (int i = 0; i < 137; ++i) {
        QCOMPARE(reads[i].addr, i * 60);
        // 136 blocks of 60 bytes cover 8160, and the last one brings the remaining 32 of the 8192.
        QCOMPARE(reads[i].count, i < 136 ? 60 : 32);
    }
    // The first 128 non-volatile bytes arrive as 60, 60 and 8, followed by the two bytes at 232 on
    // their own. With the 137 configuration blocks that makes 141 calls. Bytes 128 to 231 and 234
    // to 255 are not read and must stay 0xFF.
    QCOMPARE(link->callsOf("readNvMem"),
             (Calls{{"readNvMem", 0, 60, link->nvm.mid(0, 60)},
                    {"readNvMem", 60, 60, link->nvm.mid(60, 60)},
                    {"readNvMem", 120, 8, link->nvm.mid(120, 8)},
                    {"readNvMem", 232, 2, link->nvm.mid(232, 2)}}));
    QCOMPARE(link->calls.size(), 141);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model.cfgImage), 8192), link->cfg);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model.nvmImage), 128), link->nvm.left(128));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model.nvmImage) + 128, 104),
             QByteArray(104, '\xff'));
    QCOMPARE(word(model.nvmImage + 232), quint16(0xE9E8));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model.nvmImage) + 234, 22),
             QByteArray(22, '\xff'));
    QCOMPARE(bar.maximum(), 8192);
    // The bar ends at the start address of the last block, 136 * 60, and not at its maximum.
    QCOMPARE(bar.value(), 8160);
}

void TestFixedModels::failedReadStillMakesEveryTransfer()
{
    DevVqControler2_0 model(nullptr);
    // The numbers are positions in the order of calls, counted from 0. Call 0 reads the block at
    // address 0 and call 70 the one at 4200. Neither stops the read, but the result reports the
    // failure.
    link->failingCalls = {0, 70};
    QVERIFY(model.devRead(&bar));
    QCOMPARE(link->calls.size(), 141);
    // A value not read keeps what it held.
    QCOMPARE(model.cfgImage[0], uchar(0xFF));
    QCOMPARE(model.cfgImage[60], uchar(0));
}

// Robo and Exchange do not read the value at 232, so they get no "not answered" row: the call that
// would have to fail is not made.
void TestFixedModels::nonVolatileValueReadOnItsOwn_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<bool>("answered");
    for (const QString &family : families) {
        const bool reads = family != "Robo" && family != "Exchange";
        const QByteArray f = family.toLatin1();
        QTest::newRow(f + " answered") << family << reads << true;
        if (reads)
            QTest::newRow(f + " not answered") << family << reads << false;
    }
}

void TestFixedModels::nonVolatileValueReadOnItsOwn()
{
    QFETCH(QString, family);
    QFETCH(bool, reads);
    QFETCH(bool, answered);
    auto model = makeModel(family);
    model->nvmImage[232] = 150;
    model->nvmImage[233] = 0;
    link->nvm[232] = char(0x34);
    link->nvm[233] = char(0x12);
    // Calls 0 to 139 are the 137 configuration blocks and three non-volatile blocks, so number 140
    // is the separate read of the value at 232.
    if (!answered)
        link->failingCalls = {140};

    // Only the 140 transfers of the image and the first 128 bytes count as the read.
    QVERIFY(!model->devRead(&bar));
    QCOMPARE(link->calls.size(), reads ? 141 : 140);
    if (reads)
        QCOMPARE((QList<int>{link->calls.last().addr, link->calls.last().count}),
                 (QList<int>{232, 2}));
    // Without an answer the word keeps the 150 set above. The result of devRead does not reveal
    // this, since it reports success either way.
    QCOMPARE(word(model->nvmImage + 232), quint16(reads && answered ? 0x1234 : 150));
}

void TestFixedModels::writeSendsTheImageButTheChecksum()
{
    DevVqControler3_0 model(nullptr);
    for (int i = 0; i < 8192; ++i)
        model.cfgImage[i] = uchar(i % 253);
    model.devWrite(&bar);
    const Calls writes = link->callsOf("writeCfg");
    QCOMPARE(writes.size(), 137);
    QCOMPARE(link->calls.size(), 137);
    for (int i = 0; i < 137; ++i) {
        QCOMPARE(writes[i].addr, i * 60);
        // The last block is cut to 24 bytes: 8160 + 24 = 8184, or 0x1FF8, which is where the eight
        // checksum bytes of this family begin.
        QCOMPARE(writes[i].count, i < 136 ? 60 : 24);
        QCOMPARE(writes[i].data, QByteArray(reinterpret_cast<char *>(model.cfgImage) + i * 60,
                                            writes[i].count));
    }
}

// Each row lists the expected transfers as address and count in turn. For 130 bytes from 834 these
// are 60 at 834, 60 at 894 and the remaining 10 at 954. A count of zero or less must cause no
// transfer.
void TestFixedModels::textPoolWrites_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("writes");   // address, count pairs
    QTest::newRow("forward pool at 834") << "1_1" << 130 << QList<int>{834, 60, 894, 60, 954, 10};
    QTest::newRow("forward pool at 922") << "Exchange" << 60 << QList<int>{922, 60};
    QTest::newRow("reversed pool at 0") << "2_0" << 61 << QList<int>{0, 60, 60, 1};
    QTest::newRow("nothing to write") << "3_0" << 0 << QList<int>{};
    QTest::newRow("negative count") << "Robo" << -5 << QList<int>{};
}

void TestFixedModels::textPoolWrites()
{
    QFETCH(QString, family);
    QFETCH(int, count);
    QFETCH(QList<int>, writes);
    auto model = makeModel(family);
    model->devWriteText(&bar, count);
    QList<int> made;
    for (const auto &call : link->calls) {
        QCOMPARE(call.op, QString("writeCfg"));
        QCOMPARE(call.data, QByteArray(reinterpret_cast<char *>(model->cfgImage) + call.addr,
                                       call.count));
        made << call.addr << call.count;
    }
    QCOMPARE(made, writes);
}

void TestFixedModels::liveWrites()
{
    DevVqControler1_1 model(nullptr);
    model.nvmImage[232] = 0x34;
    model.nvmImage[233] = 0x12;
    model.cfgImage[170] = 0x21;
    model.cfgImage[171] = 0x00;
    // Bit 0x8000 of the address selects the non-volatile memory and is removed before the
    // transfer, so 0x8000 | 232 arrives as writeNvMem at 232. Without the bit the address refers
    // to the configuration.
    model.memoryChange(0x8000 | 232, 2);
    model.memoryChange(170, 2);
    model.memoryChange(100, 61);   // refused by the link
    // Only the first two calls are compared, whatever the refused third one leaves in the list.
    // The explicit length 2 is needed because a QByteArray made from a plain literal ends at the
    // first zero byte.
    QCOMPARE(link->calls.mid(0, 2), (Calls{{"writeNvMem", 232, 2, QByteArray("\x34\x12")},
                                           {"writeCfg", 170, 2, QByteArray("\x21\x00", 2)}}));
    QCOMPARE(link->nvm.mid(232, 2), QByteArray("\x34\x12"));
}

void TestFixedModels::clearNvmZeroesTheFirst128Bytes()
{
    DevVqControlerRobo1_0 model(nullptr);
    for (int i = 0; i < 256; ++i)
        model.nvmImage[i] = static_cast<unsigned char>(i | 1);
    // The write of bytes 8 to 11 does not arrive: the board keeps them, and so does the image.
    link->failingCalls.insert(2);
    model.clearNvm();
    QCOMPARE(link->calls.size(), 32);
    for (int i = 0; i < 32; ++i)
        QCOMPARE(link->calls[i], (RecordingLink::Call{"writeNvMem", 4 * i, 4, QByteArray(4, '\0')}));
    QByteArray expected(128, '\0');
    for (int i = 8; i < 12; ++i)
        expected[i] = char(i | 1);
    for (int i = 128; i < 256; ++i)
        expected += char(i | 1);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model.nvmImage), 256), expected);
}

// "word" is the byte address in the configuration that receives the relay mask. -1 stands for a
// family without one, whose relay calls must send nothing.
void TestFixedModels::relayTest_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("word");
    QTest::newRow("1_1") << "1_1" << 170;
    QTest::newRow("2_0") << "2_0" << 7166;
    QTest::newRow("3_0") << "3_0" << 7172;
    QTest::newRow("Robo") << "Robo" << 7042;
    QTest::newRow("Exchange has none") << "Exchange" << -1;
}

void TestFixedModels::relayTest()
{
    QFETCH(QString, family);
    QFETCH(int, word);
    auto model = makeModel(family);
    if (word >= 0) {
        model->cfgImage[word] = 0x21;   // the user's setting
        model->cfgImage[word + 1] = 0x00;
    }
    model->relayTest(0x0105);
    model->relayTest(0);
    model->relayTestDone();
    if (word < 0) {
        QVERIFY(link->calls.isEmpty());
        return;
    }
    // The masks reach the board; the image keeps the setting, which goes back at the end.
    QCOMPARE(link->calls, (Calls{{"writeCfg", word, 2, QByteArray("\x05\x01")},
                                 {"writeCfg", word, 2, QByteArray("\x00\x00", 2)},
                                 {"writeCfg", word, 2, QByteArray("\x21\x00", 2)}}));
    // The local variable hides the helper of the same name, so the helper needs the leading
    // colons.
    QCOMPARE(::word(model->cfgImage + word), quint16(0x0021));
}

void TestFixedModels::systemFlag_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("hasFlag");
    QTest::newRow("1_1") << "1_1" << true;
    QTest::newRow("3_0") << "3_0" << true;
    QTest::newRow("2_0 has the word but not the flag") << "2_0" << false;
    QTest::newRow("Robo") << "Robo" << false;
    QTest::newRow("Exchange") << "Exchange" << false;
}

void TestFixedModels::systemFlag()
{
    QFETCH(QString, family);
    QFETCH(bool, hasFlag);
    auto model = makeModel(family);
    // The word starts as a valid marker with the flag clear, so setting the flag must turn 0x0001
    // into 0x8001 and clearing it must give 0x0001 again.
    model->cfgImage[0x1FF4] = 0x01;
    model->cfgImage[0x1FF5] = 0x00;
    const QByteArray before(reinterpret_cast<char *>(model->cfgImage), 8192);
    model->setFlags(1);
    if (!hasFlag) {
        // A family without the flag must ignore setFlags completely: it reads back as 0, sends
        // nothing and leaves all 8192 bytes as they were.
        QCOMPARE(model->getFlags(), 0u);
        QVERIFY(link->calls.isEmpty());
        QCOMPARE(QByteArray(reinterpret_cast<char *>(model->cfgImage), 8192), before);
        return;
    }
    QCOMPARE(word(model->cfgImage + 0x1FF4), quint16(0x8001));
    QCOMPARE(model->getFlags(), 1u);
    // Four bytes go out although the flag is in a two-byte word. The two 0xFF are the still erased
    // bytes at 0x1FF6 and 0x1FF7.
    QCOMPARE(link->calls, (Calls{{"writeCfg", 0x1FF4, 4, QByteArray("\x01\x80\xff\xff")}}));
    model->setFlags(0);
    QCOMPARE(model->getFlags(), 0u);
    QCOMPARE(word(model->cfgImage + 0x1FF4), quint16(0x0001));
}

// "button" is the position among the model buttons in the window. There are four for the five
// families, as Robo is not offered offline.
void TestFixedModels::offlineChoiceBuildsTheFrame_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("1_1") << 0 << "vqControler";
    QTest::newRow("2_0") << 1 << "vqControler ccTalk";
    QTest::newRow("3_0") << 2 << "vqControler Totalizer";
    QTest::newRow("Exchange") << 3 << "vqExchange";
}

void TestFixedModels::offlineChoiceBuildsTheFrame()
{
    QFETCH(int, button);
    QFETCH(QString, name);
    QWidget *contents = window->ui->scrollAreaWidgetContents;
    QList<QPushButton *> buttons;
    for (QPushButton *b : contents->findChildren<QPushButton *>(QString(),
                                                               Qt::FindDirectChildrenOnly))
        buttons << b;
    QCOMPARE(buttons.size(), 4);
    QCOMPARE(buttons[button]->text(), name);

    // The click removes the list of models, so the pointers in buttons must not be used after it.
    buttons[button]->click();
    auto *model = static_cast<DevVqFixed *>(DeviceCfg::current);
    QVERIFY(model);
    QCOMPARE(model->name(), name);
    QVERIFY(!window->selectMode);
    QVERIFY(window->ui->butLoad->isEnabled());
    QVERIFY(window->ui->butSave->isEnabled());
    // isHidden asks whether the button itself was hidden. isVisible would be false here in any
    // case, since the window is never shown.
    QVERIFY(window->ui->butDevSave->isHidden());
    QVERIFY(link->calls.isEmpty());
    QVERIFY(qobject_cast<QVBoxLayout *>(contents->layout()));
    // The model list is gone: no button that chooses a model is left.
    auto modelButtonsLeft = [] {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::any_of(widgets.cbegin(), widgets.cend(),
                           [](QWidget *w) { return w->property("dev").isValid(); });
    };
    // The macro keeps processing events until the condition holds or time runs out, so buttons
    // that are deleted only from the event loop still count as gone.
    QTRY_VERIFY(!modelButtonsLeft());
    // The header is stamped, without a checksum.
    const bool exchange = name == "vqExchange";
    const int marker = exchange ? 0x1FC8 : 0x1FF4;
    const int checksum = exchange ? 0x1FD0 : 0x1FF8;
    QCOMPARE(model->cfgImage[marker], uchar(1));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->cfgImage) + checksum, 8),
             QByteArray(8, '\0'));
    // The help texts are loaded: the built-in file of the first three families.
    if (!exchange) {
        const QList<unsigned int> firstRecordFields{
            0,    2,    4,    6,    8,    10,   12,   14,   166,  168,  170,  172,  174,  176,
            178,  180,  272,  274,  276,  278,  284,  412,  418,  546,  552,  680,  686,  688,
            690,  696,  698,  700,  702,  704,  706,  708,  710,  712,  8030, 8032, 8034, 8036,
            8038, 8040, 8042, 8044, 8046, 8048, 8050, 8052, 8054, 8176, 8178, 33000};
        QCOMPARE(DeviceCfg::helpText.keys(), firstRecordFields);
    }
}

// Each triple goes straight into ver, without isCompatible. The middle word is 0x0100 throughout,
// and the 2_0 table crosses 4 versions with 10 option words, which gives 40 triples and 780 pairs
// to compare.
void TestFixedModels::layoutKeyTellsInterfacesApart_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QList<QList<int>>>("triples");
    QTest::newRow("1_1") << "1_1"
                         << QList<QList<int>>{{0xFFFF, 0x0100, 0xFFFF}, {0x0101, 0x0100, 0x0201},
                                              {0x0102, 0x0100, 0x0201}, {0x0103, 0x0100, 0x0202}};
    QList<QList<int>> ccTalk;
    for (int version : {0x0200, 0x0201, 0x0242, 0xFFFF}) {
        for (int options : {0x0201, 0x0202, 0x1201, 0x1202, 0x2202, 0x3202, 0x4202, 0x8202,
                            0x9F0F, 0xF201})
            ccTalk << QList<int>{version, 0x0100, options};
    }
    QTest::newRow("2_0") << "2_0" << ccTalk;
    QList<QList<int>> totalizer;
    for (int version = 0x0300; version <= 0x0304; ++version)
        totalizer << QList<int>{version, 0x0100, 0x0201};
    QTest::newRow("3_0") << "3_0" << totalizer;
    QList<QList<int>> exchange;
    for (int version : {0x0100, 0x0101, 0x0102, 0x0200, 0x0201, 0x0300})
        exchange << QList<int>{version, 0x0100, 0x0300};
    QTest::newRow("Exchange") << "Exchange" << exchange;
}

// Boards whose layout keys are equal get the same interface, those with different keys
// different ones: the window rebuilds exactly when a board needs another layout.
void TestFixedModels::layoutKeyTellsInterfacesApart()
{
    QFETCH(QString, family);
    QFETCH(QList<QList<int>>, triples);
    // Every widget of an interface with what it offers: texts, titles and ranges.
    auto shape = [](QWidget *contents) {
        QStringList parts;
        for (QWidget *w : contents->findChildren<QWidget *>()) {
            QString part = QString(w->metaObject()->className()) + ' ' + w->objectName();
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                part += ' ' + b->text();
            if (auto *l = qobject_cast<QLabel *>(w))
                part += ' ' + l->text();
            if (auto *g = qobject_cast<QGroupBox *>(w))
                part += ' ' + g->title();
            if (auto *s = qobject_cast<QAbstractSlider *>(w))
                part += QString(" %1..%2").arg(s->minimum()).arg(s->maximum());
            if (auto *s = qobject_cast<QSpinBox *>(w))
                part += QString(" %1..%2").arg(s->minimum()).arg(s->maximum());
            // A painted strip shows its bits only once its dialog opens.
            if (auto *m = qobject_cast<ParBitmaskButton *>(w))
                part += QString(" %1 bits").arg(m->bits.size());
            parts << part;
        }
        return parts;
    };
    QList<quint32> keys;
    QList<QStringList> shapes;
    for (const QList<int> &triple : triples) {
        std::unique_ptr<DevVqFixed> model = makeModel(family);
        for (int i = 0; i < 3; ++i)
            model->ver[i] = quint16(triple[i]);
        // The model is made current while its interface is built and taken out again before the
        // round ends, because it is destroyed there and the pointer would dangle. contents is
        // declared after the model, so its widgets are destroyed first.
        DeviceCfg::current = model.get();
        QWidget contents;
        model->createInterface(&contents);
        keys << model->layoutKey();
        shapes << shape(&contents);
        DeviceCfg::current = nullptr;
    }
    for (int a = 0; a < triples.size(); ++a) {
        for (int b = a + 1; b < triples.size(); ++b) {
            const QByteArray pair = QString("%1 %2 and %3 %4")
                                        .arg(triples[a][0], 0, 16).arg(triples[a][2], 0, 16)
                                        .arg(triples[b][0], 0, 16).arg(triples[b][2], 0, 16)
                                        .toLatin1();
            // Tests both directions: equal keys with different interfaces would leave a wrong
            // layout standing, and different keys with equal ones would rebuild for nothing. The
            // message gives the first and third words of both triples in hexadecimal, such as "101
            // 201 and 102 201".
            QVERIFY2((keys[a] == keys[b]) == (shapes[a] == shapes[b]), pair.constData());
        }
    }
}

// Supplies main with the application object that the widgets need. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFixedModels)
#include "tst_fixedmodels.moc"
