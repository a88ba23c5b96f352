#include "boardsfixture.h"
#include "devvqfixed.h"
#include "modal.h"
#include "parslider2.h"
#include "testbytes.h"
#include "ui_parslider2.h"

#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace boards;

namespace {

const QList<int> ccTalk{0x0201, 0x0100, 0x0201};
// Inverter 1 is built for this board.
const QList<int> ccTalkInverters{0x0242, 0x0100, 0x8201};
// Accepted by the totalizer model of either program.
const QList<int> totalizer{0x0303, 0x0100, 0x0201};

const char firstName[] = "vqControler";
const char ccTalkName[] = "vqControler ccTalk";
const char totalizerName[] = "vqControler Totalizer";

// The image with its XOR checksum (the u64 at 0x1FF8 of these families) made right again.
QByteArray withChecksum(QByteArray image)
{
    for (int k = 0; k < 8; ++k)
        image[0x1FF8 + k] = 0;
    for (int k = 0; k < 8; ++k) {
        char x = 0;
        for (int at = 0; at < DevVqFixed::imageSize; at += 8)
            x = char(x ^ image.at(at + k));
        image[0x1FF8 + k] = x;
    }
    return image;
}

QByteArray poked(QByteArray image, int offset, const QByteArray &bytes)
{
    image.replace(offset, bytes.size(), bytes);
    return withChecksum(image);
}

// One value where the board keeps it, which the editor over it cannot show as it is.
struct Value
{
    const char *family;   // the model's name, which chooses it offline
    QList<int> triple;
    bool nvm;             // in the non-volatile memory, else in configuration memory
    int offset;
    QByteArray bytes;
};

// A file's value over what the board and the editors held before the Load.
struct LoadCase
{
    Value value;
    QByteArray before;
};

// The 137 writes of a whole configuration, as frames: command, 0, address, bytes.
QList<QByteArray> wholeWrite(const QByteArray &image)
{
    QList<QByteArray> frames;
    for (int off = 0; off < DevVqFixed::imageSize; off += 60) {
        const int count = std::min(60, DevVqFixed::imageWriteSize - off);
        frames << QByteArray("\x04\x00", 2) + u16(off) + image.mid(off, count);
    }
    return frames;
}

} // namespace

Q_DECLARE_METATYPE(Value)
Q_DECLARE_METATYPE(LoadCase)

// What a fixed family's board holds is what the window keeps of it, and what a file holds
// is what the board gets: the editors show values they cannot show as well as they can,
// and store nothing until the user changes them.
class TestSameBytes : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void readKeepsTheBoardsBytes_data();
    void readKeepsTheBoardsBytes();
    void loadWritesTheFilesBytes_data();
    void loadWritesTheFilesBytes();
    void clearNvmClearsWhatTheBoardClears_data();
    void clearNvmClearsWhatTheBoardClears();

private:
    DevVqFixed *model() const { return static_cast<DevVqFixed *>(DeviceCfg::current); }
    QByteArray cfgImage() const
    {
        return QByteArray(reinterpret_cast<const char *>(model()->cfgImage),
                          DevVqFixed::imageSize);
    }
    QByteArray nvmImage() const
    {
        return QByteArray(reinterpret_cast<const char *>(model()->nvmImage),
                          DevVqFixed::nvmSize);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // To a new file: the file dialog asks nothing.
    void save(const QString &file)
    {
        QFile::remove(file);
        answerFileDialog(file);
        window->save();
    }

    void load(const QString &file)
    {
        answerFileDialog(file);
        window->load();
    }

    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    // The image that the family's interface makes of an erased one, as Save writes it:
    // values every editor of that layout shows as they are.
    QByteArray offlineImage(const QString &family)
    {
        for (QPushButton *button : modelButtons()) {
            if (button->text() == family) {
                button->click();
                break;
            }
        }
        if (!DeviceCfg::current || DeviceCfg::current->name() != family)
            return QByteArray();
        save(path("offline.bin"));
        return contents(path("offline.bin"));
    }

    // A board of the family's that holds cfg; its non-volatile memory is a pattern but
    // for the value at 232, which its editor shows as it is.
    SimBoard *familyBoard(const QList<int> &triple, const QByteArray &cfg)
    {
        SimBoard *board = newBoard(triple, 3);
        board->cfg = cfg;
        board->nvm.replace(232, 2, u16(150));
        return board;
    }

    // The board, once the window has read it.
    SimBoard *readBoard(SimBoard *board)
    {
        if (!serveUdp(board, "127.0.0.2") || !waitConnectedAndRead())
            return nullptr;
        return board;
    }

    QTemporaryDir dir;
};

void TestSameBytes::readKeepsTheBoardsBytes_data()
{
    QTest::addColumn<Value>("value");

    QTest::newRow("first generation, coin time above its range")
        << Value{firstName, firstGeneration, false, 2, u16(20000)};
    QTest::newRow("first generation, relays beyond the six offered")
        << Value{firstName, firstGeneration, false, 172, u16(0x00C1)};
    QTest::newRow("first generation, a background in a mode not offered")
        << Value{firstName, firstGeneration, false, 278, u16(4)};
    QTest::newRow("first generation, coin default time 0")
        << Value{firstName, firstGeneration, true, 232, u16(0)};
    // The first line of the view at 278: its position below the screen, its font and its
    // alignment outside their lists.
    QTest::newRow("first generation, a line below the screen")
        << Value{firstName, firstGeneration, false, 288, u16(400)};
    QTest::newRow("first generation, a line's font and alignment not offered")
        << Value{firstName, firstGeneration, false, 290, QByteArray("\x05\x09", 2)};
    QTest::newRow("ccTalk, discharge period 30000")
        << Value{ccTalkName, ccTalk, false, 7152, u16(30000)};
    QTest::newRow("ccTalk, discharge period above both ranges")
        << Value{ccTalkName, ccTalk, false, 7152, u16(65000)};
    QTest::newRow("ccTalk, a delay below its range")
        << Value{ccTalkName, ccTalk, false, 6924, u16(0x8000)};
    QTest::newRow("ccTalk, an inverter level above 100")
        << Value{ccTalkName, ccTalkInverters, false, 6612, QByteArray(1, char(0x7F))};
    QTest::newRow("totalizer, credit flags 0x0101")
        << Value{totalizerName, totalizer, false, 7162, u16(0x0101)};
    QTest::newRow("totalizer, default price above its range")
        << Value{totalizerName, totalizer, true, 232, u16(4000)};
}

// Straight after the read the image is the board's, byte for byte; so is the dump saved
// then, and a Load of that dump sends the board what it holds.
void TestSameBytes::readKeepsTheBoardsBytes()
{
    QFETCH(Value, value);
    startWindow();
    const QByteArray offline = offlineImage(value.family);
    QCOMPARE(offline.size(), DevVqFixed::imageSize);
    Modals modals;

    const QByteArray cfg = value.nvm ? offline : poked(offline, value.offset, value.bytes);
    SimBoard *board = familyBoard(value.triple, cfg);
    if (value.nvm)
        board->nvm.replace(value.offset, value.bytes.size(), value.bytes);
    const QByteArray nvm = board->nvm;
    QVERIFY(readBoard(board));

    const QByteArray image = value.nvm ? nvmImage() : cfgImage();
    QCOMPARE(image.mid(value.offset, value.bytes.size()), value.bytes);
    QCOMPARE(cfgImage(), cfg);
    QCOMPARE(nvmImage().left(DevVqFixed::nvmReadSize), nvm.left(DevVqFixed::nvmReadSize));
    QCOMPARE(nvmImage().mid(232, 2), nvm.mid(232, 2));

    save(path("read.bin"));
    QCOMPARE(contents(path("read.bin")), cfg);

    board->clearFrames();
    load(path("read.bin"));
    QCOMPARE(frames(board, 4, SimBoard::Frame::Udp), wholeWrite(cfg));
    QVERIFY(frames(board, 7, SimBoard::Frame::Udp).isEmpty());
    QCOMPARE(board->cfg, cfg);
    QCOMPARE(board->nvm, nvm);
    QCOMPARE(modals.boxes, QStringList());
}

void TestSameBytes::loadWritesTheFilesBytes_data()
{
    QTest::addColumn<LoadCase>("loaded");

    const Value coinTime{firstName, firstGeneration, false, 2, u16(20000)};
    QTest::newRow("first generation, coin time above its range, 1000 shown")
        << LoadCase{coinTime, u16(1000)};
    QTest::newRow("first generation, coin time above its range, its clamp shown")
        << LoadCase{coinTime, u16(10000)};
    QTest::newRow("first generation, a background in a mode not offered")
        << LoadCase{{firstName, firstGeneration, false, 278, u16(4)}, u16(1)};
    QTest::newRow("ccTalk, discharge period above both ranges")
        << LoadCase{{ccTalkName, ccTalk, false, 7152, u16(65000)}, u16(2000)};
    QTest::newRow("ccTalk, a delay below its range")
        << LoadCase{{ccTalkName, ccTalk, false, 6924, u16(0x8000)}, u16(5)};
    QTest::newRow("ccTalk, an inverter level above 100")
        << LoadCase{{ccTalkName, ccTalkInverters, false, 6612, QByteArray(1, char(0x7F))},
                    QByteArray(1, char(0x4B))};
    const Value credit{totalizerName, totalizer, false, 7162, u16(0x0101)};
    QTest::newRow("totalizer, credit flags 0x0101 over 0") << LoadCase{credit, u16(0)};
    QTest::newRow("totalizer, credit flags 0x0101 over 0x0001") << LoadCase{credit, u16(1)};
#ifndef VQ_USB_EDITION
    // A dump of a 3.02 board on a 3.04 board, which offers neither 0x0020 nor 0x0040.
    QTest::newRow("totalizer 3.04, credit flags 0x0062")
        << LoadCase{{totalizerName, {0x0304, 0x0100, 0x0201}, false, 7162, u16(0x0062)},
                    u16(0)};
#endif
}

// Loaded twice, the file's bytes reach the board and nothing else does, the same both
// times, whatever the editors showed before.
void TestSameBytes::loadWritesTheFilesBytes()
{
    QFETCH(LoadCase, loaded);
    const Value &value = loaded.value;
    startWindow();
    const QByteArray offline = offlineImage(value.family);
    QCOMPARE(offline.size(), DevVqFixed::imageSize);
    Modals modals;

    const QByteArray before = poked(offline, value.offset, loaded.before);
    SimBoard *board = readBoard(familyBoard(value.triple, before));
    QVERIFY(board);
    QCOMPARE(cfgImage(), before);
    const QByteArray nvm = board->nvm;
    const QByteArray file = poked(offline, value.offset, value.bytes);
    write(path("file.bin"), file);

    for (int run = 1; run <= 2; ++run) {
        board->clearFrames();
        load(path("file.bin"));
        QCOMPARE(frames(board, 4, SimBoard::Frame::Udp), wholeWrite(file));
        QVERIFY(frames(board, 7, SimBoard::Frame::Udp).isEmpty());
        QCOMPARE(board->cfg.mid(value.offset, value.bytes.size()), value.bytes);
        QCOMPARE(board->cfg.left(DevVqFixed::imageWriteSize),
                 file.left(DevVqFixed::imageWriteSize));
        QCOMPARE(board->nvm, nvm);
        QCOMPARE(cfgImage(), file);
    }
    save(path("again.bin"));
    QCOMPARE(contents(path("again.bin")), file);
    QCOMPARE(modals.boxes, QStringList());
}

void TestSameBytes::clearNvmClearsWhatTheBoardClears_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QList<int>>("triple");

    QTest::newRow("first generation") << firstName << firstGeneration;
    QTest::newRow("ccTalk") << ccTalkName << ccTalk;
    QTest::newRow("totalizer") << totalizerName << totalizer;
}

// The service menu's "cl nvm" clears the board's first 128 non-volatile bytes, and the
// image with them; the value at 232 stays on the board and in the editor, and a Load
// afterwards leaves it there.
void TestSameBytes::clearNvmClearsWhatTheBoardClears()
{
    QFETCH(QString, family);
    QFETCH(QList<int>, triple);
    startWindow();
    const QByteArray offline = offlineImage(family);
    QCOMPARE(offline.size(), DevVqFixed::imageSize);
    Modals modals;

    SimBoard *board = readBoard(familyBoard(triple, offline));
    QVERIFY(board);
    const QByteArray nvm = board->nvm;
    QSpinBox *shown = nullptr;
    for (ParSlider2 *editor :
         window->ui->scrollAreaWidgetContents->findChildren<ParSlider2 *>()) {
        if (editor->id == (0x8000 | 232))
            shown = editor->form->spin;
    }
    QVERIFY(shown);
    QCOMPARE(shown->value(), 150);

    // Through the menu as the user opens it: Load held, then the access code.
    modals.passwords << "861";
    modals.whileOpen = [] {
        answerModal([](QWidget *menu) {
            auto *clear = menu->findChild<QPushButton *>("clearNvmButton");
            QVERIFY2(clear, "expected the service menu");
            clear->click();
        });
    };
    board->clearFrames();
    window->sysMenu();
    QCOMPARE(modals.passwordDialogs, 1);
    QCOMPARE(frames(board, 7, SimBoard::Frame::Udp).size(), 32);

    const QByteArray cleared = QByteArray(DevVqFixed::nvmReadSize, '\0')
                               + nvm.mid(DevVqFixed::nvmReadSize);
    QCOMPARE(board->nvm, cleared);
    QCOMPARE(nvmImage().left(DevVqFixed::nvmReadSize), cleared.left(DevVqFixed::nvmReadSize));
    QCOMPARE(nvmImage().mid(232, 2), u16(150));
    QCOMPARE(shown->value(), 150);

    board->clearFrames();
    load(path("offline.bin"));
    QCOMPARE(frames(board, 4, SimBoard::Frame::Udp), wholeWrite(offline));
    QVERIFY(frames(board, 7, SimBoard::Frame::Udp).isEmpty());
    QCOMPARE(board->nvm, cleared);
    QCOMPARE(nvmImage().mid(232, 2), u16(150));
    QCOMPARE(shown->value(), 150);
    QCOMPARE(modals.boxes, QStringList());
}

QTEST_MAIN(TestSameBytes)
#include "tst_samebytes.moc"
