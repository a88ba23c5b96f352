#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"
#include "devcom2.h"
#include "devtab.h"
#include "dynamicrecords.h"
#include "linkfixture.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "par.h"
#include "parstr.h"
#include "paru16.h"
#include "storetesthelpers.h"
#include "tcpio.h"
#include "testbytes.h"
#include "usbio.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

// The records of group 3 a board describes at its read number n (from 0).
using Describe = std::function<QList<QByteArray>(int n)>;
Q_DECLARE_METATYPE(Describe)

namespace {

// Sixteen lines with an empty string and three words each, 8 bytes per line and 128 in all. This
// makes the group long enough to need several blocks.
QByteArray emptyView()
{
    QByteArray body;
    for (int i = 0; i < 16; ++i)
        body += text("") + u16(0xFFFF) + u16(20 * i) + u16(0x41);
    return body;
}

// What the board describes. Group 1 arrives out of area-key order on purpose.
const unsigned int viewBgr = uidOf(1, typeBgr, 4, 1, 1);
const unsigned int viewPass = uidOf(1, typeCol, 4, 1, 2);
const unsigned int coinValue = uidOf(1, typeU16, 1, 2, 2);
const unsigned int coinProtection = uidOf(1, typeM32, 1, 2, 0x800);
const unsigned int coinDisabled = uidOf(1, typeM16, 1, 2, 3);
const unsigned int wifiSsid = uidOf(1, typeStr, 5, 0, 1);
const unsigned int wifiPassword = uidOf(1, typeStr, 5, 0, 2);
const unsigned int idleText = uidOf(1, typeView, 4, 2, 2);
// Kind 7 has no name of its own, so its area falls back to "Unknown ID 5".
const unsigned int unknownArea = uidOf(1, typeU16, 7, 5, 1);
const unsigned int quantityCosts = uidOf(1, typeArr, 15, 1, 4);
const unsigned int nvmCounter = uidOf(2, typeM32, 15, 1, 1);
const unsigned int nvmNumber = uidOf(2, typeU16, 15, 1, 2);
// Shares kind 1 and instance 2 with the coin parameters of group 1; its values become the names of
// the coins that can be disabled.
const unsigned int coinTable = uidOf(3, typeArr, 1, 2, 2);

// Number records hold minimum, maximum and value, so the coin value is 50 in the range 0 to 1000.
// The array holds one range and then sixteen values. Tests rely on positions here: index 2 is the
// coin value. With their UIDs the ten records take 243 bytes.
QList<QByteArray> groupOne()
{
    QByteArray costs = u16(0) + u16(500);
    for (int i = 0; i < 16; ++i)
        costs += u16(10 * i);
    return {record(viewBgr, u16(1) + u16(0x1234) + u16(0x5678)),
            record(viewPass, u16(0x0F00)),
            record(coinValue, u16(0) + u16(1000) + u16(50)),
            record(coinProtection, u32(0x00010002)),
            record(coinDisabled, u16(0x0005)),
            record(wifiSsid, text("net")),
            record(wifiPassword, text("secret")),
            record(idleText, emptyView()),
            record(unknownArea, u16(1) + u16(9) + u16(3)),
            record(quantityCosts, costs)};
}

// Area keys in ascending order with their button texts (full, short).
const QList<QPair<QString, QString>> expectedTabs{
    {"Coin validator", "C"}, {"View Startup", "VSt"}, {"View Idle 1", "VI1"},
    {"WiFi module", "WF"},   {"Unknown ID 5", "U5"},  {"System controller", "Cnt"}};

// Forwards to the real link and lets a test look at, spoil or fail dynamic-stream reads.
class ProbeLink : public DevIo
{
public:
    // The wrapped link is only borrowed and must outlive this object.
    explicit ProbeLink(DevIo *real)
        : DevIo(nullptr)
        , real(real)
    {
    }
    bool readCfg(unsigned char *b, int a, int c) override { return real->readCfg(b, a, c); }
    bool writeCfg(unsigned char *b, int a, int c) override { return real->writeCfg(b, a, c); }
    bool saveCfg() override { return real->saveCfg(); }
    bool readNvMem(unsigned char *b, int a, int c) override { return real->readNvMem(b, a, c); }
    bool writeNvMem(unsigned char *b, int a, int c) override
    {
        return real->writeNvMem(b, a, c);
    }
    bool writeSerial(const char *sn) override { return real->writeSerial(sn); }
    bool readMachineSetup(unsigned char *b, int c) override
    {
        return real->readMachineSetup(b, c);
    }
    bool writeMachineSetup(unsigned char *b, int c) override
    {
        return real->writeMachineSetup(b, c);
    }
    bool readDynCfg(unsigned char *buf, unsigned int req, unsigned char *count,
                    unsigned char *flags, unsigned char *limit) override
    {
        // Calls are numbered from 0, and the count goes up before anything can fail, so refused
        // reads are counted too. The count runs on over several devRead calls.
        const int call = reads++;
        if (beforeRead)
            beforeRead(call);
        // Fails without passing the request on, so the board records no frame for this call.
        if (call == failAt)
            return false;
        const bool ok = real->readDynCfg(buf, req, count, flags, limit);
        // Sets the error bit on top of a good answer, leaving the data itself intact.
        if (ok && call == errorFlagAt)
            *flags |= 0x02;
        return ok;
    }
    bool writeDynCfg(unsigned char *b, unsigned char c, unsigned char s,
                     unsigned char l) override
    {
        return real->writeDynCfg(b, c, s, l);
    }
    bool open(int id) override { return real->open(id); }

    DevIo *real;
    int reads = 0;
    // Call numbers start at 0, so -1 here and in errorFlagAt matches no call.
    int failAt = -1;
    int errorFlagAt = -1;
    // Called with the call number before the read is failed or forwarded.
    std::function<void(int)> beforeRead;
};

// One write frame as sent to the board. The sequence byte is 1 for the first chunk of a transfer
// and 2 for those that follow; the limit is 0 until the last chunk, which carries its own length.
struct WriteFrame
{
    int seq;
    int limit;
    QByteArray data;
};

} // namespace

class TestDevCom2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void identity();
    void readAsksEachGroupAndBuildsEditorsAfterwards();
    void areasAreOrderedByKeyAndNamed();
    void tabsOpenOneAreaAtATime();
    void editorsCarryLabelsAndHints();
    void secondReadKeepsOneEditorPerParameter();
    void errorFlagStillBuildsEditors();
    void failedReads_data();
    void failedReads();
    void editSendsTheParameterRecord();
    void longStringGoesOutInTwoChunks();
    void nonVolatileParameterIsSentToo();
    void wholeWriteSendsGroupOne();
    void dumpRoundTripAndHiddenSet();
    void badDumpsAreRefused_data();
    void badDumpsAreRefused();
    void dumpRecordBound_data();
    void dumpRecordBound();
    void dumpLargerThanAnyIsNotRead();
    void descriptionBeyondTheStoreLeavesNothing_data();
    void descriptionBeyondTheStoreLeavesNothing();
    void readAfterReadStaysBounded_data();
    void readAfterReadStaysBounded();
    void stoppedReadRetiresAgainWhatItTookBack();
    void everyTruncationIsHandled();
    void randomBytesNeverCrash();
    void machineSetup_data();
    void machineSetup();
    void hexDumpShowsTheHiddenSet();
    void clearNvmZeroesMasksOnly();

    void areaNames_data();
    void areaNames();
    void labels_data();
    void labels();
    void parHelper_data();
    void parHelper();
    void disabledCoinNamesComeFromTheTable();

private:
    bool connectAndRead(bool *failed = nullptr);
    QList<QByteArray> dynReads() const;
    QList<WriteFrame> dynWrites() const;
    template<typename T>
    T *editorOf(unsigned int uid) const;
    QList<QPushButton *> tabButtons() const;
    QByteArray saveDump(const QString &name);
    bool loadDump(const QString &name, const QByteArray &bytes);

    QTemporaryDir dir;
    LinkFixture *fx = nullptr;
    std::unique_ptr<MainDialog> window;
    // Created with the window as constructor argument; cleanup drops the window and then only
    // clears this pointer.
    DevCom2 *model = nullptr;
    // Null until a test connects, which failedReads uses to tell whether a read has already been
    // made.
    ProbeLink *probe = nullptr;
    QWidget *container = nullptr;
    QProgressBar bar;
};

void TestDevCom2::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestDevCom2::init()
{
    // The parameter lists are static and would carry entries over from one test to the next, so
    // they are cleared here and again in cleanup.
    clearGroups();
    fx = new LinkFixture(nullptr);
    window = std::make_unique<MainDialog>();
    // Only the fixture's link may talk to the board.
    delete window->usb;
    window->usb = nullptr;
    delete window->tcp;
    window->tcp = nullptr;
    // The window has no link until a test assigns the probe.
    window->io = nullptr;
    // Texts are compared in the sources' English.
    QCoreApplication::removeTranslator(window->translator);
    model = new DevCom2(window.get());
    fx->board.triple[0] = 0x0101;
    fx->board.triple[1] = 0x0200;
    fx->board.triple[2] = 0x0300;
    fx->board.groups[0] = groupOne();
    // The counter is a mask, whose body is the bare value, while the number carries its range and
    // then the value 7. clearNvmZeroesMasksOnly depends on this difference.
    fx->board.groups[1] = {record(nvmCounter, u32(0xDEADBEEF)),
                           record(nvmNumber, u16(0) + u16(100) + u16(7))};
    // Range 0 to 1000, then the sixteen values 5, 10 and so on up to 80.
    QByteArray table = u16(0) + u16(1000);
    for (int i = 0; i < 16; ++i)
        table += u16(5 * (i + 1));
    fx->board.groups[2] = {record(coinTable, table)};
    container = new QWidget;
    model->createInterface(container);
}

void TestDevCom2::cleanup()
{
    // The order matters: the editors go before the window and its model, and the probe goes before
    // the fixture that owns the link it forwards to. The container may already be null, as
    // failedReads deletes it in one case.
    delete container;
    container = nullptr;
    window.reset();
    model = nullptr;
    delete probe;
    probe = nullptr;
    delete fx;
    fx = nullptr;
    clearGroups();
}

// Connects the board, installs the probe and runs one devRead, which returns true on failure.
// Without the argument the result is true only if connecting and reading both worked. With it, the
// result tells only whether the board connected, and the read's own outcome goes to *failed.
bool TestDevCom2::connectAndRead(bool *failed)
{
    if (!fx->connectBoard(LinkFixture::Udp))
        return false;
    probe = new ProbeLink(fx->io);
    window->io = probe;
    // The current device is set before the read, as in the tests that connect by themselves.
    DeviceCfg::current = model;
    const bool result = model->devRead(&bar);
    if (failed)
        *failed = result;
    return failed || !result;
}

// Picks the read requests from the recorded frames: 6 bytes, the command 3, a second byte and a
// 32-bit request word.
QList<QByteArray> TestDevCom2::dynReads() const
{
    QList<QByteArray> out;
    for (const QByteArray &f : fx->frames(LinkFixture::Udp)) {
        if (f.size() == 6 && f.at(0) == 3)
            out << f;
    }
    return out;
}

QList<WriteFrame> TestDevCom2::dynWrites() const
{
    QList<WriteFrame> out;
    for (const QByteArray &f : fx->frames(LinkFixture::Udp)) {
        // The sequence and limit bytes are taken as unsigned, so values above 127 do not turn
        // negative. Everything after the four header bytes is data.
        if (f.size() >= 4 && f.at(0) == 4)
            out << WriteFrame{quint8(f.at(2)), quint8(f.at(3)), f.mid(4)};
    }
    return out;
}

// Finds the editor of type T that is bound to this UID. The result is null if there is none or if
// the parameter has another kind of editor, so callers that expect one check it.
template<typename T>
T *TestDevCom2::editorOf(unsigned int uid) const
{
    const auto editors = container->findChildren<T *>();
    for (T *editor : editors) {
        if (editor->par->uid == uid)
            return editor;
    }
    return nullptr;
}

QList<QPushButton *> TestDevCom2::tabButtons() const
{
    QList<QPushButton *> buttons;
    for (int i = 0; i < model->tabColumn->count(); ++i) {
        // The column also holds a stretch, whose widget is null, so the cast skips it and only
        // buttons remain, in layout order.
        if (auto *b = qobject_cast<QPushButton *>(model->tabColumn->itemAt(i)->widget()))
            buttons << b;
    }
    return buttons;
}

// Writes a dump and returns its bytes, or an empty array on failure; writeFile reports failure as
// true. The name is part of the test, because "_hset_" in it selects the hidden set.
QByteArray TestDevCom2::saveDump(const QString &name)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || model->writeFile(file))
        return QByteArray();
    file.close();
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Writes the bytes to a file and lets the model read it. Unlike writeFile, readFile returns true
// on success, and that result is passed on.
bool TestDevCom2::loadDump(const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    file.close();
    file.open(QIODevice::ReadOnly);
    return model->readFile(file);
}

void TestDevCom2::identity()
{
    QCOMPARE((QList<int>{model->ver[0], model->ver[1], model->ver[2]}),
             (QList<int>{0xFFFF, 0x0200, 0xFFFF}));
    // The second word, 0x0100 against the model's 0x0200, makes the board incompatible. The first
    // and third words are stored in the model even so.
    QVERIFY(!model->isCompatible(0x0102, 0x0100, 0x0203));
    QCOMPARE((QList<int>{model->ver[0], model->ver[2]}), (QList<int>{0x0102, 0x0203}));
    // With the second word equal to 0x0200 the board is accepted, although its first and third
    // words differ from the ones just stored.
    QVERIFY(model->isCompatible(0x0105, 0x0200, 0x0301));
    QCOMPARE(model->name(), QString("Dynamic Device"));
    QVERIFY(!model->textBase());
    QCOMPARE(model->help(7), QString("unused"));
}

void TestDevCom2::readAsksEachGroupAndBuildsEditorsAfterwards()
{
    QList<int> editorsSeen;
    if (!fx->connectBoard(LinkFixture::Udp))
        QFAIL("board not connected");
    probe = new ProbeLink(fx->io);
    // Notes how many editors exist before each read. They must all be built after the last block,
    // so every entry has to be 0. The hook must be in place before devRead, which is why
    // connectAndRead is not used here.
    probe->beforeRead = [this, &editorsSeen](int) {
        editorsSeen << container->findChildren<Par *>().size();
    };
    window->io = probe;
    DeviceCfg::current = model;
    QVERIFY(!model->devRead(&bar));
    // A maximum of 0 together with a minimum of 0 makes QProgressBar show a busy indicator.
    QCOMPARE(bar.maximum(), 0);

    // Group 1 spans several blocks: only the first request carries its start word.
    int groupOneBytes = 0;
    for (const QByteArray &r : groupOne())
        groupOneBytes += r.size();
    // Rounds up to blocks of 60 bytes: 243 bytes give (243 + 59) / 60 = 5.
    const int groupOneBlocks = (groupOneBytes + 59) / 60;
    QVERIFY(groupOneBlocks >= 3);
    QList<QByteArray> expected;
    // The start word is the group number in the top two bits, so 0x40000000 opens group 1. The
    // requests with word 0 continue where the last block ended.
    for (int i = 0; i < groupOneBlocks; ++i)
        expected << QByteArray::fromHex("0300") + u32(i == 0 ? 0x40000000 : 0);
    // Groups 2 and 3 take 18 and 40 bytes, so one request is enough for each. That makes seven
    // reads in total.
    expected << QByteArray::fromHex("0300") + u32(0x80000000);
    expected << QByteArray::fromHex("0300") + u32(0xC0000000);
    QCOMPARE(dynReads(), expected);

    QCOMPARE(editorsSeen, QVector<int>(expected.size(), 0).toList());
    // Editors exist for the ten parameters of group 1 only; groups 2 and 3 are stored without any.
    QCOMPARE(container->findChildren<Par *>().size(), groupOne().size());
    QCOMPARE(int(CfgPar::host[1].parCount), groupOne().size());
    QCOMPARE(int(CfgPar::host[2].parCount), 2);
    QCOMPARE(int(CfgPar::host[3].parCount), 1);
    auto *value = editorOf<ParU16>(coinValue);
    QVERIFY(value);
    QCOMPARE(value->par->max(), 1000);
    QCOMPARE(int(*value->par), 50);
}

void TestDevCom2::areasAreOrderedByKeyAndNamed()
{
    QVERIFY(connectAndRead());
    QCOMPARE(model->tabs.size(), expectedTabs.size());
    const QList<QPushButton *> buttons = tabButtons();
    QCOMPARE(buttons.size(), expectedTabs.size());
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->text(), expectedTabs[i].first);
        QCOMPARE(buttons[i]->objectName(), QString("tab2Button"));
        QVERIFY(buttons[i]->isCheckable());
    }
    // The column ends with its stretch, behind the buttons.
    QVERIFY(model->tabColumn->itemAt(model->tabColumn->count() - 1)->spacerItem());
    QVERIFY(model->areaView->isHidden());

    // Inside an area the editors keep the board's order, then the stretch.
    DevTab *coin = model->tabs.value(0x102000);
    // The area key is the UID without group, type and item: 0x42102002 becomes 0x102000.
    QVERIFY(coin);
    QCOMPARE(coin->content->objectName(), QString("tab2Content"));
    QLayout *layout = coin->content->layout();
    // Three coin parameters and the stretch.
    QCOMPARE(layout->count(), 4);
    QCOMPARE(qobject_cast<Par *>(layout->itemAt(0)->widget()), editorOf<ParU16>(coinValue));
    QVERIFY(layout->itemAt(3)->spacerItem());
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->spacing(), 0);
}

void TestDevCom2::tabsOpenOneAreaAtATime()
{
    QVERIFY(connectAndRead());
    const QList<QPushButton *> buttons = tabButtons();
    QPushButton *a = buttons[0];
    QPushButton *b = buttons[1];
    // Reads the captions anew on each call, since opening and closing an area changes them on all
    // buttons.
    const auto texts = [&buttons] {
        QStringList t;
        for (QPushButton *button : buttons)
            t << button->text();
        return t;
    };
    QStringList fullNames, shortNames;
    for (const auto &tab : expectedTabs) {
        fullNames << tab.first;
        shortNames << tab.second;
    }

    a->click();
    QVERIFY(!model->areaView->isHidden());
    // Opening one area switches every button, not just the clicked one, to its short name.
    QCOMPARE(model->areaView->widget(), model->tabs.value(0x102000)->content);
    QCOMPARE(texts(), shortNames);

    b->click();
    // Opening the second area must release the first button, or two tabs would look open at once.
    QVERIFY(!a->isChecked());
    QVERIFY(b->isChecked());
    QCOMPARE(model->activeButton, b);
    QCOMPARE(model->areaView->widget(), model->tabs.value(0x401000)->content);
    QCOMPARE(texts(), shortNames);
    // The closed area is kept, still inside the interface.
    QWidget *coinArea = model->tabs.value(0x102000)->content;
    QVERIFY(coinArea->isAncestorOf(editorOf<ParU16>(coinValue)));
    // The closed area goes back under the container. Without a parent there, a search from the
    // container would no longer find its editors.
    QCOMPARE(coinArea->parentWidget(), container);

    // A click on the tab that is already open closes it, and the full names return.
    b->click();
    QVERIFY(model->areaView->isHidden());
    QVERIFY(!model->activeButton);
    QCOMPARE(texts(), fullNames);
    QCOMPARE(container->findChildren<Par *>().size(), groupOne().size());
}

void TestDevCom2::editorsCarryLabelsAndHints()
{
    QVERIFY(connectAndRead());
    auto *value = editorOf<ParU16>(coinValue);
    QVERIFY(value);
    const QString title = value->findChild<QLabel *>("label")->text();
    // Only the start is compared, because the label goes on with a link.
    QVERIFY2(title.startsWith("Coin value - when not used validator set [cents] <a href="),
             qPrintable(title));
    // The WiFi password is masked, the SSID is not.
    auto *password = editorOf<ParStr>(wifiPassword);
    auto *ssid = editorOf<ParStr>(wifiSsid);
    QVERIFY(password && ssid);
    QCOMPARE(password->findChild<QLineEdit *>()->echoMode(), QLineEdit::Password);
    QCOMPARE(password->findChild<QLineEdit *>()->text(), QString("secret"));
    QCOMPARE(ssid->findChild<QLineEdit *>()->echoMode(), QLineEdit::Normal);
    // Only the hidden-set editor starts hidden.
    for (Par *editor : container->findChildren<Par *>())
        QCOMPARE(editor->isHidden(), editor->findChild<QLabel *>("label")->text().startsWith(
                                         "Protection"));
}

void TestDevCom2::secondReadKeepsOneEditorPerParameter()
{
    QVERIFY(connectAndRead());
    // The board now also describes a hopper, between the other areas.
    const unsigned int hopperCost = uidOf(1, typeU16, 3, 5, 2);
    // Kind 3, instance 5 gives key 0x305000, which lies between 0x102000 and 0x401000. Although it
    // is appended last, its button must therefore come second.
    fx->board.groups[0].append(record(hopperCost, u16(0) + u16(10) + u16(4)));
    // Index 2 is the coin value; its maximum rises from 1000 to 2000.
    fx->board.groups[0][2] = record(coinValue, u16(0) + u16(2000) + u16(1500));
    QVERIFY(!model->devRead(&bar));

    QCOMPARE(container->findChildren<Par *>().size(), groupOne().size() + 1);
    QCOMPARE(editorOf<ParU16>(coinValue)->par->max(), 2000);
    const QList<QPushButton *> buttons = tabButtons();
    QCOMPARE(buttons.size(), expectedTabs.size() + 1);
    QCOMPARE(buttons[1]->text(), QString("Hopper 5"));
    // Still three editors and the stretch: the second read must neither add duplicates nor move
    // the stretch away from the end.
    QCOMPARE(model->tabs.value(0x102000)->content->layout()->count(), 4);
    QVERIFY(model->tabs.value(0x305000)->content->layout()->itemAt(1)->spacerItem());
    // One click still opens an area, a second closes it.
    buttons[1]->click();
    // If the second read connected the button once more, a single click would open the area and
    // close it again.
    QCOMPARE(model->areaView->widget(), model->tabs.value(0x305000)->content);
    buttons[1]->click();
    QVERIFY(model->areaView->isHidden());
}

void TestDevCom2::errorFlagStillBuildsEditors()
{
    if (!fx->connectBoard(LinkFixture::Udp))
        QFAIL("board not connected");
    probe = new ProbeLink(fx->io);
    // Flags the second block of group 1. The read then reports failure, but still goes on through
    // group 3 and builds all editors.
    probe->errorFlagAt = 1;
    window->io = probe;
    DeviceCfg::current = model;
    QVERIFY(model->devRead(&bar));
    // Every read reached the board, so the flag did not cut the sequence short.
    QCOMPARE(dynReads().size(), probe->reads);
    QCOMPARE(dynReads().last(), QByteArray::fromHex("0300") + u32(0xC0000000));
    QCOMPARE(container->findChildren<Par *>().size(), groupOne().size());
    QCOMPARE(tabButtons().size(), expectedTabs.size());
}

void TestDevCom2::failedReads_data()
{
    QTest::addColumn<QString>("how");
    // The interface an earlier read built stays as it was.
    QTest::addColumn<bool>("readBefore");
    QTest::newRow("board does not answer") << "noreply" << false;
    QTest::newRow("link fails in the middle of group 1") << "fail" << false;
    QTest::newRow("block of a type without a class") << "corrupt" << false;
    QTest::newRow("no interface yet") << "nocontainer" << false;
    QTest::newRow("board does not answer after a read") << "noreply" << true;
    QTest::newRow("link fails in group 1 after a read") << "fail" << true;
    QTest::newRow("type without a class after a read") << "corrupt" << true;
}

void TestDevCom2::failedReads()
{
    QFETCH(QString, how);
    QFETCH(bool, readBefore);
    QList<Par *> editors;
    QList<QPushButton *> buttons;
    if (readBefore) {
        QVERIFY(connectAndRead());
        buttons = tabButtons();
        // The area left open stays open.
        buttons.first()->click();
        editors = container->findChildren<Par *>();
        QCOMPARE(editors.size(), groupOne().size());
        fx->board.clearFrames();
    } else if (!fx->connectBoard(LinkFixture::Udp)) {
        QFAIL("board not connected");
    }
    if (how == "corrupt")
        fx->board.groups[0].insert(1, u32(uidOf(1, 0x03, 1, 2, 7)) + u16(1));
    if (how == "nocontainer") {
        delete container;
        container = nullptr;
        model->container = nullptr;
    }
    if (!probe) {
        probe = new ProbeLink(fx->io);
        window->io = probe;
    }
    DeviceCfg::current = model;
    if (how == "noreply")
        fx->board.addFault({SimBoard::Fault::NoReply, 3, -1, 1});
    if (how == "fail")
        probe->failAt = probe->reads + 1;
    if (how == "nocontainer")
        QTest::ignoreMessage(QtDebugMsg, "no container");
    QList<int> listed;
    for (const CfgParHost &list : CfgPar::host)
        listed << list.parCount;
    QVERIFY(model->devRead(&bar));
    // A read that stopped lists none of the parameters it had reached.
    if (how != "nocontainer") {
        QList<int> after;
        for (const CfgParHost &list : CfgPar::host)
            after << list.parCount;
        QCOMPARE(after, listed);
    }
    if (how == "noreply" || how == "fail")
        QCOMPARE(dynReads().size(), 1);
    if (container) {
        QCOMPARE(container->findChildren<Par *>(), editors);
        QCOMPARE(tabButtons(), buttons);
        QCOMPARE(model->tabs.size(), buttons.size());
    }
    if (readBefore) {
        QCOMPARE(model->activeButton, buttons.first());
        QCOMPARE(model->areaView->widget(), model->tabs.first()->content);
    }
}

void TestDevCom2::editSendsTheParameterRecord()
{
    QVERIFY(connectAndRead());
    fx->board.clearFrames();
    auto *value = editorOf<ParU16>(coinValue);
    value->findChild<QSpinBox *>()->setValue(321);
    QCOMPARE(int(*value->par), 321);
    const QList<WriteFrame> writes = dynWrites();
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].seq, 1);
    // Four bytes of UID and two of value. The range stays with the board's description and is not
    // sent back.
    QCOMPARE(writes[0].limit, 6);
    QCOMPARE(writes[0].data, u32(coinValue) + u16(321));
    QCOMPARE(fx->board.dynWritten, u32(coinValue) + u16(321));
}

void TestDevCom2::longStringGoesOutInTwoChunks()
{
    QVERIFY(connectAndRead());
    fx->board.clearFrames();
    auto *ssid = editorOf<ParStr>(wifiSsid);
    const QByteArray seventy(70, 'x');
    auto *line = ssid->findChild<QLineEdit *>();
    line->setText(QString::fromLatin1(seventy));
    // setText clears the modified flag and does not emit editingFinished, so the test does by hand
    // what typing and leaving the field would do.
    line->setModified(true);
    emit line->editingFinished();
    const QList<WriteFrame> writes = dynWrites();
    // The record has 4 bytes of UID, 2 of length and 70 characters, 76 in all, which splits into
    // 60 and 16.
    QCOMPARE(writes.size(), 2);
    QCOMPARE((QList<int>{writes[0].seq, writes[0].limit, writes[0].data.size()}),
             (QList<int>{1, 0, 60}));
    QCOMPARE((QList<int>{writes[1].seq, writes[1].limit, writes[1].data.size()}),
             (QList<int>{2, 16, 16}));
    QCOMPARE(fx->board.dynWritten, u32(wifiSsid) + text(seventy));
}

void TestDevCom2::nonVolatileParameterIsSentToo()
{
    QVERIFY(connectAndRead());
    fx->board.clearFrames();
    // Calls the slot directly, since parameters of group 2 have no editor to operate.
    model->memoryChange(int(nvmNumber), 0);
    model->memoryChange(int(uidOf(1, typeU16, 1, 9, 9)), 0);
    const QList<WriteFrame> writes = dynWrites();
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes[0].data, u32(nvmNumber) + u16(7));
    // An unlisted UID still sends its one empty chunk.
    QCOMPARE((QList<int>{writes[1].seq, writes[1].limit, writes[1].data.size()}),
             (QList<int>{1, 0, 0}));
}

void TestDevCom2::wholeWriteSendsGroupOne()
{
    QVERIFY(connectAndRead());
    fx->board.clearFrames();
    model->devWrite(&bar);
    QByteArray expected;
    // The expected bytes follow the order of the stored list, with each body as it is sent,
    // without ranges.
    for (CfgPar *par = CfgPar::host[1].firstPar; par; par = par->next)
        expected += u32(par->uid) + bodyOf(par, false);
    QCOMPARE(fx->board.dynWritten, expected);
    const QList<WriteFrame> writes = dynWrites();
    // Rounds up, so a last block that is not full counts as a frame of its own.
    QCOMPARE(writes.size(), (expected.size() + 59) / 60);
    for (int i = 0; i < writes.size(); ++i) {
        QCOMPARE(writes[i].seq, i == 0 ? 1 : 2);
        QVERIFY(writes[i].data.size() == 60 || i == writes.size() - 1);
    }
}

void TestDevCom2::dumpRoundTripAndHiddenSet()
{
    QVERIFY(connectAndRead());
    auto *value = static_cast<CfgParN<unsigned short, 0x2000000> *>(
        CfgPar::host[1].findItem(coinValue));
    auto *protection = static_cast<CfgParM<unsigned long, 0x6000000> *>(
        CfgPar::host[1].findItem(coinProtection));
    QVERIFY(value && protection);

    const QByteArray full = saveDump("full.bin");
    QByteArray expected("DevCom2", 8);
    for (CfgPar *par = CfgPar::host[1].firstPar; par; par = par->next)
        expected += u32(par->uid) + bodyOf(par, false);
    QCOMPARE(full, expected);
    const QByteArray hidden = saveDump("x_hset_y.bin");
    QCOMPARE(hidden, QByteArray("DevCom2", 8) + u32(coinProtection) + u32(0x00010002));

    // An ordinary dump changes all but the hidden set; numbers are clamped to the range.
    *value = 7;
    *protection = 0x99;
    QByteArray edited = full;
    edited.replace(edited.indexOf(u32(coinValue)) + 4, 2, u16(5000));
    QVERIFY(loadDump("full.bin", edited));
    QCOMPARE(int(*value), 1000);
    QCOMPARE(quint32(*protection), 0x99u);
    // A dump named with "_hset_" applies the hidden set too.
    QVERIFY(loadDump("full_hset_.bin", full));
    QCOMPARE(int(*value), 50);
    QCOMPARE(quint32(*protection), 0x00010002u);
    // Records the board did not describe are skipped.
    QVERIFY(loadDump("other.bin", QByteArray("DevCom2", 8)
                                      + u32(uidOf(1, typeArr, 2, 9, 9)) + QByteArray(32, 1)
                                      + u32(coinValue) + u16(77)));
    QCOMPARE(int(*value), 77);
    // A dump without records, as saved of a board without such parameters, changes nothing.
    QVERIFY(loadDump("none.bin", QByteArray("DevCom2", 8)));
    QCOMPARE(int(*value), 77);
    QCOMPARE(quint32(*protection), 0x00010002u);
}

void TestDevCom2::badDumpsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray head("DevCom2", 8);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short header") << QByteArray("DevCom2");
    QTest::newRow("other header") << QByteArray("DevCom3", 8) + u32(coinValue) + u16(1);
    QTest::newRow("record cut short") << head + u32(coinValue) + u16(1).left(1);
    QTest::newRow("type without a class") << head + u32(uidOf(1, 0x0C, 1, 1, 1)) + u16(1);
    QTest::newRow("string longer than the file") << head + u32(wifiSsid) + u16(500) + "ab";
}

void TestDevCom2::badDumpsAreRefused()
{
    QFETCH(QByteArray, bytes);
    // The board is read first, so the parameters are known and the refusal can only come from the
    // bytes.
    QVERIFY(connectAndRead());
    QVERIFY(!loadDump("bad.bin", bytes));
}

void TestDevCom2::dumpRecordBound_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("loads");
    QTest::newRow("as many records as the store holds") << CfgParHost::maxHeld << true;
    QTest::newRow("one more") << CfgParHost::maxHeld + 1 << false;
}

void TestDevCom2::dumpRecordBound()
{
    QFETCH(int, records);
    QFETCH(bool, loads);
    QVERIFY(connectAndRead());
    QByteArray bytes("DevCom2", 8);
    for (int i = 0; i < records; ++i)
        bytes += u32(coinValue) + u16(i % 1000);
    QCOMPARE(loadDump("many.bin", bytes), loads);
    QCOMPARE(int(CfgPar::host[1].parCount), groupOne().size());
}

void TestDevCom2::dumpLargerThanAnyIsNotRead()
{
    // Sparse: larger than a byte array can hold, were it read whole.
    QFile file(dir.filePath("huge.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write("DevCom2", 8), qint64(8));
    QVERIFY(file.resize(qint64(3) << 30));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!model->readFile(file));
    QVERIFY(file.pos() <= 8 + DevCom2::maxDump + 1);
}

void TestDevCom2::descriptionBeyondTheStoreLeavesNothing_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("readBefore");
    QTest::newRow("group 1") << 1 << false;
    QTest::newRow("group 3") << 3 << false;
    QTest::newRow("group 1, after a read") << 1 << true;
    QTest::newRow("group 2, after a read") << 2 << true;
}

// The board describes more parameters than the store may hold: the read fails, and
// neither editors nor parameters of it are left, whatever it had described before.
void TestDevCom2::descriptionBeyondTheStoreLeavesNothing()
{
    QFETCH(int, group);
    QFETCH(bool, readBefore);
    QList<Par *> editors;
    QList<QPushButton *> buttons;
    if (readBefore) {
        QVERIFY(connectAndRead());
        editors = container->findChildren<Par *>();
        buttons = tabButtons();
    } else if (!fx->connectBoard(LinkFixture::Udp)) {
        QFAIL("board not connected");
    }
    if (!probe) {
        probe = new ProbeLink(fx->io);
        window->io = probe;
    }
    DeviceCfg::current = model;
    const int held = CfgParHost::held();
    QList<int> listed;
    for (const CfgParHost &list : CfgPar::host)
        listed << list.parCount;
    QList<QByteArray> &records = fx->board.groups[group - 1];
    for (int i = 0; i < CfgParHost::maxHeld; ++i)
        records << record(uidOf(group, typeM16, 6, i >> 11, i & 0x7FF), u16(i));

    QVERIFY(model->devRead(&bar));
    QCOMPARE(container->findChildren<Par *>(), editors);
    QCOMPARE(tabButtons(), buttons);
    QList<int> after;
    for (const CfgParHost &list : CfgPar::host)
        after << list.parCount;
    QCOMPARE(after, listed);
    QCOMPARE(CfgParHost::held(), held);
    QCOMPARE(CfgPar::host[group].findItem(uidOf(group, typeM16, 6, 0, 0)), nullptr);
}

void TestDevCom2::readAfterReadStaysBounded_data()
{
    QTest::addColumn<Describe>("describe");
    QTest::addColumn<QList<bool>>("failed");
    // count masks of group 3 from the UID's item number first on.
    const auto masks = [](int first, int count) {
        QList<QByteArray> records;
        for (int i = first; i < first + count; ++i)
            records << record(uidOf(3, typeM16, 6, i >> 11, i & 0x7FF), u16(i));
        return records;
    };
    QTest::newRow("the same description again")
        << Describe([masks](int) { return masks(0, 3000); })
        << QList<bool>{false, false, false, false};
    // Without the parameters taken back, the third read would not fit.
    QTest::newRow("two descriptions in turns")
        << Describe([masks](int n) { return masks(n % 2 ? 2000 : 0, 2000); })
        << QList<bool>{false, false, false, false, false};
    // Parameters are kept: what was described once counts for the rest of the run.
    QTest::newRow("new UIDs every read")
        << Describe([masks](int n) { return masks(1000 * n, 1000); })
        << QList<bool>{false, false, false, false, true, true};
}

void TestDevCom2::readAfterReadStaysBounded()
{
    QFETCH(Describe, describe);
    QFETCH(QList<bool>, failed);
    if (!fx->connectBoard(LinkFixture::Udp))
        QFAIL("board not connected");
    probe = new ProbeLink(fx->io);
    window->io = probe;
    DeviceCfg::current = model;
    QList<bool> seen;
    QList<int> held;
    for (int n = 0; n < failed.size(); ++n) {
        fx->board.groups[2] = describe(n);
        seen << model->devRead(&bar);
        held << CfgParHost::held();
        QVERIFY2(held.last() <= CfgParHost::maxHeld, qPrintable(QString::number(held.last())));
    }
    QCOMPARE(seen, failed);
    // Once each description was read, the store holds no more than it did then.
    if (!failed.contains(true))
        QCOMPARE(held.last(), held.at(1));
    QCOMPARE(container->findChildren<Par *>().size(), groupOne().size());
}

// A read that stops had taken retired parameters back: they are retired again, the same
// objects (editors let go may still point at them), and the ones it made are gone.
void TestDevCom2::stoppedReadRetiresAgainWhatItTookBack()
{
    QVERIFY(connectAndRead());
    const QList<QByteArray> described = fx->board.groups[0];
    fx->board.groups[0] = {record(wifiSsid, text("other"))};
    QVERIFY(!model->devRead(&bar));
    CfgPar *retired = CfgParHost::retired.findItem(coinValue);
    QVERIFY(retired);
    const int held = CfgParHost::held();

    fx->board.groups[0] = described;
    fx->board.groups[0].append(record(uidOf(1, typeU16, 1, 2, 9), u16(0) + u16(9) + u16(1)));
    fx->board.groups[0].append(u32(uidOf(1, 0x03, 1, 2, 7)) + u16(1));
    QVERIFY(model->devRead(&bar));
    QCOMPARE(CfgParHost::retired.findItem(coinValue), retired);
    QCOMPARE(CfgPar::host[1].findItem(coinValue), nullptr);
    QCOMPARE(CfgPar::host[1].findItem(uidOf(1, typeU16, 1, 2, 9)), nullptr);
    QCOMPARE(int(CfgPar::host[1].parCount), 1);
    QCOMPARE(CfgParHost::held(), held);
    QCOMPARE(container->findChildren<Par *>().size(), 1);
}

void TestDevCom2::everyTruncationIsHandled()
{
    QVERIFY(connectAndRead());
    const QByteArray full = saveDump("full.bin");
    // The header alone is the dump of no records.
    int at = 8;
    QList<int> ends{at};
    for (CfgPar *par = CfgPar::host[1].firstPar; par; par = par->next)
        ends << (at += 4 + bodyOf(par, false).size());
    for (int length = 0; length < full.size(); ++length)
        QCOMPARE(loadDump("cut.bin", full.left(length)), ends.contains(length));
}

void TestDevCom2::randomBytesNeverCrash()
{
    QVERIFY(connectAndRead());
    // The fixed seed makes every run use the same bytes, so a failure can be repeated.
    QRandomGenerator random(2024);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(int(random.bounded(1, 400)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        // Odd rounds get a valid header so that the random bytes reach the record parser. Arrays
        // shorter than 8 bytes grow to hold it.
        if (round % 2)
            bytes.replace(0, qMin(8, bytes.size()), QByteArray("DevCom2", 8));
        // The result is ignored, because random bytes may happen to form a valid record.
        loadDump("random.bin", bytes);
    }
    // No input may add parameters to the list or remove them.
    QCOMPARE(int(CfgPar::host[1].parCount), groupOne().size());
}

void TestDevCom2::machineSetup_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("stored");
    const QByteArray erased(26, char(0xFF));
    // The setup has 32 bytes, and trailing FF FF words are not offered. The zero word in the
    // middle is shown, because a set word follows it. The answer replaces the whole setup: the
    // words that were not entered become FF FF.
    QTest::newRow("two pairs entered")
        << QByteArray::fromHex("0201" "0000" "0b0a") + erased << "02 01 00 00 0b 0a"
        << "02 01" << QByteArray::fromHex("0201") + QByteArray(30, char(0xFF));
    QTest::newRow("nothing set shows word 0")
        << QByteArray(32, char(0xFF)) << "ff ff"
        << "12:34" << QByteArray::fromHex("1234") + QByteArray(30, char(0xFF));
    // The last word is set, so all sixteen are offered. "cc" is half a word and is not stored.
    QTest::newRow("odd byte dropped, last word shown")
        << QByteArray(30, '\0') + QByteArray::fromHex("3412")
        << QString("00 ").repeated(30) + "34 12"
        << "aabbcc" << QByteArray::fromHex("aabb") + QByteArray(30, char(0xFF));
    // 34 bytes are two more than fit; the last two are cut off.
    QByteArray all;
    for (int i = 0; i < 34; ++i)
        all.append(char(i));
    QTest::newRow("more than 32 bytes fill every word")
        << QByteArray(32, char(0xFF)) << "ff ff" << QString(all.toHex()) << all.left(32);
    // An empty answer stands for cancel, and an empty stored value for nothing being sent.
    QTest::newRow("cancelled") << QByteArray::fromHex("0201") + QByteArray(30, char(0xFF))
                               << "02 01" << QString() << QByteArray();
}

void TestDevCom2::machineSetup()
{
    QFETCH(QByteArray, board);
    QFETCH(QString, offered);
    QFETCH(QString, answer);
    QFETCH(QByteArray, stored);
    fx->board.machineSetup = board;
    QVERIFY(connectAndRead());
    fx->board.clearFrames();
    QString shown, title, labelText;
    // The lambda may capture locals by reference because the dialog opens and closes within
    // changeMachineSetup below.
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY(dialog);
        shown = dialog->textValue();
        title = dialog->windowTitle();
        labelText = dialog->labelText();
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(answer);
        dialog->accept();
    });
    model->changeMachineSetup();
    QCOMPARE(shown, offered);
    QCOMPARE(title, QString("Machine setup"));
    QCOMPARE(labelText, QString("Setup keyword"));
    const auto frames = fx->frames(LinkFixture::Udp);
    // No frame at all is expected after a cancel, so offering the current setup must not ask the
    // board again either.
    if (stored.isEmpty()) {
        QVERIFY(frames.isEmpty());
        QCOMPARE(fx->board.machineSetup, board);
        return;
    }
    QCOMPARE(frames.size(), 1);
    // Two header bytes, then always the full 32 bytes, however few were entered.
    QCOMPARE(frames[0], QByteArray::fromHex("0a00") + stored);
    QCOMPARE(fx->board.machineSetup, stored);
}

void TestDevCom2::hexDumpShowsTheHiddenSet()
{
    QVERIFY(connectAndRead());
    QList<Par *> hidden;
    for (Par *editor : container->findChildren<Par *>()) {
        if (editor->isHidden())
            hidden << editor;
    }
    // Just the coin protection editor is hidden after a read; without this check the last loop
    // would prove nothing.
    QCOMPARE(hidden.size(), 1);
    bool dialogFirst = false;
    // Rejects the prompt and records that it was an input dialog. The editors must be visible
    // afterwards even so, while the text reports "not applied".
    answerModal([&](QWidget *modal) {
        dialogFirst = qobject_cast<QInputDialog *>(modal);
        static_cast<QDialog *>(modal)->reject();
    });
    QString text;
    model->hexDump(text);
    QVERIFY(dialogFirst);
    QCOMPARE(text, QString("not applied"));
    for (Par *editor : container->findChildren<Par *>())
        QVERIFY(!editor->isHidden());
}

void TestDevCom2::clearNvmZeroesMasksOnly()
{
    QVERIFY(connectAndRead());
    fx->board.clearFrames();
    // The messages contain the UID in hex, 86f01001 for the counter and 82f01002 for the number.
    // All three must appear, so the number has to be tried and then refused.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("clearing %1").arg(nvmCounter, 0, 16)));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("clearing %1").arg(nvmNumber, 0, 16)));
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QString("Cannot clear %1").arg(nvmNumber, 0, 16)));
    model->clearNvm();
    const QList<WriteFrame> writes = dynWrites();
    // One write only: the mask goes out as zero and nothing is sent for the number.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes[0].data, u32(nvmCounter) + u32(0));
    auto *number = static_cast<CfgParN<unsigned short, 0x2000000> *>(
        CfgPar::host[2].findItem(nvmNumber));
    QCOMPARE(int(*number), 7);
}

void TestDevCom2::areaNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("inst");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("shortName");
    // Coin validator 2 and banknote validator 40 carry no number in the full name, other instances
    // do. The short name is the same for both.
    QTest::newRow("coin validator 2") << 1 << 2 << "Coin validator" << "C";
    QTest::newRow("coin validator 3") << 1 << 3 << "Coin validator 3" << "C";
    QTest::newRow("banknote validator 40") << 2 << 40 << "Banknote validator" << "B";
    QTest::newRow("banknote validator 41") << 2 << 41 << "Banknote validator 41" << "B";
    QTest::newRow("hopper 3") << 3 << 3 << "Hopper Token / Primary" << "H1";
    QTest::newRow("hopper 4") << 3 << 4 << "Hopper Change / Secondary" << "H2";
    QTest::newRow("hopper 5") << 3 << 5 << "Hopper 5" << "H5";
    QTest::newRow("view 1") << 4 << 1 << "View Startup" << "VSt";
    // The number in the name is one below the instance: views 2 and 5 are Idle 1 and Idle 4.
    QTest::newRow("view 2") << 4 << 2 << "View Idle 1" << "VI1";
    QTest::newRow("view 5") << 4 << 5 << "View Idle 4" << "VI4";
    QTest::newRow("view 8") << 4 << 8 << "View System" << "VSy";
    QTest::newRow("view 10") << 4 << 10 << "View Card" << "VCd";
    QTest::newRow("view 0") << 4 << 0 << "View ID 0" << "V0";
    QTest::newRow("view 11") << 4 << 11 << "View ID 11" << "V11";
    QTest::newRow("wifi") << 5 << 77 << "WiFi module" << "WF";
    QTest::newRow("controller") << 15 << 1 << "System controller" << "Cnt";
    QTest::newRow("pos") << 15 << 4 << "POS terminal" << "Pos";
    QTest::newRow("device 5") << 15 << 5 << "Device ID 5" << "D5";
    QTest::newRow("kind 0") << 0 << 3 << "Unknown ID 3" << "U3";
    QTest::newRow("kind 7") << 7 << 5 << "Unknown ID 5" << "U5";
    QTest::newRow("kind 14") << 14 << 255 << "Unknown ID 255" << "U255";
}

void TestDevCom2::areaNames()
{
    QFETCH(int, kind);
    QFETCH(int, inst);
    QFETCH(QString, full);
    QFETCH(QString, shortName);
    // devTab creates the area when it is asked for, so the names can be checked without reading a
    // board.
    DevTab *tab = model->devTab(uidOf(1, typeU16, kind, inst, 1));
    QCOMPARE(tab->name, full);
    QCOMPARE(tab->shortName, shortName);
    QCOMPARE(tab->button->text(), full);
    // The same key finds the same area, whatever the rest of the UID.
    QCOMPARE(model->devTab(uidOf(2, typeM32, kind, inst, 0x801)), tab);
}

void TestDevCom2::labels_data()
{
    QTest::addColumn<unsigned int>("uid");
    QTest::addColumn<QString>("label");
    QTest::newRow("coin options") << uidOf(1, typeM16, 1, 2, 1) << "Options";
    // Asked with the type U16, though the board describes this item as a mask: the label follows
    // kind, instance and item.
    QTest::newRow("disabled coins") << uidOf(1, typeU16, 1, 2, 3) << "Disabled coins [channel]";
    QTest::newRow("coin protection") << uidOf(1, typeM32, 1, 7, 0x800) << "Protection";
    // An item without a label shows its whole UID in hex, here 0x42102005.
    QTest::newRow("coin item 5") << uidOf(1, typeU16, 1, 2, 5) << "Parameter 42102005";
    QTest::newRow("notes alternative") << uidOf(1, typeM16, 2, 40, 4)
                                       << "Disabled notes (alternative set) [channel]";
    QTest::newRow("hopper cost") << uidOf(1, typeU16, 3, 3, 2)
                                 << "Single token/coin cost [cents]";
    QTest::newRow("hopper protection") << uidOf(1, typeM32, 3, 4, 0x800) << "Protection";
    QTest::newRow("startup progress") << uidOf(1, typeCol, 4, 1, 5) << "Progress";
    QTest::newRow("startup 6") << uidOf(1, typeCol, 4, 1, 6) << "Parameter 4a401006";
    QTest::newRow("idle timer") << uidOf(1, typeCol, 4, 7, 3) << "Timer";
    QTest::newRow("idle producer") << uidOf(1, typeStr, 4, 2, 0x800) << "Producer string";
    QTest::newRow("system view") << uidOf(1, typeBgr, 4, 8, 1) << "Parameter 49408001";
    QTest::newRow("credit changer") << uidOf(1, typeCol, 4, 9, 4) << "Changer";
    QTest::newRow("card text") << uidOf(1, typeCol, 4, 10, 2) << "Text";
    QTest::newRow("card 3") << uidOf(1, typeCol, 4, 10, 3) << "Parameter 4a40a003";
    QTest::newRow("wifi key") << uidOf(1, typeStr, 5, 9, 3) << "Server write key";
    QTest::newRow("controller 1") << uidOf(1, typeM16, 15, 1, 1) << "Options";
    QTest::newRow("controller 12")
        << uidOf(1, typeStr, 15, 1, 12)
        << "Custom currency (uu)<br>Format: symbol/subsymbol/decimals/scale (EUR/c/2/0)";
    QTest::newRow("controller 13") << uidOf(1, typeU16, 15, 1, 13) << "Parameter 42f0100d";
    QTest::newRow("fiscal pulse") << uidOf(1, typeU16, 15, 2, 2) << "Pulse cost [cents]";
    QTest::newRow("buttons filter") << uidOf(1, typeU16, 15, 3, 2) << "Noise filter [ms]";
    QTest::newRow("pos") << uidOf(1, typeU16, 15, 4, 1) << "Parameter 42f04001";
    // Group 0 leaves the top digit empty, and the hex text has no leading zeros: 0x02600001 shows
    // as 2600001.
    QTest::newRow("unknown kind") << uidOf(0, typeU16, 6, 0, 1) << "Parameter 2600001";
}

void TestDevCom2::labels()
{
    QFETCH(unsigned int, uid);
    QFETCH(QString, label);
    QCOMPARE(model->label(uid), label);
}

void TestDevCom2::parHelper_data()
{
    QTest::addColumn<unsigned int>("uid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("answer");
    // An invalid QVariant means that the model has no hint for this key.
    const QVariant none;
    QTest::newRow("coin options order") << uidOf(1, typeM16, 1, 9, 1) << "MaskOrder"
                                        << QVariant(1);
    QTest::newRow("note options names")
        << uidOf(1, typeM16, 2, 40, 1) << "MaskNames"
        << QVariant(QStringList{"Use the values from validator"});
    QTest::newRow("note options bits") << uidOf(1, typeM16, 2, 40, 1) << "MaskBits" << none;
    QTest::newRow("key is case-sensitive") << uidOf(1, typeM16, 1, 2, 1) << "maskorder"
                                           << none;
    QTest::newRow("disabled coins order") << uidOf(1, typeM16, 1, 2, 3) << "MaskOrder"
                                          << none;
    QTest::newRow("protection") << uidOf(1, typeM32, 3, 4, 0x800) << "MaskOrder"
                                << QVariant(3);
    QTest::newRow("hopper options")
        << uidOf(1, typeM16, 3, 3, 3) << "MaskNames"
        << QVariant(QStringList{"Operate with tokens (fiscalized, disable machine if empty)"});
    QTest::newRow("view background") << uidOf(1, typeBgr, 4, 6, 1) << "BgrModes"
                                     << QVariant(3);
    QTest::newRow("view item 2") << uidOf(1, typeBgr, 4, 6, 2) << "BgrModes" << none;
    QTest::newRow("wifi options") << uidOf(1, typeM16, 5, 0, 4) << "MaskOrder" << QVariant(1);
    QTest::newRow("controller options")
        << uidOf(1, typeM16, 15, 1, 1) << "MaskNames"
        << QVariant(QStringList{"Variable cost for quantity", "Alternative currency set"});
    QTest::newRow("controller options bits") << uidOf(1, typeM16, 15, 1, 1) << "MaskBits"
                                             << none;
    QTest::newRow("language order") << uidOf(1, typeM16, 15, 1, 10) << "MaskOrder"
                                    << QVariant(2);
    QTest::newRow("language bits")
        << uidOf(0, typeM32, 15, 1, 10) << "MaskBits" << QVariant(QByteArray("BGEN"));
    QTest::newRow("currency names") << uidOf(1, typeM16, 15, 1, 11) << "MaskNames"
                                    << QVariant(QStringList{"uu", "LV", "EU"});
    QTest::newRow("fiscal bits") << uidOf(1, typeM16, 15, 2, 1) << "MaskBits"
                                 << QVariant(QByteArray("\x06\x01\x05\x04", 4));
    // A valid answer of 0 is not the same as no answer.
    QTest::newRow("fiscal order") << uidOf(1, typeM16, 15, 2, 1) << "MaskOrder"
                                  << QVariant(0);
    QTest::newRow("buttons names") << uidOf(1, typeM16, 15, 3, 1) << "MaskNames"
                                   << QVariant(QStringList{"Bt. +", "Bt. -"});
    QTest::newRow("buttons other instance") << uidOf(1, typeM16, 15, 5, 1) << "MaskNames"
                                            << none;
}

void TestDevCom2::parHelper()
{
    QFETCH(unsigned int, uid);
    QFETCH(QString, key);
    QFETCH(QVariant, answer);
    const QVariant got = model->parHelper(key, uid);
    // Validity is compared first, so that a missing hint cannot pass for a default value.
    QCOMPARE(got.isValid(), answer.isValid());
    if (answer.isValid()) {
        // QVariant may convert between types when comparing, so the stored type is checked on its
        // own.
        QCOMPARE(got.userType(), answer.userType());
        QCOMPARE(got, answer);
    }
}

void TestDevCom2::disabledCoinNamesComeFromTheTable()
{
    // Without the table of the instance there is no hint.
    QVERIFY(!model->parHelper("MaskNames", coinDisabled).isValid());
    QVERIFY(connectAndRead());
    QStringList expected;
    // The same values 5 to 80 that init puts into the coin table of group 3.
    for (int i = 0; i < 16; ++i)
        expected << QString::number(5 * (i + 1));
    QCOMPARE(model->parHelper("MaskNames", coinDisabled).toStringList(), expected);
    // Item 4 of the same validator uses the table as well. Instance 3 and kind 2 have no table of
    // their own and get no names.
    QCOMPARE(model->parHelper("MaskNames", uidOf(1, typeM16, 1, 2, 4)).toStringList(), expected);
    QVERIFY(!model->parHelper("MaskNames", uidOf(1, typeM16, 1, 3, 3)).isValid());
    QVERIFY(!model->parHelper("MaskNames", uidOf(1, typeM16, 2, 2, 3)).isValid());
}

QTEST_MAIN(TestDevCom2)
#include "tst_devcom2.moc"
