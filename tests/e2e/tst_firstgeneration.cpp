#include "devvqcontroler1_1.h"
#include "familyfixture.h"
#include "modal.h"
#include "netguard.h"
#include "qtcolorpicker.h"
#include "ui_parslider2.h"
#include "ui_partext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>

#include <cstring>

using namespace family;

// The first-generation controller's interface, offline and against a simulated board.
class TestFirstGeneration : public FamilyTest
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around every data row. A slot
    // ending in _data supplies the rows of the slot it is named after, so the two must be renamed
    // together.
    void initTestCase();
    void init();
    void cleanup();

    void sectionsFollowTheTables_data();
    void sectionsFollowTheTables();
    void recordGroupsAreTitledAndNumbered();
    void erasedImageGetsTheDefaults_data();
    void erasedImageGetsTheDefaults();
    void savedOfflineDumpLoadsAgain();
    void boardVersionDecidesTheConditionalEditors_data();
    void boardVersionDecidesTheConditionalEditors();
    void labels_data();
    void labels();
    void repeatedRecordsShareTheirHelp_data();
    void repeatedRecordsShareTheirHelp();
    void infoLinkOfARecordFieldShowsTheFirstRecordsText();
    void helpTitlesUseTheLabelsTerms();

    void editReachesTheBoard_data();
    void editReachesTheBoard();
    void editedTextRepacksThePoolAndWritesMovedWords();
    void namesFillThePoolButNeverPastIt();

private:
    void chooseOffline();
    void connectBoard(quint16 version);
    // The cast is unchecked and right only while the first-generation model is current. That is
    // why connectBoard() tests the type with qobject_cast before its caller uses model().
    DevVqControler1_1 *model() const
    {
        return static_cast<DevVqControler1_1 *>(DeviceCfg::current);
    }
};

void TestFirstGeneration::initTestCase()
{
    // Some tests talk to a simulated board over UDP, so the guard runs before the first of them
    // opens a window or a socket.
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestFirstGeneration::init()
{
    startClean();
}

void TestFirstGeneration::cleanup()
{
    closeAll();
}

// Button 0 is the first-generation controller. Clicking it builds the interface without a board,
// over an erased image that the editors then fill with their defaults.
void TestFirstGeneration::chooseOffline()
{
    startWindow();
    modelButtons().at(0)->click();
    QVERIFY(model());
}

// Starts a board whose first identity word is the version under test and waits for the window to
// connect. The other two words stay fixed, so different versions give the same model with
// different editors.
void TestFirstGeneration::connectBoard(quint16 version)
{
    QVERIFY(startBoard(version, 0x0100, 0x0201));
    startWindow();
    waitConnected();
    // A failure recorded inside waitConnected() ends only that call. Without this check the lines
    // below would go on with no connected model.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(qobject_cast<DevVqControler1_1 *>(DeviceCfg::current));
    // Discovery and the first read have already left frames on the board. Dropping them lets a
    // test compare the frame list with what its own edits sent.
    board->clearFrames();
}

// Each row holds a section's index, its title and its editors as pairs of type and id, in the
// expected order. Repeated records are generated from their stride, so the arithmetic below is the
// layout being checked.
void TestFirstGeneration::sectionsFollowTheTables_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Editors>("editors");

    const QString slider = "ParSlider2", mask = "ParBitmask", bgr = "ParBackground",
                  colour = "ParColor2", text = "ParText", signedSlider = "ParSlider2s";
    Editors coins{{slider, 0}, {slider, 2}, {mask, 4}};
    for (int i = 0; i < 16; ++i) {
        // Coin records are 10 bytes apart from offset 6, so the last starts at 6 + 10 * 15 = 156.
        // The word at r + 8 is left out here because it holds a mode's time and belongs to the
        // active view.
        const int r = 6 + 10 * i;
        coins << qMakePair(mask, r) << qMakePair(slider, r + 2) << qMakePair(slider, r + 4)
              << qMakePair(slider, r + 6);
    }
    QTest::newRow("coin validator") << 0 << "Coin validator" << coins;

    Editors buttons{{slider, 166}, {mask, 168}, {mask, 170}, {mask, 172},
                    {slider, 276}, {slider, 8046}, {mask, 174}};
    for (int i = 0; i < 16; ++i) {
        // One button's settings lie in two places: a 6-byte record from 176 and an 8-byte timeout
        // record from 8048. Button 16 therefore has ids 266, 268 and 270 and then 8168, 8170, 8172
        // and 8174, shown together in the section.
        const int b = 176 + 6 * i, t = 8048 + 8 * i;
        buttons << qMakePair(mask, b) << qMakePair(mask, b + 2) << qMakePair(mask, b + 4)
                << qMakePair(signedSlider, t) << qMakePair(mask, t + 2)
                << qMakePair(signedSlider, t + 4) << qMakePair(mask, t + 6);
    }
    buttons << qMakePair(mask, 272) << qMakePair(mask, 8038) << qMakePair(slider, 8040)
            << qMakePair(slider, 8042);
    QTest::newRow("buttons and relays") << 1 << "Buttons and Relays" << buttons;

    const QStringList views{"Operator view", "Out of order view", "Idle view"};
    for (int v = 0; v < 3; ++v) {
        // A view takes 134 bytes: 6 for the background and 16 lines of 8 bytes. The backgrounds
        // lie at 278, 412 and 546, and the first lines at 284, 418 and 552.
        const int background = 278 + 134 * v;
        Editors view{{bgr, background}};
        for (int j = 0; j < 16; ++j)
            view << qMakePair(text, background + 6 + 8 * j);
        QTest::newRow(qPrintable(views[v])) << 2 + v << views[v] << view;
    }

    // The three views end at 546 + 134 = 680, where this section's own settings start. Its ids
    // from 8030 on lie behind the text pool, whose last byte is 8029.
    QTest::newRow("coins view")
        << 5 << "Coins view"
        << Editors{{bgr, 680}, {colour, 686}, {slider, 274}, {mask, 8176},
                   {slider, 8030}, {slider, 8032}, {colour, 8034}};

    Editors active{{bgr, 690}, {colour, 696}, {colour, 700}, {colour, 704}, {mask, 8178}};
    for (int m = 0; m < 16; ++m) {
        // The last mode record starts at 706 + 8 * 15 = 826 and ends at 833, right before the text
        // pool at 834. A mode's time is the last word of the coin record with the same index,
        // hence 14 + 10 * m.
        const int r = 706 + 8 * m;
        active << qMakePair(mask, r) << qMakePair(text, r + 2) << qMakePair(colour, r + 4)
               << qMakePair(slider, 14 + 10 * m);
    }
    // Bit 15 marks an id in non-volatile memory, so this is word 232 there and not byte 232 of the
    // configuration. In decimal the id is 32768 + 232 = 33000.
    active << qMakePair(slider, 0x8000 | 232);
    QTest::newRow("active view") << 6 << "Active view" << active;
}

// Offline there is no board version to go by, and the editors that depend on it are expected in
// full, with signed timeouts and the start credit fields.
void TestFirstGeneration::sectionsFollowTheTables()
{
    QFETCH(int, section);
    QFETCH(QString, title);
    QFETCH(Editors, editors);
    chooseOffline();
    const auto buttons = sectionButtons();
    QCOMPARE(buttons.size(), 7);
    QCOMPARE(buttons[section]->text(), title);
    // Type, id and order must all agree, as the two lists are compared element by element.
    QCOMPARE(builtEditors(section), editors);
    checkLabels(section, false);
}

// Titles count from 1 while the offset arithmetic counts records from 0, so "Coin code 1" is the
// record at offset 6.
void TestFirstGeneration::recordGroupsAreTitledAndNumbered()
{
    chooseOffline();
    QStringList coins, buttons, modes;
    for (int i = 1; i <= 16; ++i) {
        coins << QString("Coin code %1").arg(i);
        buttons << QString("Button code %1").arg(i);
        modes << QString("Active view mode %1").arg(i);
    }
    QCOMPARE(groupTitles(0), coins);
    QCOMPARE(groupTitles(1), buttons);
    QCOMPARE(groupTitles(6), modes);
    QCOMPARE(editor<ParSlider2>(0x8000 | 232)->findChild<QLabel *>("label")
                 ->property("nvmem").toInt(), 1);
}

void TestFirstGeneration::erasedImageGetsTheDefaults_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::newRow("coin pulse jitter") << 0 << 10;
    QTest::newRow("coin channel inhibit") << 4 << 0;
    QTest::newRow("coin record 0 channel") << 6 << 0x40;
    QTest::newRow("coin record 2 channel") << 26 << 0x0001;
    QTest::newRow("coin record 6 channel") << 66 << 0;
    QTest::newRow("coin value") << 12 << 100;
    QTest::newRow("button signal invert") << 168 << 0x0800;
    QTest::newRow("button 4 relays to turn on") << 204 << 0x0010;
    QTest::newRow("button 6 relays to turn on") << 216 << 0;
    QTest::newRow("button 5 input") << 206 << 0x2000;
    QTest::newRow("relay active time mask") << 174 << 0x003F;
    QTest::newRow("mode 0 relays") << 706 << 0;
    QTest::newRow("mode 1 relays") << 714 << 0x0001;
    QTest::newRow("mode 6 relays") << 754 << 0x0020;
    QTest::newRow("coins view customization") << 8176 << 0x00FF;
    QTest::newRow("active view customization") << 8178 << 0x00FF;
    QTest::newRow("discharge period") << 8042 << 2000;
    QTest::newRow("colour pair keeps erased") << 686 << 0xFFFF;
    QTest::newRow("signed timeout keeps erased") << 8048 << 0xFFFF;
    QTest::newRow("background mode") << 278 << 2;
    QTest::newRow("active background mode") << 690 << 4;
    QTest::newRow("first line starts the pool") << 284 << 834 - 284;
    // The stamp keeps bit 15 of the marker word, the system flag, which an image chosen
    // offline has clear.
    QTest::newRow("header marker") << 8180 << 0x0001;
}

void TestFirstGeneration::erasedImageGetsTheDefaults()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    // The rows only read the image, so the interface is chosen anew only when shareRows() returns
    // false.
    if (!shareRows())
        chooseOffline();
    QCOMPARE(int(image(offset)), value);
}

// Saves the offline image, spoils the live one and loads the file back, so the spoiled bytes can
// be right again only if they came from the file.
void TestFirstGeneration::savedOfflineDumpLoadsAgain()
{
    chooseOffline();
    QTemporaryDir dir;
    const QString path = dir.filePath("offline.bin");
    answerFileDialog(path);
    window->save();
    // Copied after save(), so that anything saving changes in the image is part of the expected
    // bytes.
    const QByteArray saved(reinterpret_cast<char *>(model()->cfgImage), 8192);

    // The wipe stops at 8180, where the header marker lies, so the last 12 bytes keep their
    // values.
    std::memset(model()->cfgImage, 0xFF, 8180);
    answerFileDialog(path);
    window->load();
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model()->cfgImage), 8192), saved);
    // Equal bytes do not show that the editors followed, so one text and one number are read from
    // the widgets as well.
    QCOMPARE(editor<ParText>(284)->ui->lineEdit->text(), QString("OPERATOR"));
    QCOMPARE(editor<ParSlider2>(2)->form->spin->value(), 1000);
}

void TestFirstGeneration::boardVersionDecidesTheConditionalEditors_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("signedTimeouts");
    QTest::addColumn<bool>("startCredit");
    QTest::newRow("1.01") << 0x0101 << false << false;
    QTest::newRow("1.02") << 0x0102 << false << true;
    QTest::newRow("1.03") << 0x0103 << true << true;
}

void TestFirstGeneration::boardVersionDecidesTheConditionalEditors()
{
    QFETCH(int, version);
    QFETCH(bool, signedTimeouts);
    QFETCH(bool, startCredit);
    connectBoard(quint16(version));
    int signedCount = 0, unsignedTimeouts = 0;
    for (Par *e : sectionEditors(1)) {
        const int id = idOf(e);
        // The timeouts are the words at 0 and 4 of each 8-byte record, whose ids divide by 4; the
        // masks at 2 and 6 do not. Sixteen records with two timeouts each give the 32 expected
        // below.
        if (id >= 8048 && id <= 8175 && id % 4 == 0) {
            // The signed type is tried first, so an editor is counted on one side only.
            if (qobject_cast<ParSlider2s *>(e))
                ++signedCount;
            else if (auto *s = qobject_cast<ParSlider2 *>(e)) {
                ++unsignedTimeouts;
                QCOMPARE(s->form->spin->maximum(), 1800);
                QCOMPARE(s->form->spin->minimum(), 0);
            }
        }
    }
    QCOMPARE(signedCount, signedTimeouts ? 32 : 0);
    QCOMPARE(unsignedTimeouts, signedTimeouts ? 0 : 32);
    // editor() gives null when no editor of that type has the id, which is what a 1.01 board must
    // lead to here.
    QCOMPARE(editor<ParSlider2>(8030) != nullptr, startCredit);
    QCOMPARE(editor<ParSlider2>(8032) != nullptr, startCredit);
    QCOMPARE(editor<ParColor2>(8034) != nullptr, startCredit);
    // The three start credit editors at 8030, 8032 and 8034 are the whole difference: 4 + 3 = 7.
    QCOMPARE(sectionEditors(5).size(), startCredit ? 7 : 4);
}

void TestFirstGeneration::labels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Coin pulse jitter [ms]";
    QTest::newRow("coin record 3 value") << 32 << "Coin value [cents]";
    QTest::newRow("coin record 4 channel") << 36 << "Coin validator channel";
    QTest::newRow("coin record odd id") << 7 << "Parameter 7";
    QTest::newRow("mode time in coin record") << 154 << "Mode individual time [sec]";
    QTest::newRow("button record field") << 180 << "Relays to turn on";
    QTest::newRow("275 falls back") << 275 << "Parameter 275";
    QTest::newRow("292 is line 2") << 292 << "Operator view line 2";
    QTest::newRow("411 is line 16") << 411 << "Operator view line 16";
    QTest::newRow("out of order line 1") << 418 << "Out of order view line 1";
    QTest::newRow("idle line 16") << 672 << "Idle view line 16";
    QTest::newRow("mode name") << 716 << "Name";
    QTest::newRow("8044") << 8044 << "Active view pause timeout";
    QTest::newRow("8049 falls back") << 8049 << "Parameter 8049";
    QTest::newRow("timeout B") << 8060 << "After timeout B [sec]";
    QTest::newRow("non-volatile") << 33000 << "Coin default time [sec]";
    QTest::newRow("beyond") << 9000 << "Parameter 9000";
}

void TestFirstGeneration::labels()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    startWindow();
    // No model button is clicked, so labels have to work before an interface is built.
    QCOMPARE(DeviceCfg::first->label(unsigned(id)), text);
}

// The second column is the id with the record index taken out. Coin record 16's time, 164, becomes
// 164 - 10 * 15 = 14, and timeout 8062 becomes 8062 - 8 = 8054; 8050 already lies in the first
// record and stays.
void TestFirstGeneration::repeatedRecordsShareTheirHelp_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("folded");
    QTest::newRow("coin record 2 channel") << 16 << 6;
    QTest::newRow("coin record 16 time") << 164 << 14;
    QTest::newRow("button record 2") << 186 << 180;
    QTest::newRow("operator line 3") << 300 << 284;
    QTest::newRow("out of order line 2") << 426 << 418;
    QTest::newRow("idle line 5") << 584 << 552;
    QTest::newRow("mode 2 name") << 716 << 708;
    QTest::newRow("timeout 8050 is its own") << 8050 << 8050;
    QTest::newRow("timeout record 2") << 8062 << 8054;
    QTest::newRow("no record") << 8176 << 8176;
}

void TestFirstGeneration::repeatedRecordsShareTheirHelp()
{
    QFETCH(int, id);
    QFETCH(int, folded);
    chooseOffline();
    // value() gives an empty string for an absent key, so without this check two empty texts could
    // pass as equal.
    QVERIFY(DeviceCfg::helpText.contains(unsigned(folded)));
    QCOMPARE(model()->help(unsigned(id)), DeviceCfg::helpText.value(unsigned(folded)));
}

void TestFirstGeneration::infoLinkOfARecordFieldShowsTheFirstRecordsText()
{
    chooseOffline();
    auto *channel = editor<ParBitmask>(26);   // coin record 3
    QVERIFY(channel);
    auto *label = channel->findChild<QLabel *>("label");
    // The link carries the field's own id, and the window has to fold it to 26 - 10 * 2 = 6 to
    // find the text.
    emit label->linkActivated("#ln26");
    QVERIFY(window->helpWindow);
    QCOMPARE(window->helpWindow->text(), DeviceCfg::helpText.value(6));
}

// Holds each Bulgarian help title against the label of the same id, so the two cannot drift apart
// in their terms. The language is loaded before the model is chosen, so the interface is built in
// it.
void TestFirstGeneration::helpTitlesUseTheLabelsTerms()
{
    startWindow();
    window->settings.setValue("lang", "bg");
    window->loadLang();
    modelButtons().at(0)->click();
    QVERIFY(model());
    static const QRegularExpression bold("\\A<b>(.*)</b><br>");
    // A line's title names no line number.
    static const QRegularExpression lineNumber(" 1 ");
    QCOMPARE(DeviceCfg::helpText.size(), 54);
    for (auto it = DeviceCfg::helpText.cbegin(); it != DeviceCfg::helpText.cend(); ++it) {
        const QRegularExpressionMatch title = bold.match(it.value());
        QVERIFY2(title.hasMatch(), qPrintable(QString::number(it.key())));
        QString label = model()->label(it.key());
        // These are the first lines of the three views. Their help serves all 16 lines, so the 1
        // is cut from the label before the comparison.
        if (it.key() == 284 || it.key() == 418 || it.key() == 552)
            label.replace(lineNumber, " ");
        QCOMPARE(title.captured(1), label);
    }
    // Shows that Bulgarian was really in use; otherwise titles and labels could agree in another
    // language and prove nothing about this one.
    QVERIFY(model()->label(278).startsWith(QString::fromUtf8("Фон")));
}

// A row names an editor, the command code, the address and the exact bytes its edit must send.
// Numbers go low byte first: 55 is 37 00, and -10, which is 0xFFF6, is f6 ff.
void TestFirstGeneration::editReachesTheBoard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("slider") << "slider" << 0x04 << 0 << QByteArray("\x37\x00", 2);
    QTest::newRow("bitmask") << "bitmask" << 0x04 << 4 << QByteArray("\x04\x00", 2);
    // A background is sent whole, all 6 bytes from 278, although the edit changes only the mode.
    QTest::newRow("background") << "background" << 0x04 << 278
                                << QByteArray::fromHex("010000000000");
    QTest::newRow("colour pair") << "colour" << 0x04 << 686 << QByteArray("\xf8\x00", 2);
    // Font and alignment share the word at 290. A font change sends both bytes, an alignment
    // change only its own byte at 291.
    QTest::newRow("line field") << "font" << 0x04 << 290 << QByteArray("\x02\x00", 2);
    QTest::newRow("line alignment") << "align" << 0x04 << 291 << QByteArray("\x03", 1);
    QTest::newRow("signed timeout") << "timeout" << 0x04 << 8048 << QByteArray("\xf6\xff", 2);
    // Non-volatile memory has its own write command, and the address is sent without the id's bit
    // 15.
    QTest::newRow("non-volatile value") << "nvm" << 0x07 << 232 << QByteArray("\xc8\x00", 2);
}

void TestFirstGeneration::editReachesTheBoard()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    // The timeout row needs 1.03, because lower versions have no signed editor at 8048.
    connectBoard(0x0103);

    if (kind == "slider") {
        editor<ParSlider2>(0)->form->spin->setValue(55);
    } else if (kind == "bitmask") {
        clickBit(editor<ParBitmask>(4), 0x04);
    } else if (kind == "background") {
        auto *bgr = editor<ParBackground>(278);
        auto *mode = bgr->findChild<QComboBox *>("mode");
        mode->setCurrentIndex(mode->findData(1));   // Solid
    } else if (kind == "colour") {
        emit editor<ParColor2>(686)->findChild<QtColorPicker *>("col0")
            ->colorChanged(QColor(255, 0, 0));
    } else if (kind == "font") {
        editor<ParText>(284)->ui->font->setCurrentIndex(2);
    } else if (kind == "align") {
        editor<ParText>(284)->ui->align->setCurrentIndex(
            editor<ParText>(284)->ui->align->findData(3));
    } else if (kind == "timeout") {
        editor<ParSlider2s>(8048)->form->spin->setValue(-10);
    } else if (kind == "nvm") {
        editor<ParSlider2>(0x8000 | 232)->form->spin->setValue(200);
    }

    expectWrites(code, {address}, {bytes});
}

void TestFirstGeneration::editedTextRepacksThePoolAndWritesMovedWords()
{
    connectBoard(0x0103);
    // The board's words are 0 (no text); only those that get a text change.
    auto *first = editor<ParText>(284);
    first->ui->lineEdit->setText("HELLO");
    // QLineEdit::setText() clears the modified flag and does not emit editingFinished. Both are
    // supplied by hand to act like typing and then leaving the field.
    first->ui->lineEdit->setModified(true);
    emit first->ui->lineEdit->editingFinished();

    const QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
    // The pool first: "HELLO" and its NUL at 834; then the one word that changed.
    QCOMPARE(sent.size(), 2);
    // In a write frame the address is at byte 2 and the data starts at byte 4.
    QCOMPARE(word(sent[0], 2), 834);
    // The length 6 takes in the literal's own terminating NUL.
    QCOMPARE(sent[0].mid(4), QByteArray("HELLO", 6));
    QCOMPARE(word(sent[1], 2), 284);
    QCOMPARE(word(sent[1], 4), 550);

    // Lengthening a text moves every later text: their words follow the pool, in the
    // order the slots were made.
    auto *second = editor<ParText>(292);
    auto *name = editor<ParText>(716);
    second->ui->lineEdit->setText("AB");
    name->ui->lineEdit->setText("WASH");
    // One slot's setText() repacks the pool from all the line edits, so AB and WASH are both
    // stored here. The frames this causes are dropped by the next line.
    second->textSlot.setText(second->ui->lineEdit);
    board->clearFrames();
    first->ui->lineEdit->setText("HELLO WORLD");
    first->ui->lineEdit->setModified(true);
    emit first->ui->lineEdit->editingFinished();
    const QList<QByteArray> moved = board->received(SimBoard::Frame::Udp);
    // One frame for the pool and two for words. The first text still starts at 834, so its word is
    // unchanged and not sent.
    QCOMPARE(moved.size(), 3);
    QCOMPARE(moved[0].mid(4), QByteArray("HELLO WORLD\0AB\0WASH", 20));
    // HELLO WORLD and its NUL take 12 bytes, so AB starts at 846 and its word becomes 846 - 292 =
    // 554.
    QCOMPARE((QList<int>{word(moved[1], 2), word(moved[1], 4)}),
             (QList<int>{292, 834 + 12 - 292}));
    // AB and its NUL add 3 bytes, so WASH starts at 849 and its word becomes 849 - 716 = 133.
    QCOMPARE((QList<int>{word(moved[2], 2), word(moved[2], 4)}),
             (QList<int>{716, 834 + 15 - 716}));

    // A second edit moves nothing but the pool.
    board->clearFrames();
    // WASH is the last text in the pool, so making it longer shifts nothing behind it.
    name->ui->lineEdit->setText("WASH!");
    name->ui->lineEdit->setModified(true);
    emit name->ui->lineEdit->editingFinished();
    const QList<QByteArray> again = board->received(SimBoard::Frame::Udp);
    QCOMPARE(again.size(), 1);
    QCOMPARE(again[0].mid(4), QByteArray("HELLO WORLD\0AB\0WASH!", 21));
}

void TestFirstGeneration::namesFillThePoolButNeverPastIt()
{
    chooseOffline();
    // These 162 bytes run from 8030 to the end of the image. The copy shows later whether packing
    // wrote past the pool.
    const QByteArray upper(reinterpret_cast<char *>(model()->cfgImage) + 8030, 162);
    const QString fifty(50, QLatin1Char('N'));
    QList<ParText *> lines = window->ui->scrollAreaWidgetContents->findChildren<ParText *>();
    // Three views of 16 lines and 16 mode names make 64.
    QCOMPARE(lines.size(), 64);
    for (ParText *t : lines)
        t->ui->lineEdit->setText(fifty);
    // 64 texts of 51 bytes fit the 7196 bytes of the pool.
    lines.first()->textSlot.setText(lines.first()->ui->lineEdit);
    // offsetWord points at the text's word in the image, where 0 stands for no stored text.
    for (ParText *t : lines)
        QVERIFY(t->textSlot.offsetWord && *t->textSlot.offsetWord != 0);

    // A text that would pass offset 8029 is refused, once, and later texts that fit
    // are still stored.
    const QByteArray names(reinterpret_cast<char *>(model()->cfgImage) + 834, 64 * 51);
    // The first two texts take 3001 bytes each, 6002 in all. The third would bring that to 8003,
    // over 7196, and is left out. The other 61 need 11 bytes each, 671 together, and end at 6673.
    lines[0]->ui->lineEdit->setText(QString(3000, QLatin1Char('A')));
    lines[1]->ui->lineEdit->setText(QString(3000, QLatin1Char('B')));
    lines[2]->ui->lineEdit->setText(QString(2000, QLatin1Char('C')));
    for (int i = 3; i < lines.size(); ++i)
        lines[i]->ui->lineEdit->setText(QString(10, QLatin1Char('D')));
    const QStringList boxes = acceptMessageBoxes(
        [&] { lines[0]->textSlot.setText(lines[0]->ui->lineEdit); }, Shown::TitleAndText);
    // The list must hold exactly one entry, so a warning shown twice fails as well as a silent
    // refusal.
    QCOMPARE(boxes, QStringList{QCoreApplication::translate("QObject", "No space") + ": "
                                + QCoreApplication::translate("QObject", "Text buffer overflow")});
    QCOMPARE(*lines[2]->textSlot.offsetWord, quint16(0));
    for (int i = 3; i < lines.size(); ++i)
        QVERIFY(*lines[i]->textSlot.offsetWord != 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model()->cfgImage) + 8030, 162), upper);
    QVERIFY(names != QByteArray(reinterpret_cast<char *>(model()->cfgImage) + 834, 64 * 51));
}

// The test class is defined in this source file, so the moc output has to be included here, after
// the class.
QTEST_MAIN(TestFirstGeneration)
#include "tst_firstgeneration.moc"
