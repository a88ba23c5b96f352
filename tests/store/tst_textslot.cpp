#include "devio.h"
#include "maindialog.h"
#include "netguard.h"
#include "par.h"
#include "recordingmodel.h"
#include "textslot.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A fixed-family double: its image is exactly the image's size, so a read outside it is
// caught, and it logs the pool writes.
class TextModel : public RecordingModel
{
public:
    explicit TextModel(QStringList *log)
        : RecordingModel("texts")
        , image(new unsigned char[TextSlot::imageSize])
        , log(log)
    {
        // 0xFF stands for erased memory: a word of 0xFFFF has no text yet, and a pool byte that
        // still reads 0xFF was not written.
        memset(image.get(), 0xFF, TextSlot::imageSize);
    }
    unsigned char *textBase() override { return image.get(); }
    void devWriteText(QProgressBar *bar, int count) override
    {
        // The base class records the call too, which lets getText() check through model->calls
        // that nothing was sent.
        RecordingModel::devWriteText(bar, count);
        *log << QString("pool %1").arg(count);
    }

    std::unique_ptr<unsigned char[]> image;
    QStringList *log;
};

// Logs the words written to the board.
class WordIo : public DevIo
{
public:
    // Pool and word writes share the caller's list, so their relative order can be compared.
    explicit WordIo(QStringList *log) : DevIo(nullptr), log(log) {}
    bool readCfg(unsigned char *, int, int) override { return false; }
    // Logs address, byte count and value, with the low byte first in buf. Although it returns
    // false, the tests expect the remaining words to follow.
    bool writeCfg(unsigned char *buf, int addr, int count) override
    {
        *log << QString("word %1 %2 %3").arg(addr).arg(count).arg(buf[0] | buf[1] << 8);
        return false;
    }
    bool saveCfg() override { return false; }
    bool readNvMem(unsigned char *, int, int) override { return false; }
    bool writeNvMem(unsigned char *, int, int) override { return false; }
    bool writeSerial(const char *) override { return false; }
    bool readMachineSetup(unsigned char *, int) override { return false; }
    bool writeMachineSetup(unsigned char *, int) override { return false; }
    bool readDynCfg(unsigned char *, unsigned int, unsigned char *, unsigned char *,
                    unsigned char *) override
    {
        return false;
    }
    bool writeDynCfg(unsigned char *, unsigned char, unsigned char, unsigned char) override
    {
        return false;
    }
    bool open(int) override { return false; }

    QStringList *log;
};

// Answers every message box from the event loop, nested ones too: each poll arms a new
// timer first, since a running timer does not fire again inside its own handler.
class BoxAnswerer : public QObject
{
public:
    // Polling starts with construction, so the object must exist before the call that opens a box,
    // as that call does not return until the box is answered.
    BoxAnswerer() { arm(); }
    std::function<void(int)> onBox;  // runs while box n (from 1) is open
    int boxes = 0;
    QStringList seen;

private:
    void arm() { QTimer::singleShot(5, this, [this] { poll(); }); }
    void poll()
    {
        arm();
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        ++boxes;
        seen << QString("%1|%2|%3|%4|%5")
                    .arg(box->windowTitle(), box->text())
                    .arg(box->icon() == QMessageBox::Critical)
                    .arg(box->buttons().size())
                    .arg(qobject_cast<QLineEdit *>(box->parentWidget()) != nullptr);
        if (onBox)
            onBox(boxes);
        box->button(QMessageBox::Ok)->click();
    }
};

// Critical, OK only, over the line edit whose text was taken.
QString box()
{
    // The form BoxAnswerer records: a critical box with one button and no parent.
    return "No space|Text buffer overflow|1|1|1";
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so each row gets a new model and
// image. The main window is kept from the first test that needs it until cleanupTestCase().
class TestTextSlot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void placement_data();
    void placement();
    void firstWords_data();
    void firstWords();
    void packing_data();
    void packing();
    void getText_data();
    void getText();
    void quietWhileUpdatesAreOff();
    void sendsThePoolThenTheMovedWords_data();
    void sendsThePoolThenTheMovedWords();
    void destroyedSlotIsNoLongerStored();
    void nestedRepack();
    void slotDestroyedWhileTheBoxIsOpen();

private:
    unsigned short *word(int offset)
    {
        return reinterpret_cast<unsigned short *>(model->image.get() + offset);
    }
    // Puts the word together from bytes, low byte first, so the stored byte order is checked as
    // well.
    int wordAt(int offset) const
    {
        return model->image[offset] | model->image[offset + 1] << 8;
    }
    void setWordAt(int offset, int value)
    {
        model->image[offset] = quint8(value);
        model->image[offset + 1] = quint8(value >> 8);
    }
    // One slot with its line edit per word offset.
    void makeSlots(const QList<int> &offsets, const QStringList &initial = {});
    void requireMainWindow();

    QStringList log;
    TextModel *model = nullptr;
    // Slots refer to these line edits and to words in the model's image, so cleanup() destroys the
    // slots first, then the edits, then the model.
    std::vector<std::unique_ptr<QLineEdit>> edits;
    std::vector<std::unique_ptr<TextSlot>> slotList;
    MainDialog *window = nullptr;
    WordIo *io = nullptr;
};

void TestTextSlot::initTestCase()
{
    // Must run before any pool is placed: it checks the static members as the program starts with
    // them.
    QVERIFY(TextSlot::texts.isEmpty());
    QCOMPARE(TextSlot::textMem, nullptr);
    QCOMPARE(TextSlot::capacity, 0);
    QVERIFY(!TextSlot::reversed);
}

void TestTextSlot::init()
{
    log.clear();
    model = new TextModel(&log);
    DeviceCfg::current = model;
    Par::disableUpdates = 0;
}

void TestTextSlot::cleanup()
{
    slotList.clear();
    edits.clear();
    // Each destroyed slot must have taken itself off the static list; one left behind would point
    // into the image deleted below.
    QVERIFY(TextSlot::texts.isEmpty());
    if (window)
        window->io = nullptr;
    delete io;
    io = nullptr;
    DeviceCfg::current = nullptr;
    delete model;
    model = nullptr;
    // The registry would keep the deleted model.
    RecordingModel::clearRegistry();
    Par::disableUpdates = 0;
}

void TestTextSlot::cleanupTestCase()
{
    delete window;
    window = nullptr;
    mw = nullptr;
    RecordingModel::clearRegistry();
}

void TestTextSlot::makeSlots(const QList<int> &offsets, const QStringList &initial)
{
    for (int i = 0; i < offsets.size(); ++i) {
        edits.emplace_back(new QLineEdit);
        // value() gives an empty string beyond the end of the list, so callers may leave out the
        // initial texts.
        edits.back()->setText(initial.value(i));
        // Constructing a slot also adds it to TextSlot::texts, so the order of the offsets is the
        // order of packing.
        slotList.emplace_back(new TextSlot(word(offsets[i])));
        slotList.back()->editor = edits.back().get();
    }
}

// The main window sends the pool; its link is replaced by one that logs the words.
void TestTextSlot::requireMainWindow()
{
    if (!window) {
        // Has to be set before the window is constructed to be in force during construction.
        DevIo::scanEnabled = false;
        window = new MainDialog;
    }
    // Set once more after the window is built, so that this test's model is the current one in any
    // case.
    DeviceCfg::current = model;
    mw = window;
    io = new WordIo(&log);
    window->io = io;
}

void TestTextSlot::placement_data()
{
    QTest::addColumn<bool>("rev");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("capacity");
    QTest::newRow("first generation") << false << 834 << 7196 << 7196;
    QTest::newRow("exchange") << false << 922 << 7166 << 7166;
    QTest::newRow("controller 2.0") << true << 0 << 6540 << 6540;
    QTest::newRow("controller 3.0") << true << 0 << 6988 << 6988;
    QTest::newRow("robo") << true << 0 << 6864 << 6864;
    // A size of 0 is taken over as a capacity of 0, so every text that is not empty will be
    // refused.
    QTest::newRow("unknown forward pool holds nothing") << false << 900 << 0 << 0;
}

void TestTextSlot::placement()
{
    QFETCH(bool, rev);
    QFETCH(int, start);
    QFETCH(int, size);
    QFETCH(int, capacity);
    // One slot exists before the pool is placed; placing it must neither drop the slot nor change
    // a byte of the image.
    makeSlots({300});
    const QByteArray before(reinterpret_cast<char *>(model->image.get()), TextSlot::imageSize);
    if (rev)
        TextSlot::initRev(model->image.get() + start, size);
    else
        TextSlot::init(model->image.get() + start, size);
    QCOMPARE(TextSlot::textMem, model->image.get() + start);
    QCOMPARE(TextSlot::capacity, capacity);
    QCOMPARE(TextSlot::reversed, rev);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->image.get()), TextSlot::imageSize),
             before);
    QCOMPARE(TextSlot::texts.size(), 1);
}

void TestTextSlot::firstWords_data()
{
    QTest::addColumn<bool>("rev");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("textPos");
    // The pool starts at 834 and the word lies at 284, so the value is 834 - 284 = 550.
    QTest::newRow("forward") << false << QList<int>{284} << QStringList{"Wash"}
                             << QList<int>{550} << QList<int>{834};
    // "123456789" and its NUL fill bytes 0 to 9, so the second text starts at 10 and its word
    // holds 7350 - 10 = 7340.
    QTest::newRow("reversed") << true << QList<int>{7342, 7350}
                              << QStringList{"123456789", "Next"} << QList<int>{7342, 7340}
                              << QList<int>{0, 10};
    // "ab" takes 3 bytes, so "c" lies at 837 and its word at 286 holds 837 - 286 = 551.
    QTest::newRow("forward, second") << false << QList<int>{284, 286}
                                     << QStringList{"ab", "c"} << QList<int>{550, 551}
                                     << QList<int>{834, 837};
}

void TestTextSlot::firstWords()
{
    QFETCH(bool, rev);
    QFETCH(QList<int>, words);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, textPos);
    if (rev)
        TextSlot::initRev(model->image.get(), 6540);
    else
        TextSlot::init(model->image.get() + 834, 7196);
    makeSlots(words, texts);
    ParUpdatesBlocker quiet;
    // Only the first slot is told to store its text; the other words are filled because a repack
    // covers every slot.
    slotList[0]->setText(edits[0].get());
    for (int i = 0; i < words.size(); ++i) {
        QCOMPARE(wordAt(words[i]), values[i]);
        const QByteArray stored = texts[i].toUtf8() + '\0';
        QCOMPARE(QByteArray(reinterpret_cast<char *>(model->image.get()) + textPos[i],
                            stored.size()),
                 stored);
    }
}

void TestTextSlot::packing_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("textPos");  // -1: word 0
    QTest::addColumn<int>("boxes");
    const QString accented = QString::fromUtf8("ab\xc3\xa9");
    QTest::newRow("utf-8 sizes") << 100 << QStringList{accented, "x"} << QList<int>{0, 5} << 0;
    QTest::newRow("empty texts take nothing") << 100 << QStringList{"", "ab", "", "c"}
                                              << QList<int>{-1, 0, -1, 3} << 0;
    QTest::newRow("exact fit, then refused") << 10 << QStringList{"123456789", "x", "", "y"}
                                             << QList<int>{0, -1, -1, -1} << 1;
    QTest::newRow("refused, later one fits") << 10 << QStringList{"1234", "123456", "1234"}
                                             << QList<int>{0, -1, 5} << 1;
    QTest::newRow("one byte short") << 10 << QStringList{"1234567890"} << QList<int>{-1} << 1;
    QTest::newRow("no pool") << 0 << QStringList{"a", ""} << QList<int>{-1, -1} << 1;
}

// Reversed pool at image offset 0 with its words from 7000 upwards; the repack packs the
// texts in slot order and refuses those that do not fit, with one box for all of them.
void TestTextSlot::packing()
{
    QFETCH(int, capacity);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, textPos);
    QFETCH(int, boxes);
    TextSlot::initRev(model->image.get(), capacity);
    QList<int> words;
    for (int i = 0; i < texts.size(); ++i)
        words << 7000 + 2 * i;
    makeSlots(words, texts);
    BoxAnswerer answerer;
    {
        // With updates blocked nothing is sent, so this test needs no main window.
        ParUpdatesBlocker quiet;
        slotList.back()->setText(edits.back().get());
    }
    QCOMPARE(answerer.boxes, boxes);
    for (const QString &seen : answerer.seen)
        QCOMPARE(seen, box());
    for (int i = 0; i < texts.size(); ++i) {
        // Empty and refused texts both get word 0; otherwise the word holds its distance down to
        // the text.
        QCOMPARE(wordAt(words[i]), textPos[i] < 0 ? 0 : words[i] - textPos[i]);
        // A refused text stays in its line edit, so the user's input is not lost.
        QCOMPARE(edits[i]->text(), texts[i]);
        if (textPos[i] >= 0) {
            const QByteArray stored = texts[i].toUtf8() + '\0';
            QCOMPARE(QByteArray(reinterpret_cast<char *>(model->image.get()) + textPos[i],
                                stored.size()),
                     stored);
        }
    }
    // Nothing is written behind the pool.
    if (capacity < TextSlot::imageSize)
        QCOMPARE(int(model->image[capacity]), 0xFF);
}

void TestTextSlot::getText_data()
{
    QTest::addColumn<bool>("rev");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("atText");
    QTest::addColumn<QString>("shown");
    // The word lies at 284 (forward) or 7342 (reversed); atText is put where it points.
    QTest::newRow("erased word") << false << 0xFFFF << QByteArray() << QString();
    QTest::newRow("zero word") << false << 0 << QByteArray() << QString();
    QTest::newRow("forward") << false << 550 << QByteArray("Wash\0", 5) << "Wash";
    QTest::newRow("reversed") << true << 7342 << QByteArray("Dry\0", 4) << "Dry";
    QTest::newRow("utf-8") << false << 600 << QByteArray("\xd0\x9c\xd0\xb8\0", 5)
                           << QString::fromUtf8("\xd0\x9c\xd0\xb8");
    QTest::newRow("empty text") << false << 600 << QByteArray("\0", 1) << QString();
    // The text would start at 284 + (8192 - 284) = 8192, the first byte after the image.
    QTest::newRow("past the image end") << false << 8192 - 284 << QByteArray() << QString();
    QTest::newRow("far past the image end") << false << 0xFFFE << QByteArray() << QString();
    // 7342 - 7343 = -1, one byte before the image.
    QTest::newRow("below the image start") << true << 7343 << QByteArray() << QString();
    // The text starts at 8189 and its three characters fill the image to the last byte. Without a
    // NUL inside the image nothing is shown.
    QTest::newRow("no NUL before the image end") << false << 8192 - 284 - 3
                                                 << QByteArray("abc") << QString();
    // Same position, but the NUL is byte 8191, the last one of the image, so the text counts.
    QTest::newRow("NUL in the last byte") << false << 8192 - 284 - 3 << QByteArray("ab\0", 3)
                                          << "ab";
}

void TestTextSlot::getText()
{
    QFETCH(bool, rev);
    QFETCH(int, value);
    QFETCH(QByteArray, atText);
    QFETCH(QString, shown);
    const int at = rev ? 7342 : 284;
    if (rev)
        TextSlot::initRev(model->image.get(), 6540);
    else
        TextSlot::init(model->image.get() + 834, 7196);
    setWordAt(at, value);
    const int textPos = rev ? at - value : at + value;
    // Rows without text may point outside the image, so nothing is copied for them.
    if (!atText.isEmpty())
        memcpy(model->image.get() + textPos, atText.constData(), size_t(atText.size()));
    const QByteArray before(reinterpret_cast<char *>(model->image.get()), TextSlot::imageSize);

    makeSlots({at}, {"old text"});
    // Old text and a set modified flag make sure that getText() has to replace the one and clear
    // the other.
    edits[0]->setModified(true);
    // Showing a text must not look like finished input, and further down neither the image nor the
    // device may be touched.
    QSignalSpy finished(edits[0].get(), &QLineEdit::editingFinished);
    slotList[0]->getText(edits[0].get());
    QCOMPARE(edits[0]->text(), shown);
    QVERIFY(!edits[0]->isModified());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(slotList[0]->editor.data(), edits[0].get());
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->image.get()), TextSlot::imageSize),
             before);
    QVERIFY(model->calls.isEmpty());
}

void TestTextSlot::quietWhileUpdatesAreOff()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    requireMainWindow();
    TextSlot::init(model->image.get() + 834, 7196);
    makeSlots({284, 286}, {"a", "b"});
    ParUpdatesBlocker quiet;
    slotList[1]->setText(edits[1].get());
    // Both words hold 550: "a" lies at 834 and "b" two bytes on at 836, just as the second word
    // lies two bytes after the first.
    QCOMPARE(wordAt(284), 550);
    QCOMPARE(wordAt(286), 550);
    // The window and its logging link are in place, so an empty log shows that the blocker held
    // the sending back.
    QVERIFY(log.isEmpty());
}

void TestTextSlot::sendsThePoolThenTheMovedWords_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("sent");
    // Words at 7000, 7002, 7004 over a reversed pool at 0; every slot starts erased.
    QTest::newRow("first packing") << QStringList() << QStringList{"ab", "", "c"}
                                   << QStringList{"pool 5", "word 7000 2 7000",
                                                  "word 7002 2 0", "word 7004 2 7001"};
    // The first text still starts at 0 and its word is not sent. The others now start at 6 and 9:
    // 7002 - 6 = 6996 and 7004 - 9 = 6995.
    QTest::newRow("lengthened first text moves the others")
        << QStringList{"ab", "cd", "e"} << QStringList{"abxyz", "cd", "e"}
        << QStringList{"pool 11", "word 7002 2 6996", "word 7004 2 6995"};
    QTest::newRow("same size: only the pool") << QStringList{"ab", "cd", "e"}
                                              << QStringList{"xy", "cd", "e"}
                                              << QStringList{"pool 8"};
    // The pool is sent even with nothing in it. The word at 7002 was 0 already and is left out.
    QTest::newRow("all emptied") << QStringList{"ab", "", "e"} << QStringList{"", "", ""}
                                 << QStringList{"pool 0", "word 7000 2 0", "word 7004 2 0"};
}

void TestTextSlot::sendsThePoolThenTheMovedWords()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, sent);
    requireMainWindow();
    TextSlot::initRev(model->image.get(), 6540);
    makeSlots({7000, 7002, 7004}, before);
    // The earlier state is packed with updates blocked, so the log holds only what the second
    // repack sends.
    if (!before.isEmpty()) {
        ParUpdatesBlocker quiet;
        slotList[0]->setText(edits[0].get());
    }
    for (int i = 0; i < 3; ++i)
        edits[i]->setText(after[i]);
    slotList[0]->setText(edits[0].get());
    QCOMPARE(log, sent);
    // The progress bar must be hidden again after sending.
    QVERIFY(window->progrssBar()->isHidden());
}

void TestTextSlot::destroyedSlotIsNoLongerStored()
{
    TextSlot::initRev(model->image.get(), 6540);
    makeSlots({7000, 7002, 7004}, {"one", "two", "three"});
    ParUpdatesBlocker quiet;
    slotList[0]->setText(edits[0].get());
    // "one" and its NUL take bytes 0 to 3, so "two" starts at 4.
    QCOMPARE(wordAt(7002), 7002 - 4);
    // A slot listed twice leaves the list entirely.
    TextSlot::texts.append(slotList[1].get());
    slotList[1].reset();
    // Four entries were listed, two of them for the destroyed slot.
    QCOMPARE(TextSlot::texts.size(), 2);
    slotList[0]->setText(edits[0].get());
    // The word of the destroyed slot keeps its old value, while "three" moves up to 4 and takes
    // the place of "two".
    QCOMPARE(wordAt(7002), 7002 - 4);
    QCOMPARE(wordAt(7004), 7004 - 4);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->image.get()) + 4, 6),
             QByteArray("three\0", 6));
}

// The box of a refused text runs a nested event loop in which the line edit that lost its
// focus may start a second repack; both complete and write what they packed, and the
// overflow is told once.
void TestTextSlot::nestedRepack()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    requireMainWindow();
    TextSlot::initRev(model->image.get(), 12);
    makeSlots({7000, 7002, 7004}, {"abcd", "far too long a text", "ef"});
    BoxAnswerer answerer;
    answerer.onBox = [this](int n) {
        if (n == 1)
            slotList[0]->setText(edits[0].get());
    };
    slotList[2]->setText(edits[2].get());
    QCOMPARE(answerer.boxes, 1);
    QCOMPARE(log, QStringList({"pool 8", "word 7002 2 0", "word 7004 2 6999",
                               "pool 8", "word 7000 2 7000", "word 7002 2 0"}));
    QCOMPARE(wordAt(7000), 7000);
    QCOMPARE(wordAt(7002), 0);
    QCOMPARE(wordAt(7004), 6999);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->image.get()), 9),
             QByteArray("abcd\0ef\0\xff", 9));
}

void TestTextSlot::slotDestroyedWhileTheBoxIsOpen()
{
    TextSlot::initRev(model->image.get(), 4);
    makeSlots({7000, 7002, 7004}, {"too long", "xy", "z"});
    BoxAnswerer answerer;
    // Destroys the next slot to be packed while the repack waits for the box of the first, so the
    // list shrinks in the middle of the run.
    answerer.onBox = [this](int) { slotList[1].reset(); };
    ParUpdatesBlocker quiet;
    slotList[0]->setText(edits[0].get());
    // With "xy" stored, only 1 of the 4 bytes would be left and "z" would open a second box.
    QCOMPARE(answerer.boxes, 1);
    QCOMPARE(wordAt(7000), 0);
    // Still erased, so the destroyed slot was skipped, and "z" starts at 0 with the word 7004.
    QCOMPARE(wordAt(7002), 0xFFFF);
    QCOMPARE(wordAt(7004), 7004);
}

// Line edits, message boxes and the main window are widgets and need the QApplication this macro
// creates.
QTEST_MAIN(TestTextSlot)
#include "tst_textslot.moc"
