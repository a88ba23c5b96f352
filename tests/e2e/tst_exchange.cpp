/*
 * Drives the main window with the exchange model and checks what it builds, which defaults it
 * fills in, and what it sends after an edit. Each test starts by choosing the model from the
 * offline buttons or by connecting to a simulated board of a given version; both paths leave the
 * model in DeviceCfg::current, where model() picks it up. Parameter ids double as byte offsets
 * into the model's cfgImage, so one number finds an editor, its stored value and the address of
 * its write. The _data slots supply the rows for the test slot of the same name.
 */
#include "devvqexchange1_0.h"
#include "familyfixture.h"
#include "netguard.h"
#include "qtcolorpicker.h"
#include "ui_parslider2.h"
#include "ui_partext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace family;

namespace {

// Counted from 0. chooseOffline() also compares the button's text, so a changed order of models
// fails there rather than in some later check.
constexpr int exchangeButton = 3;   // the model's place among the offline choices

} // namespace

// The exchange machine's interface, offline and against a simulated board.
class TestExchange : public FamilyTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around every test function and every data row, not once
    // per class.
    void init();
    void cleanup();

    void sectionsFollowTheTables_data();
    void sectionsFollowTheTables();
    void recordGroupsAreTitledAndNumbered();
    void erasedImageGetsTheDefaults_data();
    void erasedImageGetsTheDefaults();
    void viewLinesStartWhereTheyShould();
    void masksOfferTheirBits();
    void boardVersionDecidesTheConditionalEditors_data();
    void boardVersionDecidesTheConditionalEditors();
    void erasedOptionBytesOnAnOldBoard();
    void labels_data();
    void labels();
    void repeatedRecordsShareTheirHelp_data();
    void repeatedRecordsShareTheirHelp();
    void everyEditorHasItsHelp();

    void editReachesTheBoard_data();
    void editReachesTheBoard();
    void editedTextGoesToThePoolAt922();
    void textsFillThePoolButNeverPastIt();

private:
    void chooseOffline(quint16 version = 0);
    void connectBoard(quint16 version);
    // The cast is unchecked. It holds because chooseOffline() and connectBoard() first confirm the
    // type with qobject_cast, so call one of them before using this.
    DevVqExchange1_0 *model() const
    {
        return static_cast<DevVqExchange1_0 *>(DeviceCfg::current);
    }
};

void TestExchange::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestExchange::init()
{
    startClean();
}

void TestExchange::cleanup()
{
    closeAll();
}

// A version other than 0 stands for the word an earlier refused board left in the model.
void TestExchange::chooseOffline(quint16 version)
{
    startWindow();
    QPushButton *choice = modelButtons().at(exchangeButton);
    QCOMPARE(choice->text(), QString("vqExchange"));
    // Set before the click, so the version is already in place when the model is chosen;
    // erasedOptionBytesOnAnOldBoard() counts on this to have no editor for id 37. The property
    // carries a void pointer, so the cast must name the same pointer type that was stored in it.
    if (version)
        static_cast<DeviceCfg *>(choice->property("dev").value<void *>())->ver[0] = version;
    choice->click();
    // qobject_cast gives null both when nothing was chosen and when another model was, so this
    // covers either outcome of the click.
    QVERIFY(qobject_cast<DevVqExchange1_0 *>(DeviceCfg::current));
}

void TestExchange::connectBoard(quint16 version)
{
    QVERIFY(startBoard(version, 0x0100, 0x0300));
    startWindow();
    waitConnected();
    // A failed check inside a helper returns from that helper only. Without this test the lines
    // below would go on with a window that never connected.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(qobject_cast<DevVqExchange1_0 *>(DeviceCfg::current));
    QCOMPARE(int(model()->ver[0]), int(version));
    // Drops the frames exchanged while connecting, so that a test sees only what its own edits
    // send. editedTextGoesToThePoolAt922() expects exactly two frames.
    board->clearFrames();
}

// Each row gives the section's index, its button text and its editors as pairs of class name and
// id. The pairs form a list, so their order counts: in the banknote section slider 37 stands
// before mask 36.
void TestExchange::sectionsFollowTheTables_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Editors>("editors");

    const QString slider = "ParSlider2", mask = "ParBitmask", bgr = "ParBackground",
                  colour = "ParColor2", text = "ParText";
    Editors coins{{mask, 0}, {mask, 2}};
    // Coin values are two bytes apart: k = 0 gives id 4 and k = 15 gives id 34.
    for (int k = 0; k < 16; ++k)
        coins << qMakePair(slider, 4 + 2 * k);
    QTest::newRow("coin validator") << 0 << "Coin validator" << coins;

    Editors notes{{slider, 37}, {mask, 36}, {mask, 38}};
    // Each banknote has three sliders with different strides: the value takes two bytes, the two
    // floats one byte each. For k = 2 the ids are 44, 8092 and 8108.
    for (int k = 0; k < 16; ++k)
        notes << qMakePair(slider, 40 + 2 * k) << qMakePair(slider, 8090 + k)
              << qMakePair(slider, 8106 + k);
    notes << qMakePair(slider, 8122);
    QTest::newRow("banknote validator") << 1 << "Banknote validator" << notes;

    QTest::newRow("hoppers") << 2 << "Hoppers"
                             << Editors{{slider, 72}, {slider, 74}, {slider, 76},
                                        {slider, 78}, {slider, 8088}};
    QTest::newRow("fiscal signals") << 3 << "Fiscal signals"
                                    << Editors{{mask, 8126}, {slider, 8124}};
    QTest::newRow("buttons") << 4 << "Buttons" << Editors{{slider, 80}, {mask, 82}};
    QTest::newRow("startup view") << 5 << "Statup view"
                                  << Editors{{bgr, 84}, {colour, 90}, {colour, 94}};

    // A view is one background followed by sixteen text lines of 8 bytes each. With lines = 104
    // the last line has id 104 + 8 * 15 = 224.
    auto view = [&](int background, int lines) {
        Editors e{{bgr, background}};
        for (int j = 0; j < 16; ++j)
            e << qMakePair(text, lines + 8 * j);
        return e;
    };
    QTest::newRow("out of order view") << 6 << "Out of order view" << view(98, 104);
    QTest::newRow("limited function view") << 7 << "Limited function view" << view(232, 238);
    // An idle view's parts lie in three separate tables, each with its own stride: 2 bytes for the
    // timeout, 6 for the background and 128 (16 lines of 8) for the texts. For k = 1 this is
    // section 9 with timeout 368, background 380 and lines from 526 to 646.
    for (int k = 0; k < 4; ++k) {
        const QString title = QString("Idle view %1").arg(k + 1);
        QTest::newRow(qPrintable(title))
            << 8 + k << title
            << Editors{{slider, 366 + 2 * k}} + view(374 + 6 * k, 398 + 128 * k);
    }
    QTest::newRow("credit view") << 12 << "Credit view"
                                 << Editors{{bgr, 910}, {colour, 916}, {colour, 918},
                                            {slider, 8128}, {slider, 8130}};
}

void TestExchange::sectionsFollowTheTables()
{
    QFETCH(int, section);
    QFETCH(QString, title);
    QFETCH(Editors, editors);
    chooseOffline();
    const auto buttons = sectionButtons();
    QCOMPARE(buttons.size(), 13);
    QCOMPARE(buttons[section]->text(), title);
    QCOMPARE(builtEditors(section), editors);
    checkLabels(section, true);
}

void TestExchange::recordGroupsAreTitledAndNumbered()
{
    chooseOffline();
    // findChildren() searches the whole tree below the section, so a group box nested deeper would
    // be found too.
    auto boxes = [this](int section) {
        return sections().at(section)->findChildren<QGroupBox *>();
    };
    QStringList coins, notes;
    for (int k = 1; k <= 16; ++k) {
        coins << QString("Coin code %1").arg(k);
        notes << QString("Banknote code / Custom token cost %1").arg(k);
    }
    QCOMPARE(groupTitles(0), coins);
    QCOMPARE(groupTitles(1), notes);

    // A banknote's value and floats stand in its group; the maximum value stands outside.
    QGroupBox *third = boxes(1).at(2);
    QList<int> inside;
    for (Par *e : third->findChildren<Par *>())
        inside << idOf(e);
    // The third group has k = 2: value 40 + 2 * 2, minimum float 8090 + 2, maximum float 8106 + 2.
    QCOMPARE(inside, (QList<int>{44, 8092, 8108}));
    QCOMPARE(editor<ParSlider2>(8122)->parentWidget(), sections().at(1));
    for (int section = 2; section < 13; ++section)
        QVERIFY(boxes(section).isEmpty());
}

// The size selects the comparison: 1 reads a single byte, 2 reads a word. A value of -1 means that
// each of the size bytes must be 0xFF, which also allows runs longer than a word.
void TestExchange::erasedImageGetsTheDefaults_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("value");
    QTest::newRow("coin options") << 0 << 2 << 0x00FF;
    QTest::newRow("coin channel inhibit") << 2 << 2 << 0;
    QTest::newRow("coin 16 value") << 34 << 2 << 100;
    QTest::newRow("banknote options stay erased") << 36 << 1 << 0xFF;
    QTest::newRow("max selected tokens") << 37 << 1 << 10;
    QTest::newRow("banknote channel inhibit") << 38 << 2 << 0;
    QTest::newRow("banknote 1 value") << 40 << 2 << 100;
    QTest::newRow("token value") << 72 << 2 << 100;
    QTest::newRow("remaining change") << 78 << 2 << 40;
    QTest::newRow("button jitter") << 80 << 2 << 30;
    QTest::newRow("button signal invert") << 82 << 2 << 0;
    QTest::newRow("startup background waves") << 84 << 2 << 2;
    QTest::newRow("colour codes stay erased") << 90 << 8 << -1;
    QTest::newRow("credit text stays erased") << 916 << 2 << 0xFFFF;
    QTest::newRow("idle 4 timeout") << 372 << 2 << 5;
    QTest::newRow("idle 3 background") << 386 << 2 << 2;
    // The word holds the distance from the line's own record to its text, not an absolute offset.
    // The line at 104 with its text at 922 therefore stores 818.
    QTest::newRow("first text starts the pool") << 104 << 2 << 922 - 104;
    QTest::newRow("load balancing") << 8088 << 2 << 50;
    QTest::newRow("minimum float 1") << 8090 << 1 << 10;
    QTest::newRow("maximum float 16") << 8121 << 1 << 10;
    QTest::newRow("maximum banknote value") << 8122 << 2 << 5000;
    QTest::newRow("fiscal multiplier") << 8124 << 2 << 1;
    QTest::newRow("fiscal channel") << 8126 << 2 << 0x0020;
    QTest::newRow("button selection timeout") << 8128 << 2 << 20;
    QTest::newRow("payout delay") << 8130 << 2 << 3;
    QTest::newRow("unused words stay erased") << 8132 << 4 << -1;
    QTest::newRow("header marker") << 0x1FC8 << 2 << 1;
}

void TestExchange::erasedImageGetsTheDefaults()
{
    QFETCH(int, offset);
    QFETCH(int, size);
    QFETCH(int, value);
    // The checks only read the image, so a row can do without choosing the model again when
    // shareRows() returns true.
    if (!shareRows())
        chooseOffline();
    if (value < 0) {   // every byte erased
        for (int i = 0; i < size; ++i)
            QCOMPARE(int(model()->cfgImage[offset + i]), 0xFF);
    } else if (size == 1) {
        // Read as a byte because the neighbour may hold something else: byte 36 stays 0xFF while
        // byte 37, in the same word, becomes 10.
        QCOMPARE(int(model()->cfgImage[offset]), value);
    } else {
        QCOMPARE(int(image(offset)), value);
    }
}

void TestExchange::viewLinesStartWhereTheyShould()
{
    chooseOffline();
    const QList<QPair<int, QString>> views{{104, "OUT OF ORDER"},
                                           {238, "LIMITED FUNCTIONALITY"},
                                           {398, "READY"}, {526, "READY"},
                                           {654, "READY"}, {782, "READY"}};
    for (const auto &view : views) {
        for (int j = 0; j < 16; ++j) {
            // A line's record has the distance to its text at +0, the y position at +4, the font
            // at +6 and the alignment at +7. The sixteenth line of the first view lies at 224 and
            // has y = 300.
            const int at = view.first + 8 * j;
            ParText *line = editor<ParText>(at);
            QVERIFY(line);
            // Only the first line of a view has a default text; the other fifteen exist with a
            // position and alignment but stay empty.
            QCOMPARE(line->ui->lineEdit->text(), j == 0 ? view.second : QString());
            QCOMPARE(int(image(at + 4)), 20 * j);                     // y position
            QCOMPARE(int(model()->cfgImage[at + 6]), j == 0 ? 1 : 0); // font
            QCOMPARE(int(model()->cfgImage[at + 7]), 2);              // centred
        }
    }
}

void TestExchange::masksOfferTheirBits()
{
    chooseOffline();
    QStringList sixteen;
    for (int k = 1; k <= 16; ++k)
        sixteen << QString::number(k);
    QCOMPARE(buttonTexts(editor<ParBitmask>(2)), sixteen);
    QCOMPARE(buttonTexts(editor<ParBitmask>(38)), sixteen);
    QCOMPARE(buttonTexts(editor<ParBitmask>(82)), (QStringList{"1", "2"}));
    QCOMPARE(buttonTexts(editor<ParBitmask>(0)), QStringList{"Load coin nominals from device"});
    QCOMPARE(buttonTexts(editor<ParBitmask>(36)),
             (QStringList{"Load note nominals from device",
                          "Note code is variable token cost value"}));
    QCOMPARE(buttonTexts(editor<ParBitmask>(8126)), (QStringList{"1", "4", "5", "6"}));

    // The fiscal channels are not in bit order: "4" is bit 0x02.
    QList<int> bits;
    for (QPushButton *b : editor<ParBitmask>(8126)->findChildren<QPushButton *>())
        bits << b->property("id").toInt();
    // Same order as the texts above, so "5" is bit 0x20. The default 0x0020 of the fiscal channel
    // therefore selects channel 5.
    QCOMPARE(bits, (QList<int>{0x40, 0x02, 0x20, 0x10}));
}

// The high byte of the version is the major number and the low byte the minor one. The rows sit on
// both sides of each change in behaviour.
void TestExchange::boardVersionDecidesTheConditionalEditors_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("tokenMode");
    QTest::addColumn<bool>("floats");
    QTest::addColumn<int>("changeMin");
    QTest::newRow("1.00") << 0x0100 << false << false << 1;
    QTest::newRow("1.01") << 0x0101 << false << false << 0;
    QTest::newRow("1.02") << 0x0102 << true << false << 0;
    // 2.00 is a higher number than 1.02 and yet has no token mode, while 2.01 has it. A single "at
    // least 1.02" comparison would fail on this row.
    QTest::newRow("2.00") << 0x0200 << false << false << 0;
    QTest::newRow("2.01") << 0x0201 << true << false << 0;
    QTest::newRow("3.00") << 0x0300 << true << true << 0;
}

void TestExchange::boardVersionDecidesTheConditionalEditors()
{
    QFETCH(int, version);
    QFETCH(bool, tokenMode);
    QFETCH(bool, floats);
    QFETCH(int, changeMin);
    connectBoard(quint16(version));

    QCOMPARE(editor<ParSlider2>(37) != nullptr, tokenMode);
    // Without token mode the mask loses its second button, the one that makes the note code a
    // variable token cost.
    QCOMPARE(buttonTexts(editor<ParBitmask>(36)).size(), tokenMode ? 2 : 1);
    int floatEditors = 0;
    for (Par *e : sectionEditors(1)) {
        if (idOf(e) >= 8090 && idOf(e) <= 8121)
            ++floatEditors;
    }
    // Sixteen minimum floats from 8090 to 8105 and sixteen maximum floats from 8106 to 8121.
    QCOMPARE(floatEditors, floats ? 32 : 0);
    QCOMPARE(editor<ParSlider2>(8122) != nullptr, floats);
    // The 18 are masks 36 and 38 and the sixteen values. Token mode adds slider 37; the floats add
    // 32 sliders and the maximum value 8122. Version 3.00 gives 18 + 1 + 33 = 52, the full list in
    // sectionsFollowTheTables_data().
    QCOMPARE(sectionEditors(1).size(), 18 + (tokenMode ? 1 : 0) + (floats ? 33 : 0));

    auto *change = editor<ParSlider2>(74);
    QCOMPARE(change->form->spin->minimum(), changeMin);
    QCOMPARE(change->form->spin->maximum(), 10000);
}

void TestExchange::erasedOptionBytesOnAnOldBoard()
{
    chooseOffline(0x0100);
    QVERIFY(!editor<ParSlider2>(37));
    // Without token mode nothing edits byte 37, so it stays erased; so does byte 36.
    QCOMPARE(int(model()->cfgImage[36]), 0xFF);
    QCOMPARE(int(model()->cfgImage[37]), 0xFF);
    QCOMPARE(int(image(0)), 0x00FF);
    QCOMPARE(int(image(8126)), 0x0020);
    QCOMPARE(int(image(74)), 100);
    // Version 1.00 has no editors for the floats or the maximum banknote value, so their defaults,
    // 10 and 5000 on a board that has them, are not filled in.
    QCOMPARE(int(model()->cfgImage[8090]), 0xFF);
    QCOMPARE(int(image(8122)), 0xFFFF);
}

void TestExchange::labels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("coin options") << 0 << "Options";
    QTest::newRow("banknote options") << 36 << "Options";
    QTest::newRow("max selected tokens") << 37 << "Max selected tokens";
    QTest::newRow("coin 1") << 4 << "Coin 1 value [cents]";
    QTest::newRow("coin 2") << 6 << "Coin 2 value [cents]";
    // Id 35 is the second byte of the word at 34. (35 - 4) / 2 rounds down to 15, which is the
    // sixteenth coin.
    QTest::newRow("odd id in coins") << 35 << "Coin 16 value [cents]";
    QTest::newRow("banknote 1") << 40 << "Banknote 1 value [cents]";
    QTest::newRow("banknote 16") << 70 << "Banknote 16 value [cents]";
    QTest::newRow("startup fail") << 96 << "Startup fail";
    QTest::newRow("out of order line 1") << 104 << "Out of order view line 1";
    QTest::newRow("out of order line 16") << 224 << "Out of order view line 16";
    QTest::newRow("limited line 1") << 238 << "Limited view line 1";
    QTest::newRow("limited line 4") << 262 << "Limited view line 4";
    // The limited view's sixteen lines are not numbered straight through. The first four are plain
    // lines; from 238 + 8 * 4 = 270 on they go in pairs, "no" and then "valid" for change,
    // banknote and coin, each counted 1 and 2.
    QTest::newRow("no change 1") << 270 << "No change line 1";
    QTest::newRow("no change 2") << 278 << "No change line 2";
    QTest::newRow("valid change 1") << 286 << "Valid change line 1";
    QTest::newRow("no banknote 2") << 310 << "No banknote line 2";
    QTest::newRow("valid banknote 1") << 318 << "Valid banknote line 1";
    QTest::newRow("no coin 1") << 334 << "No coin line 1";
    QTest::newRow("valid coin 2") << 358 << "Valid coin line 2";
    QTest::newRow("idle timeout 3") << 370 << "View timeout [sec]";
    QTest::newRow("idle background 2") << 380 << "Idle view background";
    QTest::newRow("idle 2 line 1") << 526 << "Idle view line 1";
    QTest::newRow("idle 2 line 2") << 534 << "Idle view line 2";
    QTest::newRow("idle 4 line 16") << 902 << "Idle view line 16";
    QTest::newRow("change text") << 920 << "Change text";
    // 922 is where the text pool begins. Ids that belong to no known record get the generic label
    // with their number.
    QTest::newRow("pool falls back") << 922 << "Parameter 922";
    QTest::newRow("minimum float") << 8100 << "Minimum float [banknotes]";
    QTest::newRow("maximum float") << 8121 << "Maximum float [banknotes]";
    QTest::newRow("fiscal channel") << 8126 << "Channel for fiscal pulses";
    QTest::newRow("payout delay") << 8130 << "Delay to start payout [sec]";
    QTest::newRow("8132 falls back") << 8132 << "Parameter 8132";
    // 33000 lies well beyond the 8192 bytes of the image and must still yield a label.
    QTest::newRow("non-volatile falls back") << 33000 << "Parameter 33000";
}

void TestExchange::labels()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    // Built directly, with no window and a null argument, since the label is asked for by id
    // alone. The local variable hides the member function model() here.
    DevVqExchange1_0 model(nullptr);
    QCOMPARE(model.label(unsigned(id)), text);
}

// An id folds to the first record of its kind, which holds the one help text. Coin 7 has id 4 + 2
// * 6 = 16 and folds to 4; a line of any idle view folds to 398, the first line of the first one.
void TestExchange::repeatedRecordsShareTheirHelp_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("folded");
    QTest::newRow("coin 7") << 16 << 4;
    QTest::newRow("banknote 16") << 70 << 40;
    QTest::newRow("out of order line 3") << 120 << 104;
    QTest::newRow("limited line 9") << 302 << 238;
    QTest::newRow("idle timeout 4") << 372 << 366;
    QTest::newRow("idle background 2") << 380 << 374;
    QTest::newRow("idle 2 line 2") << 534 << 398;
    QTest::newRow("idle 4 line 16") << 902 << 398;
    QTest::newRow("minimum float") << 8100 << 8090;
    QTest::newRow("maximum float") << 8121 << 8106;
    QTest::newRow("credit text is its own") << 916 << 916;
    // The second colour of a pair has an id of its own but uses the help of the first: 92 goes to
    // 90.
    QTest::newRow("startup text, with the progress") << 92 << 90;
    QTest::newRow("startup fail, with the pass") << 96 << 94;
    QTest::newRow("change text, with the token text") << 920 << 918;
    QTest::newRow("maximum banknote value is its own") << 8122 << 8122;
}

void TestExchange::repeatedRecordsShareTheirHelp()
{
    QFETCH(int, id);
    QFETCH(int, folded);
    chooseOffline();
    // value() returns an empty string for a key that is not there, so the key is checked first to
    // make the comparison below one between real texts.
    QVERIFY(DeviceCfg::helpText.contains(unsigned(folded)));
    QCOMPARE(model()->help(unsigned(id)), DeviceCfg::helpText.value(unsigned(folded)));

    // The info link of a later record, or of a pair's second colour, opens the text.
    Par *e = editor<Par>(id);
    const char *title = qobject_cast<ParColor2 *>(e) ? "label0" : "label";
    // A pair is found under the id of its first colour, so for an id such as 92 the editor comes
    // from this loop. id1 counts only when code1 is set, because an editor with a single colour
    // has no second one.
    for (ParColor2 *pair : window->ui->scrollAreaWidgetContents->findChildren<ParColor2 *>()) {
        if (pair->code1 && pair->id1 == id) {
            e = pair;
            title = "label1";
        }
    }
    if (e) {
        auto *label = e->findChild<QLabel *>(title);
        // Emitting the signal takes the place of a mouse click on the link. The link carries the
        // id asked for, not the folded one, so the folding is tested on this path as well.
        emit label->linkActivated(QString("#ln%1").arg(id));
        QVERIFY(window->helpWindow);
        QCOMPARE(window->helpWindow->text(), DeviceCfg::helpText.value(unsigned(folded)));
    }
}

void TestExchange::everyEditorHasItsHelp()
{
    chooseOffline();
    // Context and wording must stay the same as those of the model's fallback text. The check
    // below is an inequality, and with a different text here it would hold for every id.
    const QString missing = QCoreApplication::translate("DeviceCfg", "No help for parameter %1");
    for (Par *e : window->ui->scrollAreaWidgetContents->findChildren<Par *>()) {
        QList<int> ids{idOf(e)};
        // Both colours of a pair.
        if (auto *colours = qobject_cast<ParColor2 *>(e); colours && colours->code1)
            ids << colours->id1;
        for (int id : ids) {
            QVERIFY2(model()->help(unsigned(id)) != missing.arg(id),
                     qPrintable(QString::number(id)));
        }
    }
}

// Each row makes one edit and names the address and the exact bytes it should produce. The address
// can differ from the id of the editor that was used.
void TestExchange::editReachesTheBoard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    // 55 is 0x37, sent as a word with the low byte first.
    QTest::newRow("slider") << "slider" << 72 << QByteArray("\x37\x00", 2);
    // The floats are single bytes, so just one byte may go out; a word at 8093 would overwrite the
    // next banknote's minimum float at 8094.
    QTest::newRow("byte slider") << "byte slider" << 8093 << QByteArray("\x2a", 1);
    QTest::newRow("bitmask") << "bitmask" << 38 << QByteArray("\x04\x00", 2);
    QTest::newRow("byte bitmask") << "byte bitmask" << 36 << QByteArray("\x02", 1);
    // 374 + 6 * 3 = 392 is the background of idle view 4. Changing the mode sends the whole
    // six-byte record, with the mode in the first byte.
    QTest::newRow("background") << "background" << 374 + 6 * 3
                                << QByteArray::fromHex("010000000000");
    // The editor is found by 918, but its second colour is stored at 920. F8 00 is pure red in
    // 5-6-5 form with the high byte first, the opposite of the slider's word.
    QTest::newRow("colour pair") << "colour" << 920 << QByteArray("\xf8\x00", 2);
    QTest::newRow("single colour") << "single colour" << 916 << QByteArray("\xf8\x00", 2);
    // The font at +6 goes out together with the alignment byte at +7, so the write is a word at
    // 540 with the font, 2, in its first byte.
    QTest::newRow("line font") << "font" << 534 + 6 << QByteArray("\x02\x00", 2);
}

void TestExchange::editReachesTheBoard()
{
    QFETCH(QString, kind);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    connectBoard(0x0300);

    if (kind == "slider") {
        editor<ParSlider2>(72)->form->spin->setValue(55);
    } else if (kind == "byte slider") {
        editor<ParSlider2>(8093)->form->spin->setValue(42);
    } else if (kind == "bitmask") {
        clickBit(editor<ParBitmask>(38), 0x04);
    } else if (kind == "byte bitmask") {
        clickBit(editor<ParBitmask>(36), 0x02);
    } else if (kind == "background") {
        auto *mode = editor<ParBackground>(392)->findChild<QComboBox *>("mode");
        // Looked up by its data, so the position of the entry in the list does not matter.
        mode->setCurrentIndex(mode->findData(1));   // Solid
    } else if (kind == "colour") {
        // The picker's signal is emitted directly, which spares the test from opening its popup.
        emit editor<ParColor2>(918)->findChild<QtColorPicker *>("col1")
            ->colorChanged(QColor(255, 0, 0));
    } else if (kind == "single colour") {
        emit editor<ParColor2>(916)->findChild<QtColorPicker *>("col0")
            ->colorChanged(QColor(255, 0, 0));
    } else if (kind == "font") {
        editor<ParText>(534)->ui->font->setCurrentIndex(2);
    }

    expectWrites(0x04, {address}, {bytes});
}

void TestExchange::editedTextGoesToThePoolAt922()
{
    connectBoard(0x0300);
    auto *line = editor<ParText>(534);   // idle view 2, line 2
    line->ui->lineEdit->setText("TOKENS");
    // Must follow setText(), which clears the modified flag. Setting a text from code does not
    // emit editingFinished either, so the next line does it by hand.
    line->ui->lineEdit->setModified(true);
    emit line->ui->lineEdit->editingFinished();

    const QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
    QCOMPARE(sent.size(), 2);
    // In these frames the address is the word at byte 2 and the data starts at byte 4. The text
    // goes out first and the word that refers to it second.
    QCOMPARE(word(sent[0], 2), 922);
    // The length of 7 includes the terminating zero, which is sent with the six letters.
    QCOMPARE(sent[0].mid(4), QByteArray("TOKENS", 7));
    QCOMPARE(word(sent[1], 2), 534);
    // The distance counts from the line's own record: 922 - 534 = 388.
    QCOMPARE(word(sent[1], 4), 922 - 534);
}

void TestExchange::textsFillThePoolButNeverPastIt()
{
    chooseOffline();
    // A deep copy of the 104 bytes from 8088 to 8191, which hold parameters and start right after
    // the pool. The last check compares against it to show that no text ran into them.
    const QByteArray upper(reinterpret_cast<char *>(model()->cfgImage) + 8088, 8192 - 8088);
    QList<ParText *> lines = window->ui->scrollAreaWidgetContents->findChildren<ParText *>();
    // Six views of sixteen lines each: out of order, limited function and four idle views.
    QCOMPARE(lines.size(), 96);
    // 96 texts of 74 bytes fill 7104 of the 7166 bytes.
    for (ParText *t : lines)
        t->ui->lineEdit->setText(QString(73, QLatin1Char('T')));
    // One call on the first line's slot is enough to place the texts of all lines, as the loop
    // below confirms.
    lines.first()->textSlot.setText(lines.first()->ui->lineEdit);
    for (ParText *t : lines)
        QVERIFY(*t->textSlot.offsetWord != 0);
    // The 96th text ends at 922 + 7104 - 1 = 8025, and its last byte is the terminating zero.
    QCOMPARE(int(model()->cfgImage[922 + 96 * 74 - 1]), 0);

    // One more byte in each would pass offset 8087: the last texts are refused, once.
    for (ParText *t : lines)
        t->ui->lineEdit->setText(QString(74, QLatin1Char('U')));
    // The call runs inside the helper, which accepts the message boxes and returns their texts. A
    // list with a single entry shows that the overflow is reported once and not per refused line.
    const QStringList boxes = acceptMessageBoxes(
        [&] { lines.first()->textSlot.setText(lines.first()->ui->lineEdit); }, Shown::Text);
    QCOMPARE(boxes, QStringList{QCoreApplication::translate("QObject", "Text buffer overflow")});
    // 7166 / 75: 95 texts fit, the last one gets no slot.
    QCOMPARE(*lines.last()->textSlot.offsetWord, quint16(0));
    // Index 94 is the 95th line, whose text ends at 922 + 95 * 75 - 1 = 8046. Another 75 bytes
    // would end at 8121, beyond the pool's last byte at 8087.
    QVERIFY(*lines[94]->textSlot.offsetWord != 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model()->cfgImage) + 8088, 8192 - 8088), upper);
}

// Generates main(). The .moc file has to be included below because the class with Q_OBJECT is
// declared in a source file, not in a header.
QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
