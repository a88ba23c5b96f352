#include "cfgparm.h"
#include "editorfixture.h"
#include "parm16.h"
#include "parm32.h"
#include "ui_parm16.h"
#include "ui_parm32.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Changes = EditorFixture::Changes;
using Bits = QList<uint>;
using Cells = QList<QPoint>; // (row, column) in the editor's grid

namespace {

// Bit 0x800 is clear in both numbers, so titleAndHiddenEditors can OR it in through hset and get a
// different uid from the shown case.
const unsigned long uid16 = 0x45101001;
const unsigned long uid32 = 0x46101002;

// Default button texts count from 1 while bits count from 0, so the button for bit 0 reads "1" and
// the one for bit 15 reads "16".
QStringList numbered(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QString::number(i);
    return names;
}

// The literal must be unsigned: with a count of 32 the last shift reaches bit 31, which a signed
// int can't hold as a positive value. A count above 32 would shift past the width of uint, which
// is undefined.
Bits shifted(int count)
{
    Bits ids;
    for (int i = 0; i < count; ++i)
        ids << (1u << i);
    return ids;
}

// Buttons fill rows of eight starting at column 1, since column 0 belongs to a spacer. Index 7
// lands in (0, 8), index 8 in (1, 1), and index 31 in (3, 8).
Cells gridCells(int count)
{
    Cells cells;
    for (int i = 0; i < count; ++i)
        cells << QPoint(i / 8, 1 + i % 8);
    return cells;
}

// A list layout has no spacers, so its buttons start in column 0 and take one row apiece.
Cells column(int count)
{
    Cells cells;
    for (int i = 0; i < count; ++i)
        cells << QPoint(i, 0);
    return cells;
}

} // namespace

// One mask parameter of either width and the editor over it.
struct MaskSubject
{
    // The width picks which of the two parameters gets initialised, and the accessors below make
    // the same choice. For width 16 the value is cut to its low 16 bits.
    MaskSubject(int width, quint32 value, unsigned long hset = 0)
        : width(width)
    {
        if (width == 16)
            p16.init(uid16 | hset, static_cast<unsigned short>(value));
        else
            p32.init(uid32 | hset, value);
    }

    unsigned uid() const { return unsigned(width == 16 ? p16.uid : p32.uid); }
    // The cast brings unsigned long, which is 64 bits wide on some platforms, to the type the
    // tests compare with.
    quint32 value() const { return width == 16 ? p16.val : quint32(p32.val); }
    // Changes the parameter behind the editor's back, as a freshly loaded value would. The sync
    // tests call the editor's sync() afterwards and check that the widgets have followed.
    void setValue(quint32 v)
    {
        if (width == 16)
            p16 = static_cast<unsigned short>(v);
        else
            p32 = v;
    }

    // The form is reached through the concrete class, so the grid and label pointers are taken
    // before the editor is stored as a plain Par. From there on the tests handle both widths
    // alike.
    void build()
    {
        if (width == 16) {
            auto *e = new ParM16(&container, &p16);
            grid = e->form->gridLayout;
            label = e->form->label;
            editor.reset(e);
        } else {
            auto *e = new ParM32(&container, &p32);
            grid = e->form->gridLayout;
            label = e->form->label;
            editor.reset(e);
        }
    }

    // findChildren lists the direct children in the order they were added. The tests rely on that
    // when they match button i with text, id and cell i.
    QList<QPushButton *> buttons() const { return editor->findChildren<QPushButton *>(); }
    QComboBox *combo() const { return editor->findChild<QComboBox *>(); }
    // Tells the two number fields apart by their dynamic property "base", 16 or 10. A line edit
    // without the property yields 0 and is passed over; with no match the result is null.
    QLineEdit *field(int base) const
    {
        for (QLineEdit *f : editor->findChildren<QLineEdit *>()) {
            if (f->property("base").toInt() == base)
                return f;
        }
        return nullptr;
    }
    // spacerItem() returns null for a layout item that holds a widget, so the sum counts just the
    // spacers.
    int spacers() const
    {
        int n = 0;
        for (int i = 0; i < grid->count(); ++i)
            n += grid->itemAt(i)->spacerItem() ? 1 : 0;
        return n;
    }

    int width;
    CfgParM<unsigned short, 0x5000000> p16;
    CfgParM<unsigned long, 0x6000000> p32;
    QWidget container; // a top-level editor would count as hidden until shown
    // Declared after the parameters and the container so that it is destroyed before them. The
    // editor then leaves its parent's child list first; in the reverse order the container would
    // delete it and this pointer would delete it again.
    std::unique_ptr<Par> editor;
    QGridLayout *grid = nullptr;
    QLabel *label = nullptr;
};

class TestMaskEditors : public QObject
{
    Q_OBJECT

private slots:
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    void buttonLayouts_data();
    void buttonLayouts();
    void titleAndHiddenEditors_data();
    void titleAndHiddenEditors();
    void toggleStoresBit_data();
    void toggleStoresBit();
    void syncChecksButtons_data();
    void syncChecksButtons();
    void syncRenamesButtons_data();
    void syncRenamesButtons();

    void comboCodes_data();
    void comboCodes();
    void comboChoice_data();
    void comboChoice();
    void comboSync_data();
    void comboSync();

    void numberFieldsShowValue();
    void numberFieldEdits_data();
    void numberFieldEdits();
    void numberFieldsSync();

private:
    // An invalid QVariant stands for "no hint" in the tables and inserts nothing. An empty list or
    // an empty QByteArray is still a valid QVariant and does get stored, which lets the rows test
    // absent and empty hints separately.
    void hint(unsigned uid, const char *key, const QVariant &value)
    {
        if (value.isValid())
            fx.model->hints.insert(qMakePair(QString(key), uid), value);
    }
    void hints(const MaskSubject &s, const QVariant &order, const QVariant &names,
               const QVariant &bits)
    {
        hint(s.uid(), "MaskOrder", order);
        hint(s.uid(), "MaskNames", names);
        hint(s.uid(), "MaskBits", bits);
    }

    EditorFixture fx;
};

// Order 0, a missing order or one that isn't a number gives the grid; 1, 3 and 9 give a list at
// the widths used here. Order 2 has its own combo tests, and order 3 at 32 bits gives number
// fields.
void TestMaskEditors::buttonLayouts_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QVariant>("order");
    QTest::addColumn<QVariant>("names");
    QTest::addColumn<QVariant>("bits");
    QTest::addColumn<uint>("value");
    QTest::addColumn<bool>("asGrid");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Bits>("ids");
    QTest::addColumn<Cells>("cells");

    const QVariant none;
    QTest::newRow("16 no hints: two rows of eight")
        << 16 << none << none << none << 0x8001u << true << numbered(16) << shifted(16)
        << gridCells(16);
    QTest::newRow("32 no hints: four rows, bit 31 as unsigned")
        << 32 << none << none << none << 0x80000001u << true << numbered(32) << shifted(32)
        << gridCells(32);
    QTest::newRow("16 order not a number falls back to grid")
        << 16 << QVariant("list") << none << none << 0u << true << numbered(16)
        << shifted(16) << gridCells(16);
    // These hints exist but are empty, and the expected result equals that of the rows without
    // hints.
    QTest::newRow("16 empty names and bits: defaults")
        << 16 << QVariant(0) << QVariant(QStringList()) << QVariant(QByteArray()) << 0x4u
        << true << numbered(16) << shifted(16) << gridCells(16);
    // Each byte of the bits hint is a bit number for the button at the same place: 6 gives id 0x40
    // and 1 gives id 0x02. The value 0x0100 has neither bit, so both buttons start unchecked.
    QTest::newRow("16 list with chosen bits")
        << 16 << QVariant(1) << QVariant(QStringList{"Six", "One"})
        << QVariant(QByteArray("\x06\x01", 2)) << 0x0100u << false
        << QStringList{"Six", "One"} << Bits{0x40, 0x02} << column(2);
    QTest::newRow("16 order 3 is a list")
        << 16 << QVariant(3) << none << none << 0xFFFFu << false << numbered(16)
        << shifted(16) << column(16);
    // The single byte 0x1F is 31, so "a" gets 0x80000000. "b" and "c" have no byte and fall back
    // to their own positions, bits 1 and 2. With 0x80000004 the first and third start checked.
    QTest::newRow("32 other order is a list; fewer bits than names")
        << 32 << QVariant(9) << QVariant(QStringList{"a", "b", "c"})
        << QVariant(QByteArray("\x1F", 1)) << 0x80000004u << false
        << QStringList{"a", "b", "c"} << Bits{0x80000000u, 0x2, 0x4} << column(3);
    QTest::newRow("32 grid of ten names wraps after eight")
        << 32 << QVariant(0) << QVariant(numbered(10)) << none << 0x200u << true
        << numbered(10) << shifted(10) << gridCells(10);
    // Bytes 16 and 255 name no bit of a 16-bit mask. The buttons are still created, but with id 0,
    // so they stay unchecked even when the value has all bits set.
    QTest::newRow("bit numbers past the width edit nothing")
        << 16 << QVariant(1) << QVariant(QStringList{"x", "y"})
        << QVariant(QByteArray("\x10\xFF", 2)) << 0xFFFFu << false
        << QStringList{"x", "y"} << Bits{0, 0} << column(2);
}

void TestMaskEditors::buttonLayouts()
{
    QFETCH(int, width);
    QFETCH(QVariant, order);
    QFETCH(QVariant, names);
    QFETCH(QVariant, bits);
    QFETCH(uint, value);
    QFETCH(bool, asGrid);
    QFETCH(QStringList, texts);
    QFETCH(Bits, ids);
    QFETCH(Cells, cells);

    MaskSubject s(width, value);
    hints(s, order, names, bits);
    // Hints of another parameter are not this editor's.
    hint(s.uid() + 1, "MaskOrder", 2);
    s.build();

    const QList<QPushButton *> buttons = s.buttons();
    QCOMPARE(buttons.size(), texts.size());
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *b = buttons[i];
        QCOMPARE(b->text(), texts[i]);
        QCOMPARE(b->property("id").toUInt(), ids[i]);
        // 16-bit masks travel as int, 32-bit ones as unsigned int.
        QCOMPARE(int(b->property("id").type()), int(width == 16 ? QVariant::Int : QVariant::UInt));
        int row, col, rs, cs;
        // The cell is looked up through the layout rather than by widget geometry, as the
        // container is never shown and has no final layout.
        s.grid->getItemPosition(s.grid->indexOf(b), &row, &col, &rs, &cs);
        QCOMPARE(QPoint(row, col), cells[i]);
        QCOMPARE(b->objectName(), asGrid ? QString("Sqr") : QString());
        QVERIFY(b->isCheckable());
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QCOMPARE(b->isChecked(), (ids[i] & value) != 0);
    }
    // Buttons take columns 1 to 8 in the grid, with one spacer on either side in row 0. A spacer
    // anywhere else would raise the count above 2.
    QCOMPARE(s.spacers(), asGrid ? 2 : 0);
    if (asGrid) {
        QVERIFY(s.grid->itemAtPosition(0, 0)->spacerItem());
        QVERIFY(s.grid->itemAtPosition(0, 9)->spacerItem());
    }
    QVERIFY(!s.combo());
    // Setting the initial check marks must neither rewrite the parameter nor report a change.
    QCOMPARE(s.value(), quint32(value));
    QCOMPARE(fx.model->changes, Changes());
}

void TestMaskEditors::titleAndHiddenEditors_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<uint>("hset");
    QTest::newRow("16 shown") << 16 << 0u;
    QTest::newRow("16 hset hidden") << 16 << 0x800u;
    QTest::newRow("32 shown") << 32 << 0u;
    QTest::newRow("32 hset hidden") << 32 << 0x800u;
}

void TestMaskEditors::titleAndHiddenEditors()
{
    QFETCH(int, width);
    QFETCH(uint, hset);
    MaskSubject s(width, 0, hset);
    s.build();
    QCOMPARE(s.editor->objectName(), width == 16 ? QString("ParM16") : QString("ParM32"));
    QCOMPARE(s.label->text(), QString("Label %1").arg(s.uid()) + DeviceCfg::info(s.uid()));
    QCOMPARE(s.editor->isHidden(), hset != 0);
}

// The button column is an index into the created buttons, not a bit number. With bytes 6 and 1,
// button 0 drives bit 6, so 0x0100 becomes 0x0140; button 1 drives bit 1, so 0xFFFF becomes
// 0xFFFD.
void TestMaskEditors::toggleStoresBit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QVariant>("order");
    QTest::addColumn<QVariant>("bits");
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("button");
    QTest::addColumn<uint>("expected");

    const QVariant none;
    QTest::newRow("list bit 6 set, bit 8 kept")
        << 16 << QVariant(1) << QVariant(QByteArray("\x06\x01", 2)) << 0x0100u << 0 << 0x0140u;
    QTest::newRow("list bit 1 cleared, others kept")
        << 16 << QVariant(1) << QVariant(QByteArray("\x06\x01", 2)) << 0xFFFFu << 1 << 0xFFFDu;
    QTest::newRow("16 grid bit 15 set") << 16 << none << none << 0u << 15 << 0x8000u;
    QTest::newRow("16 grid bit 0 cleared") << 16 << none << none << 0xFFFFu << 0 << 0xFFFEu;
    QTest::newRow("32 grid bit 31 set") << 32 << none << none << 0x1u << 31 << 0x80000001u;
    QTest::newRow("32 grid bit 31 cleared")
        << 32 << none << none << 0xFFFFFFFFu << 31 << 0x7FFFFFFFu;
    QTest::newRow("32 list bit 20 set")
        << 32 << QVariant(1) << QVariant(QByteArray("\x14", 1)) << 0u << 0 << 0x100000u;
    // Byte 0x10 is bit 16, so the button has id 0 and the value can't change. The click is
    // nevertheless expected to be reported like any other.
    QTest::newRow("bit past the width keeps the value")
        << 16 << QVariant(1) << QVariant(QByteArray("\x10", 1)) << 0x1234u << 0 << 0x1234u;
}

void TestMaskEditors::toggleStoresBit()
{
    QFETCH(int, width);
    QFETCH(QVariant, order);
    QFETCH(QVariant, bits);
    QFETCH(uint, value);
    QFETCH(int, button);
    QFETCH(uint, expected);

    MaskSubject s(width, value);
    hints(s, order, QVariant(), bits);
    s.build();
    s.buttons().at(button)->click();
    QCOMPARE(s.value(), quint32(expected));
    // A mask edit is reported as the pair of uid and 0, unlike the number editors, whose second
    // number is a byte size.
    QCOMPARE(fx.model->changes, Changes({{int(s.uid()), 0}}));

    // Suppressed while the counter is raised; the edit itself still lands.
    fx.model->changes.clear();
    {
        // The block's end destroys the blocker, which confines the suppression to this second
        // click.
        ParUpdatesBlocker blocker;
        s.buttons().at(button)->click();
    }
    QCOMPARE(fx.model->changes, Changes());
    // The second click undoes the first, so the value must be back at its start.
    QCOMPARE(s.value(), quint32(value));
}

void TestMaskEditors::syncRenamesButtons_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("order");
    QTest::newRow("16 grid") << 16 << 0;
    QTest::newRow("16 list") << 16 << 1;
    QTest::newRow("32 grid") << 32 << 0;
    QTest::newRow("32 list") << 32 << 1;
}

// Names that change after the editor was built (a later read's coin table) reach its
// buttons in place; the value and the buttons' bits stay.
void TestMaskEditors::syncRenamesButtons()
{
    QFETCH(int, width);
    QFETCH(int, order);
    MaskSubject s(width, 0x0005);
    QStringList before, after;
    for (int i = 0; i < 16; ++i) {
        before << QString::number(5 * (i + 1));
        after << QString::number(100 + i);
    }
    hints(s, order, before, QVariant());
    s.build();
    fx.model->hints.insert(qMakePair(QString("MaskNames"), s.uid()), after);
    s.editor->sync();
    const QList<QPushButton *> buttons = s.buttons();
    QCOMPARE(buttons.size(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(buttons[i]->text(), after[i]);
        QCOMPARE(buttons[i]->property("id").toUInt(), 1u << i);
        QCOMPARE(buttons[i]->isChecked(), i == 0 || i == 2);
    }
    QCOMPARE(s.value(), 0x0005u);
    QVERIFY(fx.model->changes.isEmpty());
}

void TestMaskEditors::syncChecksButtons_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<uint>("before");
    QTest::addColumn<uint>("after");
    QTest::addColumn<bool>("suppressed");

    QTest::newRow("16 suppressed") << 16 << 0x00FFu << 0xA501u << true;
    QTest::newRow("32 suppressed") << 32 << 0u << 0x80000003u << true;
    // The buttons that flip store and report nothing.
    QTest::newRow("16 reporting") << 16 << 0x0001u << 0x0006u << false;
    QTest::newRow("32 reporting") << 32 << 0x80000000u << 0x80000001u << false;
    QTest::newRow("16 unchanged value") << 16 << 0x1234u << 0x1234u << false;
}

void TestMaskEditors::syncChecksButtons()
{
    QFETCH(int, width);
    QFETCH(uint, before);
    QFETCH(uint, after);
    QFETCH(bool, suppressed);

    MaskSubject s(width, before);
    s.build();
    s.setValue(after);
    if (suppressed) {
        ParUpdatesBlocker blocker;
        s.editor->sync();
    } else {
        s.editor->sync();
    }
    for (QPushButton *b : s.buttons())
        QCOMPARE(b->isChecked(), (b->property("id").toUInt() & after) != 0);
    QCOMPARE(s.value(), quint32(after));
    QCOMPARE(fx.model->changes, Changes());
}

void TestMaskEditors::comboCodes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QVariant>("names");
    QTest::addColumn<QByteArray>("bits");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Bits>("codes");
    QTest::addColumn<int>("current");

    // Two bytes make one code, low byte first: 0x4C, 0x56 becomes 0x564C. The comboChoice and
    // comboSync tests use the same three codes.
    const QByteArray three("\x75\x75\x4C\x56\x45\x55", 6);
    const QStringList abc{"uu", "LV", "EU"};
    for (int width : {16, 32}) {
        // The width prefix keeps the row tags distinct, since the loop adds the same rows for both
        // widths.
        const QByteArray w = QByteArray::number(width) + " ";
        QTest::newRow(w + "three codes, second current")
            << width << QVariant(abc) << three << 0x564Cu << abc
            << Bits{0x7575, 0x564C, 0x5545} << 1;
        // The codes decide the number of items: four bytes make two codes, so the names "c" and
        // "d" are dropped.
        QTest::newRow(w + "more names than codes")
            << width << QVariant(QStringList{"a", "b", "c", "d"}) << three.left(4) << 0x7575u
            << QStringList{"a", "b"} << Bits{0x7575, 0x564C} << 0;
        // A code without a name gets a text built from its index, counted from 0. When there is no
        // names hint at all, as in the odd length row, the texts are plain numbers counted from 1.
        QTest::newRow(w + "fewer names: Index from 0")
            << width << QVariant(QStringList{"a", "b"}) << three << 0x5545u
            << QStringList{"a", "b", "Index 2"} << Bits{0x7575, 0x564C, 0x5545} << 2;
        // 0x80 followed by 0x01 gives 0x0180. If the bytes were read as signed chars, 0x80 and
        // 0xFF would extend their sign into the upper bits and spoil the codes.
        QTest::newRow(w + "bytes unsigned, high byte first")
            << width << QVariant(QStringList{"a", "b"}) << QByteArray("\x80\x01\xFF\xFF", 4)
            << 0xFFFFu << QStringList{"a", "b"} << Bits{0x0180, 0xFFFF} << 1;
        QTest::newRow(w + "odd length: last high byte 0")
            << width << QVariant() << QByteArray("AB\xC3", 3) << 0xC3u
            << QStringList{"1", "2"} << Bits{0x4241, 0x00C3} << 1;
        // A combo box selects its first item as soon as one is added, so an unmatched value leaves
        // index 0 showing. The test also checks that 0x1234 itself is not replaced by that item's
        // code.
        QTest::newRow(w + "no value matches: first shows")
            << width << QVariant(abc) << three << 0x1234u << abc
            << Bits{0x7575, 0x564C, 0x5545} << 0;
        // The value 0x0201 fits items 0 and 1, and the later one is expected to be current.
        QTest::newRow(w + "equal codes: the last wins")
            << width << QVariant(abc) << QByteArray("\x01\x02\x01\x02\x03\x04", 6) << 0x0201u
            << abc << Bits{0x0201, 0x0201, 0x0403} << 1;
        QTest::newRow(w + "no bits: no items")
            << width << QVariant(abc) << QByteArray() << 0u << QStringList() << Bits() << -1;
    }
}

void TestMaskEditors::comboCodes()
{
    QFETCH(int, width);
    QFETCH(QVariant, names);
    QFETCH(QByteArray, bits);
    QFETCH(uint, value);
    QFETCH(QStringList, texts);
    QFETCH(Bits, codes);
    QFETCH(int, current);

    MaskSubject s(width, value);
    // An empty bits array is stored as a hint too, so "no bits" means an empty hint here, not a
    // missing one. It gives a combo box without items and a current index of -1.
    hints(s, 2, names, bits);
    s.build();
    QComboBox *combo = s.combo();
    QVERIFY(combo);
    QVERIFY(s.buttons().isEmpty());
    QCOMPARE(s.grid->itemAtPosition(0, 0)->widget(), combo);
    QCOMPARE(combo->focusPolicy(), Qt::NoFocus);
    QCOMPARE(combo->count(), texts.size());
    for (int i = 0; i < combo->count(); ++i) {
        QCOMPARE(combo->itemText(i), texts[i]);
        QCOMPARE(combo->itemData(i).toUInt(), codes[i]);
        QCOMPARE(int(combo->itemData(i).type()),
                 int(width == 16 ? QVariant::Int : QVariant::UInt));
    }
    QCOMPARE(combo->currentIndex(), current);
    QCOMPARE(s.value(), quint32(value));
    QCOMPARE(fx.model->changes, Changes());
}

// An unmatched value can be replaced by the second code right away, but not by the first: the box
// already stands at index 0, so it emits no change signal and 0x1234 stays.
void TestMaskEditors::comboChoice_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("choose");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<bool>("reported");

    for (int width : {16, 32}) {
        const QByteArray w = QByteArray::number(width) + " ";
        QTest::newRow(w + "third code") << width << 0x564Cu << 2 << 0x5545u << true;
        // The first item already shows: choosing it is no change of index.
        QTest::newRow(w + "unmatched value, first again")
            << width << 0x1234u << 0 << 0x1234u << false;
        QTest::newRow(w + "unmatched value, second") << width << 0x1234u << 1 << 0x564Cu << true;
    }
}

void TestMaskEditors::comboChoice()
{
    QFETCH(int, width);
    QFETCH(uint, value);
    QFETCH(int, choose);
    QFETCH(uint, expected);
    QFETCH(bool, reported);

    MaskSubject s(width, value);
    hints(s, 2, QStringList{"uu", "LV", "EU"}, QByteArray("\x75\x75\x4C\x56\x45\x55", 6));
    s.build();
    s.combo()->setCurrentIndex(choose);
    QCOMPARE(s.value(), quint32(expected));
    QCOMPARE(fx.model->changes, reported ? Changes({{int(s.uid()), 0}}) : Changes());
}

void TestMaskEditors::comboSync_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<uint>("loaded");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("suppressed");

    // The combo moves without reporting, with reporting on or off.
    for (int width : {16, 32}) {
        const QByteArray w = QByteArray::number(width) + " ";
        QTest::newRow(w + "moves to the new code") << width << 0x5545u << 2 << false;
        QTest::newRow(w + "moves silently when suppressed") << width << 0x5545u << 2 << true;
        QTest::newRow(w + "unknown value: selection stays") << width << 0x0001u << 1 << false;
        QTest::newRow(w + "same value: nothing") << width << 0x564Cu << 1 << false;
    }
}

void TestMaskEditors::comboSync()
{
    QFETCH(int, width);
    QFETCH(uint, loaded);
    QFETCH(int, current);
    QFETCH(bool, suppressed);

    MaskSubject s(width, 0x564C);
    hints(s, 2, QStringList{"uu", "LV", "EU"}, QByteArray("\x75\x75\x4C\x56\x45\x55", 6));
    s.build();
    s.setValue(loaded);
    if (suppressed) {
        ParUpdatesBlocker blocker;
        s.editor->sync();
    } else {
        s.editor->sync();
    }
    QCOMPARE(s.combo()->currentIndex(), current);
    QCOMPARE(s.value(), quint32(loaded));
    QCOMPARE(fx.model->changes, Changes());
}

// Order 3 at 32 bits replaces buttons and combo box with a hex and a decimal field. The hex text
// is lower case, without prefix or leading zeros, so 255 shows as "ff".
void TestMaskEditors::numberFieldsShowValue()
{
    MaskSubject s(32, 255);
    hints(s, 3, QVariant(), QVariant());
    s.build();
    QVERIFY(s.buttons().isEmpty());
    QVERIFY(!s.combo());
    auto *hexLabel = qobject_cast<QLabel *>(s.grid->itemAtPosition(0, 0)->widget());
    auto *decLabel = qobject_cast<QLabel *>(s.grid->itemAtPosition(0, 1)->widget());
    QVERIFY(hexLabel && decLabel);
    QCOMPARE(hexLabel->text(), QString("HEX"));
    QCOMPARE(decLabel->text(), QString("DEC"));
    QLineEdit *hex = s.field(16);
    QLineEdit *dec = s.field(10);
    QVERIFY(hex && dec);
    QCOMPARE(s.grid->itemAtPosition(1, 0)->widget(), hex);
    QCOMPARE(s.grid->itemAtPosition(1, 1)->widget(), dec);
    QCOMPARE(hex->text(), QString("ff"));
    QCOMPARE(dec->text(), QString("255"));
    QCOMPARE(fx.model->changes, Changes());
}

// Text that doesn't parse as a whole, or exceeds 32 bits, stores 0. So "12ab" in the decimal field
// gives 0 rather than 12, and 4294967296, one past the largest value, gives 0 rather than being
// clamped.
void TestMaskEditors::numberFieldEdits_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<QString>("other");

    QTest::newRow("dec 1000") << 10 << "1000" << 1000u << "3e8";
    QTest::newRow("dec largest") << 10 << "4294967295" << 0xFFFFFFFFu << "ffffffff";
    QTest::newRow("dec past 32 bits") << 10 << "4294967296" << 0u << "0";
    QTest::newRow("dec negative") << 10 << "-1" << 0u << "0";
    QTest::newRow("dec hex digits") << 10 << "12ab" << 0u << "0";
    QTest::newRow("dec empty") << 10 << "" << 0u << "0";
    QTest::newRow("hex mixed case") << 16 << "DEADbeef" << 0xDEADBEEFu << "3735928559";
    QTest::newRow("hex no digits") << 16 << "xyz" << 0u << "0";
    QTest::newRow("hex past 32 bits") << 16 << "100000000" << 0u << "0";
    QTest::newRow("hex 80000000") << 16 << "80000000" << 0x80000000u << "2147483648";
}

void TestMaskEditors::numberFieldEdits()
{
    QFETCH(int, base);
    QFETCH(QString, typed);
    QFETCH(uint, expected);
    QFETCH(QString, other);

    MaskSubject s(32, 255);
    hints(s, 3, QVariant(), QVariant());
    s.build();
    QLineEdit *field = s.field(base);
    // Selecting everything lets the typed text replace the old one. Typing an empty string would
    // send no keys at all and leave "255", so that case deletes the selection instead.
    field->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(s.value(), quint32(expected));
    QCOMPARE(s.field(base == 10 ? 16 : 10)->text(), other);
    QCOMPARE(field->text(), typed); // kept as typed until the next sync
    // One report for the whole entry: neither the single keys nor the rewrite of the other field
    // adds one.
    QCOMPARE(fx.model->changes, Changes({{int(s.uid()), 0}}));
}

void TestMaskEditors::numberFieldsSync()
{
    MaskSubject s(32, 255);
    hints(s, 3, QVariant(), QVariant());
    s.build();
    // Without Return the text is not committed; the sync below must discard it.
    QTest::keyClicks(s.field(16), "zz");
    s.setValue(0xCAFE0001u);
    s.editor->sync();
    QCOMPARE(s.field(16)->text(), QString("cafe0001"));
    QCOMPARE(s.field(10)->text(), QString::number(0xCAFE0001u));
    QCOMPARE(s.value(), 0xCAFE0001u);
    // No blocker is needed here: unlike the mask buttons and the combo box, the fields take a new
    // value on sync without reporting it.
    QCOMPARE(fx.model->changes, Changes());
}

// Widgets need the QApplication that QTEST_MAIN creates. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMaskEditors)
#include "tst_maskeditors.moc"
