#include "colorcode.h"
#include "devvqcontroler3_0.h"
#include "familyfixture.h"
#include "netguard.h"
#include "qtcolorpicker.h"
#include "testwidgets.h"
#include "ui_parslider2.h"
#include "ui_partext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace family;

using Bits = QList<int>;

namespace {

// The position in this list is the section index that section(), builtEditors() and groupTitles()
// are called with. It holds for layouts with "Costs"; versions 3.00 and 3.01 have no such section
// and only twelve in all.
const char *const titles[] = {
    "Coin validator", "Buttons and Programs", "Costs", "Fiscal signals", "Operator view",
    "Out of order view", "Idle view 1", "Idle view 2", "Idle view 3", "Idle view 4",
    "Credit view", "Timer view", "WiFi connection"};

} // namespace

// The totalizer controller's interface, offline and against a simulated board.
class TestTotalizer : public FamilyTest
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared. initTestCase() runs once
    // before them, while init() and cleanup() surround each test function and, where there is a
    // _data() function, each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    void sectionsFollowTheTables_data();
    void sectionsFollowTheTables();
    void recordGroupsAreTitledAndNumbered();
    void slidersHaveTheirRanges_data();
    void slidersHaveTheirRanges();
    void erasedImageGetsTheDefaults_data();
    void erasedImageGetsTheDefaults();
    void erasedImageGetsTheDefaultTexts();
    void boardVersionDecidesTheLayout_data();
    void boardVersionDecidesTheLayout();
    void labels_data();
    void labels();
    void repeatedRecordsShareTheirHelp_data();
    void repeatedRecordsShareTheirHelp();
    void infoLinkOfAnIdleViewLineShowsTheFirstViewsText();

    void editReachesTheBoard_data();
    void editReachesTheBoard();
    void creditFlagOfAnotherVersionIsClearedByTheNextEdit();
    void namesAndSecretsTravelThroughThePool();
    void textsFillThePoolButNeverPastIt();

private:
    void chooseOffline();
    // patchAt is a byte address in the board's memory and patch the word to place there; the
    // default of -1 leaves the memory as the simulator set it up.
    void connectBoard(quint16 version, int patchAt = -1, quint16 patch = 0);
    DevVqControler3_0 *model() const
    {
        // The cast is unchecked, so call this only after chooseOffline() or connectBoard(), which
        // both verify with qobject_cast that the current device has this type.
        return static_cast<DevVqControler3_0 *>(DeviceCfg::current);
    }
};

void TestTotalizer::initTestCase()
{
    // Qt Test runs no test function once initTestCase() has failed or skipped, so this is the
    // place for a condition that the whole run depends on.
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestTotalizer::init()
{
    startClean();
    // The stored server address feeds the default text of the server URL and outlives a window,
    // since it is kept in an ini file. Removing it before each test keeps the value set by
    // erasedImageGetsTheDefaultTexts() from reaching later ones.
    QSettings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat)
        .remove(DevVqControler3_0::remoteServerKey);
}

void TestTotalizer::cleanup()
{
    closeAll();
}

void TestTotalizer::chooseOffline()
{
    startWindow();
    const auto models = modelButtons();
    // The model is picked by position, so its caption is checked first; a changed order of the
    // buttons then fails here and not in some later comparison.
    QCOMPARE(models.at(2)->text(), QString("vqControler Totalizer"));
    models.at(2)->click();
    QVERIFY(qobject_cast<DevVqControler3_0 *>(DeviceCfg::current));
}

void TestTotalizer::connectBoard(quint16 version, int patchAt, quint16 patch)
{
    QVERIFY(startBoard(version, 0x0100, 0x0201));
    // The board's memory is read only once the window asks for it.
    if (patchAt >= 0) {
        // Words are stored low byte first: a patch of 0x0085 at 7162 puts 0x85 at 7162 and 0x00 at
        // 7163.
        board->cfg[patchAt] = char(patch & 0xFF);
        board->cfg[patchAt + 1] = char(patch >> 8);
    }
    startWindow();
    waitConnected();
    // A failed QVERIFY or QCOMPARE inside a helper returns only from that helper, so a failure in
    // waitConnected() has to be asked for here before going on.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(qobject_cast<DevVqControler3_0 *>(DeviceCfg::current));
    // Frames exchanged while connecting are dropped, so that what the board has received
    // afterwards comes from the edit under test and can be counted exactly.
    board->clearFrames();
}

void TestTotalizer::sectionsFollowTheTables_data()
{
    // The rows list class name and id of each editor in the order the section builds them. The
    // order is part of the check and is not always that of the addresses: 7212 comes before 7210,
    // for example.
    QTest::addColumn<int>("index");
    QTest::addColumn<Editors>("editors");

    const QString slider = "ParSlider2", mask = "ParBitmask", bgr = "ParBackground",
                  colour = "ParColor2", text = "ParText";
    auto lines = [&](Editors &editors, int first) {
        // A line of a view is a record of 8 bytes starting with its text word, so 16 lines take
        // 128 bytes. The operator view's lines run from 7220 to 7347, and the next view's
        // background follows at 7348.
        for (int j = 0; j < 16; ++j)
            editors << qMakePair(text, first + 8 * j);
    };

    Editors coins{{mask, 7212}, {mask, 7210}};
    for (int k = 0; k < 16; ++k)
        coins << qMakePair(slider, 7178 + 2 * k);
    QTest::newRow("coin validator") << 0 << coins;

    // Offline the version word is 0x0304: programs 1 to 14 have their price and time
    // in "Costs".
    Editors programs{{slider, 7176}, {mask, 7174}, {mask, 7172}, {slider, 7168}};
    // Each field is an array of 16 words, one per program. For program 15, k is 14, which gives
    // the name at 7028, time at 7092, price at 7060, button input at 7156 and relays at 7124.
    for (int k = 0; k < 16; ++k) {
        programs << qMakePair(text, 7000 + 2 * k);
        if (k >= 14)
            programs << qMakePair(slider, 7064 + 2 * k) << qMakePair(slider, 7032 + 2 * k);
        programs << qMakePair(mask, 7128 + 2 * k) << qMakePair(mask, 7096 + 2 * k);
    }
    // An id with bit 0x8000 set means a non-volatile value and not an address in the image. 0x8000
    // | 232 is 33000, the number under which the label and help tests know it.
    programs << qMakePair(mask, 7170) << qMakePair(slider, 0x8000 | 232);
    QTest::newRow("buttons and programs") << 1 << programs;

    Editors costs;
    for (int k = 0; k < 14; ++k)
        costs << qMakePair(slider, 7032 + 2 * k);
    for (int k = 0; k < 14; ++k)
        costs << qMakePair(slider, 7064 + 2 * k);
    QTest::newRow("costs") << 2 << costs;

    QTest::newRow("fiscal signals") << 3 << Editors{{mask, 6990}, {slider, 6988}};

    Editors operatorView{{bgr, 7214}};
    lines(operatorView, 7220);
    QTest::newRow("operator view") << 4 << operatorView;
    Editors outOfOrder{{bgr, 7348}};
    lines(outOfOrder, 7354);
    QTest::newRow("out of order view") << 5 << outOfOrder;
    for (int v = 0; v < 4; ++v) {
        // The four idle views keep their fields in separate arrays with different strides: 2 bytes
        // per timeout, 6 per background and 128 per block of lines. View 4 thus has its timeout at
        // 7488, its background at 7508 and its first line at 7898.
        Editors idle{{slider, 7482 + 2 * v}, {bgr, 7490 + 6 * v}};
        lines(idle, 7514 + 128 * v);
        QTest::newRow(qPrintable(QString("idle view %1").arg(v + 1))) << 6 + v << idle;
    }

    QTest::newRow("credit view")
        << 10
        << Editors{{bgr, 8028},    {colour, 8026}, {colour, 8034}, {colour, 8038},
                   {slider, 7166}, {slider, 7164}, {mask, 7162}};
    Editors timer{{bgr, 8042}, {colour, 8176}};
    lines(timer, 8048);
    timer << qMakePair(slider, 7160);
    QTest::newRow("timer view") << 11 << timer;
    QTest::newRow("wifi") << 12
                          << Editors{{text, 6992}, {text, 6994}, {text, 6996}, {text, 6998}};
}

void TestTotalizer::sectionsFollowTheTables()
{
    QFETCH(int, index);
    QFETCH(Editors, editors);
    chooseOffline();
    QStringList expected;
    // The titles are compared before the editors, because the index from the row means the
    // intended section only if all thirteen are present and in this order.
    for (const char *t : titles)
        expected << t;
    QCOMPARE(sectionTitles(), expected);
    QCOMPARE(builtEditors(index), editors);
    checkLabels(index, true);
}

void TestTotalizer::recordGroupsAreTitledAndNumbered()
{
    chooseOffline();
    QStringList coins, buttons;
    for (int i = 1; i <= 16; ++i) {
        coins << QString("Coin code %1").arg(i);
        buttons << QString("Button code %1").arg(i);
    }
    QCOMPARE(groupTitles(0), coins);
    QCOMPARE(groupTitles(1), buttons);
    // The other sections have no group boxes, so an empty list is expected from "Costs" at index 2
    // up to "WiFi connection" at index 12.
    for (int index = 2; index < 13; ++index)
        QCOMPARE(groupTitles(index), QStringList());

    // A program's editors stand in its own group; the two after them in the section.
    auto *program15 = section(1)->findChildren<QGroupBox *>().at(14);
    // 7060 and 7028 are the price and name of program 15, each 28 bytes into its array. Comparing
    // the parent widget tells an editor inside the group from one placed directly in the section,
    // which a list of editors alone would not show.
    QCOMPARE(editor<ParSlider2>(7060)->parentWidget(), program15);
    QCOMPARE(editor<ParText>(7028)->parentWidget(), program15);
    QCOMPARE(editor<ParBitmask>(7170)->parentWidget(), section(1));
    QCOMPARE(editor<ParSlider2>(0x8000 | 232)->parentWidget(), section(1));
    QCOMPARE(editor<ParSlider2>(0x8000 | 232)->findChild<QLabel *>("label")
                 ->property("nvmem").toInt(), 1);
    // The single colour of the credit view has no second picker.
    QVERIFY(!editor<ParColor2>(8026)->code1);
    // isHidden() reports that the picker itself was hidden. isVisible() would not do, as it is
    // also false for a picker whose section is merely not on show.
    QVERIFY(editor<ParColor2>(8026)->findChild<QtColorPicker *>("col1")->isHidden());
}

void TestTotalizer::slidersHaveTheirRanges_data()
{
    // Where a parameter is repeated, the rows pick single records, often the first or last: 7208
    // is coin 16, 7058 the last washing cost and 7064 the first drying cost.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("coin value") << 7208 << 1 << 10000;
    QTest::newRow("button jitter") << 7176 << 1 << 100;
    QTest::newRow("relay pulse") << 7168 << 10 << 10000;
    QTest::newRow("program 15 time") << 7092 << 0 << 3600;
    QTest::newRow("program 16 price") << 7062 << 0 << 10000;
    QTest::newRow("default price") << (0x8000 | 232) << 0 << 3600;
    QTest::newRow("washing cost") << 7058 << 0 << 10000;
    QTest::newRow("drying cost") << 7064 << 0 << 10000;
    QTest::newRow("fiscal value") << 6988 << 1 << 200;
    QTest::newRow("idle view timeout") << 7488 << 0 << 600;
    QTest::newRow("selection reset") << 7166 << 0 << 3600;
    QTest::newRow("credit loading") << 7164 << 0 << 3600;
    QTest::newRow("message display") << 7160 << 0 << 3600;
}

void TestTotalizer::slidersHaveTheirRanges()
{
    QFETCH(int, id);
    QFETCH(int, min);
    QFETCH(int, max);
    chooseOffline();
    auto *slider = editor<ParSlider2>(id);
    QVERIFY(slider);
    QCOMPARE(slider->form->spin->minimum(), min);
    QCOMPARE(slider->form->spin->maximum(), max);
}

void TestTotalizer::erasedImageGetsTheDefaults_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::newRow("coin validator options") << 7212 << 0x00FF;
    QTest::newRow("coin channel inhibit") << 7210 << 0;
    QTest::newRow("coin 1 value") << 7178 << 100;
    QTest::newRow("coin 16 value") << 7208 << 100;
    QTest::newRow("button jitter") << 7176 << 30;
    QTest::newRow("button signal invert") << 7174 << 0x0800;
    QTest::newRow("relay signal invert") << 7172 << 0;
    QTest::newRow("relay pulse") << 7168 << 500;
    QTest::newRow("program 3 button input") << 7132 << 0x0400;
    QTest::newRow("program 3 relays") << 7100 << 0x0004;
    QTest::newRow("program 6 button input") << 7138 << 0x2000;
    QTest::newRow("program 6 relays") << 7106 << 0x0020;
    QTest::newRow("program 7 button input") << 7140 << 0;
    QTest::newRow("program 7 relays") << 7108 << 0;
    QTest::newRow("program 15 time") << 7092 << 0;
    QTest::newRow("program 16 price") << 7062 << 100;
    QTest::newRow("operator mode button") << 7170 << 0x2000;
    QTest::newRow("first washing cost") << 7032 << 600;
    QTest::newRow("last drying cost") << 7090 << 600;
    QTest::newRow("fiscal channel") << 6990 << 0x0020;
    QTest::newRow("fiscal value") << 6988 << 100;
    QTest::newRow("idle view 4 timeout") << 7488 << 5;
    QTest::newRow("selection reset") << 7166 << 5;
    QTest::newRow("credit loading") << 7164 << 30;
    QTest::newRow("credit flags") << 7162 << 0;
    QTest::newRow("message display") << 7160 << 3;
    QTest::newRow("operator background mode") << 7214 << 2;
    QTest::newRow("operator background colour")
        << 7216 << int(ColorCode::fromRgb(qRgb(128, 0, 0)));
    QTest::newRow("out of order background colour")
        << 7350 << int(ColorCode::fromRgb(qRgb(128, 0, 0)));
    QTest::newRow("idle view 3 background colour")
        << 7504 << int(ColorCode::fromRgb(qRgb(0, 0, 128)));
    QTest::newRow("idle view 3 background second colour")
        << 7506 << int(ColorCode::fromRgb(qRgb(192, 0, 192)));
    QTest::newRow("credit background mode") << 8028 << 2;
    QTest::newRow("timer background colour")
        << 8044 << int(ColorCode::fromRgb(qRgb(0, 0, 128)));
    QTest::newRow("operator line 3 position") << 7240 << 40;
    QTest::newRow("idle view 2 line 16 position") << 7642 + 15 * 8 + 4 << 300;
    QTest::newRow("timer line 2 colour") << 8058 << int(ColorCode::fromRgb(qRgb(255, 255, 255)));
    QTest::newRow("operator line 1 font and alignment") << 7226 << 0x0201;
    QTest::newRow("idle view 4 line 2 font and alignment") << 7898 + 8 + 6 << 0x0200;
    QTest::newRow("text colour keeps erased") << 8026 << 0xFFFF;
    QTest::newRow("required text keeps erased") << 8034 << 0xFFFF;
    QTest::newRow("timer colour keeps erased") << 8178 << 0xFFFF;
    // The texts are packed from offset 0 in the order their editors were built: program
    // names (empty), then the views' lines.
    QTest::newRow("program name is empty") << 7000 << 0;
    QTest::newRow("first text at pool start") << 7220 << 7220;
    QTest::newRow("out of order text behind OPERATOR") << 7354 << 7354 - 9;
    QTest::newRow("idle view 1 text behind OUT OF ORDER") << 7514 << 7514 - 22;
    QTest::newRow("idle view 2 text") << 7642 << 7642 - 34;
    QTest::newRow("timer text behind the idle views") << 8048 << 8048 - 70;
    QTest::newRow("server url behind Washing") << 6998 << 6998 - 78;
    QTest::newRow("password is empty") << 6994 << 0;
    // The system flag of an image chosen offline is clear.
    QTest::newRow("header marker") << 8180 << 0x0001;
}

void TestTotalizer::erasedImageGetsTheDefaults()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    // The rows only read the image, so they need no fresh window each; a new one is opened only
    // when shareRows() returns false.
    if (!shareRows())
        chooseOffline();
    QCOMPARE(int(image(offset)), value);
}

void TestTotalizer::erasedImageGetsTheDefaultTexts()
{
    // The address must be stored before the model is chosen, as the default texts are in the image
    // by the time chooseOffline() returns. The model appends "/rem" to it for the URL text.
    QSettings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat)
        .setValue(DevVqControler3_0::remoteServerKey, "http://laundry.test");
    chooseOffline();
    const char *pool = reinterpret_cast<char *>(model()->cfgImage);
    // The lengths count the terminating NUL of each literal, so the comparison also proves that
    // each text is closed before the next one begins.
    QCOMPARE(QByteArray(pool, 9), QByteArray("OPERATOR", 9));
    QCOMPARE(QByteArray(pool + 9, 13), QByteArray("OUT OF ORDER", 13));
    QCOMPARE(QByteArray(pool + 22, 12), QByteArray("INSERT COIN", 12));
    QCOMPARE(QByteArray(pool + 70, 8), QByteArray("Washing", 8));
    QCOMPARE(editor<ParText>(6998)->ui->lineEdit->text(), QString("http://laundry.test/rem"));
    QCOMPARE(QByteArray(pool + 78), QByteArray("http://laundry.test/rem"));
    QCOMPARE(editor<ParText>(7898)->ui->lineEdit->text(), QString("INSERT COIN"));
    QCOMPARE(editor<ParText>(7906)->ui->lineEdit->text(), QString());
}

void TestTotalizer::boardVersionDecidesTheLayout_data()
{
    QTest::addColumn<int>("version");   // 0: offline
    QTest::addColumn<bool>("costs");
    QTest::addColumn<Bits>("creditFlags");
    const Bits basic{0x01, 0x02, 0x04, 0x08, 0x10};
    // basic is copied before a flag is appended, since << changes the list it is applied to. The
    // outer parentheses keep the flag in the list; without them it would be streamed into the row
    // as another column.
    QTest::newRow("offline") << 0 << true << (Bits(basic) << 0x0100);
    // The version word has the major number in its high byte and the minor in its low byte. Flags
    // do not just accumulate: 0x20 and 0x40 exist in 3.01 and 3.02 only, 0x80 in 3.03 only and
    // 0x0100 in 3.04.
    QTest::newRow("3.00") << 0x0300 << false << basic;
    QTest::newRow("3.01") << 0x0301 << false << (Bits(basic) << 0x20 << 0x40);
    QTest::newRow("3.02") << 0x0302 << true << (Bits(basic) << 0x20 << 0x40);
    QTest::newRow("3.03") << 0x0303 << true << (Bits(basic) << 0x80);
    QTest::newRow("3.04") << 0x0304 << true << (Bits(basic) << 0x0100);
}

void TestTotalizer::boardVersionDecidesTheLayout()
{
    QFETCH(int, version);
    QFETCH(bool, costs);
    QFETCH(Bits, creditFlags);
    if (version)
        connectBoard(quint16(version));
    else
        chooseOffline();

    QCOMPARE(sectionTitles().contains("Costs"), costs);
    QCOMPARE(sectionTitles().size(), costs ? 13 : 12);
    // Programs 15 and 16 always keep their price and time.
    for (int k = 0; k < 16; ++k) {
        // A program has its own price and time when there is no "Costs" section, or when it is
        // program 15 or 16, that is k of 14 or 15. Otherwise the same address is edited in
        // "Costs".
        const bool own = !costs || k >= 14;
        for (int id : {7032 + 2 * k, 7064 + 2 * k}) {
            ParSlider2 *slider = editor<ParSlider2>(id);
            // own || costs holds for each version and program, so the slider must exist in every
            // layout; only its place changes. The next check tests the pointer again before using
            // it, and compares the parent with section 2, which is "Costs" where that exists.
            QCOMPARE(slider != nullptr, own || costs);
            QCOMPARE(slider && slider->parentWidget() != section(2), own);
        }
    }
    auto *flags = editor<ParBitmask>(7162);
    QCOMPARE(offered(flags), creditFlags);
    // Every flag is named, so they stand in one column.
    for (QPushButton *b : flags->findChildren<QPushButton *>())
        QVERIFY(!b->text().isEmpty());
    // The last button stands for the highest flag on offer, so its caption shows that the version
    // picked the right name as well as the right bit. The final case is 0x10, which ends the list
    // for 3.00.
    QCOMPARE(flags->findChildren<QPushButton *>().last()->text(),
             QString(creditFlags.last() == 0x0100  ? "Alternative currency"
                     : creditFlags.last() == 0x80 ? "Autostart the first program"
                     : creditFlags.last() == 0x40 ? "Program counters are ressetable"
                                                  : "Select program without enough credit"));
}

void TestTotalizer::labels_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    const QString wash = "Cost for wahing time %1 %2 minutes [cents]";
    const QString dry = "Cost for drying time %1 %2 minutes [cents]";
    // The costs rise in steps of ten minutes, with the step taken from the offset halved. 7035 is
    // 3 bytes in, which rounds down to index 1 and gives "under 20"; 7056 is index 12, "under
    // 130". The last entry, index 13, repeats 130 with "over".
    QTest::newRow("3.02 first washing cost") << 0x0302 << 7032 << wash.arg("under").arg(10);
    QTest::newRow("3.02 odd id of a cost") << 0x0302 << 7035 << wash.arg("under").arg(20);
    QTest::newRow("3.02 step 13") << 0x0302 << 7056 << wash.arg("under").arg(130);
    QTest::newRow("3.02 last washing cost") << 0x0302 << 7058 << wash.arg("over").arg(130);
    QTest::newRow("3.02 program 15 price") << 0x0302 << 7060 << "Price";
    QTest::newRow("3.02 first drying cost") << 0x0302 << 7064 << dry.arg("under").arg(10);
    QTest::newRow("3.02 last drying cost") << 0x0302 << 7090 << dry.arg("over").arg(130);
    QTest::newRow("3.02 program 15 time") << 0x0302 << 7092 << "Time [sec]";
    QTest::newRow("3.04 drying cost") << 0x0304 << 7070 << dry.arg("under").arg(40);
    QTest::newRow("3.01 price") << 0x0301 << 7032 << "Price";
    QTest::newRow("3.01 last price") << 0x0301 << 7058 << "Price";
    QTest::newRow("3.00 time") << 0x0300 << 7064 << "Time [sec]";
    QTest::newRow("3.01 time") << 0x0301 << 7090 << "Time [sec]";

    const int v = 0x0304;
    QTest::newRow("fiscal value") << v << 6988 << "Value [cents]";
    QTest::newRow("between the fiscal values") << v << 6989 << "Parameter 6989";
    QTest::newRow("server url") << v << 6998 << "Server URL";
    QTest::newRow("last name") << v << 7031 << "Name";
    QTest::newRow("relays") << v << 7126 << "Relays to turn on";
    QTest::newRow("button input") << v << 7128 << "Button input";
    QTest::newRow("message display") << v << 7160 << "Message display time [sec]";
    QTest::newRow("7161 falls back") << v << 7161 << "Parameter 7161";
    QTest::newRow("credit flags") << v << 7162 << "Credit flags";
    QTest::newRow("jitter") << v << 7176 << "Button jitter [ms]";
    QTest::newRow("coin 1") << v << 7178 << "Coin 1 value [cents]";
    QTest::newRow("coin 16") << v << 7208 << "Coin 16 value [cents]";
    QTest::newRow("options") << v << 7212 << "Options";
    QTest::newRow("7213 falls back") << v << 7213 << "Parameter 7213";
    QTest::newRow("operator background") << v << 7214 << "Operator view background";
    QTest::newRow("inside operator background") << v << 7216 << "Parameter 7216";
    QTest::newRow("operator line 1") << v << 7220 << "Operator view line 1";
    QTest::newRow("operator line 11") << v << 7300 << "Operator view line 11";
    QTest::newRow("operator line 16 last byte") << v << 7347 << "Operator view line 16";
    QTest::newRow("out of order background") << v << 7348 << "Out of order view background";
    QTest::newRow("out of order line 1") << v << 7354 << "Out of order view line 1";
    QTest::newRow("view timeout") << v << 7488 << "View timeout [sec]";
    QTest::newRow("idle background") << v << 7508 << "Idle view background";
    QTest::newRow("idle line 1") << v << 7514 << "Idle view line 1";
    QTest::newRow("second idle view line 2") << v << 7650 << "Idle view line 2";
    QTest::newRow("last idle line") << v << 8018 << "Idle view line 16";
    QTest::newRow("text color") << v << 8026 << "Text color";
    QTest::newRow("8027 falls back") << v << 8027 << "Parameter 8027";
    QTest::newRow("coins view background") << v << 8028 << "Coins view background";
    QTest::newRow("remaining time") << v << 8040 << "Remaining time";
    QTest::newRow("timer background") << v << 8042 << "Timer view background";
    QTest::newRow("timer line 1") << v << 8048 << "Timer view line 1";
    QTest::newRow("timer line 16") << v << 8168 << "Timer view line 16";
    QTest::newRow("timer colour") << v << 8176 << "Timer";
    QTest::newRow("program colour") << v << 8178 << "Program";
    QTest::newRow("non-volatile") << v << 33000 << "Default price [cents]";
    QTest::newRow("header") << v << 8180 << "Parameter 8180";
}

void TestTotalizer::labels()
{
    QFETCH(int, version);
    QFETCH(int, id);
    QFETCH(QString, text);
    // label() needs no window or board, only the version, which must be set before the call
    // because the ids from 7032 to 7091 mean costs from 3.02 on and program prices or times before
    // that.
    DevVqControler3_0 totalizer(nullptr);
    totalizer.ver[0] = quint16(version);
    QCOMPARE(totalizer.label(unsigned(id)), text);
}

void TestTotalizer::repeatedRecordsShareTheirHelp_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("folded");
    QTest::newRow("program 8 name") << 7014 << 7000;
    QTest::newRow("washing cost step 8") << 7046 << 7032;
    QTest::newRow("program 16 time") << 7094 << 7064;
    QTest::newRow("program 2 relays") << 7098 << 7096;
    QTest::newRow("program 16 button") << 7158 << 7128;
    QTest::newRow("coin 16") << 7208 << 7178;
    QTest::newRow("operator line 11 colour") << 7302 << 7222;
    QTest::newRow("out of order line 2 font") << 7368 << 7360;
    QTest::newRow("idle view 4 timeout") << 7488 << 7482;
    QTest::newRow("idle view 4 background colour") << 7510 << 7492;
    QTest::newRow("idle view 4 background mode") << 7508 << 7490;
    QTest::newRow("idle view 2 line 1") << 7642 << 7514;
    QTest::newRow("idle view 4 line 16 position") << 8022 << 7518;
    QTest::newRow("timer line 3") << 8064 << 8048;
    QTest::newRow("credit loading is its own") << 7164 << 7164;
    QTest::newRow("operator background is its own") << 7214 << 7214;
    QTest::newRow("non-volatile is its own") << 33000 << 33000;
}

void TestTotalizer::repeatedRecordsShareTheirHelp()
{
    QFETCH(int, id);
    QFETCH(int, folded);
    chooseOffline();
    // Each first field gets a text of its own, so a wrong fold shows.
    QTemporaryDir dir;
    QFile file(dir.filePath("help"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The id under test is written too, with its own number as the text. If help() looked it up
    // without folding, it would find "Help of 7014" where "Help of 7000" is expected, and not just
    // an empty text.
    for (int key : {7000, 7032, 7064, 7096, 7128, 7164, 7178, 7214, 7222, 7360, 7482, 7490, 7492,
                    7514, 7518, 8048, 33000, id})
        file.write(QString("%1\nHelp of %1\n---\n").arg(key).toUtf8());
    // Closing flushes the buffered text to disk; loadHelp() opens the file by name and could
    // otherwise read an incomplete one.
    file.close();
    model()->loadHelp(file.fileName());
    QCOMPARE(model()->help(unsigned(id)), QString("Help of %1").arg(folded));
}

void TestTotalizer::infoLinkOfAnIdleViewLineShowsTheFirstViewsText()
{
    chooseOffline();
    DeviceCfg::helpText[7514] = "First idle line";
    auto *line = editor<ParText>(7642);   // line 1 of idle view 2
    QVERIFY(line);
    // The signal is emitted directly in place of a click on the link. The link names 7642, but
    // help is set only for 7514, so the right text can appear only if the id is folded on this
    // path too.
    emit line->findChild<QLabel *>("label")->linkActivated("#ln7642");
    QVERIFY(window->helpWindow);
    QCOMPARE(window->helpWindow->text(), QString("First idle line"));
}

void TestTotalizer::editReachesTheBoard_data()
{
    // code is the kind of frame expected: 0x04 for a write to the configuration memory and 0x07
    // for a non-volatile value, whose address is the id without the 0x8000 bit.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("slider") << "slider" << 0x04 << 7176 << QByteArray("\x37\x00", 2);
    // Numbers travel low byte first, so 1000, or 0x03E8, is sent as E8 03. Colours go the other
    // way round: red is sent as F8 00 and blue as 00 1F.
    QTest::newRow("cost") << "cost" << 0x04 << 7090 << QByteArray("\xe8\x03", 2);
    QTest::newRow("bitmask") << "bitmask" << 0x04 << 7210 << QByteArray("\x04\x00", 2);
    QTest::newRow("fiscal channel") << "fiscal" << 0x04 << 6990 << QByteArray("\x20\x00", 2);
    // Changing only the mode sends the whole record of three words in one frame. The mode becomes
    // 1 and both colours stay 0, as the board had them.
    QTest::newRow("background") << "background" << 0x04 << 7490
                                << QByteArray::fromHex("010000000000");
    QTest::newRow("single colour") << "colour" << 0x04 << 8026 << QByteArray("\xf8\x00", 2);
    QTest::newRow("second colour of a pair")
        << "colour1" << 0x04 << 8040 << QByteArray("\x00\x1f", 2);
    // 8054 is the last word of the timer view's first line, 8048 + 6. The font is its low byte, so
    // index 2 is sent as 02 00 with the alignment in the high byte still 0.
    QTest::newRow("line font") << "font" << 0x04 << 8054 << QByteArray("\x02\x00", 2);
    QTest::newRow("non-volatile value") << "nvm" << 0x07 << 232 << QByteArray("\xc8\x00", 2);
}

void TestTotalizer::editReachesTheBoard()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    connectBoard(0x0304);

    if (kind == "slider") {
        editor<ParSlider2>(7176)->form->spin->setValue(55);
    } else if (kind == "cost") {
        editor<ParSlider2>(7090)->form->spin->setValue(1000);
    } else if (kind == "bitmask") {
        button(editor<ParBitmask>(7210), 0x0004)->click();
    } else if (kind == "fiscal") {
        QPushButton *five = button(editor<ParBitmask>(6990), 0x0020);
        QCOMPARE(five->text(), QString("5"));
        five->click();
    } else if (kind == "background") {
        auto *mode = editor<ParBackground>(7490)->findChild<QComboBox *>("mode");
        QCOMPARE(mode->count(), 2);
        mode->setCurrentIndex(mode->findData(1));   // Solid
    } else if (kind == "colour") {
        // Emitting the picker's signal stands in for choosing a colour, so no popup has to be
        // opened and operated.
        emit editor<ParColor2>(8026)->findChild<QtColorPicker *>("col0")
            ->colorChanged(QColor(255, 0, 0));
    } else if (kind == "colour1") {
        // The editor is looked up by the first address of the pair, 8038; its second picker
        // belongs to the word after it, so the write is expected at 8040.
        emit editor<ParColor2>(8038)->findChild<QtColorPicker *>("col1")
            ->colorChanged(QColor(0, 0, 255));
    } else if (kind == "font") {
        editor<ParText>(8048)->ui->font->setCurrentIndex(2);
    } else if (kind == "nvm") {
        editor<ParSlider2>(0x8000 | 232)->form->spin->setValue(200);
    }

    expectWrites(code, {address}, {bytes});
}

void TestTotalizer::creditFlagOfAnotherVersionIsClearedByTheNextEdit()
{
    // 0x0080 is the autostart flag of version 3.03; 3.04 does not offer it.
    connectBoard(0x0304, 7162, 0x0085);
    auto *flags = editor<ParBitmask>(7162);
    QCOMPARE(pressed(flags), (Bits{0x01, 0x04}));
    button(flags, 0x0002)->click();
    const QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
    QCOMPARE(sent.size(), 1);
    // In a received frame the address is the word at byte 2, and the data starts at byte 4.
    QCOMPARE(word(sent[0], 2), 7162);
    QCOMPARE(word(sent[0], 4), 0x0007);
}

void TestTotalizer::namesAndSecretsTravelThroughThePool()
{
    connectBoard(0x0304);
    auto *password = editor<ParText>(6994);
    QCOMPARE(password->ui->lineEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(editor<ParText>(6996)->ui->lineEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(editor<ParText>(6992)->ui->lineEdit->echoMode(), QLineEdit::Normal);
    QCOMPARE(editor<ParText>(6998)->ui->lineEdit->echoMode(), QLineEdit::Normal);

    // The board's words are 0 (no text); the pool starts at offset 0 below the words.
    auto *name = editor<ParText>(7002);   // program 2
    name->ui->lineEdit->setText("WASH");
    // setText() clears the modified flag of a line edit, as for any change made by the program.
    // Setting it again before editingFinished makes the change look like typed input.
    name->ui->lineEdit->setModified(true);
    emit name->ui->lineEdit->editingFinished();
    QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
    // A changed text needs two writes: first the packed pool from address 0, then the word of the
    // text. The word 7002 at address 7002 means a distance of 7002 back, which is pool offset 0.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(word(sent[0], 2), 0);
    QCOMPARE(sent[0].mid(4), QByteArray("WASH", 5));
    QCOMPARE((Bits{word(sent[1], 2), word(sent[1], 4)}), (Bits{7002, 7002}));

    // A secret is stored as typed; it comes after the names and views in the pool.
    board->clearFrames();
    password->ui->lineEdit->setText("s3cr\xc3\xa9t");
    password->ui->lineEdit->setModified(true);
    emit password->ui->lineEdit->editingFinished();
    sent = board->received(SimBoard::Frame::Udp);
    QCOMPARE(sent.size(), 2);
    // The pool is packed again from the start, so "WASH" with its NUL is sent too. The password
    // follows at offset 5, which makes its word 6994 - 5. The accented letter is two bytes in
    // UTF-8, so the password takes 8 bytes with its NUL and the pool 13.
    QCOMPARE(sent[0].mid(4), QByteArray("WASH\0s3cr\xc3\xa9t", 13));
    QCOMPARE((Bits{word(sent[1], 2), word(sent[1], 4)}), (Bits{6994, 6994 - 5}));
    QCOMPARE(board->cfg.mid(5, 8), QByteArray("s3cr\xc3\xa9t", 8));
}

void TestTotalizer::textsFillThePoolButNeverPastIt()
{
    chooseOffline();
    QList<ParText *> texts = window->ui->scrollAreaWidgetContents->findChildren<ParText *>();
    // 16 program names, 16 lines for each of the seven views that have lines, and 4 WiFi texts
    // make 132.
    QCOMPARE(texts.size(), 132);
    // Everything above the pool but the texts' own words stays as it is.
    auto values = [&] {
        // The copy starts at 6988, the first byte above the pool, so positions in it are image
        // addresses less 6988. The texts' words are blanked because packing rewrites them; any
        // other difference would mean that a text ran over into the values.
        QByteArray bytes(reinterpret_cast<char *>(model()->cfgImage) + 6988, 8192 - 6988);
        for (ParText *t : texts) {
            const int at = int(reinterpret_cast<unsigned char *>(t->textSlot.offsetWord)
                               - model()->cfgImage) - 6988;
            bytes[at] = bytes[at + 1] = '\0';
        }
        return bytes;
    };
    const QByteArray before = values();
    for (ParText *t : texts)
        t->ui->lineEdit->setText(QString(50, QLatin1Char('N')));
    // 132 texts of 51 bytes fit the 6988 bytes of the pool.
    texts.first()->textSlot.setText(texts.first()->ui->lineEdit);
    for (ParText *t : texts)
        QVERIFY(*t->textSlot.offsetWord != 0);

    // A text that would pass offset 6987 is refused, once, and later texts that fit are
    // still stored.
    texts[0]->ui->lineEdit->setText(QString(3000, QLatin1Char('A')));
    texts[1]->ui->lineEdit->setText(QString(3000, QLatin1Char('B')));
    texts[2]->ui->lineEdit->setText(QString(1000, QLatin1Char('C')));
    for (int i = 3; i < texts.size(); ++i)
        texts[i]->ui->lineEdit->setText(QString(6, QLatin1Char('D')));
    const QStringList boxes = acceptMessageBoxes(
        [&] { texts[0]->textSlot.setText(texts[0]->ui->lineEdit); }, Shown::Text);
    QCOMPARE(boxes, QStringList{QCoreApplication::translate("QObject", "Text buffer overflow")});
    // A refused text gets the word 0, the same as an empty one, and uses no space in the pool.
    // Packing goes on with the next text.
    QCOMPARE(*texts[2]->textSlot.offsetWord, quint16(0));
    for (int i = 3; i < texts.size(); ++i)
        QVERIFY(*texts[i]->textSlot.offsetWord != 0);
    QCOMPARE(values(), before);
    // Text 1 starts at pool offset 0 and text 2 right behind it at 3001, so the texts before the
    // refused one keep their normal places.
    QCOMPARE(image(7000), quint16(7000));
    QCOMPARE(image(7002), quint16(7002 - 3001));
}

// This macro supplies main() with an application object for the widgets. The .moc file has to be
// included below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTotalizer)
#include "tst_totalizer.moc"
