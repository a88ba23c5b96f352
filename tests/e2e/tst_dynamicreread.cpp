#include "boardsfixture.h"
#include "cfgpar.h"
#include "cfgparhost.h"
#include "colorcode.h"
#include "dynamicrecords.h"
#include "modal.h"
#include "parbgr.h"
#include "parm16.h"
#include "paru16.h"
#include "paru16a16.h"
#include "parviewtext16.h"
#include "qtcolorpicker.h"
#include "testbytes.h"
#include "ui_parbgr.h"
#include "ui_paru16.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QInputDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace boards;

namespace {

const QList<int> dynamicDevice{0x0101, 0x0200, 0x0001};

const quint32 coinValue = uidOf(1, 0x02, 1, 2, 2);
const quint32 coinDisabled = uidOf(1, 0x05, 1, 2, 3);
const quint32 coinTable = uidOf(3, 0x08, 1, 2, 2);
const quint32 quantityCosts = uidOf(1, 0x08, 15, 1, 4);
const quint32 startupBackground = uidOf(1, 0x09, 4, 1, 1);
const quint32 idleText = uidOf(1, 0x0B, 4, 2, 2);

// One parameter as the board describes it and as a dump or an edit carries it.
struct Record
{
    QByteArray full;
    QByteArray value;
};

Record number(quint32 uid, int min, int max, int val)
{
    return {u32(uid) + u16(min) + u16(max) + u16(val), u32(uid) + u16(val)};
}

Record numbers(quint32 uid, int min, int max, const QList<int> &vals)
{
    QByteArray body;
    for (int v : vals)
        body += u16(v);
    return {u32(uid) + u16(min) + u16(max) + body, u32(uid) + body};
}

Record plain(quint32 uid, const QByteArray &body)
{
    return {u32(uid) + body, u32(uid) + body};
}

struct Line
{
    QByteArray text;
    int color;
    int ypos;
    int word;
};

Record view(quint32 uid, const QList<Line> &lines)
{
    QByteArray body;
    for (const Line &l : lines)
        body += u16(l.text.size()) + l.text + u16(l.color) + u16(l.ypos) + u16(l.word);
    return plain(uid, body);
}

QList<Line> plainLines()
{
    QList<Line> lines;
    for (int i = 0; i < 16; ++i)
        lines << Line{"line", 0xF800, 20 * i, 0x41};
    return lines;
}

// Words and positions no widget offers, and texts that are not UTF-8: a Windows-1251
// text and one behind a byte-order mark.
QList<Line> oddLines()
{
    QList<Line> lines;
    for (int i = 0; i < 16; ++i) {
        const QByteArray text = i % 3 == 0 ? QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")
                              : i % 3 == 1 ? QByteArray("\xEF\xBB\xBFok")
                                           : QByteArray("ok");
        lines << Line{text, 0x1234 + i, i % 2 ? 400 : 13 * i, i % 2 ? 0xFFFF : 0x52};
    }
    return lines;
}

QList<int> series(int step)
{
    QList<int> vals;
    for (int i = 0; i < 16; ++i)
        vals << step * i;
    return vals;
}

// A board's description: group 1, and the tables of group 3.
struct Description
{
    QList<Record> parameters;
    QList<QByteArray> tables;
};

QByteArray coinValues(int first, int step)
{
    QByteArray body = u16(0) + u16(0xFFFF);
    for (int i = 0; i < 16; ++i)
        body += u16(first + step * i);
    return u32(coinTable) + body;
}

template<typename E>
E *editorOf(QWidget *contents, quint32 uid)
{
    for (E *editor : contents->findChildren<E *>()) {
        if (quint32(editor->par->uid) == uid)
            return editor;
    }
    return nullptr;
}

template<typename W>
W *lineWidget(ParViewText16 *editor, const char *name, int line)
{
    for (W *w : editor->findChildren<W *>(name)) {
        if (w->property("id").toInt() == line)
            return w;
    }
    return nullptr;
}

} // namespace

// A read after another one, of another board or of the same board whose settings
// changed: the editors of the first read show the second board's parameters, and what
// they hold is the board's until the user edits; in the real window of either program
// over emulated USB.
class TestDynamicReread : public BoardsTest
{
    Q_OBJECT

public:
    // The second read's description, an edit made afterwards in the window, and the
    // record that the edit sends.
    struct Case
    {
        Description first;
        Description second;
        std::function<void(QWidget *contents)> edit;
        QByteArray sent;
    };

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void laterReadHoldsTheBoardsValues_data();
    void laterReadHoldsTheBoardsValues();
    void loadWritesTheFilesValues_data();
    void loadWritesTheFilesValues();
    void alternatingDescriptionsKeepTheStoreBounded();
    void machineSetupAnsweredUnchanged_data();
    void machineSetupAnsweredUnchanged();

private:
    QWidget *contents() const { return window->ui->scrollAreaWidgetContents; }
    static void describe(SimBoard *board, const Description &d)
    {
        QMutexLocker lock(&board->mutex);
        board->groups[0].clear();
        for (const Record &r : d.parameters)
            board->groups[0] << r.full;
        board->groups[2] = d.tables;
    }
    // Pulls the device of the board read last, then plugs board as a new device and
    // waits for its read.
    bool reconnect(SimUsbDevice **device, SimBoard *board, int devnum)
    {
        (*device)->unplug();
        scanSoon();
        if (!waitStatus(disconnectedText, 3 * UsbIo::scanPeriod))
            return false;
        *device = plugUsb(board, devnum);
        if (!*device)
            return false;
        scanSoon();
        return waitConnectedAndRead(3 * UsbIo::scanPeriod);
    }
    QByteArray saveDump()
    {
        const QString path = dir.filePath(QString("dump%1.bin").arg(++dumps));
        answerFileDialog(path);
        window->save();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    QTemporaryDir dir;
    int dumps = 0;
};

Q_DECLARE_METATYPE(TestDynamicReread::Case)
Q_DECLARE_METATYPE(QList<Record>)

void TestDynamicReread::laterReadHoldsTheBoardsValues_data()
{
    QTest::addColumn<bool>("sameBoard");
    QTest::addColumn<Case>("reread");

    QList<QPair<const char *, Case>> cases;
    cases << QPair<const char *, Case>(
        "a number's range grows",
        Case{{{number(coinValue, 0, 1000, 500)}, {}},
             {{number(coinValue, 0, 5000, 3000)}, {}},
             [](QWidget *c) { editorOf<ParU16>(c, coinValue)->form->spin->setValue(4000); },
             number(coinValue, 0, 5000, 4000).value});
    cases << QPair<const char *, Case>(
        "a number beyond the board's own range",
        Case{{{number(coinValue, 0, 1000, 500)}, {}},
             {{number(coinValue, 10, 1000, 3000)}, {}},
             [](QWidget *c) { editorOf<ParU16>(c, coinValue)->form->spin->setValue(999); },
             number(coinValue, 0, 1000, 999).value});
    QList<int> edited = series(60);
    edited[2] = 950;
    cases << QPair<const char *, Case>(
        "sixteen numbers' range grows",
        Case{{{numbers(quantityCosts, 0, 100, series(1))}, {}},
             {{numbers(quantityCosts, 0, 1000, series(60))}, {}},
             [](QWidget *c) {
                 for (QSpinBox *spin : editorOf<ParU16A16>(c, quantityCosts)
                                           ->findChildren<QSpinBox *>()) {
                     if (spin->property("id").toInt() == 2)
                         spin->setValue(950);
                 }
             },
             numbers(quantityCosts, 0, 1000, edited).value});
    // The buttons are named by the coin values of the board's table.
    cases << QPair<const char *, Case>(
        "bit buttons named by another table",
        Case{{{plain(coinDisabled, u16(0x0005))}, {coinValues(5, 5)}},
             {{plain(coinDisabled, u16(0x0005))}, {coinValues(100, 1)}},
             [](QWidget *c) {
                 for (QPushButton *b :
                      editorOf<ParM16>(c, coinDisabled)->findChildren<QPushButton *>()) {
                     if (b->text() == QLatin1String("103"))
                         b->click();
                 }
             },
             plain(coinDisabled, u16(0x000D)).value});
    // Red is the code whose first byte, the field's low byte, is 0xF8.
    const int red = ColorCode::fromColor(QColor(255, 0, 0));
    const auto pickRed = [](QWidget *c) {
        editorOf<ParBgr>(c, startupBackground)->ui->col0->setCurrentColor(QColor(255, 0, 0));
    };
    cases << QPair<const char *, Case>(
        "a background in a mode not offered",
        Case{{{plain(startupBackground, u16(1) + u16(0x1234) + u16(0x5678))}, {}},
             {{plain(startupBackground, u16(4) + u16(0x07E0) + u16(0xFFFF))}, {}},
             pickRed, plain(startupBackground, u16(4) + u16(red) + u16(0xFFFF)).value});
    cases << QPair<const char *, Case>(
        "an erased background",
        Case{{{plain(startupBackground, u16(2) + u16(0x1234) + u16(0x5678))}, {}},
             {{plain(startupBackground, u16(0xFFFF) + u16(0xAAAA) + u16(0x5555))}, {}},
             pickRed, plain(startupBackground, u16(0xFFFF) + u16(red) + u16(0x5555)).value});
    // Line 2 (index 1) has the word 0xFFFF; "Align left" changes its alignment bits only.
    QList<Line> aligned = oddLines();
    aligned[1].word = 0xFFFD;
    cases << QPair<const char *, Case>(
        "view lines no widget can show",
        Case{{{view(idleText, plainLines())}, {}},
             {{view(idleText, oddLines())}, {}},
             [](QWidget *c) {
                 lineWidget<QComboBox>(editorOf<ParViewText16>(c, idleText), "align", 1)
                     ->setCurrentIndex(0);
             },
             view(idleText, aligned).value});

    for (const auto &c : qAsConst(cases)) {
        QTest::newRow(qPrintable(QString("another board: ") + c.first)) << false << c.second;
        QTest::newRow(qPrintable(QString("the same board changed: ") + c.first))
            << true << c.second;
    }
}

void TestDynamicReread::laterReadHoldsTheBoardsValues()
{
    QFETCH(bool, sameBoard);
    QFETCH(Case, reread);
    VQ_REQUIRE_USB();
    SimBoard *first = newBoard(dynamicDevice, 3);
    describe(first, reread.first);
    SimUsbDevice *device = plugUsb(first, 4);
    QVERIFY(device);
    startWindow();
    QVERIFY(waitConnectedAndRead());
    QVERIFY(!contents()->findChildren<Par *>().isEmpty());

    SimBoard *second = sameBoard ? first : newBoard(dynamicDevice, 5);
    describe(second, reread.second);
    const int writesBefore = second->dynWrites;
    QVERIFY(reconnect(&device, second, 5));
    // One editor per parameter, as a first read builds.
    QCOMPARE(contents()->findChildren<Par *>().size(), reread.second.parameters.size());

    // The read sent nothing, and a dump holds the board's values.
    QByteArray expected("DevCom2", 8);
    for (const Record &r : qAsConst(reread.second.parameters))
        expected += r.value;
    QCOMPARE(saveDump().toHex(' '), expected.toHex(' '));
    QCOMPARE(second->dynWrites, writesBefore);

    // An edit sends the parameter with that change only.
    reread.edit(contents());
    QTRY_COMPARE(second->dynWritten.toHex(' '), reread.sent.toHex(' '));
}

void TestDynamicReread::loadWritesTheFilesValues_data()
{
    QTest::addColumn<QList<Record>>("board");
    QTest::addColumn<QList<Record>>("file");
    QTest::newRow("a background in a mode not offered")
        << QList<Record>{plain(startupBackground, u16(1) + u16(0x1234) + u16(0x5678))}
        << QList<Record>{plain(startupBackground, u16(4) + u16(0x07E0) + u16(0xFFFF))};
    QTest::newRow("an erased background")
        << QList<Record>{plain(startupBackground, u16(2) + u16(0x1234) + u16(0x5678))}
        << QList<Record>{plain(startupBackground, u16(0xFFFF) + u16(0xAAAA) + u16(0x5555))};
    QTest::newRow("view lines no widget can show")
        << QList<Record>{view(idleText, plainLines()), number(coinValue, 0, 1000, 5)}
        << QList<Record>{view(idleText, oddLines()), number(coinValue, 0, 1000, 7)};
}

// The whole configuration written after a Load is the file's, and nothing goes before it.
void TestDynamicReread::loadWritesTheFilesValues()
{
    QFETCH(QList<Record>, board);
    QFETCH(QList<Record>, file);
    VQ_REQUIRE_USB();
    SimBoard *dynamic = newBoard(dynamicDevice, 3);
    describe(dynamic, {board, {}});
    QVERIFY(plugUsb(dynamic, 4));
    startWindow();
    QVERIFY(waitConnectedAndRead());

    QByteArray body;
    for (const Record &r : qAsConst(file))
        body += r.value;
    const QString path = dir.filePath("load.bin");
    QFile dump(path);
    QVERIFY(dump.open(QIODevice::WriteOnly));
    dump.write(QByteArray("DevCom2", 8) + body);
    dump.close();
    const int writes = dynamic->dynWrites;
    answerFileDialog(path);
    window->load();
    const int chunks = (int(body.size()) + 59) / 60;
    QTRY_COMPARE(dynamic->dynWrites - writes, chunks);
    QTest::qWait(100);
    QCOMPARE(dynamic->dynWrites - writes, chunks);
    QCOMPARE(dynamic->dynWritten.toHex(' '), body.toHex(' '));
    QCOMPARE(saveDump().toHex(' '), (QByteArray("DevCom2", 8) + body).toHex(' '));
}

// Two descriptions in turns: a parameter described again is the one described before.
void TestDynamicReread::alternatingDescriptionsKeepTheStoreBounded()
{
    VQ_REQUIRE_USB();
    Description a, b;
    for (int i = 1; i <= 30; ++i) {
        a.parameters << number(uidOf(1, 0x02, 1, 2, i), 0, 1000, i);
        b.parameters << number(uidOf(1, 0x02, 3, 5, i), 0, 1000, 100 + i);
    }
    SimBoard *board = newBoard(dynamicDevice, 3);
    describe(board, a);
    SimUsbDevice *device = plugUsb(board, 4);
    QVERIFY(device);
    startWindow();
    QVERIFY(waitConnectedAndRead());
    const int held = CfgParHost::held();
    const int retiredBefore = CfgParHost::retired.parCount;
    QSet<CfgPar *> firstRead;
    for (CfgPar *par = CfgPar::host[1].firstPar; par; par = par->next)
        firstRead << par;
    QList<int> retired;
    for (int read = 1; read <= 4; ++read) {
        const Description &d = read % 2 ? b : a;
        describe(board, d);
        QVERIFY(reconnect(&device, board, 4 + read));
        retired << CfgParHost::retired.parCount - retiredBefore;
        QCOMPARE(CfgParHost::held(), held + 30);
        const auto editors = contents()->findChildren<ParU16 *>();
        QCOMPARE(editors.size(), 30);
        for (ParU16 *editor : editors)
            QCOMPARE(int(editor->par->val), (read % 2 ? 100 : 0) + int(editor->par->uid & 0xFFF));
        if (read % 2 == 0) {
            QSet<CfgPar *> listed;
            for (CfgPar *par = CfgPar::host[1].firstPar; par; par = par->next)
                listed << par;
            QCOMPARE(listed, firstRead);
        }
    }
    QCOMPARE(retired, (QList<int>{30, 30, 30, 30}));
}

void TestDynamicReread::machineSetupAnsweredUnchanged_data()
{
    QTest::addColumn<QByteArray>("block");
    // Empty: OK pressed on the text offered.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("written");
    const QByteArray held = QByteArray::fromHex("02010300") + QByteArray(28, '\0');
    QTest::newRow("OK on the text offered") << held << QString() << QByteArray();
    QTest::newRow("the same bytes typed otherwise") << held << "0201 0300" << QByteArray();
    QTest::newRow("nothing set: OK on word 0")
        << QByteArray(32, '\0') << QString() << QByteArray();
    QTest::newRow("erased: OK on word 0")
        << QByteArray(32, char(0xFF)) << QString() << QByteArray();
    QTest::newRow("a change is written")
        << held << "02 01 04 00"
        << QByteArray::fromHex("02010400") + QByteArray(28, char(0xFF));
}

void TestDynamicReread::machineSetupAnsweredUnchanged()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, answer);
    QFETCH(QByteArray, written);
    VQ_REQUIRE_USB();
    SimBoard *board = newBoard(dynamicDevice, 3);
    describe(board, {{number(coinValue, 0, 1000, 500)}, {}});
    board->machineSetup = block;
    QVERIFY(plugUsb(board, 4));
    startWindow();
    QVERIFY(waitConnectedAndRead());
    const int before = frames(board, 10, SimBoard::Frame::Usb).size();

    bool prompted = false;
    answerModal([&](QWidget *modal) {
        auto *prompt = qobject_cast<QInputDialog *>(modal);
        QVERIFY(prompt);
        prompted = true;
        if (!answer.isEmpty())
            prompt->setTextValue(answer);
        prompt->accept();
    });
    window->hexDump();
    QVERIFY(prompted);
    QTest::qWait(100);
    const QList<QByteArray> writes = frames(board, 10, SimBoard::Frame::Usb).mid(before);
    QMutexLocker lock(&board->mutex);
    if (written.isEmpty()) {
        QCOMPARE(writes, QList<QByteArray>());
        QCOMPARE(board->machineSetup.toHex(' '), block.toHex(' '));
    } else {
        QCOMPARE(writes.size(), 1);
        QCOMPARE(board->machineSetup.toHex(' '), written.toHex(' '));
    }
}

QTEST_MAIN(TestDynamicReread)
#include "tst_dynamicreread.moc"
