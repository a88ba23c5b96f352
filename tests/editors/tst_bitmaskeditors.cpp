#include "editorfixture.h"
#include "multistagebutton.h"
#include "parbitmask.h"
#include "parbitmaskbutton.h"
#include "ui_parbitmask.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMetaProperty>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using Changes = EditorFixture::Changes;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class TestBitmaskEditors : public QObject
{
    Q_OBJECT

private slots:
    // Called before each data row, not just once per test function, so a row starts with an erased
    // image, a new model and no recorded changes.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void bitmaskConstruction_data();
    void bitmaskConstruction();
    void bitmaskLayouts_data();
    void bitmaskLayouts();
    void bitmaskClicksMaskAndReport_data();
    void bitmaskClicksMaskAndReport();
    void bitmaskSync();

    void stageButtonCycles();
    void stageButtonProperty();

    void stripSizeHint_data();
    void stripSizeHint();
    void stripErasedPlanes();
    void stripPaintsCells_data();
    void stripPaintsCells();
    void stripDialogTwoPlanes();
    void stripDialogOnePlane();

private:
    // Opens the strip's dialog with a click and runs check inside it.
    void withDialog(ParBitmaskButton *strip, const std::function<void(QDialog *)> &check);

    // Editors keep working on addresses inside f.image, so an editor must not outlive the row that
    // created it.
    EditorFixture f;
};

// Channel i gets bit i, while an unnamed button shows i + 1: mask 0x10 belongs to the button
// labelled "5".
static QList<unsigned short> channels(int n)
{
    QList<unsigned short> bits;
    for (int i = 0; i < n; ++i)
        bits << static_cast<unsigned short>(1u << i);
    return bits;
}

// The search is recursive and returns children in the order they were added. Tests index into the
// result, so they rely on buttons being created in the order of the bit list.
static QList<QPushButton *> buttonsOf(QWidget *editor)
{
    return editor->findChildren<QPushButton *>();
}

// Returns the texts in button order. For unnamed buttons they are positions in the bit list, not
// bit numbers: with bits {0x40, 0x04, 0x01}, the text "1" stands for 0x40.
static QStringList checkedTexts(QWidget *editor)
{
    QStringList texts;
    for (QPushButton *b : buttonsOf(editor)) {
        if (b->isChecked())
            texts << b->text();
    }
    return texts;
}

void TestBitmaskEditors::bitmaskConstruction_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("def");
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("checked");

    // An erased word is replaced by the default 0x0010, which checks the fifth button.
    QTest::newRow("16-bit erased") << 2 << 0xFFFF << 0x0010
                                   << QList<int>{1, 2, 4, 8, 16, 32, 64, 128} << 0x0010
                                   << QStringList{"5"};
    // 0x0145 also holds 0x0100, which no button offers. Construction leaves that bit in place; it
    // goes when a button changes.
    QTest::newRow("16-bit stored") << 2 << 0x0145 << 0 << QList<int>{0x40, 0x04, 0x01}
                                   << 0x0145 << QStringList{"1", "2", "3"};
    // Masks above 0xFF show that 16-bit values are not narrowed to a byte, and that buttons follow
    // the list order rather than the bit order.
    QTest::newRow("16-bit high bits") << 2 << 0x8100 << 0 << QList<int>{0x100, 0x8000, 0x1}
                                      << 0x8100 << QStringList{"1", "2"};
    // For a one-byte value 0xFF already means erased. The default 0x21 = 0x20 + 0x01 checks
    // buttons 6 and 1.
    QTest::newRow("8-bit erased") << 1 << 0xFF << 0x21 << QList<int>{1, 2, 4, 8, 16, 32}
                                  << 0x21 << QStringList{"1", "6"};
    QTest::newRow("8-bit stored") << 1 << 0x0A << 0 << QList<int>{1, 2, 4, 8} << 0x0A
                                  << QStringList{"2", "4"};
}

// The size column selects the constructor for 16-bit or for 8-bit values, so one body covers both.
// The container is the parent and deletes the editor.
void TestBitmaskEditors::bitmaskConstruction()
{
    QFETCH(int, size);
    QFETCH(int, before);
    QFETCH(int, def);
    QFETCH(QList<int>, bits);
    QFETCH(int, after);
    QFETCH(QStringList, checked);

    QWidget container;
    ParBitmask *editor;
    int stored;
    if (size == 2) {
        *f.word(40) = quint16(before);
        QList<unsigned short> b;
        for (int x : bits)
            b << quint16(x);
        editor = new ParBitmask(&container, f.word(40), f.image, b, quint16(def), {}, 0);
        stored = *f.word(40);
    } else {
        // A byte needs no alignment, so an odd offset is used here, which also makes the expected
        // id differ from the 16-bit case.
        f.image[41] = quint8(before);
        QList<unsigned char> b;
        for (int x : bits)
            b << quint8(x);
        editor = new ParBitmask(&container, f.image + 41, f.image, b, quint8(def), {}, 0);
        stored = f.image[41];
    }
    QCOMPARE(stored, after);
    QCOMPARE(checkedTexts(editor), checked);
    QCOMPARE(editor->id, size == 2 ? 40 : 41);
    // allMask must be the union of the offered bits, for example 0x40 | 0x04 | 0x01 = 0x45. Later
    // clicks are masked with these bits.
    int all = 0;
    for (int x : bits)
        all |= x;
    QCOMPARE(int(editor->allMask), all);
    // Writing the default over erased memory while constructing must not be reported to the model
    // as a change.
    QVERIFY(f.model->changes.isEmpty());
    QVERIFY(f.untouchedOutside(size == 2 ? 40 : 41, size));
}

// Mode -1 lets the presence of names decide: names give a single column, no names give rows of
// eight. Mode 0 forces rows even with names, while the rows with modes 1 and 2 expect a single
// column.
void TestBitmaskEditors::bitmaskLayouts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hideTitle");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("objectName");

    const QStringList six{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("names choose a list") << 6 << six << -1 << false << false << "";
    QTest::newRow("no names choose rows") << 9 << QStringList() << -1 << false << true << "Sqr";
    QTest::newRow("rows in a titleless container")
        << 9 << QStringList() << -1 << true << true << "Msq";
    QTest::newRow("mode 0 with names") << 3 << six << 0 << false << true << "Sqr";
    QTest::newRow("mode 2 is a list") << 3 << QStringList() << 2 << false << false << "";
    // Buttons beyond the end of the name list fall back to their number, so the expected texts are
    // A, 2, 3, 4.
    QTest::newRow("fewer names than bits") << 4 << QStringList{"A"} << 1 << false << false
                                           << "";
}

void TestBitmaskEditors::bitmaskLayouts()
{
    QFETCH(int, count);
    QFETCH(QStringList, names);
    QFETCH(int, mode);
    QFETCH(bool, hideTitle);
    QFETCH(bool, rows);
    QFETCH(QString, objectName);

    QWidget container;
    // The property must be on the container before the editor is built, since the constructor
    // picks the layout and object name from it.
    if (hideTitle)
        container.setProperty("hideTitle", 1);
    *f.word(0) = 0;
    ParBitmask editor(&container, f.word(0), f.image, channels(count), 0, names, mode);
    QGridLayout *grid = editor.form->gridLayout;

    const QList<QPushButton *> buttons = buttonsOf(&editor);
    QCOMPARE(buttons.size(), count);
    for (int i = 0; i < count; ++i) {
        QPushButton *b = buttons[i];
        QCOMPARE(b->text(), i < names.size() ? names[i] : QString::number(i + 1));
        QCOMPARE(b->objectName(), objectName);
        QVERIFY(b->isCheckable());
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        // The id property holds the button's bit mask, not its index: the fourth button has 8.
        QCOMPARE(b->property("id").toInt(), 1 << i);
        int row, column, rs, cs;
        grid->getItemPosition(grid->indexOf(b), &row, &column, &rs, &cs);
        // In rows, button index 8 lands in row 1, column 1, because column 0 belongs to a spacer.
        // In a list the index is the row and the column stays 0.
        QCOMPARE(row, rows ? i / 8 : i);
        QCOMPARE(column, rows ? 1 + i % 8 : 0);
    }
    // Rows of eight stay centred between two spacers at columns 0 and 9.
    QCOMPARE(grid->columnCount(), rows ? 10 : 1);
    QCOMPARE(editor.form->label->text().isEmpty(), hideTitle);
    // The container is never shown, so isVisible would be false in either case. isHidden tells
    // whether the label was hidden explicitly.
    QCOMPARE(editor.form->label->isHidden(), hideTitle);
    if (hideTitle)
        QCOMPARE(grid->horizontalSpacing(), 1);
}

void TestBitmaskEditors::bitmaskClicksMaskAndReport_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("after");

    // Bits 0x40, 0x04, 0x01 offered; every click also drops bits no button offers.
    QTest::newRow("uncheck 0x04") << 2 << 0x0145 << 1 << 0x0041;
    // Setting 0x40 in 0x8001 gives 0x8041, and masking with the offered 0x45 leaves 0x0041.
    QTest::newRow("check 0x40") << 2 << 0x8001 << 0 << 0x0041;
    // Clearing 0x01 in 0x85 gives 0x84. Bit 0x80 is not offered, so 0x04 remains.
    QTest::newRow("8-bit uncheck 0x01") << 1 << 0x85 << 2 << 0x04;
}

void TestBitmaskEditors::bitmaskClicksMaskAndReport()
{
    QFETCH(int, size);
    QFETCH(int, before);
    QFETCH(int, button);
    QFETCH(int, after);

    QWidget container;
    ParBitmask *editor;
    if (size == 2) {
        *f.word(50) = quint16(before);
        editor = new ParBitmask(&container, f.word(50), f.image, {0x40, 0x04, 0x01}, 0, {}, 0);
    } else {
        f.image[50] = quint8(before);
        editor = new ParBitmask(&container, f.image + 50, f.image, {0x40, 0x04, 0x01}, 0, {},
                                0);
    }
    // click() toggles the button and runs the connected slots before it returns, so memory and the
    // change list can be checked at once.
    buttonsOf(editor)[button]->click();
    QCOMPARE(size == 2 ? int(*f.word(50)) : int(f.image[50]), after);
    // One click must produce exactly one report, made of the offset and the value's size in bytes.
    QCOMPARE(f.model->changes, (Changes{{50, size}}));
    QVERIFY(f.untouchedOutside(50, size));
}

void TestBitmaskEditors::bitmaskSync()
{
    *f.word(60) = 0x0001;
    QWidget container;
    ParBitmask editor(&container, f.word(60), f.image, channels(4), 0, {}, 0);

    *f.word(60) = 0x000A;
    {
        ParUpdatesBlocker blocker;
        editor.sync();
    }
    QCOMPARE(checkedTexts(&editor), (QStringList{"2", "4"}));
    QCOMPARE(int(*f.word(60)), 0x000A);
    QVERIFY(f.model->changes.isEmpty());

    // Bits that no button offers stay, also with reporting on, until the user clicks a bit.
    *f.word(60) = 0xF00C;
    editor.sync();
    QCOMPARE(checkedTexts(&editor), (QStringList{"3", "4"}));
    QCOMPARE(int(*f.word(60)), 0xF00C);
    QVERIFY(f.model->changes.isEmpty());
    buttonsOf(&editor).at(0)->click();
    QCOMPARE(int(*f.word(60)), 0x000D);
    QCOMPARE(f.model->changes, (Changes{{60, 2}}));
}

// stageChanged must fire when the stage really changes, and not when setStage is given the current
// stage, including the initial 0.
void TestBitmaskEditors::stageButtonCycles()
{
    MultiStageButton button(4, nullptr);
    QSignalSpy spy(&button, SIGNAL(stageChanged(int)));
    button.setStage(0);
    QCOMPARE(spy.count(), 0);
    button.setStage(3);
    QCOMPARE(spy.count(), 1);
    button.setStage(3);
    QCOMPARE(spy.count(), 1);

    QList<int> seen;
    // Starting at stage 3 of 0..3, the first click wraps to 0 and the fifth wraps again. The five
    // signals add to the one from setStage(3), making 6.
    for (int i = 0; i < 5; ++i) {
        button.click();
        seen << button.stage;
    }
    QCOMPARE(seen, (QList<int>{0, 1, 2, 3, 0}));
    QCOMPARE(spy.count(), 6);
    QCOMPARE(spy.last().at(0).toInt(), 0);
}

void TestBitmaskEditors::stageButtonProperty()
{
    MultiStageButton button(3, nullptr);
    const QMetaObject *meta = button.metaObject();
    // An unknown name gives index -1 and so an invalid property, which the next check catches.
    const QMetaProperty stage = meta->property(meta->indexOfProperty("stage"));
    QVERIFY(stage.isValid());
    QVERIFY(stage.isReadable() && stage.isWritable());
    QVERIFY(stage.hasNotifySignal());
    QCOMPARE(stage.notifySignal().name(), QByteArray("stageChanged"));
    QVERIFY(stage.isStored() && stage.isDesignable() && stage.isScriptable());

    QSignalSpy spy(&button, SIGNAL(stageChanged(int)));
    // setProperty returns true just for a declared property. A wrong name would create a dynamic
    // property and return false.
    QVERIFY(button.setProperty("stage", 2));
    QCOMPARE(button.stage, 2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(button.property("stage").toInt(), 2);
}

// A cell is 16 by 16 pixels, with 2 more for the frame. Up to eight bits share one row, so 4 gives
// 4 * 16 + 2 = 66 by 18. Above eight there are two rows of (n + 1) / 2 columns, so 9 gives 5 * 16
// + 2 = 82 by 34.
void TestBitmaskEditors::stripSizeHint_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QSize>("hint");
    QTest::newRow("16") << 16 << QSize(130, 34);
    QTest::newRow("9") << 9 << QSize(82, 34);
    QTest::newRow("8") << 8 << QSize(130, 18);
    QTest::newRow("4") << 4 << QSize(66, 18);
}

void TestBitmaskEditors::stripSizeHint()
{
    QFETCH(int, bits);
    QFETCH(QSize, hint);
    *f.word(0) = 0;
    ParBitmaskButton strip(nullptr, f.word(0), f.image, channels(bits), 0, {}, nullptr);
    QCOMPARE(strip.sizeHint(), hint);
    QCOMPARE(strip.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(strip.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

void TestBitmaskEditors::stripErasedPlanes()
{
    // The low 16 bits of 0x10005 are the first plane's default, 0x0005, and 0x10000 selects the
    // orange colour. An erased second plane becomes 0.
    ParBitmaskButton strip(nullptr, f.word(10), f.image, channels(4), 0x10005, {}, f.word(12));
    QCOMPARE(int(*f.word(10)), 0x0005);
    QCOMPARE(int(*f.word(12)), 0);
    QCOMPARE(strip.id, 10);
    QCOMPARE(strip.id2, 12);
    QCOMPARE(strip.onColour, QColor(255, 192, 0));
    QVERIFY(f.model->changes.isEmpty());
    QVERIFY(f.untouchedOutside(10, 4));

    // Built after the untouchedOutside check, because filling its own erased word at 20 would make
    // that check fail.
    ParBitmaskButton blue(nullptr, f.word(20), f.image, channels(4), 0x0005, {}, nullptr);
    QCOMPARE(blue.onColour, QColor(78, 166, 222));
}

void TestBitmaskEditors::stripPaintsCells_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second"); // -1: one plane
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<QList<QColor>>("fills");

    const QColor grey(230, 230, 230), blue(78, 166, 222), orange(255, 192, 0);
    const QColor red(255, 64, 64), green(0, 212, 0);
    // Channel 1 is set in the first plane (green), channel 2 in both (orange), channel 3 in the
    // second (grey) and channel 4 in neither (red).
    QTest::newRow("two planes, four actions")
        << 4 << 0x0003 << 0x0006 << 0u << QList<QColor>{green, orange, grey, red};
    QTest::newRow("one plane") << 4 << 0x0005 << -1 << 0u
                               << QList<QColor>{blue, grey, blue, grey};
    QTest::newRow("one plane, orange") << 3 << 0x0002 << -1 << 0x10000u
                                       << QList<QColor>{grey, orange, grey};
    // Nine cells in two rows of five: the tenth is an empty grey cell.
    QTest::newRow("odd count") << 9 << 0x0100 << -1 << 0u
                               << QList<QColor>{grey, grey, grey, grey, grey, grey, grey,
                                                grey, blue, grey};
}

void TestBitmaskEditors::stripPaintsCells()
{
    QFETCH(int, bits);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(unsigned, flags);
    QFETCH(QList<QColor>, fills);

    *f.word(0) = quint16(first);
    if (second >= 0)
        *f.word(2) = quint16(second);
    ParBitmaskButton strip(nullptr, f.word(0), f.image, channels(bits), flags, {},
                           second >= 0 ? f.word(2) : nullptr);
    // The strip is never laid out by a parent, so it needs an explicit size for the cell
    // arithmetic below to hold.
    strip.resize(strip.sizeHint());
    QImage img(strip.size(), QImage::Format_ARGB32);
    // White is none of the expected fills, so a cell that was not painted fails the comparison.
    img.fill(Qt::white);
    strip.render(&img);

    const int w = strip.width(), h = strip.height();
    const int cols = bits <= 8 ? bits : (bits + 1) / 2;
    const int rows = bits <= 8 ? 1 : 2;
    // Runs over the expected fills rather than the bits, so that the empty tenth cell of a
    // nine-bit strip is checked too.
    for (int i = 0; i < fills.size(); ++i) {
        const int r = i / cols, c = i % cols;
        // Splits the area inside the frame. With four cells in a width of 66, cell 1 spans x from
        // 1 * 64 / 4 + 1 = 17 to 2 * 64 / 4 = 32. Multiplying before dividing keeps rounding
        // errors from adding up across the strip.
        const QPoint topLeft(c * (w - 2) / cols + 1, r * (h - 2) / rows + 1);
        const QPoint bottomRight((c + 1) * (w - 2) / cols, (r + 1) * (h - 2) / rows);
        // Corners of the cell, clear of its centred text and of the rounded frame.
        for (QPoint p : {topLeft + QPoint(1, 1), QPoint(bottomRight.x() - 1, topLeft.y() + 1),
                         bottomRight - QPoint(1, 1)}) {
            QVERIFY2(img.pixelColor(p) == fills[i],
                     qPrintable(QString("cell %1 at %2,%3: %4").arg(i).arg(p.x()).arg(p.y())
                                    .arg(img.pixelColor(p).name())));
        }
    }
    // The frame: a grey line along the left edge.
    QCOMPARE(img.pixelColor(0, h / 2), QColor(128, 128, 128));
    // Text in black somewhere in the first cell.
    bool ink = false;
    // Starts at 1 to skip the frame. The fills used here all have a lightness above 60, so a
    // darker pixel can come only from the text.
    for (int y = 1; y < h - 1 && !ink; ++y) {
        for (int x = 1; x < (w - 2) / cols && !ink; ++x)
            ink = img.pixelColor(x, y).lightness() < 60;
    }
    QVERIFY(ink);
}

void TestBitmaskEditors::withDialog(ParBitmaskButton *strip,
                                    const std::function<void(QDialog *)> &check)
{
    bool ran = false;
    // Queued before the click, because mouseClick does not return while the dialog is open. The
    // timer then fires in the dialog's event loop, and the captured locals are still alive.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // A failing comparison inside check returns from check alone, so the dialog is still
        // closed below and the test does not hang.
        check(dialog);
        ran = true;
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == "Close")
                b->click();
        }
    });
    QTest::mouseClick(strip, Qt::LeftButton);
    // Catches the case where no dialog opened, since the QVERIFY inside the timer's function can't
    // leave this one.
    QVERIFY(ran);
}

void TestBitmaskEditors::stripDialogTwoPlanes()
{
    *f.word(100) = 0x0003;
    *f.word(102) = 0xF006;
    // The planes differ on purpose: the second also holds 0xF000, bits without a button, to show
    // what a click does to them.
    ParBitmaskButton strip(nullptr, f.word(100), f.image, channels(4), 0,
                           {"a", "b", "c", "d"}, f.word(102));
    withDialog(&strip, [&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Select channels"));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[0]->text(), "Label 100" + DeviceCfg::info(100));
        QVERIFY(labels[1]->text().contains("Turn OFF"));

        const QList<MultiStageButton *> buttons = dialog->findChildren<MultiStageButton *>();
        QCOMPARE(buttons.size(), 4);
        QList<int> stages;
        for (MultiStageButton *b : buttons) {
            stages << b->stage;
            QCOMPARE(b->objectName(), QString("Sqr"));
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
        // The stage is the first plane's bit plus twice the second plane's bit. For 0x3 and 0x6
        // this gives 1, 1 + 2 = 3, 2 and 0.
        QCOMPARE(stages, (QList<int>{1, 3, 2, 0}));
        QCOMPARE(buttons[2]->text(), QString("c"));

        // Stage 3 wraps to 0: the bit is cleared in both planes, and bits that no
        // button offers are dropped from both.
        buttons[1]->click();
        QCOMPARE(buttons[1]->stage, 0);
        QCOMPARE(int(*f.word(100)), 0x0001);
        QCOMPARE(int(*f.word(102)), 0x0004);
        // One click reports both planes, the first before the second.
        QCOMPARE(f.model->changes, (Changes{{100, 2}, {102, 2}}));

        // Bit 0x08 is added to the first plane, 0x0001 | 0x0008 = 0x0009, and the second plane
        // keeps its value.
        buttons[3]->click(); // 0 -> 1: Turn ON
        QCOMPARE(int(*f.word(100)), 0x0009);
        QCOMPARE(int(*f.word(102)), 0x0004);
    });
    QVERIFY(f.untouchedOutside(100, 4));
}

void TestBitmaskEditors::stripDialogOnePlane()
{
    *f.word(0) = 0x8002;
    // The masks have a gap on purpose, so that the third button's text "3" and its id 0x10 can't
    // be confused.
    ParBitmaskButton strip(nullptr, f.word(0), f.image, {0x01, 0x02, 0x10}, 0x10000, {},
                           nullptr);
    withDialog(&strip, [&](QDialog *dialog) {
        QCOMPARE(dialog->findChildren<QLabel *>().size(), 1);
        QVERIFY(dialog->findChildren<MultiStageButton *>().isEmpty());
        QList<QPushButton *> buttons;
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            // The object name separates the channel buttons from the dialog's other push buttons,
            // such as Close.
            if (b->objectName() == "Sqr")
                buttons << b;
        }
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[2]->text(), QString("3"));
        QCOMPARE(buttons[2]->property("id").toInt(), 0x10);
        for (QPushButton *b : buttons)
            QCOMPARE(b->property("orangeBut"), QVariant(1));
        QVERIFY(buttons[1]->isChecked());

        // Adding 0x10 to 0x8002 gives 0x8012. Masking with the offered 0x13 drops 0x8000 and
        // leaves 0x0012.
        buttons[2]->click();
        QCOMPARE(int(*f.word(0)), 0x0012);
        QCOMPARE(f.model->changes, (Changes{{0, 2}}));
    });
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBitmaskEditors)
#include "tst_bitmaskeditors.moc"
