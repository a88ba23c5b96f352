#include "cfgpar.h"
#include "devcom2.h"
#include "devicecfg.h"
#include "devtab.h"
#include "devvqcontroler2_0.h"
#include "devvqcontroler3_0.h"
#include "dynamicrecords.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "parbitmask.h"
#include "parm16.h"
#include "parslider2.h"
#include "paru16.h"
#include "simboard.h"
#include "simudp.h"
#include "storereset.h"
#include "testbytes.h"
#include "testwidgets.h"
#include "ui_maindialog.h"
#include "ui_parm16.h"
#include "ui_parslider2.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using Bits = QList<int>;

namespace {

// The dynamic device's description: a 32-bit mask alone in its area, one at item 0x800
// of a hopper, and 16-bit masks at item 0x800 of a coin and a note validator.
const unsigned int coinValue = uidOf(1, typeU16, 1, 2, 2);
// Comes out as 0x45102800, the number that the label checks below spell out.
const unsigned int coinHidden = uidOf(1, typeM16, 1, 2, 0x800);
const unsigned int noteHidden = uidOf(1, typeM16, 2, 1, 0x800);
const unsigned int hopperHidden = uidOf(1, typeM32, 3, 4, 0x800);
// Comes out as 0x46f01001, and hopperHidden as 0x46304800; both appear in the expected debug
// messages.
const unsigned int controllerMask = uidOf(1, typeM32, 15, 1, 1);
const unsigned int nvmNumber = uidOf(2, typeU16, 15, 1, 2);
const unsigned int coinTable = uidOf(3, typeArr, 1, 2, 2);

} // namespace

Q_DECLARE_METATYPE(Bits)

// The edition's own forms of the totalizer, ccTalk and dynamic device models, against
// the real window and a simulated board.
class TestUsbOnlyModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void totalizerIdentity();
    void totalizerAcceptance_data();
    void totalizerAcceptance();
    void newerTotalizerBoardIsRefused();
    void creditFlagsFollowTheVersion_data();
    void creditFlagsFollowTheVersion();
    void creditFlagOutsideTheRunIsClearedByTheNextEdit_data();
    void creditFlagOutsideTheRunIsClearedByTheNextEdit();

    void dischargePeriodRange_data();
    void dischargePeriodRange();
    void dischargePeriodFromTheMainProgramsBoard();

    void dynamicDeviceSkipsLongMasks();
    void itemHsetIsAPlainParameter_data();
    void itemHsetIsAPlainParameter();

private:
    void startWindow();
    void connectBoard(const QList<int> &triple);
    void patch(int offset, quint16 value);
    QPushButton *modelButton(int index) const;
    QStringList sectionTitles() const;
    template<typename T> T *editor(int id) const;

    // Declared in dependency order: the link uses the board and the window talks through the link,
    // so default destruction also runs from window to board.
    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimUdp> udp;
    std::unique_ptr<MainDialog> window;
};

void TestUsbOnlyModels::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

// Runs before each test function and each data row, so every row starts with no registered device
// and a zeroed board.
void TestUsbOnlyModels::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    // The settings object is local, so the language is on disk before a test creates the window.
    // The tests compare English texts.
    QSettings settings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat);
    settings.setValue("lang", "en");
    board = std::make_unique<SimBoard>();
    board->cfg.fill('\0');
    board->nvm.fill('\0');
}

// The window goes first, as its editors point to parameters and it uses the link; the link goes
// before the board whose raw pointer it holds. The parameter lists are emptied only once no editor
// is left to refer to them.
void TestUsbOnlyModels::cleanup()
{
    window.reset();
    udp.reset();
    board.reset();
    clearGroups();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestUsbOnlyModels::startWindow()
{
    window = std::make_unique<MainDialog>();
    window->show();
}

// Brings the window online with a board that reports the three given version words. Configuration
// and groups must be filled beforehand, because the window reads them while connecting.
void TestUsbOnlyModels::connectBoard(const QList<int> &triple)
{
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(triple[i]);
    udp = std::make_unique<SimUdp>(board.get());
    QVERIFY(udp->start());
    startWindow();
    // Two waits are needed: the status text shows that the board was accepted, the hidden progress
    // bar that the transfer has finished.
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->conStatus->text(), QString("USB:Ok"), 5000);
    QTRY_VERIFY(window->ui->progressBar->isHidden());
    // Drops the connection traffic, so a later received() holds just what the test itself caused.
    board->clearFrames();
}

// Stores a little-endian word in the board's configuration. The offset equals the id of the editor
// that shows the word, for example 7162 for the credit flags.
void TestUsbOnlyModels::patch(int offset, quint16 value)
{
    board->cfg[offset] = char(value & 0xFF);
    board->cfg[offset + 1] = char(value >> 8);
}

// Offline, the scroll area holds one button per model as a direct child. The tests use index 1 for
// DevVqControler2_0 and index 2 for DevVqControler3_0.
QPushButton *TestUsbOnlyModels::modelButton(int index) const
{
    return window->ui->scrollAreaWidgetContents
        ->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)
        .at(index);
}

QStringList TestUsbOnlyModels::sectionTitles() const
{
    QStringList found;
    for (QPushButton *b : window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
             "tabButton", Qt::FindDirectChildrenOnly))
        found << b->text();
    return found;
}

// Finds the first editor of type T with the given id, or null. T needs an id member; searching by
// type keeps a slider and a bitmask with equal ids apart.
template<typename T>
T *TestUsbOnlyModels::editor(int id) const
{
    for (T *e : window->ui->scrollAreaWidgetContents->findChildren<T *>()) {
        if (e->id == id)
            return e;
    }
    return nullptr;
}

void TestUsbOnlyModels::totalizerIdentity()
{
    DevVqControler3_0 model(nullptr);
    QCOMPARE((QList<int>{model.ver[0], model.ver[1], model.ver[2]}),
             (QList<int>{0x0303, 0x0100, 0x0201}));
    QCOMPARE(model.name(), QString("vqControler Totalizer"));
}

// Each limit is tried from both sides: the first word passes from 0x0300 to 0x0303, the third from
// 0x00C9 to 0x0202. The second must be 0x0100 here, as 0x0200 belongs to the dynamic class.
void TestUsbOnlyModels::totalizerAcceptance_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0x0300") << 0x0300 << 0x0100 << 0x0201 << true;
    QTest::newRow("0x0301") << 0x0301 << 0x0100 << 0x0201 << true;
    QTest::newRow("0x0302") << 0x0302 << 0x0100 << 0x0201 << true;
    QTest::newRow("0x0303") << 0x0303 << 0x0100 << 0x0201 << true;
    QTest::newRow("0x0304, the main program's") << 0x0304 << 0x0100 << 0x0201 << false;
    QTest::newRow("0x0307") << 0x0307 << 0x0100 << 0x0201 << false;
    QTest::newRow("0x02ff") << 0x02FF << 0x0100 << 0x0201 << false;
    QTest::newRow("0x0200") << 0x0200 << 0x0100 << 0x0201 << false;
    QTest::newRow("dynamic class") << 0x0303 << 0x0200 << 0x0201 << false;
    QTest::newRow("c lowest") << 0x0303 << 0x0100 << 0x00C9 << true;
    QTest::newRow("c below") << 0x0303 << 0x0100 << 0x00C8 << false;
    QTest::newRow("c highest") << 0x0300 << 0x0100 << 0x0202 << true;
    QTest::newRow("c above") << 0x0300 << 0x0100 << 0x0203 << false;
}

void TestUsbOnlyModels::totalizerAcceptance()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(bool, accepted);
    DevVqControler3_0 model(nullptr);
    QCOMPARE(model.isCompatible(quint16(a), quint16(b), quint16(c)), accepted);
    // The version word is taken first, accepted or not; the other two stay.
    QCOMPARE((QList<int>{model.ver[0], model.ver[1], model.ver[2]}),
             (QList<int>{a, 0x0100, 0x0201}));
}

// Sets up the board by hand instead of through connectBoard(), which would wait for a successful
// connection that must not happen here.
void TestUsbOnlyModels::newerTotalizerBoardIsRefused()
{
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(QList<int>{0x0304, 0x0100, 0x0201}[i]);
    udp = std::make_unique<SimUdp>(board.get());
    QVERIFY(udp->start());
    QString title;
    QString text;
    // Arranged before the window starts, since the message box appears during connection and has
    // to be answered while the test is waiting.
    answerMessageBox(QMessageBox::Ok, &title, &text);
    startWindow();
    // The version words are printed in hexadecimal without padding, so 0x0304 reads as 304.
    QTRY_COMPARE_WITH_TIMEOUT(text, QString("Incompatible version: 304 100 201."), 5000);
    QCOMPARE(title, QString("UDP error"));
    QVERIFY(!DeviceCfg::current);
    QVERIFY(window->selectMode);
    // Refusal leaves the window where it was before connecting: no current device, still selecting
    // a model, and no frame beginning with 0x03 sent to the board.
    QCOMPARE(window->ui->conStatus->text(), QString("USB:Missing"));
    for (const QByteArray &frame : board->received(SimBoard::Frame::Udp))
        QVERIFY(quint8(frame[0]) != 0x03);
}

// The flags form a run that grows with the version: five on 0x0300, 0x20 and 0x40 added from
// 0x0301, and 0x80 on 0x0303. Offline counts as the newest.
void TestUsbOnlyModels::creditFlagsFollowTheVersion_data()
{
    QTest::addColumn<int>("version");   // 0: offline
    QTest::addColumn<Bits>("bits");
    const Bits five{0x01, 0x02, 0x04, 0x08, 0x10};
    const Bits seven = five + Bits{0x20, 0x40};
    const Bits eight = seven + Bits{0x80};
    QTest::newRow("offline") << 0 << eight;
    QTest::newRow("0x0303") << 0x0303 << eight;
    QTest::newRow("0x0302") << 0x0302 << seven;
    QTest::newRow("0x0301") << 0x0301 << seven;
    QTest::newRow("0x0300") << 0x0300 << five;
}

void TestUsbOnlyModels::creditFlagsFollowTheVersion()
{
    QFETCH(int, version);
    QFETCH(Bits, bits);
    if (version) {
        connectBoard({version, 0x0100, 0x0201});
    } else {
        startWindow();
        // Offline nothing picks the model, so the test opens it through its button.
        modelButton(2)->click();
    }
    QVERIFY(qobject_cast<DevVqControler3_0 *>(DeviceCfg::current));
    auto *flags = editor<ParBitmask>(7162);
    QVERIFY(flags);
    QCOMPARE(offered(flags), bits);

    const QStringList allNames{"Clear credit after wait time",
                               "Clear credit after program execute",
                               "Allow coins in idle",
                               "Allow buttons in idle",
                               "Select program without enough credit",
                               "POS activated after program selection",
                               "Program counters are ressetable",
                               "Autostart the first program"};
    QStringList names;
    for (QPushButton *b : flags->findChildren<QPushButton *>())
        names << b->text();
    // The names follow the same order as the bits, so a shorter run must show exactly the first
    // names: five on 0x0300, ending with "Select program without enough credit".
    QCOMPARE(names, allNames.mid(0, bits.size()));

    if (!version) {
        // Offline the version word is 0x0303: costs are a section, programs 1 to 14
        // have no time and price of their own.
        QVERIFY(sectionTitles().contains("Costs"));
        QVERIFY(editor<ParSlider2>(7032));
        // Offset 7064 + 28 = 7092 is the word just after the fourteen that are counted below, so
        // this editor may exist while the count stays at zero.
        QVERIFY(editor<ParSlider2>(7064 + 2 * 14));
        int programSliders = 0;
        const QWidget *programs = window->ui->scrollAreaWidgetContents
                                      ->findChildren<QWidget *>("tabContents",
                                                                Qt::FindDirectChildrenOnly)
                                      .at(1);
        for (ParSlider2 *s : programs->findChildren<ParSlider2 *>()) {
            // Two bytes per program, so fourteen programs cover 28 bytes from each base: 7032 to
            // 7059 and 7064 to 7091.
            if ((s->id >= 7032 && s->id < 7032 + 28) || (s->id >= 7064 && s->id < 7064 + 28))
                ++programSliders;
        }
        QCOMPARE(programSliders, 0);
    }
}

// Each stored value has at least one bit that the version does not offer. The edit adds 0x02 to
// the shown bits alone: 0x0181 on 0x0303 shows 0x01 and 0x80, loses 0x0100 and is written as
// 0x0083.
void TestUsbOnlyModels::creditFlagOutsideTheRunIsClearedByTheNextEdit_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("stored");
    QTest::addColumn<Bits>("shown");
    QTest::addColumn<int>("written");
    // 0x0100 is the main program's alternative currency; this edition never offers it.
    QTest::newRow("currency on 0x0303") << 0x0303 << 0x0181 << Bits{0x01, 0x80} << 0x0083;
    QTest::newRow("currency on 0x0300") << 0x0300 << 0x0105 << Bits{0x01, 0x04} << 0x0007;
    QTest::newRow("autostart on 0x0302") << 0x0302 << 0x00C1 << Bits{0x01, 0x40} << 0x0043;
    QTest::newRow("newer bits on 0x0300") << 0x0300 << 0x00E1 << Bits{0x01} << 0x0003;
}

void TestUsbOnlyModels::creditFlagOutsideTheRunIsClearedByTheNextEdit()
{
    QFETCH(int, version);
    QFETCH(int, stored);
    QFETCH(Bits, shown);
    QFETCH(int, written);
    // Patched before connecting, so the window reads the value as the board's own.
    patch(7162, quint16(stored));
    connectBoard({version, 0x0100, 0x0201});
    auto *flags = editor<ParBitmask>(7162);
    QVERIFY(flags);
    QVERIFY(!button(flags, 0x0100));
    QCOMPARE(pressed(flags), shown);
    button(flags, 0x0002)->click();
    const QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
    // One click must give exactly one frame, with the offset in bytes 2 and 3 and the new value in
    // bytes 4 and 5.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(word(sent[0], 2), 7162);
    QCOMPARE(word(sent[0], 4), written);
    QCOMPARE(word(board->cfg, 7162), written);
}

// "shown" is what the editor displays, "kept" what the image holds after opening. 0xFFFF counts as
// erased and is replaced by 2000 in both; any other value above 10000 is displayed as 10000 but
// stays in the image untouched.
void TestUsbOnlyModels::dischargePeriodRange_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("kept");
    QTest::newRow("erased") << 0xFFFF << 2000 << 2000;
    QTest::newRow("zero") << 0 << 0 << 0;
    QTest::newRow("in range") << 7000 << 7000 << 7000;
    QTest::newRow("top") << 10000 << 10000 << 10000;
    QTest::newRow("main program's 30000") << 30000 << 10000 << 30000;
    QTest::newRow("main program's top") << 60000 << 10000 << 60000;
    QTest::newRow("just below erased") << 0xFFFE << 10000 << 0xFFFE;
}

void TestUsbOnlyModels::dischargePeriodRange()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, kept);
    startWindow();
    auto *model = window->findChild<DevVqControler2_0 *>();
    QVERIFY(model);
    // Written before the model is opened, because the editors take their values from the image at
    // that moment.
    model->cfgImage[7152] = uchar(stored & 0xFF);
    model->cfgImage[7153] = uchar(stored >> 8);
    QCOMPARE(modelButton(1)->property("dev").value<void *>(), static_cast<void *>(model));
    modelButton(1)->click();

    auto *period = editor<ParSlider2>(7152);
    QVERIFY(period);
    QCOMPARE(period->form->slider->maximum(), 10000);
    QCOMPARE(period->form->spin->maximum(), 10000);
    QCOMPARE(period->form->slider->minimum(), 0);
    QCOMPARE(period->form->spin->value(), shown);
    QCOMPARE(period->form->slider->value(), shown);
    const auto image = [model] { return model->cfgImage[7152] | model->cfgImage[7153] << 8; };
    QCOMPARE(image(), kept);

    // An edit stores the editor's value, inside the range.
    period->form->spin->setValue(500);
    QCOMPARE(image(), 500);
    // The spin box limits 20000 to its maximum of 10000, and that limited value is what reaches
    // the image.
    period->form->spin->setValue(20000);
    QCOMPARE(image(), 10000);
}

void TestUsbOnlyModels::dischargePeriodFromTheMainProgramsBoard()
{
    // 30000 is beyond this editor's range, so the display and the board must differ until the user
    // edits.
    patch(7152, 30000);
    connectBoard({0x0201, 0x0100, 0x3201});
    QVERIFY(qobject_cast<DevVqControler2_0 *>(DeviceCfg::current));
    auto *period = editor<ParSlider2>(7152);
    QVERIFY(period);
    QCOMPARE(period->form->spin->value(), 10000);
    // The quiet resynchronisation wrote nothing back: the board keeps its value.
    QCOMPARE(word(board->cfg, 7152), 30000);

    // 9500 is not the displayed 10000, so this counts as an edit and sends a single frame.
    period->form->spin->setValue(9500);
    const QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(word(sent[0], 2), 7152);
    QCOMPARE(word(sent[0], 4), 9500);
}

void TestUsbOnlyModels::dynamicDeviceSkipsLongMasks()
{
    // Index 0 holds the records of group 1, index 1 those of group 2 and index 2 those of group 3.
    board->groups[0] = {record(coinValue, u16(0) + u16(1000) + u16(50)),
                        record(controllerMask, u32(0x00010002)),
                        record(coinHidden, u16(0x0005)),
                        record(hopperHidden, u32(0x80000001)),
                        record(noteHidden, u16(0x0100))};
    board->groups[1] = {record(nvmNumber, u16(0) + u16(100) + u16(7))};
    QByteArray table = u16(0) + u16(1000);
    // Sixteen table entries in steps of 5, from 5 up to 80.
    for (int i = 0; i < 16; ++i)
        table += u16(5 * (i + 1));
    board->groups[2] = {record(coinTable, table)};

    // Must be registered before connecting. Qt Test fails the function if an expected message
    // never arrives, so these lines also prove that both 32-bit masks were turned down.
    QTest::ignoreMessage(QtDebugMsg, "Cannot visualize 46f01001");
    QTest::ignoreMessage(QtDebugMsg, "Cannot visualize 46304800");
    connectBoard({0x0101, 0x0200, 0x0300});
    auto *model = qobject_cast<DevCom2 *>(DeviceCfg::current);
    QVERIFY(model);
    // Every parameter was read; only the two 32-bit masks lack an editor.
    QCOMPARE(int(CfgPar::host[1].parCount), 5);

    // Collects the UID behind each editor. Any editor class other than the 16-bit mask and the
    // 16-bit number fails the test, so an unexpected kind cannot slip through.
    QSet<unsigned int> edited;
    for (Par *e : window->ui->scrollAreaWidgetContents->findChildren<Par *>()) {
        if (auto *m = qobject_cast<ParM16 *>(e))
            edited << unsigned(m->par->uid);
        else if (auto *n = qobject_cast<ParU16 *>(e))
            edited << unsigned(n->par->uid);
        else
            QFAIL(e->metaObject()->className());
    }
    QCOMPARE(edited, (QSet<unsigned int>{coinValue, coinHidden, noteHidden}));

    // The controller's mask would have been alone in its area: there is none. The
    // hopper has no area either.
    QCOMPARE(model->tabs.keys(), (QList<unsigned int>{0x102000, 0x201000}));
    QStringList buttons;
    for (int i = 0; i < model->tabColumn->count(); ++i) {
        if (auto *b = qobject_cast<QPushButton *>(model->tabColumn->itemAt(i)->widget()))
            buttons << b->text();
    }
    QCOMPARE(buttons.size(), 2);

    // Item 0x800 of a validator is a plain mask here: labelled by its UID, laid out
    // as a grid of eight per row, and hidden like every hidden-set editor.
    ParM16 *hidden = nullptr;
    for (ParM16 *m : window->ui->scrollAreaWidgetContents->findChildren<ParM16 *>()) {
        if (unsigned(m->par->uid) == coinHidden)
            hidden = m;
    }
    QVERIFY(hidden);
    QVERIFY(hidden->isHidden());
    QVERIFY(hidden->form->label->text().startsWith("Parameter 45102800"));
    const QList<QPushButton *> bits = hidden->findChildren<QPushButton *>();
    QCOMPARE(bits.size(), 16);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    // Button 9 shows the layout: 9 / 8 gives row 1, and 9 % 8 = 1 lands in column 2 because the
    // buttons start at column 1.
    const int at = hidden->form->gridLayout->indexOf(bits[9]);
    QVERIFY(at >= 0);
    hidden->form->gridLayout->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE((QList<int>{row, column}), (QList<int>{1, 2}));
    // The board sent 0x0005, so bits 0 and 2 are set and bit 1 is clear.
    QVERIFY(bits[0]->isChecked() && bits[2]->isChecked() && !bits[1]->isChecked());
}

// An invalid "order" means that the model gives no mask order for the UID. The item 0x800 masks
// expect that along with a label made from the UID in hexadecimal; instance 40 is 0x28, hence
// 46228800.
void TestUsbOnlyModels::itemHsetIsAPlainParameter_data()
{
    QTest::addColumn<unsigned int>("uid");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QVariant>("order");
    const QVariant none;
    QTest::newRow("coin 32-bit") << uidOf(1, typeM32, 1, 7, 0x800) << "Parameter 46107800"
                                 << none;
    QTest::newRow("coin 16-bit") << uidOf(1, typeM16, 1, 2, 0x800) << "Parameter 45102800"
                                 << none;
    QTest::newRow("notes") << uidOf(1, typeM32, 2, 40, 0x800) << "Parameter 46228800"
                           << none;
    QTest::newRow("hopper") << uidOf(1, typeM32, 3, 4, 0x800) << "Parameter 46304800"
                            << none;
    // The rest of the table is the main program's.
    QTest::newRow("coin value") << coinValue
                                << "Coin value - when not used validator set [cents]"
                                << none;
    QTest::newRow("coin options") << uidOf(1, typeM16, 1, 9, 1) << "Options" << QVariant(1);
    QTest::newRow("idle producer") << uidOf(1, 0x07, 4, 2, 0x800) << "Producer string"
                                   << none;
}

void TestUsbOnlyModels::itemHsetIsAPlainParameter()
{
    QFETCH(unsigned int, uid);
    QFETCH(QString, label);
    QFETCH(QVariant, order);
    startWindow();
    // Without the translator, label() returns the source texts that the rows list.
    QCoreApplication::removeTranslator(window->translator);
    auto *model = window->findChild<DevCom2 *>();
    QVERIFY(model);
    QCOMPARE(model->label(uid), label);
    const QVariant got = model->parHelper("MaskOrder", uid);
    // Validity is compared first, so a row without an order fails if the model returns one; the
    // value is compared only where one is expected.
    QCOMPARE(got.isValid(), order.isValid());
    if (order.isValid())
        QCOMPARE(got, order);
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestUsbOnlyModels)
#include "tst_usbonlymodels.moc"
