/*
 * Checks the interface that DevVqControler2_0 builds, and the image and frames behind it, against
 * tables of ids, labels and values. Most tests start through open, which either chooses the model
 * offline or connects to a simulated board with the version and options words of the row. The
 * layout tests compare classes and ids of the editors, the default tests read words of the image,
 * and the edit tests change a widget and look at what the board receives. An id is the byte offset
 * of a value in the image; bit 0x8000 marks the non-volatile memory instead. Window and board come
 * from the fixture, which init and cleanup reset.
 */
#include "devvqcontroler2_0.h"
#include "familyfixture.h"
#include "multistagebutton.h"
#include "netguard.h"
#include "qtcolorpicker.h"
#include "ui_parinverter.h"
#include "ui_parslider2.h"
#include "ui_partext.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>

#include <cstring>
#include <functional>

using namespace family;

// One column of the programs grid: header (empty: none), editor class, first program's id.
struct Column
{
    QString header;
    QString kind;
    // Programs lie two bytes apart: program p, counted from 0, has the id first + 2 * p. With 6892
    // that runs from 6892 to 6922 for program 16.
    int first;
    bool operator==(const Column &o) const
    {
        return header == o.header && kind == o.kind && first == o.first;
    }
};
using Columns = QList<Column>;
// Lets a test table carry the list as one column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Columns)

namespace {

// A row with exactly this pair of words means that no board is started; open compares both.
constexpr quint16 offlineVersion = 0xFFFF;
constexpr quint16 offlineOptions = 0x9F0F;

// Both ends are included: numbered(17, 24) gives eight texts. It is empty if from is above to.
QStringList numbered(int from, int to)
{
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts << QString::number(n);
    return texts;
}

// Runs `act` on the next modal dialog, then closes it; for the channel dialog of a strip.
void onDialog(const std::function<void(QDialog *)> &act)
{
    // Must be called before the dialog opens. The opening call blocks, and the timer then fires in
    // the dialog's own event loop. act is captured by value because this function has returned by
    // that time; what act itself refers to must live until the dialog closes.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Returns from the lambda only, so act does not run when no dialog is open.
        QVERIFY(dialog);
        act(dialog);
        dialog->accept();
    });
}

void releaseOn(QWidget *w)
{
    // The strip takes the release alone as the click, with no press before it. sendEvent delivers
    // directly, so this returns only after the dialog opened by the release has been closed.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

} // namespace

// The ccTalk controller's interface, offline and against simulated boards.
class TestCcTalk : public FamilyTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sectionsFollowTheTables_data();
    void sectionsFollowTheTables();
    void programsGridFollowsTheEquipment_data();
    void programsGridFollowsTheEquipment();
    void equipmentChoosesTheLists_data();
    void equipmentChoosesTheLists();
    void erasedImageGetsTheDefaults_data();
    void erasedImageGetsTheDefaults();
    void labels_data();
    void labels();
    void repeatedValuesShareTheirHelp_data();
    void repeatedValuesShareTheirHelp();
    void stripDialogShowsTheLabelOfItsId();

    void editReachesTheBoard_data();
    void editReachesTheBoard();
    void textsGoBelowTheArraysAndSecretsAreOnlyMasked();
    void textsNeverPassThePool();

private:
    void chooseOffline();
    void connectBoard(quint16 version, quint16 options);
    void open(quint16 version, quint16 options);
    QGridLayout *grid() const;
    // The unchecked cast relies on chooseOffline or connectBoard, which have verified the type of
    // the current model.
    DevVqControler2_0 *model() const
    {
        return static_cast<DevVqControler2_0 *>(DeviceCfg::current);
    }
};

void TestCcTalk::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestCcTalk::init()
{
    startClean();
}

void TestCcTalk::cleanup()
{
    closeAll();
}

void TestCcTalk::chooseOffline()
{
    startWindow();
    // The second model button; the first belongs to another model, and labels reaches this one as
    // the nextModel of the first.
    modelButtons().at(1)->click();
    QVERIFY(qobject_cast<DevVqControler2_0 *>(DeviceCfg::current));
}

void TestCcTalk::connectBoard(quint16 version, quint16 options)
{
    // The board has to be up before the window that looks for it. The words are version, 0x0100
    // and options, in the order isCompatible takes them.
    QVERIFY(startBoard(version, 0x0100, options));
    startWindow();
    waitConnected();
    // A failed check inside waitConnected leaves only that helper, so the failure has to be asked
    // for here before the model is used.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(qobject_cast<DevVqControler2_0 *>(DeviceCfg::current));
    // Shows that the model works with the board's options and not with the offline ones.
    QCOMPARE(model()->ver[2], options);
    // Drops the traffic of connecting and reading, so that later checks see only the frames an
    // edit causes.
    board->clearFrames();
}

void TestCcTalk::open(quint16 version, quint16 options)
{
    if (version == offlineVersion && options == offlineOptions)
        chooseOffline();
    else
        connectBoard(version, options);
}

// Gives null if section 3 has no scroll area or its content is not laid out as a grid; the caller
// checks for that.
QGridLayout *TestCcTalk::grid() const
{
    auto *scroll = section(3)->findChild<QScrollArea *>();
    return scroll ? qobject_cast<QGridLayout *>(scroll->widget()->layout()) : nullptr;
}

// Each row lists class and id of a section's editors in the order they are built. Section 3, the
// programs grid, has no row here, since its columns depend on the equipment and are tested by
// programsGridFollowsTheEquipment.
void TestCcTalk::sectionsFollowTheTables_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Editors>("editors");

    const QString slider = "ParSlider2", mask = "ParBitmask", bgr = "ParBackground",
                  colour = "ParColor2", text = "ParText";
    // The two masks stand before the coin values although their ids are higher: the list follows
    // the screen, not the image. The sixteen values fill 7300 to 7330.
    Editors ccTalk{{mask, 7334}, {mask, 7332}};
    for (int i = 0; i < 16; ++i)
        ccTalk << qMakePair(slider, 7300 + 2 * i);
    QTest::newRow("ccTalk") << 0 << "Coin validator ccTalk" << ccTalk;

    Editors parallel;
    for (int i = 0; i < 16; ++i) {
        // A record takes eight bytes: channel, shortest pulse, longest pulse and coin value, two
        // bytes each. Record 15 starts at 7172 + 120 = 7292 and its value is at 7298.
        const int r = 7172 + 8 * i;
        parallel << qMakePair(mask, r) << qMakePair(slider, r + 2) << qMakePair(slider, r + 4)
                 << qMakePair(slider, r + 6);
    }
    QTest::newRow("parallel") << 1 << "Coin validator Parallel" << parallel;

    // Offline: inverter 1 only.
    QTest::newRow("buttons and relays")
        << 2 << "Buttons and Relays"
        << Editors{{slider, 7170}, {mask, 7168},   {mask, 7166},   {slider, 7158},
                   {slider, 7154}, {slider, 6774}, {mask, 7162},   {mask, 6540},
                   {slider, 6544}, {mask, 7160},   {mask, 7148},   {slider, 7150},
                   {slider, 7152}};
    QTest::newRow("fiscal") << 4 << "Fiscal signals"
                            << Editors{{mask, 6786}, {slider, 6784}};

    // A view is six bytes of background followed by sixteen lines of eight bytes. For 7336 the
    // lines run from 7342 to 7462, and the next view begins right behind them at 7470.
    auto view = [&](int background) {
        Editors lines{{bgr, background}};
        for (int j = 0; j < 16; ++j)
            lines << qMakePair(text, background + 6 + 8 * j);
        return lines;
    };
    QTest::newRow("operator") << 5 << "Operator view" << view(7336);
    QTest::newRow("out of order") << 6 << "Out of order view" << view(7470);
    // The idle views are not stored one after another: the four timeouts come first, then the four
    // backgrounds, then the lines, 16 * 8 = 128 bytes a view. Idle view 3 therefore has its
    // timeout at 7608, its background at 7624 and its first line at 7892.
    for (int k = 0; k < 4; ++k) {
        Editors idle{{slider, 7604 + 2 * k}, {bgr, 7612 + 6 * k}};
        for (int j = 0; j < 16; ++j)
            idle << qMakePair(text, 7636 + 128 * k + 8 * j);
        QTest::newRow(qPrintable(QString("idle %1").arg(k + 1)))
            << 7 + k << QString("Idle view %1").arg(k + 1) << idle;
    }
    QTest::newRow("coins view")
        << 11 << "Coins view"
        << Editors{{bgr, 8148},    {colour, 8154}, {slider, 7156}, {mask, 8158},
                   {slider, 6782}, {slider, 6780}, {colour, 6778}, {slider, 6772}};
    QTest::newRow("active view")
        << 12 << "Active view"
        << Editors{{bgr, 8162}, {colour, 8168}, {colour, 8172}, {colour, 8176}, {mask, 8160}};
    QTest::newRow("wifi") << 13 << "WiFi connection"
                          << Editors{{text, 6788}, {text, 6790}, {text, 6792}};
}

void TestCcTalk::sectionsFollowTheTables()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(Editors, editors);
    chooseOffline();
    const auto buttons = sectionButtons();
    QCOMPARE(buttons.size(), 14);
    QCOMPARE(buttons[index]->text(), title);
    // Compared as lists, so an editor that is missing, added or out of order fails as well as one
    // with a wrong id.
    QCOMPARE(builtEditors(index), editors);
    // The check reports failures from inside the helper, hence the question to currentTestFailed
    // right after it.
    checkLabels(index, false);
    if (QTest::currentTestFailed())
        return;

    // The coin records stand in numbered groups.
    if (index <= 1) {
        QStringList expected;
        for (int i = 1; i <= 16; ++i)
            expected << QString("Coin code %1").arg(i);
        QCOMPARE(groupTitles(index), expected);
    }
}

// The columns of a row stand in screen order, so the position in the list is the column of the
// grid.
void TestCcTalk::programsGridFollowsTheEquipment_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("options");
    QTest::addColumn<Columns>("columns");

    const QString slider = "ParSlider2", strip = "ParBitmaskButton", inverter = "ParInverter",
                  delay = "ParSlider2s", colour = "ParColor2";
    // The ids are those of program 1. Two inverters share one word, a byte each, so their columns
    // start one apart: 6612 and 6613 belong to program 1, 6614 and 6615 to program 2.
    const Column time{"Time", slider, 6892}, buttons{"Buttons", strip, 7116},
        relays{"Relays", strip, 7084}, relaysExtra{"", strip, 6740},
        inv1{"Inverter 1", inverter, 6612}, inv2{"Inverter 2", inverter, 6613},
        delayA{"Delay A", delay, 6924}, changeA{"Change relays A", strip, 6956},
        changeAExtra{"", strip, 6644}, inv1A{"Inverter 1 A", inverter, 6548},
        inv2A{"Inverter 2 A", inverter, 6549}, delayB{"Delay B", delay, 6988},
        changeB{"Change relays B", strip, 7020}, changeBExtra{"", strip, 6676},
        inv1B{"Inverter 1 B", inverter, 6580}, inv2B{"Inverter 2 B", inverter, 6581},
        colours{"Colors", colour, 6796};

    QTest::newRow("offline") << 0xFFFF << 0x9F0F
                             << Columns{time,   buttons, relays,  inv1,  delayA, changeA,
                                        inv1A,  delayB,  changeB, inv1B, colours};
    QTest::newRow("plain board")
        << 0x0200 << 0x0201
        << Columns{time, buttons, relays, delayA, changeA, delayB, changeB, colours};
    QTest::newRow("extra boards")
        << 0x0242 << 0x3202
        << Columns{time,   buttons, relays,       relaysExtra, delayA,  changeA,
                   changeAExtra, delayB, changeB, changeBExtra, colours};
    // 0xF202 joins the bits of the other rows: 0x3000 brings the extra-board columns, 0x8000
    // inverter 1 and 0x4000 inverter 2.
    QTest::newRow("everything")
        << 0x0242 << 0xF202
        << Columns{time,   buttons, relays, relaysExtra,  inv1,   inv2,    delayA,
                   changeA, changeAExtra, inv1A, inv2A, delayB, changeB, changeBExtra,
                   inv1B, inv2B, colours};
    // Bit 0x8000 of the options counts only on boards with bit 0x40 in the version word.
    QTest::newRow("inverter bit without equipment")
        << 0x0201 << 0x8201
        << Columns{time, buttons, relays, delayA, changeA, delayB, changeB, colours};
}

void TestCcTalk::programsGridFollowsTheEquipment()
{
    QFETCH(int, version);
    QFETCH(int, options);
    QFETCH(Columns, columns);
    open(quint16(version), quint16(options));

    QGridLayout *cells = grid();
    QVERIFY(cells);
    QCOMPARE(cells->parentWidget()->property("hideTitle").toInt(), 1);
    QCOMPARE(cells->columnCount(), columns.size());
    // One header row and sixteen programs.
    QCOMPARE(cells->rowCount(), 17);

    // Headers: the strips followed by their extra-board column span both.
    for (int c = 0; c < columns.size(); ++c) {
        // For an item that spans several cells, itemAtPosition returns the same item at each of
        // them. An extra-board column therefore has to yield the very label that stands to its
        // left.
        QLayoutItem *item = cells->itemAtPosition(0, c);
        if (columns[c].header.isEmpty()) {
            QVERIFY(item);   // covered by the header to its left
            auto *left = qobject_cast<QLabel *>(cells->itemAtPosition(0, c - 1)->widget());
            QVERIFY(left && item->widget() == left);
            continue;
        }
        QVERIFY2(item, qPrintable(columns[c].header));
        auto *header = qobject_cast<QLabel *>(item->widget());
        QVERIFY(header);
        QCOMPARE(header->text(), columns[c].header);
        int row, column, rowSpan, columnSpan;
        cells->getItemPosition(cells->indexOf(header), &row, &column, &rowSpan, &columnSpan);
        // The bound keeps the last column from looking past the end of the list.
        const bool spans = c + 1 < columns.size() && columns[c + 1].header.isEmpty();
        QCOMPARE(columnSpan, spans ? 2 : 1);
        QCOMPARE(rowSpan, 1);
    }

    for (int p = 0; p < 16; ++p) {
        for (int c = 0; c < columns.size(); ++c) {
            QLayoutItem *item = cells->itemAtPosition(p + 1, c);
            QVERIFY(item && item->widget());
            // The exact class name is compared, so a ParSlider2s cannot pass for a ParSlider2.
            QCOMPARE(QString(item->widget()->metaObject()->className()), columns[c].kind);
            // Row p + 1 holds program p because row 0 is the header. Change relays A of program 16
            // is 6956 + 30 = 6986.
            QCOMPARE(idOf(item->widget()), columns[c].first + 2 * p);
        }
    }
    // The relays strips carry the relays they keep unchanged as their second plane.
    auto *relays = qobject_cast<ParBitmaskButton *>(cells->itemAtPosition(16, 2)->widget());
    QVERIFY(relays && relays->secondPlane);
    // Time, buttons and relays are the first three columns in every row of the table, so column 2
    // is fixed. In grid row 16 the second plane is at 7052 + 30 = 7082.
    QCOMPARE(relays->id2, 7052 + 2 * 15);
    QVERIFY(!qobject_cast<ParBitmaskButton *>(cells->itemAtPosition(16, 1)->widget())
                 ->secondPlane);

    // The names column stands left of the grid, with the grid's hidden titles.
    QList<int> names;
    for (ParText *t : section(3)->findChildren<ParText *>()) {
        names << t->id;
        QCOMPARE(t->ui->lineEdit->objectName(), QString("pgName"));
        QVERIFY(t->ui->label->isHidden());
    }
    QList<int> expected;
    for (int p = 0; p < 16; ++p)
        expected << 6860 + 2 * p;
    QCOMPARE(names, expected);
    // Inside the grid the header replaces the editor's own title. The startup program at 7164 is
    // in the same section but outside the grid, so its title stays visible.
    QVERIFY(editor<ParSlider2>(6892)->form->label->isHidden());
    QVERIFY(!editor<ParSlider2>(7164)->form->label->isHidden());
    // 0x8000 | 232 is 33000, the id under which the label and help tables list this value.
    QCOMPARE(editor<ParSlider2>(0x8000 | 232)->form->label->property("nvmem").toInt(), 1);
}

// With bit 0x40 in the version word, bits 0x3000 of the options go with the number of relays: none
// means 8, 0x1000 means 16, 0x2000 means 24 and 0x3000 means 32. Relays above 16 get strips of
// their own. Without bit 0x40 there are six.
void TestCcTalk::equipmentChoosesTheLists_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("options");
    QTest::addColumn<QStringList>("coinLines");
    QTest::addColumn<QStringList>("fiscal");
    QTest::addColumn<int>("relays");
    QTest::addColumn<QStringList>("extraRelays");   // empty: no extra-board column
    QTest::addColumn<QList<int>>("inverterEditors");
    QTest::addColumn<bool>("popup");

    const QStringList six = numbered(1, 6), four{"1", "4", "5", "6"},
                      seven{"1", "2", "3", "4", "5", "6", "R"},
                      five{"1", "4", "5", "6", "R"};
    QTest::newRow("offline") << 0xFFFF << 0x9F0F << six << seven << 16 << QStringList()
                             << QList<int>{6540, 6544} << true;
    QTest::newRow("0x200 0x201") << 0x0200 << 0x0201 << four << five << 6 << QStringList()
                                 << QList<int>() << false;
    QTest::newRow("0x242 0x3202") << 0x0242 << 0x3202 << six << seven << 16
                                  << numbered(17, 32) << QList<int>() << true;
    QTest::newRow("0x242 0x2201") << 0x0242 << 0x2201 << six << seven << 16 << numbered(17, 24)
                                  << QList<int>() << true;
    QTest::newRow("0x242 0x4202") << 0x0242 << 0x4202 << six << seven << 8 << QStringList()
                                  << QList<int>{6542, 6546} << true;
    QTest::newRow("0x242 0xC202") << 0x0242 << 0xC202 << six << seven << 8 << QStringList()
                                  << QList<int>{6540, 6544, 6542, 6546} << true;
    // The whole third word is compared, so bit 0x8000 lifts 0x201 above 0x201.
    QTest::newRow("0x201 0x8201") << 0x0201 << 0x8201 << six << seven << 6 << QStringList()
                                  << QList<int>() << true;
}

void TestCcTalk::equipmentChoosesTheLists()
{
    QFETCH(int, version);
    QFETCH(int, options);
    QFETCH(QStringList, coinLines);
    QFETCH(QStringList, fiscal);
    QFETCH(int, relays);
    QFETCH(QStringList, extraRelays);
    QFETCH(QList<int>, inverterEditors);
    QFETCH(bool, popup);
    open(quint16(version), quint16(options));

    for (int i = 0; i < 16; ++i)
        QCOMPARE(buttonTexts(editor<ParBitmask>(7172 + 8 * i)), coinLines);
    QCOMPARE(buttonTexts(editor<ParBitmask>(6786)), fiscal);
    for (int id : {7166, 7162, 7148})
        QCOMPARE(buttonTexts(editor<ParBitmask>(id)), numbered(1, relays));
    // One strip of program 1 for each kind: turned on, changed at time A and changed at time B.
    for (int id : {7084, 6956, 7020})
        QCOMPARE(editor<ParBitmaskButton>(id)->bits.size(), relays);
    // The mask of the buttons has six entries in every row, whatever the relays are.
    QCOMPARE(buttonTexts(editor<ParBitmask>(7168)), numbered(1, 6));

    for (int id : {6740, 6644, 6676}) {
        auto *strip = editor<ParBitmaskButton>(id);
        // The strip has to be there exactly when the row names extra relays; a missing editor is
        // found as null.
        QCOMPARE(strip != nullptr, !extraRelays.isEmpty());
        if (strip) {
            QCOMPARE(strip->names, extraRelays);
            QCOMPARE(strip->bits.size(), extraRelays.size());
            // The mask of an extra strip starts again at bit 0 for relay 17. With relays 17 to 24
            // the last bit is 0x80, with 17 to 32 it is 0x8000.
            QCOMPARE(int(strip->bits.last()), 1 << (extraRelays.size() - 1));
        }
    }

    QList<int> inverters;
    for (Par *e : sectionEditors(2)) {
        const int id = idOf(e);
        // Ids 6540 to 6547 hold the relays and delays of both inverters. The ids are collected in
        // the order of the screen, which is why inverter 1 comes out as 6540, 6544 and not as
        // 6540, 6541.
        if (id >= 6540 && id <= 6547)
            inverters << id;
    }
    QCOMPARE(inverters, inverterEditors);
    QCOMPARE(editor<ParSlider2>(6772) != nullptr, popup);
}

void TestCcTalk::erasedImageGetsTheDefaults_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");

    // Shortens the rows for the offline model; the rows for boards further down spell out their
    // version and options.
    auto offline = [](const char *name, int offset, int value) {
        QTest::newRow(name) << 0xFFFF << 0x9F0F << offset << value;
    };
    offline("options", 7334, 0x00FF);
    offline("coin channel inhibit", 7332, 0);
    offline("ccTalk coin value", 7330, 100);
    // Record n starts at 7172 + 8 * n: record 2 is at 7188, record 5 at 7212. Record 6 is the
    // first of those listed to get no channel.
    offline("parallel record 0 channel", 7172, 0x40);
    offline("parallel record 2 channel", 7188, 0x0001);
    offline("parallel record 5 channel", 7212, 0x0010);
    offline("parallel record 6 channel", 7220, 0);
    offline("parallel min pulse", 7174, 40);
    offline("parallel max pulse", 7176, 800);
    offline("parallel value", 7178, 100);
    offline("button jitter", 7170, 30);
    offline("button signal invert", 7168, 0x0800);
    offline("relay signal invert", 7166, 0);
    offline("relay active time mask", 7162, 0x003F);
    offline("operator mode button", 7160, 0x2000);
    offline("inverter 1 relays", 6540, 0);
    offline("inverter 1 delay", 6544, 0);
    // A default comes with the editor that is built for the value. Inverter 2 has no editor
    // offline, so its word stays 0xFFFF.
    offline("inverter 2 left erased", 6542, 0xFFFF);
    offline("discharge period", 7152, 2000);
    offline("startup program", 7164, 1);
    offline("program 1 buttons", 7116, 0x0100);
    // The button bit moves up one place for each program: 0x0100 for program 1, shifted five
    // places, is 0x2000 for program 6. The relays do the same from 0x0001 to 0x0020, and program 7
    // gets neither.
    offline("program 6 buttons", 7126, 0x2000);
    offline("program 7 buttons", 7128, 0);
    offline("program 1 relays on", 7084, 0x0001);
    offline("program 1 relays kept", 7052, 0);
    offline("program 6 relays on", 7094, 0x0020);
    offline("program 7 relays on", 7096, 0);
    offline("program 1 change A", 6956, 0);
    offline("program 16 change B", 7050, 0);
    offline("program time", 6892, 0);
    // The low byte is inverter 1 with its default 0x4B, or 75. The high byte belongs to inverter 2
    // and stays 0xFF; the last row of the table has both built and expects 0x4B4B.
    offline("inverter level byte pair", 6612, 0xFF4B);   // inverter 2 is not built offline
    // Read as a signed number the erased word is -1, and it is left alone.
    offline("signed delay keeps erased", 6924, 0xFFFF);
    offline("program colours keep erased", 6796, 0xFFFF);
    offline("extra-board relays not built", 6740, 0xFFFF);
    offline("fiscal channel, seven", 6786, 0);
    offline("fiscal value", 6784, 100);
    offline("idle view timeout", 7610, 5);
    offline("idle background mode", 7612, 2);
    offline("active background mode", 8162, 4);
    offline("coins view customization", 8158, 0x00FF);
    offline("active view customization", 8160, 0x00FF);
    offline("popup timeout", 6772, 5);
    offline("coins view colours keep erased", 8154, 0xFFFF);
    // No program name has a text: the first text of the pool is the operator's line.
    offline("first text at the pool start", 7342, 7342);
    offline("unused word", 6794, 0xFFFF);

    QTest::newRow("four lines: record 2 channel") << 0x0200 << 0x0201 << 7188 << 0x0020;
    QTest::newRow("four lines: record 3 channel") << 0x0200 << 0x0201 << 7196 << 0x0010;
    QTest::newRow("four lines: record 4 channel") << 0x0200 << 0x0201 << 7204 << 0;
    QTest::newRow("five fiscal channels") << 0x0200 << 0x0201 << 6786 << 0x0010;
    // The editor is missing for these options, so the word is expected to stay erased.
    QTest::newRow("no popup timeout") << 0x0200 << 0x0201 << 6772 << 0xFFFF;
    QTest::newRow("no inverter editor") << 0x0200 << 0x0201 << 6540 << 0xFFFF;
    QTest::newRow("extra boards default off") << 0x0242 << 0x3202 << 6740 << 0;
    QTest::newRow("extra boards kept") << 0x0242 << 0x3202 << 6708 << 0;
    QTest::newRow("extra boards change A") << 0x0242 << 0x3202 << 6644 << 0;
    QTest::newRow("both inverter bytes") << 0x0242 << 0xC202 << 6548 << 0x4B4B;
}

void TestCcTalk::erasedImageGetsTheDefaults()
{
    QFETCH(int, version);
    QFETCH(int, options);
    QFETCH(int, offset);
    QFETCH(int, value);
    if (version == offlineVersion && options == offlineOptions) {
        // While rows share one window, the model is chosen only once and later rows read the same
        // image.
        if (!shareRows())
            chooseOffline();
        QCOMPARE(int(image(offset)), value);
        // Nine bytes, so that the terminating zero after the eight letters is compared too.
        if (offset == 7342)
            QCOMPARE(QByteArray(reinterpret_cast<char *>(model()->cfgImage), 9),
                     QByteArray("OPERATOR", 9));
        return;
    }
    // A board's own image replaces the defaults at once, so these are built on a model
    // that took the board's triple but no image.
    endSharing();
    // The offline rows may have left a shared window; it is given up before a new one is started.
    startWindow();
    DevVqControler2_0 own(nullptr);
    // Called for more than its answer: it is also what hands the version words to the model, and
    // createInterface builds the editors by them.
    QVERIFY(own.isCompatible(quint16(version), 0x0100, quint16(options)));
    // The image is read through the current model, so the local one has to take that place while
    // its interface exists.
    DeviceCfg::current = &own;
    {
        // The inner block makes the editors go before the model whose image they work on.
        QWidget host;
        own.createInterface(&host);
        QCOMPARE(int(image(offset)), value);
    }
    // The local model ends with this function, so the static pointer must not keep its address.
    DeviceCfg::current = nullptr;
}

// Many rows take the first or last byte of a range, where a wrong bound shows. Within an array an
// odd id gets the label of the element it falls in, as 7301 does for coin 1. An id that belongs to
// nothing gets the word Parameter and its number.
void TestCcTalk::labels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("6540") << 6540 << "Relays to switch on together with the Inverter 1";
    QTest::newRow("6543") << 6543 << "Relays to switch on together with the Inverter 2";
    QTest::newRow("6546")
        << 6546 << "Delay the relays turn off after the Inverter 2 switch off [ms]";
    QTest::newRow("6548") << 6548 << "Inverter 1 (time A)";
    QTest::newRow("6549") << 6549 << "Inverter 2 (time A)";
    QTest::newRow("6611") << 6611 << "Inverter 2 (time B)";
    QTest::newRow("6612") << 6612 << "Inverter 1";
    QTest::newRow("6645") << 6645 << "Toggle relays (time A) - extra boards";
    QTest::newRow("6707") << 6707 << "Toggle relays (time B) - extra boards";
    QTest::newRow("6708") << 6708 << "Relays to keep unchanged - extra boards";
    QTest::newRow("6771") << 6771 << "Relays to turn on - extra boards";
    QTest::newRow("6772") << 6772 << "Popup messages timout [sec]";
    QTest::newRow("6773") << 6773 << "Parameter 6773";
    QTest::newRow("6776") << 6776 << "Reset text";
    QTest::newRow("6778") << 6778 << "Reset progress";
    QTest::newRow("6786") << 6786 << "Channel for fiscal pulses";
    QTest::newRow("6792") << 6792 << "Write access key";
    QTest::newRow("6794") << 6794 << "Parameter 6794";
    QTest::newRow("6827") << 6827 << "Active view color 3";
    QTest::newRow("6830") << 6830 << "Active view color 4";
    QTest::newRow("6891") << 6891 << "Name";
    QTest::newRow("6892") << 6892 << "Individual time [sec]";
    QTest::newRow("6955") << 6955 << "After timeout A [sec]";
    QTest::newRow("6960") << 6960 << "Toggle relays (time A)";
    QTest::newRow("6988") << 6988 << "After timeout B [sec]";
    QTest::newRow("7051") << 7051 << "Toggle relays (time B)";
    QTest::newRow("7052") << 7052 << "Relays to keep unchanged";
    QTest::newRow("7090") << 7090 << "Relays to turn on";
    QTest::newRow("7147") << 7147 << "Button input";
    QTest::newRow("7148") << 7148 << "Pipe discharge relay";
    QTest::newRow("7149") << 7149 << "Parameter 7149";
    QTest::newRow("7156") << 7156 << "Credit change display timeout [ms]";
    QTest::newRow("7164") << 7164 << "Startup program";
    QTest::newRow("7170") << 7170 << "Button jitter [ms]";
    QTest::newRow("7172") << 7172 << "Coin validator channel";
    // Unlike the coin values from 7300 on, a parallel record has labels only at the even offsets
    // of its four values.
    QTest::newRow("7173") << 7173 << "Parameter 7173";
    QTest::newRow("7292") << 7292 << "Coin validator channel";
    QTest::newRow("7294") << 7294 << "Min pulse period [ms]";
    QTest::newRow("7296") << 7296 << "Max pulse period [ms]";
    QTest::newRow("7298") << 7298 << "Coin value [cents]";
    QTest::newRow("7299") << 7299 << "Parameter 7299";
    QTest::newRow("7300") << 7300 << "Coin 1 value [cents]";
    QTest::newRow("7301") << 7301 << "Coin 1 value [cents]";
    QTest::newRow("7330") << 7330 << "Coin 16 value [cents]";
    QTest::newRow("7332") << 7332 << "Coin channel inhibit";
    QTest::newRow("7334") << 7334 << "Options";
    QTest::newRow("7336") << 7336 << "Operator view background";
    // Lies inside the six bytes of the background, but only their first id has the label.
    QTest::newRow("7338") << 7338 << "Parameter 7338";
    QTest::newRow("7345") << 7345 << "Operator view line 1";
    QTest::newRow("7350") << 7350 << "Operator view line 2";
    QTest::newRow("7469") << 7469 << "Operator view line 16";
    QTest::newRow("7470") << 7470 << "Out of order view background";
    QTest::newRow("7476") << 7476 << "Out of order view line 1";
    QTest::newRow("7603") << 7603 << "Out of order view line 16";
    QTest::newRow("7607") << 7607 << "View timeout [sec]";
    QTest::newRow("7630") << 7630 << "Idle view background";
    QTest::newRow("7636") << 7636 << "Idle view line 1";
    QTest::newRow("7780") << 7780 << "Idle view line 3";
    QTest::newRow("8147") << 8147 << "Idle view line 16";
    QTest::newRow("8148") << 8148 << "Coins view background";
    QTest::newRow("8150") << 8150 << "Parameter 8150";
    QTest::newRow("8158") << 8158 << "Coins view customization";
    QTest::newRow("8160") << 8160 << "Active view customization";
    QTest::newRow("8162") << 8162 << "Active view background";
    QTest::newRow("8174") << 8174 << "Active view mode";
    QTest::newRow("8178") << 8178 << "Active view pause timeout";
    QTest::newRow("8180") << 8180 << "Parameter 8180";
    QTest::newRow("33000") << 33000 << "Coin default time [sec]";
    // Without bit 0x8000 the number means a byte of the image, where 232 has no label.
    QTest::newRow("232 without the flag") << 232 << "Parameter 232";
}

void TestCcTalk::labels()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    startWindow();
    // The label comes from the model itself, so it is enough to follow the list of models; nothing
    // is chosen and no interface is built.
    DeviceCfg *ccTalk = DeviceCfg::first->nextModel;
    QVERIFY(qobject_cast<DevVqControler2_0 *>(ccTalk));
    QCOMPARE(ccTalk->label(unsigned(id)), text);
}

// In a plain array every id folds to the first id of the array, odd bytes included: 7147 becomes
// 7116. Text lines keep the position within their eight bytes, so that line, colour, align and
// font each have their own help.
void TestCcTalk::repeatedValuesShareTheirHelp_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("folded");
    QTest::newRow("inverter 2 of program 1, time A") << 6549 << 6548;
    QTest::newRow("inverter 1 of program 16, running") << 6642 << 6612;
    QTest::newRow("relays on, program 4") << 7090 << 7084;
    QTest::newRow("button input, last byte") << 7147 << 7116;
    QTest::newRow("extra boards kept") << 6738 << 6708;
    QTest::newRow("inverter 2 relays") << 6542 << 6540;
    QTest::newRow("inverter 2 delay") << 6547 << 6544;
    QTest::newRow("ccTalk coin 16") << 7330 << 7300;
    QTest::newRow("operator line 2 colour") << 7352 << 7344;
    // 7603 is 127 bytes after the first line at 7476; 127 modulo 8 is 7, so it folds to 7476 + 7 =
    // 7483.
    QTest::newRow("out of order line 16 align") << 7603 << 7483;
    QTest::newRow("idle view 4 timeout") << 7610 << 7604;
    QTest::newRow("idle view 2 background") << 7618 << 7612;
    QTest::newRow("idle view 2 line 3") << 7780 << 7636;
    // 8146 is 510 bytes after 7636; 510 modulo 8 is 6, which gives 7642. View and line both drop
    // out.
    QTest::newRow("idle view 4 line 16 font") << 8146 << 7642;
    // The parallel records are the exception among the repeated values: record 1 does not fold to
    // record 0.
    QTest::newRow("parallel record keeps its own") << 7180 << 7180;
    QTest::newRow("after the arrays") << 7148 << 7148;
    QTest::newRow("single value") << 6786 << 6786;
    QTest::newRow("non-volatile") << 33000 << 33000;
}

void TestCcTalk::repeatedValuesShareTheirHelp()
{
    QFETCH(int, id);
    QFETCH(int, folded);
    if (!shareRows()) {
        chooseOffline();
        // The shared help file is written for another layout: every id gets its own text.
        for (unsigned int n = 6540; n < 8192; ++n)
            model()->setHelp(n, QString("help %1").arg(n));
        // The flagged id lies outside the range of the loop and needs its own text.
        model()->setHelp(33000, "help 33000");
    }
    // As each text carries its own id, the answer tells which id the model looked up.
    QCOMPARE(model()->help(unsigned(id)), QString("help %1").arg(folded));
}

void TestCcTalk::stripDialogShowsTheLabelOfItsId()
{
    chooseOffline();
    // What is seen is copied into plain values, because the dialog is closed by the time it is
    // compared.
    struct Seen
    {
        QString label;
        QString legend;
        QStringList buttons;
        int stages = 0;
    };
    auto look = [](QWidget *strip) {
        Seen seen;
        // Capturing seen by reference works because the release below returns only after the
        // dialog has closed.
        onDialog([&seen](QDialog *dialog) {
            const auto labels = dialog->findChildren<QLabel *>();
            seen.label = labels.value(0)->text();
            seen.legend = labels.size() > 1 ? labels[1]->text() : QString();
            // The buttons for the bits are found by their object name, which leaves out other
            // buttons of the dialog.
            for (QPushButton *b : dialog->findChildren<QPushButton *>("Sqr")) {
                seen.buttons << b->text();
                // Strips with a second plane use buttons with several stages, so the count tells
                // the two kinds of strip apart.
                if (qobject_cast<MultiStageButton *>(b))
                    ++seen.stages;
            }
        });
        releaseOn(strip);
        return seen;
    };

    // Program 3's relays: two planes, sixteen relays numbered.
    Seen relays = look(editor<ParBitmaskButton>(7088));
    // 7088 is 7084 + 2 * 2. The label names the kind of strip and not the program; what info
    // returns for the id follows it.
    QCOMPARE(relays.label, QString("Relays to turn on") + DeviceCfg::info(7088));
    QVERIFY(relays.legend.contains("Turn OFF"));
    QCOMPARE(relays.buttons, numbered(1, 16));
    QCOMPARE(relays.stages, 16);

    // Program 1's change after time B: one plane.
    Seen change = look(editor<ParBitmaskButton>(7020));
    QCOMPARE(change.label, QString("Toggle relays (time B)") + DeviceCfg::info(7020));
    QCOMPARE(change.stages, 0);
    QCOMPARE(change.buttons, numbered(1, 16));
}

// Each row names the edit, the command byte, the addresses and the data expected for each write.
// Numbers go out low byte first: 55 is 37 00. The sizes are given because a zero byte would
// otherwise end the literal.
void TestCcTalk::editReachesTheBoard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<QList<QByteArray>>("bytes");
    using Bytes = QList<QByteArray>;
    QTest::newRow("slider") << "slider" << 0x04 << QList<int>{7170}
                            << Bytes{QByteArray("\x37\x00", 2)};
    QTest::newRow("bitmask") << "bitmask" << 0x04 << QList<int>{7332}
                             << Bytes{QByteArray("\x00\x02", 2)};
    QTest::newRow("one-plane strip") << "buttons" << 0x04 << QList<int>{7118}
                                     << Bytes{QByteArray("\x00\x04", 2)};
    // A stage change writes both planes, the relays turned on first.
    QTest::newRow("two-plane strip") << "relays" << 0x04 << QList<int>{7086, 7054}
                                     << Bytes{QByteArray("\x04\x00", 2),
                                              QByteArray("\x00\x00", 2)};
    // Bit 0x8000 of the extra strip is its sixteenth relay, number 32.
    QTest::newRow("extra-board strip") << "extra" << 0x04 << QList<int>{6644}
                                       << Bytes{QByteArray("\x00\x80", 2)};
    // Inverter ids are single bytes, so one byte is written and the other inverter of the same
    // word is not touched. 6615 is 6613 + 2, program 2.
    QTest::newRow("inverter 2 byte") << "inverter" << 0x04 << QList<int>{6615}
                                     << Bytes{QByteArray("\x80", 1)};
    QTest::newRow("inverter level") << "level" << 0x04 << QList<int>{6548}
                                    << Bytes{QByteArray("\x28", 1)};
    // -10 in 16 bits is 0xFFF6, sent as f6 ff.
    QTest::newRow("signed delay") << "delay" << 0x04 << QList<int>{6990}
                                  << Bytes{QByteArray("\xf6\xff", 2)};
    // The background goes out as one block of six bytes, with the mode in the first.
    QTest::newRow("background") << "background" << 0x04 << QList<int>{7336}
                                << Bytes{QByteArray::fromHex("010000000000")};
    // Taken high byte first, the two bytes are 0xF800, which is pure red with five bits of red on
    // top.
    QTest::newRow("colour pair") << "colour" << 0x04 << QList<int>{8154}
                                 << Bytes{QByteArray("\xf8\x00", 2)};
    // The font is at offset 6 of the eight bytes of a line: 7342 + 6 = 7348.
    QTest::newRow("line font") << "font" << 0x04 << QList<int>{7348}
                               << Bytes{QByteArray("\x02\x00", 2)};
    // A different command carries non-volatile values, and the address is sent without the flag:
    // 232 and not 33000. The data is 200, or 0xC8.
    QTest::newRow("non-volatile value") << "nvm" << 0x07 << QList<int>{232}
                                        << Bytes{QByteArray("\xc8\x00", 2)};
}

void TestCcTalk::editReachesTheBoard()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QList<int>, addresses);
    QFETCH(QList<QByteArray>, bytes);
    // Options with extra boards and both inverters, so that the editors for all rows of the table
    // exist.
    connectBoard(0x0242, 0xF202);

    // The buttons carry the mask of their bit as id, not its number: 0x0400 and not 10.
    auto clickIn = [](QDialog *dialog, int bit) {
        for (QPushButton *b : dialog->findChildren<QPushButton *>("Sqr")) {
            if (b->property("id").toInt() == bit)
                b->click();
        }
    };
    if (kind == "slider") {
        editor<ParSlider2>(7170)->form->spin->setValue(55);
    } else if (kind == "bitmask") {
        clickBit(editor<ParBitmask>(7332), 0x0200);
    } else if (kind == "buttons") {
        // The answer to the dialog is set up first, since the release on the next line opens it
        // and waits.
        onDialog([&](QDialog *d) { clickIn(d, 0x0400); });
        releaseOn(editor<ParBitmaskButton>(7118));
    } else if (kind == "relays") {
        onDialog([&](QDialog *d) { clickIn(d, 0x0004); });
        releaseOn(editor<ParBitmaskButton>(7086));
    } else if (kind == "extra") {
        onDialog([&](QDialog *d) { clickIn(d, 0x8000); });
        releaseOn(editor<ParBitmaskButton>(6644));
    } else if (kind == "inverter") {
        editor<ParInverter>(6615)->form->butEnable->click();
    } else if (kind == "level") {
        editor<ParInverter>(6548)->form->spin->setValue(40);
    } else if (kind == "delay") {
        editor<ParSlider2s>(6990)->form->spin->setValue(-10);
    } else if (kind == "background") {
        auto *mode = editor<ParBackground>(7336)->findChild<QComboBox *>("mode");
        // Looked up by the stored value, which keeps the test independent of the order of the
        // entries.
        mode->setCurrentIndex(mode->findData(1));   // Solid
    } else if (kind == "colour") {
        // The signal is sent by hand, as if a colour had been picked, so no colour popup has to be
        // opened.
        emit editor<ParColor2>(8154)->findChild<QtColorPicker *>("col0")
            ->colorChanged(QColor(255, 0, 0));
    } else if (kind == "font") {
        editor<ParText>(7342)->ui->font->setCurrentIndex(2);
    } else if (kind == "nvm") {
        editor<ParSlider2>(0x8000 | 232)->form->spin->setValue(200);
    }

    expectWrites(code, addresses, bytes);
}

void TestCcTalk::textsGoBelowTheArraysAndSecretsAreOnlyMasked()
{
    connectBoard(0x0201, 0x0202);
    // setText clears the modified flag and does not emit editingFinished, so both are done by hand
    // to look like typing.
    auto edit = [](ParText *text, const QString &value) {
        text->ui->lineEdit->setText(value);
        text->ui->lineEdit->setModified(true);
        emit text->ui->lineEdit->editingFinished();
    };
    QCOMPARE(editor<ParText>(6788)->ui->lineEdit->echoMode(), QLineEdit::Normal);
    QCOMPARE(editor<ParText>(6790)->ui->lineEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(editor<ParText>(6792)->ui->lineEdit->echoMode(), QLineEdit::Password);

    // The pool grows from the image start; a word holds its distance down to its text.
    edit(editor<ParText>(6862), "WASH");
    QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
    // One frame with the pool and one with the word of the edited text.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(word(sent[0], 2), 0);
    QCOMPARE(sent[0].mid(4), QByteArray("WASH", 5));
    QCOMPARE(word(sent[1], 2), 6862);
    // The text lies at offset 0, so the distance equals the address of the word, 6862.
    QCOMPARE(word(sent[1], 4), 6862);

    // The WiFi texts come after every other text, and a secret is sent as typed.
    board->clearFrames();
    edit(editor<ParText>(6790), "s3cr3t");
    sent = board->received(SimBoard::Frame::Udp);
    QCOMPARE(sent.size(), 2);
    // The data starts at byte 4 of a frame. WASH with its zero takes 5 bytes and the secret with
    // its zero 7, together 12.
    QCOMPARE(sent[0].mid(4), QByteArray("WASH\0s3cr3t", 12));
    QCOMPARE(word(sent[1], 2), 6790);
    // The secret starts behind WASH at offset 5, so its word holds 6785.
    QCOMPARE(word(sent[1], 4), 6790 - 5);

    // A line of a view packs between the names and the WiFi texts, moving the secret.
    board->clearFrames();
    edit(editor<ParText>(7476), "CLOSED");
    sent = board->received(SimBoard::Frame::Udp);
    // The pool and the two words that changed. The word of WASH is not sent, as that text has not
    // moved.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].mid(4), QByteArray("WASH\0CLOSED\0s3cr3t", 19));
    QCOMPARE((QList<int>{word(sent[1], 2), word(sent[1], 4)}), (QList<int>{7476, 7476 - 5}));
    // CLOSED takes seven bytes from offset 5, which pushes the secret from 5 to 12 and its word
    // down to 6778.
    QCOMPARE((QList<int>{word(sent[2], 2), word(sent[2], 4)}), (QList<int>{6790, 6790 - 12}));
}

void TestCcTalk::textsNeverPassThePool()
{
    chooseOffline();
    unsigned char *cfg = model()->cfgImage;
    QList<ParText *> texts = window->ui->scrollAreaWidgetContents->findChildren<ParText *>();
    // Sixteen program names, sixteen lines in each of the six views (operator, out of order and
    // four idle), and three WiFi texts: 115.
    QCOMPARE(texts.size(), 16 + 6 * 16 + 3);
    // What lies above the pool may change only in the text words themselves.
    auto aboveWithoutWords = [&] {
        // Copies the bytes from 6540 to 8179 and blanks the text words in the copy, so that two
        // copies differ only if something else was overwritten.
        QByteArray above(reinterpret_cast<char *>(cfg) + 6540, 8180 - 6540);
        for (ParText *t : texts) {
            const long at = reinterpret_cast<unsigned char *>(t->textSlot.offsetWord) - cfg;
            above[int(at - 6540)] = 0;
            above[int(at - 6540) + 1] = 0;
        }
        return above;
    };
    // Every stored text ends below the first array.
    auto allBelowTheArrays = [&] {
        for (ParText *t : texts) {
            // Zero means that no text is stored for this word, so there is nothing to look up.
            const int offset = *t->textSlot.offsetWord;
            if (offset == 0)
                continue;
            // The way back from a word to its text: its own place in the image less the distance
            // it holds.
            const long at = reinterpret_cast<unsigned char *>(t->textSlot.offsetWord) - cfg
                            - offset;
            const QByteArray text = t->ui->lineEdit->text().toUtf8();
            // The terminating zero counts as part of the text: it too must lie below 6540 and is
            // compared with the rest.
            if (at < 0 || at + text.size() + 1 > 6540
                || QByteArray(reinterpret_cast<char *>(cfg) + at, text.size() + 1)
                       != text + '\0')
                return false;
        }
        return true;
    };
    const QByteArray above = aboveWithoutWords();

    // 115 texts of 56 bytes fill 6440 of the 6540 bytes.
    for (ParText *t : texts)
        t->ui->lineEdit->setText(QString(55, QLatin1Char('N')));
    // Storing one text lays out the whole pool from the line edits, so a single call is enough
    // after all of them have been changed.
    texts.first()->textSlot.setText(texts.first()->ui->lineEdit);
    for (ParText *t : texts)
        QVERIFY(*t->textSlot.offsetWord != 0);
    QVERIFY(allBelowTheArrays());
    QCOMPARE(aboveWithoutWords(), above);

    // The first name takes nearly all; the second does not fit and is refused once, and
    // the short texts after it are still stored.
    for (ParText *t : texts)
        t->ui->lineEdit->setText("DDD");
    // 6000 letters and a zero leave 539 bytes, too few for the 1001 of the next name. The other
    // 113 texts need 4 bytes each, 452 together, and still fit.
    editor<ParText>(6860)->ui->lineEdit->setText(QString(6000, QLatin1Char('A')));
    editor<ParText>(6862)->ui->lineEdit->setText(QString(1000, QLatin1Char('B')));
    // The boxes are collected while the call runs; a list of exactly one shows that the refusal is
    // reported once and not again for the texts that follow.
    const QStringList boxes = acceptMessageBoxes(
        [&] { texts.last()->textSlot.setText(texts.last()->ui->lineEdit); },
        Shown::TitleAndText);
    QCOMPARE(boxes, QStringList{QCoreApplication::translate("QObject", "No space") + ": "
                                + QCoreApplication::translate("QObject", "Text buffer overflow")});
    // The refused text, and no other, ends with a zero word.
    for (ParText *t : texts)
        QCOMPARE(*t->textSlot.offsetWord == 0, t->id == 6862);
    editor<ParText>(6862)->ui->lineEdit->clear();
    QVERIFY(allBelowTheArrays());
    QCOMPARE(aboveWithoutWords(), above);
}

QTEST_MAIN(TestCcTalk)
#include "tst_cctalk.moc"
