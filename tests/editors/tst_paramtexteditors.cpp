#include "cfgpararr.h"
#include "cfgparstr.h"
#include "colorcode.h"
#include "editorfixture.h"
#include "parstr.h"
#include "parviewtext16.h"
#include "qtcolorpicker.h"
#include "ui_parstr.h"
#include "ui_parviewtext16.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QKeyEvent>
#include <QtTest>

using Changes = EditorFixture::Changes;

namespace {

const unsigned long strUid = 0x47101001;
const unsigned long viewUid = 0x4B101002;

// Puts exactly these bytes into the string, NULs included. For ab, NUL, cd the call to add()
// receives ab#cd, which sets the length to 5, and the loop then writes the NUL over the '#'.
void setBytes(String &s, const QByteArray &bytes)
{
    // add() stops at a NUL, so the bytes go in with stand-ins and are patched after.
    QByteArray plain = bytes;
    plain.replace('\0', '#');
    s.len = 0;
    s.add(plain.constData());
    for (int i = 0; i < bytes.size(); ++i)
        s.chars[i] = bytes[i];
}

// The explicit length keeps bytes behind a NUL in the comparison, and the result is a copy that
// later edits do not alter.
QByteArray bytesOf(const String &s)
{
    return QByteArray(s.chars, s.len);
}

// Types text as one key press (QTest's key clicks know ASCII only).
void type(QLineEdit *edit, const QString &text)
{
    // The event carries the text itself with key code 0, so the line edit inserts it all at the
    // cursor, in place of any selection, and marks itself as modified.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

// Types a whole new text into a line edit and ends the edit with Return.
void retype(QLineEdit *edit, const QString &text)
{
    // With everything selected, the new text replaces the old. An empty text would insert nothing,
    // so that case deletes the selection with a key instead; Return then makes the line edit
    // signal that editing has finished.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        type(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Gives null both for an empty cell and for a widget of another type, so complete() catches a
// wrong layout before a test uses a pointer.
template<typename W>
W *at(ParViewText16 &e, int row, int column)
{
    QLayoutItem *item = e.ui->gridLayout->itemAtPosition(row, column);
    return item ? qobject_cast<W *>(item->widget()) : nullptr;
}

// The widgets of display line i.
struct LineWidgets
{
    LineWidgets(ParViewText16 &e, int i)
        : number(at<QLabel>(e, 2 * i, 0))
        , text(at<QLineEdit>(e, 2 * i, 1))
        , colour(at<QtColorPicker>(e, 2 * i, 5))
        , font(at<QComboBox>(e, 2 * i + 1, 0))
        , minus(at<QPushButton>(e, 2 * i + 1, 1))
        , spin(at<QSpinBox>(e, 2 * i + 1, 2))
        , plus(at<QPushButton>(e, 2 * i + 1, 3))
        , chooser(at<QComboBox>(e, 2 * i + 1, 4))
        , align(at<QComboBox>(e, 2 * i + 1, 5))
    {
    }
    bool complete() const
    {
        return number && text && colour && font && minus && spin && plus && chooser && align;
    }
    QLabel *number;
    QLineEdit *text;
    QtColorPicker *colour;
    QComboBox *font;
    QPushButton *minus;
    QSpinBox *spin;
    QPushButton *plus;
    QComboBox *chooser;
    QComboBox *align;
};

// A stored line and what its widgets should show.
struct LineCase
{
    // The low byte of the word has the size in its upper half, 0x20, 0x30 or 0x40, and the
    // alignment in its lower half, 1, 2 or 3. So 0x32 is Size 1/8, index 1, and centered, also
    // index 1.
    unsigned short word;
    unsigned short ypos;
    int fontIndex;  // -1: no entry
    int alignIndex; // -1: no entry
    // Number of line starts in the chooser: 4, 8 or 16 by size, and 16 when the size is unknown.
    // The starts are 320 / lines apart, thus 80, 40 or 20.
    int lines;
    int lineIndex; // a position between line starts leaves the first entry current
};

// A line index is ypos divided by the spacing if it divides evenly: 240 / 80 is 3 and 300 / 20 is
// 15. 81 is no multiple of 80, and 320 / 40 is 8, one past the last index 7, so both leave index
// 0.
const LineCase lineCases[] = {
    {0x32, 40, 1, 1, 8, 1},        // Size 1/8, centered
    {0x21, 240, 0, 0, 4, 3},       // Size 1/4, left
    {0x43, 300, 2, 2, 16, 15},     // Size 1/16, right
    {0x00, 0, -1, -1, 16, 0},      // no size, no alignment
    {0x70, 20, -1, -1, 16, 1},     // size code outside the table
    {0x8F23, 81, 0, 2, 4, 0},      // other bits set; between lines
    {0x31, 320, 1, 0, 8, 0},       // past the last line
    {0x4C, 160, 2, -1, 16, 8},
};
const int lineCaseCount = int(sizeof lineCases / sizeof lineCases[0]);

QByteArray lineText(int i)
{
    return QString::fromUtf8("\xD0\xA0\xD0\xB5\xD0\xB4 %1 \xC3\xBC").arg(i + 1).toUtf8();
}

unsigned short lineColour(int i)
{
    return static_cast<unsigned short>(0x1111 * (i + 1) ^ 0x00F8);
}

} // namespace

class TestParamTextEditors : public QObject
{
    Q_OBJECT

private slots:
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    void strShows_data();
    void strShows();
    void strEditStoresUtf8_data();
    void strEditStoresUtf8();
    void strFinishWithoutTyping();
    void strSync();
    void strSecretTexts_data();
    void strSecretTexts();
    void hiddenEditors_data();
    void hiddenEditors();

    void viewShowsEveryLine();
    void viewEdits_data();
    void viewEdits();
    void viewTextOnceAndNul();
    void viewSync_data();
    void viewSync();

private:
    // Fills all sixteen lines, cycling through the line cases.
    void fillView(CfgParArr<CtViewText, 16, 0xB000000> &par)
    {
        for (int i = 0; i < 16; ++i) {
            const LineCase &c = lineCases[i % lineCaseCount];
            setBytes(par[i].lineText, lineText(i));
            par[i].color = lineColour(i);
            par[i].ypos = c.ypos;
            par[i].fontAlign = c.word;
        }
    }
    // A failed check here returns only from this function, so the caller goes on with its next
    // statement although the test counts as failed.
    void checkLine(ParViewText16 &e, CfgParArr<CtViewText, 16, 0xB000000> &par, int i,
                   const LineCase &c)
    {
        LineWidgets w(e, i);
        QVERIFY(w.complete());
        QCOMPARE(w.text->text(), QString::fromUtf8(bytesOf(par[i].lineText)));
        // Loading the text must not mark it as edited, or a bare Return would store it.
        QVERIFY(!w.text->isModified());
        QCOMPARE(w.colour->currentColor(), ColorCode::toColor(par[i].color));
        QCOMPARE(w.font->currentIndex(), c.fontIndex);
        QCOMPARE(w.spin->value(), int(par[i].ypos));
        QCOMPARE(w.chooser->count(), c.lines);
        QCOMPARE(w.chooser->currentIndex(), c.lineIndex);
        QCOMPARE(w.align->currentIndex(), c.alignIndex);
    }

    EditorFixture fx;
};

void TestParamTextEditors::strShows_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii") << QByteArray("Hall 3") << QString("Hall 3");
    // The literal is split before the e because a hex escape would take it as another digit.
    QTest::newRow("utf-8 two and three bytes")
        << QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC") << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
    QTest::newRow("up to the first NUL") << QByteArray("ab\0cd", 5) << QString("ab");
    QTest::newRow("leading NUL") << QByteArray("\0x", 2) << QString();
    QTest::newRow("broken utf-8") << QByteArray("a\xC3") << QString::fromUtf8("a\xC3");
}

void TestParamTextEditors::strShows()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    CfgParStr par;
    par.init(strUid, String());
    setBytes(par.str, stored);
    ParStr editor(nullptr, &par);
    QCOMPARE(editor.objectName(), QString("ParStr"));
    QCOMPARE(editor.ui->lineEdit->text(), shown);
    QCOMPARE(editor.ui->label->text(),
             QString("Label %1").arg(strUid) + DeviceCfg::info(unsigned(strUid)));
    QCOMPARE(editor.ui->lineEdit->echoMode(), QLineEdit::Normal);
    // Showing must not shorten the memory to the shown part: for the row that displays ab, all 5
    // bytes remain.
    QCOMPARE(bytesOf(par.str), stored);
    QCOMPARE(fx.model->changes, Changes());
}

void TestParamTextEditors::strEditStoresUtf8_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("typed");

    QTest::newRow("empty to ascii") << QByteArray() << QString("Office");
    QTest::newRow("cyrillic") << QByteArray("x") << QString::fromUtf8("\xD0\x97\xD0\xB4\xD1\x80\xD0\xB0\xD0\xB2\xD0\xB5\xD0\xB9");
    // The last character is two units in a QString and four bytes in UTF-8, so the stored text is
    // 7 bytes long.
    QTest::newRow("outside the BMP") << QByteArray("x") << QString::fromUtf8("ok \xF0\x9F\x98\x80");
    QTest::newRow("shorter than before") << QByteArray("a much longer name") << QString("b");
    QTest::newRow("cleared") << QByteArray("name") << QString();
}

void TestParamTextEditors::strEditStoresUtf8()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, typed);
    CfgParStr par;
    par.init(strUid, String());
    setBytes(par.str, before);
    ParStr editor(nullptr, &par);
    retype(editor.ui->lineEdit, typed);
    QCOMPARE(bytesOf(par.str), typed.toUtf8());
    QCOMPARE(fx.model->changes, Changes({{int(strUid), 0}}));
    // A second Return after the same edit stores and reports nothing more.
    QTest::keyClick(editor.ui->lineEdit, Qt::Key_Return);
    QCOMPARE(fx.model->changes.size(), 1);
}

void TestParamTextEditors::strFinishWithoutTyping()
{
    CfgParStr par;
    par.init(strUid, String());
    setBytes(par.str, "abc");
    ParStr editor(nullptr, &par);
    QTest::keyClick(editor.ui->lineEdit, Qt::Key_Return);
    QCOMPARE(fx.model->changes, Changes());
    QCOMPARE(bytesOf(par.str), QByteArray("abc"));
}

void TestParamTextEditors::strSync()
{
    CfgParStr par;
    par.init(strUid, String());
    setBytes(par.str, "old");
    ParStr editor(nullptr, &par);
    // Typed without Return, so the edit is pending when sync() replaces the text.
    type(editor.ui->lineEdit, " typing");
    setBytes(par.str, QByteArray("n\xC3\xA9w\0tail", 9));
    editor.sync();
    QCOMPARE(editor.ui->lineEdit->text(), QString::fromUtf8("n\xC3\xA9w"));
    // The half-typed edit is gone with the reload: leaving the field sends nothing.
    QTest::keyClick(editor.ui->lineEdit, Qt::Key_Return);
    QCOMPARE(fx.model->changes, Changes());
    QCOMPARE(bytesOf(par.str), QByteArray("n\xC3\xA9w\0tail", 9));
}

void TestParamTextEditors::strSecretTexts_data()
{
    QTest::addColumn<uint>("uid");
    QTest::addColumn<bool>("masked");

    QTest::newRow("wifi password") << 0x47500002u << true;
    QTest::newRow("server write key") << 0x47500003u << true;
    // The same id as the first row with bit 0x800 set, which must not turn the masking off.
    QTest::newRow("hidden password") << 0x47500802u << true;
    // This row and the next show that both parts of the id count: item 1 of the kind is not
    // masked, nor is item 2 under 0x474.
    QTest::newRow("other item of the kind") << 0x47500001u << false;
    QTest::newRow("item 2 of another kind") << 0x47400002u << false;
}

void TestParamTextEditors::strSecretTexts()
{
    QFETCH(uint, uid);
    QFETCH(bool, masked);
    CfgParStr par;
    par.init(uid, String());
    setBytes(par.str, "s3cret");
    ParStr editor(nullptr, &par);
    QCOMPARE(editor.ui->lineEdit->echoMode(), masked ? QLineEdit::Password : QLineEdit::Normal);
    QCOMPARE(editor.ui->lineEdit->text(), QString("s3cret"));
    // Masking concerns only the display; the typed text reaches the memory as it is.
    retype(editor.ui->lineEdit, "pa55 word");
    QCOMPARE(bytesOf(par.str), QByteArray("pa55 word"));
    QCOMPARE(fx.model->changes, Changes({{int(uid), 0}}));
}

void TestParamTextEditors::hiddenEditors_data()
{
    QTest::addColumn<bool>("view");
    QTest::addColumn<uint>("hset");
    QTest::newRow("string shown") << false << 0u;
    QTest::newRow("string hidden") << false << 0x800u;
    QTest::newRow("view shown") << true << 0u;
    QTest::newRow("view hidden") << true << 0x800u;
}

void TestParamTextEditors::hiddenEditors()
{
    QFETCH(bool, view);
    QFETCH(uint, hset);
    QWidget container; // a top-level editor would count as hidden until shown
    if (view) {
        CfgParArr<CtViewText, 16, 0xB000000> par;
        par.init(viewUid | hset);
        ParViewText16 editor(&container, &par);
        QCOMPARE(editor.isHidden(), hset != 0);
    } else {
        CfgParStr par;
        par.init(strUid | hset, String());
        ParStr editor(&container, &par);
        QCOMPARE(editor.isHidden(), hset != 0);
    }
}

void TestParamTextEditors::viewShowsEveryLine()
{
    CfgParArr<CtViewText, 16, 0xB000000> par;
    par.init(viewUid);
    fillView(par);
    ParViewText16 editor(nullptr, &par);
    QCOMPARE(editor.objectName(), QString("ParViewText16"));
    QCOMPARE(editor.ui->label->text(),
             QString("Label %1").arg(viewUid) + DeviceCfg::info(unsigned(viewUid)));
    for (int i = 0; i < 16; ++i) {
        const LineCase &c = lineCases[i % lineCaseCount];
        LineWidgets w(editor, i);
        QVERIFY(w.complete());
        QCOMPARE(w.number->text(), QString::number(i + 1));
        // Column 4 returns the same widget as column 1, so the text field spans the columns
        // between and the colour stands in column 5.
        QCOMPARE(editor.ui->gridLayout->itemAtPosition(2 * i, 4)->widget(), w.text);
        // The casts give the list one element type; without them it could not be deduced from
        // different pointer types.
        for (QWidget *perLine : {static_cast<QWidget *>(w.text), static_cast<QWidget *>(w.colour),
                                 static_cast<QWidget *>(w.font), static_cast<QWidget *>(w.spin),
                                 static_cast<QWidget *>(w.chooser),
                                 static_cast<QWidget *>(w.align)})
            QCOMPARE(perLine->property("id").toInt(), i);
        QCOMPARE(w.font->objectName(), QString("font"));
        QCOMPARE(w.chooser->objectName(), QString("line"));
        QCOMPARE(w.align->objectName(), QString("align"));
        QCOMPARE(w.minus->objectName(), QString("Sqr"));
        QCOMPARE(w.plus->objectName(), QString("Sqr"));
        QCOMPARE(w.minus->text(), QString("-"));
        QCOMPARE(w.plus->text(), QString("+"));
        QCOMPARE(w.spin->maximum(), 320);
        QCOMPARE(w.font->itemText(1), QString("Size 1/8"));
        QCOMPARE(w.font->itemData(2).toInt(), 0x40);
        QCOMPARE(w.align->itemText(1), QString("Align center"));
        QCOMPARE(w.align->itemData(2).toInt(), 3);
        QCOMPARE(w.chooser->itemText(c.lines - 1), QString("Line %1").arg(c.lines));
        checkLine(editor, par, i, c);
        QCOMPARE(par[i].fontAlign, c.word); // shown, not rewritten
    }
    QCOMPARE(fx.model->changes, Changes());
}

void TestParamTextEditors::viewEdits_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("arg");
    QTest::addColumn<unsigned short>("word");
    QTest::addColumn<unsigned short>("ypos");
    QTest::addColumn<int>("lines"); // entries of the line's chooser afterwards

    using u16 = unsigned short;
    // Line cases by index: 3 is 0x00 at 0, 2 is 0x43 at 300, 1 is 0x21 at 240.
    QTest::newRow("Size 1/4 on line 3 keeps the other bits")
        << 3 << "font" << QVariant(0) << u16(0x20) << u16(0) << 4;
    QTest::newRow("Size 1/8 on line 2 keeps the alignment")
        << 2 << "font" << QVariant(1) << u16(0x33) << u16(300) << 8;
    // 13 % 8 is 5, the case 0x8F23 at 81; only the size digit changes, from 2 to 4.
    QTest::newRow("Size 1/16 on line 13 keeps bit 15")
        << 13 << "font" << QVariant(2) << u16(0x8F43) << u16(81) << 16;
    QTest::newRow("Align right on line 1")
        << 1 << "align" << QVariant(2) << u16(0x23) << u16(240) << 4;
    QTest::newRow("Align left on line 10 keeps the size")
        << 10 << "align" << QVariant(0) << u16(0x41) << u16(300) << 16;
    // Index 5 times the spacing 20 gives 100; for Size 1/4 in the next row index 1 gives 80.
    QTest::newRow("sixth line of a Size 1/16 line")
        << 2 << "line" << QVariant(5) << u16(0x43) << u16(100) << 16;
    QTest::newRow("second line of a Size 1/4 line")
        << 1 << "line" << QVariant(1) << u16(0x21) << u16(80) << 4;
    QTest::newRow("position typed on line 15")
        << 15 << "ypos" << QVariant(320) << u16(0x4C) << u16(320) << 16;
    QTest::newRow("plus on line 0") << 0 << "plus" << QVariant() << u16(0x32) << u16(41) << 8;
    QTest::newRow("minus on line 3 at 0 does nothing")
        << 3 << "minus" << QVariant() << u16(0x00) << u16(0) << 16;
    QTest::newRow("colour on line 9")
        << 9 << "colour" << QVariant(QColor(0x10, 0x84, 0xF8)) << u16(0x21) << u16(240) << 4;
    QTest::newRow("text on line 12")
        << 12 << "text" << QVariant(QString::fromUtf8("\xCE\xA9 ok")) << u16(0x70) << u16(20) << 16;
}

void TestParamTextEditors::viewEdits()
{
    QFETCH(int, line);
    QFETCH(QString, action);
    QFETCH(QVariant, arg);
    QFETCH(unsigned short, word);
    QFETCH(unsigned short, ypos);
    QFETCH(int, lines);

    CfgParArr<CtViewText, 16, 0xB000000> par;
    par.init(viewUid);
    fillView(par);
    CfgParArr<CtViewText, 16, 0xB000000> before;
    fillView(before);
    ParViewText16 editor(nullptr, &par);
    LineWidgets w(editor, line);
    QVERIFY(w.complete());

    const bool changes = !(action == "minus" && par[line].ypos == 0);
    if (action == "font")
        w.font->setCurrentIndex(arg.toInt());
    else if (action == "align")
        w.align->setCurrentIndex(arg.toInt());
    else if (action == "line")
        w.chooser->setCurrentIndex(arg.toInt());
    else if (action == "ypos")
        w.spin->setValue(arg.toInt());
    else if (action == "plus")
        w.plus->click();
    else if (action == "minus")
        w.minus->click();
    else if (action == "colour")
        w.colour->setCurrentColor(arg.value<QColor>());
    else if (action == "text")
        retype(w.text, arg.toString());

    QCOMPARE(par[line].fontAlign, word);
    QCOMPARE(par[line].ypos, ypos);
    QCOMPARE(w.spin->value(), int(ypos));
    QCOMPARE(w.chooser->count(), lines);
    QCOMPARE(par[line].color, action == "colour" ? ColorCode::fromColor(arg.value<QColor>())
                                                  : before[line].color);
    QCOMPARE(bytesOf(par[line].lineText),
             action == "text" ? arg.toString().toUtf8() : bytesOf(before[line].lineText));
    if (action == "font") {
        // The refilled chooser offers the new size's line starts.
        const int height = 320 / lines;
        w.chooser->setCurrentIndex(lines - 1);
        QCOMPARE(par[line].ypos, static_cast<unsigned short>((lines - 1) * height));
        fx.model->changes.removeLast();
    }
    for (int i = 0; i < 16; ++i) {
        if (i == line)
            continue;
        QCOMPARE(par[i].fontAlign, before[i].fontAlign);
        QCOMPARE(par[i].ypos, before[i].ypos);
        QCOMPARE(par[i].color, before[i].color);
        QCOMPARE(bytesOf(par[i].lineText), bytesOf(before[i].lineText));
    }
    // One user action gives one report, even if the spin box and the chooser both change because
    // of it.
    QCOMPARE(fx.model->changes, changes ? Changes({{int(viewUid), 0}}) : Changes());
}

void TestParamTextEditors::viewTextOnceAndNul()
{
    CfgParArr<CtViewText, 16, 0xB000000> par;
    par.init(viewUid);
    setBytes(par[4].lineText, QByteArray("top\0hidden", 10));
    ParViewText16 editor(nullptr, &par);
    LineWidgets w(editor, 4);
    QCOMPARE(w.text->text(), QString("top"));
    QTest::keyClick(w.text, Qt::Key_Return); // no edit: nothing
    QCOMPARE(fx.model->changes, Changes());
    // The field held only the part before the NUL, so the edit stores top! and the six bytes
    // behind the NUL are gone.
    type(w.text, "!");
    QTest::keyClick(w.text, Qt::Key_Return);
    QTest::keyClick(w.text, Qt::Key_Return);
    QCOMPARE(bytesOf(par[4].lineText), QByteArray("top!"));
    QCOMPARE(fx.model->changes, Changes({{int(viewUid), 0}}));
}

void TestParamTextEditors::viewSync_data()
{
    QTest::addColumn<bool>("suppressed");
    QTest::newRow("suppressed") << true;
    QTest::newRow("reporting") << false;
}

void TestParamTextEditors::viewSync()
{
    QFETCH(bool, suppressed);
    CfgParArr<CtViewText, 16, 0xB000000> par;
    par.init(viewUid);
    for (int i = 0; i < 16; ++i)
        par[i].fontAlign = 0x21; // every line on an entry first
    ParViewText16 editor(nullptr, &par);
    fillView(par);
    if (suppressed) {
        ParUpdatesBlocker blocker;
        editor.sync();
    } else {
        editor.sync();
    }
    // Moved off its entry, the font combo of a size code outside the table shows none;
    // the line keeps its word, as every line keeps what it held: sync stores nothing.
    for (int i = 0; i < 16; ++i) {
        const LineCase &c = lineCases[i % lineCaseCount];
        checkLine(editor, par, i, c);
        QCOMPARE(par[i].fontAlign, c.word);
    }
    QCOMPARE(fx.model->changes, Changes());
}

QTEST_MAIN(TestParamTextEditors)
#include "tst_paramtexteditors.moc"
