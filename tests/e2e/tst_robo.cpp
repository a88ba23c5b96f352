/*
 * Runs the Robo controller's interface against a simulated board whose memory the tests can fill
 * and read back. connectBoard() starts such a board, opens the dialog and waits for the
 * connection; the tests then look at the built sections, the configuration image or the frames the
 * board received. Table tests ask shareRows() whether the board of an earlier row still serves and
 * connect only if not. Others need no board and take the model from the DeviceCfg list. Ids double
 * as byte offsets into the 8192-byte image: text pool below 6864, arrays and texts' words from
 * there up.
 */
#include "colorcode.h"
#include "devvqcontrolerrobo1_0.h"
#include "familyfixture.h"
#include "netguard.h"
#include "qtcolorpicker.h"
#include "ui_parslider2.h"
#include "ui_partext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstring>

using namespace family;

namespace {

// The help texts the tests give the family, in the authoring folder beside the working
// directory: every id has its own text, so a folded id shows which text it got.
const int helpIds[] = {6864, 6866, 6890, 7088, 7090, 7118, 7136, 7142, 7150, 7488, 7600,
                       7622, 7626, 7890, 8134, 8140, 8158, 8164, 7122};

// Both the help file and the expectations get their wording here, so a comparison can fail only
// over which id was chosen.
QString helpOf(int id)
{
    return QString("Help of %1").arg(id);
}

} // namespace

// The Robo controller's interface against a simulated board.
class TestRobo : public FamilyTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void onlyItsBoardBuildsIt();
    void sectionsFollowTheTables_data();
    void sectionsFollowTheTables();
    void recordGroupsHoldTheirFields_data();
    void recordGroupsHoldTheirFields();
    void erasedImageGetsTheDefaults_data();
    void erasedImageGetsTheDefaults();
    void erasedLinesGetTheirTexts_data();
    void erasedLinesGetTheirTexts();
    void labels_data();
    void labels();
    void repeatedRecordsShareTheirHelp_data();
    void repeatedRecordsShareTheirHelp();
    void infoLinkOfARecordFieldShowsTheFirstRecordsText();

    void editReachesTheBoard_data();
    void editReachesTheBoard();
    void programNameGoesBelowTheArrays();
    void textsFillThePoolButNeverReachTheArrays();

private:
    // The default fill of zero gives a board without texts, since a text word of 0 means no text.
    // Pass '\xff' to get an erased memory, which makes the interface put its defaults in the
    // image.
    void connectBoard(char fill = '\0', QByteArray *built = nullptr);
    // The cast is unchecked. It holds once connectBoard() has verified the type of
    // DeviceCfg::current, and must not be used while current is null.
    DevVqControlerRobo1_0 *model() const
    {
        return static_cast<DevVqControlerRobo1_0 *>(DeviceCfg::current);
    }

    // Holds two sibling folders, vqConfigurator for the help file and work as current directory,
    // and removes both when the test object is destroyed.
    QTemporaryDir root;
    QString startDir;
    // The image as the interface left it, for the rows that share one erased board.
    QByteArray erasedBuilt;
};

// Builds the folder layout before a dialog exists, because the help file is found relative to the
// current directory. A failure here makes Qt Test skip the test functions.
void TestRobo::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath("vqConfigurator"));
    QVERIFY(QDir(root.path()).mkpath("work"));
    QFile help(root.filePath("vqConfigurator/help_robo_bg"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    // Each entry is the id on a line, its text on the next and a line of three dashes, for example
    // 6864, "Help of 6864", "---".
    for (int id : helpIds)
        help.write(QString("%1\n%2\n---\n").arg(id).arg(helpOf(id)).toUtf8());
    help.close();
    // Remembered before the change, so that cleanupTestCase() can go back.
    startDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.filePath("work")));
}

void TestRobo::cleanupTestCase()
{
    // Leaves the temporary tree before root's destructor deletes it; some platforms refuse to
    // remove a directory that is the current one.
    QDir::setCurrent(startDir);
}

void TestRobo::init()
{
    startClean();
}

void TestRobo::cleanup()
{
    closeAll();
}

// A board of the family whose memory is all fill. built gets the image as the
// interface left it, before the board's memory is read over it.
void TestRobo::connectBoard(char fill, QByteArray *built)
{
    // The same three numbers that onlyItsBoardBuildsIt() expects isCompatible() to accept; with
    // others the dialog would not build this model.
    QVERIFY(startBoard(0x0100, 0x0100, 0x0400, fill));
    window = std::make_unique<MainDialog>();
    // Hooked up before show() and waitConnected(), as the moment to catch passes during the
    // connection.
    if (built) {
        // The bar is reset to 0 once the interface stands, before the first read.
        connect(window->ui->progressBar, &QProgressBar::valueChanged, window.get(), [=] {
            // The bar changes many times, and the empty check keeps the first image only. A caller
            // that reuses its array must therefore clear it first. The lambda copies the pointer,
            // so the array has to outlive the window.
            if (built->isEmpty() && DeviceCfg::current)
                *built = QByteArray(reinterpret_cast<char *>(model()->cfgImage), 8192);
        });
    }
    window->show();
    waitConnected();
    // A failed check inside waitConnected() returns only from that function, so the failure has to
    // be asked for here before current is used.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(qobject_cast<DevVqControlerRobo1_0 *>(DeviceCfg::current));
    if (built)
        QCOMPARE(built->size(), 8192);
    // Forgets the traffic of the connection, so that a test counts just the frames its own edits
    // cause.
    board->clearFrames();
}

// No board is started here. The model must be absent from the buttons offered for choosing by hand
// and still stand in the DeviceCfg list, where it accepts its own version triple and rejects one
// that differs by one in the first or the last number.
void TestRobo::onlyItsBoardBuildsIt()
{
    window = std::make_unique<MainDialog>();
    window->show();
    QStringList offered;
    for (QPushButton *b : modelButtons())
        offered << b->text();
    QVERIFY(!offered.isEmpty());
    QVERIFY(!offered.contains("vqControler - Robo"));

    DevVqControlerRobo1_0 *robo = nullptr;
    for (DeviceCfg *m = DeviceCfg::first; m; m = m->nextModel) {
        if (auto *r = qobject_cast<DevVqControlerRobo1_0 *>(m))
            robo = r;
    }
    QVERIFY(robo);
    QVERIFY(robo->isCompatible(0x0100, 0x0100, 0x0400));
    QVERIFY(!robo->isCompatible(0x0101, 0x0100, 0x0400));
    QVERIFY(!robo->isCompatible(0x0100, 0x0100, 0x0401));
    // Nothing is recorded: the model keeps its own triple.
    QCOMPARE((QList<int>{robo->ver[0], robo->ver[1], robo->ver[2]}),
             (QList<int>{0x0100, 0x0100, 0x0400}));
}

// Lists the editors in the order they must be built, which is part of the comparison. The ids
// follow from the layout: a record of one word advances by 2, a text line by 8, a background by 6.
void TestRobo::sectionsFollowTheTables_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Editors>("editors");

    const QString slider = "ParSlider2", mask = "ParBitmask", bgr = "ParBackground",
                  colour = "ParColor2", text = "ParText";
    Editors coins{{mask, 7122}, {mask, 7120}};
    Editors notes{{mask, 7086}, {mask, 7084}};
    for (int k = 0; k < 16; ++k) {
        coins << qMakePair(slider, 7088 + 2 * k);
        notes << qMakePair(slider, 7052 + 2 * k);
    }
    QTest::newRow("coin validator") << 0 << "Coin validator" << coins;
    QTest::newRow("banknote validator") << 1 << "Banknote validator" << notes;
    QTest::newRow("hoppers") << 2 << "Hoppers" << Editors{{slider, 7050}, {slider, 7048}};

    Editors programs{{slider, 7046}, {mask, 7044}, {mask, 7042}};
    // The fields of a program lie in five parallel arrays, so its editors have ids far apart.
    // Program 16 (k = 15) has name 6970, sliders 7002 and 6938, and masks 7034 and 6894.
    for (int k = 0; k < 16; ++k) {
        programs << qMakePair(text, 6940 + 2 * k) << qMakePair(slider, 6972 + 2 * k)
                 << qMakePair(slider, 6908 + 2 * k) << qMakePair(mask, 7004 + 2 * k)
                 << qMakePair(mask, 6864 + 2 * k);
    }
    QTest::newRow("programs") << 3 << "Programs, Buttons and Relays" << programs;
    QTest::newRow("timeouts") << 4 << "Timeout delays"
                              << Editors{{slider, 7040}, {slider, 7038}, {slider, 7036}};
    QTest::newRow("fiscal") << 5 << "Fiscal signals" << Editors{{mask, 6898}, {slider, 6896}};
    QTest::newRow("startup") << 6 << "Statup view"
                             << Editors{{bgr, 8174}, {colour, 8172}, {colour, 8168}};

    auto lines = [&](Editors before, int first, int count) {
        for (int j = 0; j < count; ++j)
            before << qMakePair(text, first + 8 * j);
        return before;
    };
    QTest::newRow("out of order") << 7 << "Out of order view"
                                  << lines({{bgr, 7482}}, 7354, 16);
    QTest::newRow("limited") << 8 << "Limited function view" << lines({{bgr, 7616}}, 7488, 16);
    // The four idle views repeat one layout: 16 lines take 128 bytes, so view 4 starts at 7622 +
    // 384 = 8006. Its background is at 8152 and its timeout at 8164.
    for (int v = 0; v < 4; ++v) {
        QTest::newRow(qPrintable(QString("idle %1").arg(v + 1)))
            << 9 + v << QString("Idle view %1").arg(v + 1)
            << lines({{slider, 8158 + 2 * v}, {bgr, 8134 + 6 * v}}, 7622 + 128 * v, 16);
    }
    QTest::newRow("credit") << 13 << "Credit view"
                            << Editors{{bgr, 7348}, {colour, 7346}, {colour, 7344}};
    QTest::newRow("prepare") << 14 << "Prepare view"
                             << lines({{bgr, 7336}, {colour, 7206}}, 7208, 16);
    QTest::newRow("wash") << 15 << "Wash view" << lines({{bgr, 7200}, {colour, 7134}}, 7136, 8);
    QTest::newRow("card") << 16 << "Card view"
                          << Editors{{bgr, 7128}, {colour, 7126}, {slider, 7124}};
}

void TestRobo::sectionsFollowTheTables()
{
    QFETCH(int, section);
    QFETCH(QString, title);
    QFETCH(Editors, editors);
    if (!shareRows())
        connectBoard();
    const auto buttons = sectionButtons();
    // Rows 0 to 16 of the table cover all 17 sections, so a new section needs a new row as well as
    // a new count.
    QCOMPARE(buttons.size(), 17);
    QCOMPARE(buttons[section]->text(), title);
    QCOMPARE(builtEditors(section), editors);
    checkLabels(section, true);
}

// Only the sections whose records get a titled box each are listed; the ids must be in the order
// of the fields inside the box.
void TestRobo::recordGroupsHoldTheirFields_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<int>>("first");   // the ids of record 1; record k adds 2k
    QTest::newRow("coins") << 0 << "Coin code %1" << QList<int>{7088};
    QTest::newRow("banknotes") << 1 << "Banknote code %1" << QList<int>{7052};
    QTest::newRow("programs") << 3 << "Program %1" << QList<int>{6940, 6972, 6908, 7004, 6864};
}

void TestRobo::recordGroupsHoldTheirFields()
{
    QFETCH(int, section);
    QFETCH(QString, title);
    QFETCH(QList<int>, first);
    if (!shareRows())
        connectBoard();
    // The options and other single fields stand outside these boxes, so the section must hold
    // exactly one box per record.
    const auto boxes = sections().at(section)->findChildren<QGroupBox *>();
    QCOMPARE(boxes.size(), 16);
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(boxes[k]->title(), title.arg(k + 1));
        QList<int> ids, expected;
        for (Par *e : boxes[k]->findChildren<Par *>())
            ids << idOf(e);
        // Record 2 of the programs (k = 1) must hold 6942, 6974, 6910, 7006 and 6866, in this
        // order.
        for (int id : first)
            expected << id + 2 * k;
        QCOMPARE(ids, expected);
    }
}

// Expected words after the interface met a memory of 0xFF bytes. A field without a default stays
// 0xFFFF, while one whose default is nothing becomes 0, so the two cases need separate rows.
void TestRobo::erasedImageGetsTheDefaults_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::newRow("coin options") << 7122 << 0x00FF;
    QTest::newRow("coin inhibit") << 7120 << 0;
    QTest::newRow("coin value") << 7118 << 100;
    QTest::newRow("banknote options") << 7086 << 0x00FF;
    QTest::newRow("banknote value") << 7052 << 100;
    QTest::newRow("change coin") << 7050 << 100;
    QTest::newRow("low level change") << 7048 << 40;
    QTest::newRow("button jitter") << 7046 << 30;
    QTest::newRow("button invert") << 7044 << 0x0800;
    QTest::newRow("relay invert") << 7042 << 0;
    QTest::newRow("program cost") << 6972 << 1000;
    QTest::newRow("program duration") << 6938 << 60;
    // The default mask pairs a program with the relay of its own number: program 1 gets bit 0 and
    // program 6 gets bit 5, 0x0020. Program 7 already gets none.
    QTest::newRow("program 1 pulse") << 7004 << 0x0001;
    QTest::newRow("program 6 pulse") << 7014 << 0x0020;
    QTest::newRow("program 7 pulse") << 7016 << 0;
    QTest::newRow("program 16 while active") << 6894 << 0;
    QTest::newRow("reset selection") << 7040 << 10;
    QTest::newRow("prepare to enter") << 7038 << 30;
    QTest::newRow("machine in use") << 7036 << 3;
    QTest::newRow("fiscal channel") << 6898 << 0x0020;
    QTest::newRow("fiscal value") << 6896 << 100;
    QTest::newRow("idle 4 timeout") << 8164 << 5;
    QTest::newRow("card hide timeout") << 7124 << 3;
    QTest::newRow("startup background mode") << 8174 << 2;
    QTest::newRow("startup background colour 1")
        << 8176 << int(ColorCode::fromColor(QColor(0, 64, 0)));
    QTest::newRow("startup background colour 2")
        << 8178 << int(ColorCode::fromColor(QColor(32, 128, 32)));
    QTest::newRow("limited background colour 2")
        << 7620 << int(ColorCode::fromColor(QColor(128, 128, 64)));
    QTest::newRow("idle 3 background colour 1")
        << 8148 << int(ColorCode::fromColor(QColor(0, 0, 128)));
    QTest::newRow("card background mode") << 7128 << 2;
    QTest::newRow("colour pair keeps erased") << 8172 << 0xFFFF;
    QTest::newRow("single colour keeps erased") << 7346 << 0xFFFF;
    QTest::newRow("wash line 8 position") << 7136 + 56 + 4 << 140;
    QTest::newRow("wash line 8 font and alignment") << 7136 + 56 + 6 << 0x0200;
    QTest::newRow("idle 2 line 1 font and alignment") << 7750 + 6 << 0x0201;
    QTest::newRow("prepare line 16 position") << 7208 + 120 + 4 << 300;
    QTest::newRow("an empty line has no text") << 7208 + 8 << 0;
    QTest::newRow("a program without a name") << 6940 << 0;
    QTest::newRow("no layout value") << 8180 << 0xFFFF;
    QTest::newRow("header marker") << 8184 << 1;
    QTest::newRow("header marker high") << 8190 << 0;
}

// Checks the image captured before the first read, because that read replaces the defaults with
// the board's own bytes.
void TestRobo::erasedImageGetsTheDefaults()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    if (!shareRows()) {
        // Without this the capture in connectBoard() would see a filled array and keep the image
        // of an earlier board.
        erasedBuilt.clear();
        connectBoard('\xff', &erasedBuilt);
    }
    QCOMPARE(word(erasedBuilt, offset), value);
}

// Just first lines are listed, as these are the ones that get a text and the larger font.
void TestRobo::erasedLinesGetTheirTexts_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("out of order") << 7354 << "OUT OF ORDER";
    QTest::newRow("limited") << 7488 << "LIMITED FUNCTIONALITY";
    QTest::newRow("idle 1") << 7622 << "CHOOSE PROGRAM";
    QTest::newRow("idle 4") << 7622 + 384 << "CHOOSE PROGRAM";
    QTest::newRow("prepare") << 7208 << "PREPARE";
    QTest::newRow("wash") << 7136 << "Washing";
}

void TestRobo::erasedLinesGetTheirTexts()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    if (!shareRows()) {
        erasedBuilt.clear();
        connectBoard('\xff', &erasedBuilt);
    }
    const QByteArray &built = erasedBuilt;
    // The pool is reversed: a text lies below its word, inside the pool.
    const int at = line - word(built, line);
    // Also catches a line left without text: its word is 0, which makes at equal to line, and that
    // is above the pool.
    QVERIFY(at >= 0 && at < 6864);
    // Reads up to the terminating zero, so a text stored without one would fail here too.
    QCOMPARE(QString::fromUtf8(built.constData() + at), text);
    QCOMPARE(quint8(built[line + 6]), quint8(1));   // the larger font of a first line
}

// Picks ids at the edges of the ranges, where a wrong bound shows. Line numbers come from the
// distance to the first line: 7192 gives (7192 - 7136) / 8 + 1 = 8. Some odd ids take the label of
// their field, others fall back to "Parameter" and the number.
void TestRobo::labels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("relays while active, odd id") << 6895 << "Relays while active";
    QTest::newRow("fiscal channel") << 6898 << "Channel for fiscal pulses";
    QTest::newRow("fiscal odd id") << 6897 << "Parameter 6897";
    QTest::newRow("SSID") << 6900 << "SSID";
    QTest::newRow("server URL") << 6906 << "Server URL";
    QTest::newRow("program 16 name") << 6970 << "Name";
    QTest::newRow("program cost") << 6980 << "Cost [cents]";
    QTest::newRow("relays to pulse") << 7004 << "Relays to pulse";
    QTest::newRow("7037 falls back") << 7037 << "Parameter 7037";
    QTest::newRow("machine in use") << 7036 << "Timeout for machine in use message [sec]";
    QTest::newRow("banknote 1") << 7052 << "Banknote 1 value [cents]";
    QTest::newRow("banknote 16") << 7082 << "Banknote 16 value [cents]";
    QTest::newRow("banknote options") << 7086 << "Options";
    QTest::newRow("coin 1") << 7088 << "Coin 1 value [cents]";
    QTest::newRow("coin 16") << 7118 << "Coin 16 value [cents]";
    QTest::newRow("coin inhibit") << 7120 << "Coin channel inhibit";
    QTest::newRow("card timeout") << 7124 << "Card view hide timeout";
    QTest::newRow("wash timer") << 7134 << "Timer color";
    QTest::newRow("7150 is wash line 2") << 7150 << "Wash view line 2";
    QTest::newRow("wash line 8") << 7192 << "Wash view line 8";
    QTest::newRow("prepare line 1") << 7208 << "Prepare view line 1";
    QTest::newRow("prepare line 16") << 7328 << "Prepare view line 16";
    QTest::newRow("required text") << 7342 << "Required text";
    QTest::newRow("out of order line 1") << 7354 << "Out of order view line 1";
    QTest::newRow("out of order line 16") << 7474 << "Out of order view line 16";
    QTest::newRow("limited line 4") << 7512 << "Limited view line 4";
    // The 16 lines of the limited view split up: four general ones up to 7512, then pairs for six
    // conditions from 7520 on, numbered anew in each pair.
    QTest::newRow("7520 is no change line 1") << 7520 << "No change line 1";
    QTest::newRow("valid change line 2") << 7544 << "Valid change line 2";
    QTest::newRow("no banknote line 1") << 7552 << "No banknote line 1";
    QTest::newRow("valid banknote line 2") << 7576 << "Valid banknote line 2";
    QTest::newRow("no coin line 1") << 7584 << "No coin line 1";
    QTest::newRow("7600 is valid coin line 1") << 7600 << "Valid coin line 1";
    QTest::newRow("7615 is valid coin line 2") << 7615 << "Valid coin line 2";
    QTest::newRow("limited background") << 7616 << "Limited view background";
    QTest::newRow("idle 1 line 1") << 7622 << "Idle view line 1";
    QTest::newRow("idle 2 line 1") << 7750 << "Idle view line 1";
    QTest::newRow("idle 4 line 16") << 8126 << "Idle view line 16";
    QTest::newRow("idle 3 background") << 8146 << "Idle view background";
    QTest::newRow("idle 4 timeout") << 8164 << "View timeout [sec]";
    QTest::newRow("startup fail") << 8166 << "Startup fail";
    QTest::newRow("8167 falls back") << 8167 << "Parameter 8167";
    QTest::newRow("startup background") << 8174 << "Startup background";
    QTest::newRow("8180 falls back") << 8180 << "Parameter 8180";
    // Lies beyond the 8192-byte image, so just the fallback can answer.
    QTest::newRow("no non-volatile value") << 33000 << "Parameter 33000";
}

void TestRobo::labels()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    // The labels come from the model in the list, so a dialog is enough and no board is connected.
    window = std::make_unique<MainDialog>();
    DevVqControlerRobo1_0 *robo = nullptr;
    for (DeviceCfg *m = DeviceCfg::first; m; m = m->nextModel) {
        if (auto *r = qobject_cast<DevVqControlerRobo1_0 *>(m))
            robo = r;
    }
    QVERIFY(robo);
    QCOMPARE(robo->label(unsigned(id)), text);
}

// A field of a repeated record must show the help of the same field in the first record. Several
// ids, such as 7118 and 7150, have a text of their own in the file, so a lookup that skips the
// folding gets the wrong text.
void TestRobo::repeatedRecordsShareTheirHelp_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("folded");
    QTest::newRow("program 2 while active") << 6866 << 6864;
    QTest::newRow("program 14 while active") << 6890 << 6864;
    QTest::newRow("coin 2") << 7090 << 7088;
    QTest::newRow("coin 16") << 7118 << 7088;
    QTest::newRow("wash line 2") << 7150 << 7142;
    QTest::newRow("wash line 1 field") << 7142 << 7142;
    QTest::newRow("limited grouped line") << 7600 << 7488;
    QTest::newRow("idle 1 line 1 field") << 7626 << 7626;
    QTest::newRow("idle 3 line 2 field") << 7890 << 7626;
    QTest::newRow("idle 2 background") << 8140 << 8134;
    QTest::newRow("idle 4 timeout") << 8164 << 8158;
    QTest::newRow("no record") << 7122 << 7122;
}

void TestRobo::repeatedRecordsShareTheirHelp()
{
    QFETCH(int, id);
    QFETCH(int, folded);
    if (!shareRows())
        connectBoard();
    QCOMPARE(model()->help(unsigned(id)), helpOf(folded));
}

// Follows the way of a user's click, from the label's link to the help window. The help file has
// no entry for 7090, so the text can come only from 7088.
void TestRobo::infoLinkOfARecordFieldShowsTheFirstRecordsText()
{
    connectBoard();
    auto *coin = editor<ParSlider2>(7090);
    QVERIFY(coin);
    emit coin->findChild<QLabel *>("label")->linkActivated("#ln7090");
    QVERIFY(window->helpWindow);
    QCOMPARE(window->helpWindow->text(), helpOf(7088));
}

// Bytes as they must lie in the board's memory. Numbers and masks have the low byte first, 50000 =
// 0xC350 as 50 C3; colours have the high byte first, red 0xF800 as F8 00.
void TestRobo::editReachesTheBoard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("banknote value") << "slider" << 7080 << QByteArray("\x50\xc3", 2);
    // The explicit length is needed because the data holds zero bytes; without it this array would
    // end before its first byte.
    QTest::newRow("sixteenth channel") << "channel" << 7120 << QByteArray("\x00\x80", 2);
    QTest::newRow("fiscal output 4") << "fiscal" << 6898 << QByteArray("\x02\x00", 2);
    // Changing the mode sends the whole background of 6 bytes, the mode word and the words after
    // it, which are zero on this board.
    QTest::newRow("startup background") << "background" << 8174
                                        << QByteArray::fromHex("010000000000");
    QTest::newRow("single colour") << "colour" << 7346 << QByteArray("\xf8\x00", 2);
    // The second colour of a pair lies in the word below its editor's id, so the editor 8168
    // writes to 8166.
    QTest::newRow("second of a pair") << "second colour" << 8166 << QByteArray("\x07\xe0", 2);
    QTest::newRow("idle 4 line font") << "font" << 8006 + 6 << QByteArray("\x02\x00", 2);
}

void TestRobo::editReachesTheBoard()
{
    QFETCH(QString, kind);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    // Every row gets a fresh board, since an edit left over from another row would change both the
    // frames and the memory.
    connectBoard();

    if (kind == "slider") {
        editor<ParSlider2>(7080)->form->spin->setValue(50000);
    } else if (kind == "channel") {
        clickBit(editor<ParBitmask>(7120), 0x8000);
    } else if (kind == "fiscal") {
        clickBit(editor<ParBitmask>(6898), 0x0002);
    } else if (kind == "background") {
        auto *mode = editor<ParBackground>(8174)->findChild<QComboBox *>("mode");
        mode->setCurrentIndex(mode->findData(1));   // Solid
    } else if (kind == "colour") {
        emit editor<ParColor2>(7346)->findChild<QtColorPicker *>("col0")
            ->colorChanged(QColor(255, 0, 0));
    } else if (kind == "second colour") {
        emit editor<ParColor2>(8168)->findChild<QtColorPicker *>("col1")
            ->colorChanged(QColor(0, 255, 0));
    } else if (kind == "font") {
        editor<ParText>(8006)->ui->font->setCurrentIndex(2);
    }

    // The frames are checked first, then the memory, which shows that the board also stored the
    // bytes at that address.
    expectWrites(0x04, {address}, {bytes});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(board->cfg.mid(address, bytes.size()), bytes);
}

void TestRobo::programNameGoesBelowTheArrays()
{
    connectBoard();
    auto *name = editor<ParText>(6940);
    QVERIFY(name);
    name->ui->lineEdit->setText("FOAM");
    // setText() clears the modified flag, so it is set again to make the edit look typed before
    // the signal is sent by hand.
    name->ui->lineEdit->setModified(true);
    emit name->ui->lineEdit->editingFinished();

    // The program names are the first texts: the pool starts with this one at 0, and
    // the word counts down from itself to it.
    const QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
    // The text goes out first and its word second. In both frames the address is at byte 2 and the
    // data starts at byte 4.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(word(sent[0], 2), 0);
    QCOMPARE(sent[0].mid(4), QByteArray("FOAM", 5));
    QCOMPARE(word(sent[1], 2), 6940);
    // The word is the distance from itself down to the text: 6940 - 6940 = 0, the start of the
    // pool.
    QCOMPARE(word(sent[1], 4), 6940);
    QCOMPARE(board->cfg.left(5), QByteArray("FOAM", 5));
}

void TestRobo::textsFillThePoolButNeverReachTheArrays()
{
    connectBoard();
    QList<ParText *> texts = window->ui->scrollAreaWidgetContents->findChildren<ParText *>();
    // 16 program names, 16 lines each for out of order, limited and prepare, 64 for the four idle
    // views and 8 for wash.
    QCOMPARE(texts.size(), 136);
    // Both copies are taken before the first text is set, to compare with at the end.
    const QByteArray arrays = board->cfg.mid(6864);
    const QByteArray image(reinterpret_cast<char *>(model()->cfgImage) + 6864, 8192 - 6864);

    // 136 texts of 50 bytes fill 6800 of the 6864 bytes.
    for (ParText *t : texts)
        t->ui->lineEdit->setText(QString(49, QLatin1Char('T')));
    // One call is enough: it lays out the texts of all the editors, not just the first, as the
    // loop after it verifies.
    texts.first()->textSlot.setText(texts.first()->ui->lineEdit);
    for (ParText *t : texts)
        QVERIFY(*t->textSlot.offsetWord != 0);

    // The last one grown past the pool's end is refused, once, and gets no text.
    texts.last()->ui->lineEdit->setText(QString(200, QLatin1Char('L')));
    const QStringList boxes = acceptMessageBoxes(
        [&] { texts.first()->textSlot.setText(texts.first()->ui->lineEdit); }, Shown::Text);
    QCOMPARE(boxes, QStringList{QCoreApplication::translate("QObject", "Text buffer overflow")});
    QCOMPARE(*texts.last()->textSlot.offsetWord, quint16(0));
    // The text before the last keeps its place, so the refusal costs only the one that does not
    // fit.
    QVERIFY(*texts[134]->textSlot.offsetWord != 0);

    // Whatever was written left the arrays from 6864 up alone, the words of the texts
    // apart.
    QByteArray wordsOnly = board->cfg.mid(6864), imageWords(reinterpret_cast<char *>(
        model()->cfgImage) + 6864, 8192 - 6864);
    QByteArray expected = arrays, expectedImage = image;
    // The words change rightly when texts are placed, so they are zeroed in all four arrays,
    // before and after alike. What is left to compare includes the position and font of each line.
    for (ParText *t : texts) {
        // Turns the pointer to the word into an index of the copies, which start at 6864: the word
        // at 6940 has index 76.
        const int at = int(reinterpret_cast<unsigned char *>(t->textSlot.offsetWord)
                           - model()->cfgImage) - 6864;
        for (QByteArray *b : {&wordsOnly, &imageWords, &expected, &expectedImage})
            (*b)[at] = (*b)[at + 1] = 0;
    }
    QCOMPARE(wordsOnly, expected);
    QCOMPARE(imageWords, expectedImage);
}

QTEST_MAIN(TestRobo)
#include "tst_robo.moc"
