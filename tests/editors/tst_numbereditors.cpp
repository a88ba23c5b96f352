#define QTEST_QPA_MOUSE_HANDLING
#include "editorfixture.h"
#include "parslider2.h"
#include "parslider2s.h"
#include "protectedslider.h"
#include "sliderhandle.h"
#include "ui_parslider2.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using Changes = EditorFixture::Changes;

class TestNumberEditors : public QObject
{
    Q_OBJECT

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void construction_data();
    void construction();
    void edits_data();
    void edits();
    void titleAndNvmem_data();
    void titleAndNvmem();
    void hiddenTitleKeepsOnlyTheSpinBox();
    void outOfRangeKeptUntilTheUserChangesIt();
    void syncMovesBothWidgets();
    void signedEditor_data();
    void signedEditor();
    void sliderIgnoresGroovePresses();
    void sliderHandleDrags();

private:
    EditorFixture f;
};

// Builds a 16-bit (size 2) or 8-bit (size 1) editor over the image at offset.
static ParSlider2 *makeSlider(EditorFixture &f, QWidget *parent, int size, int offset,
                              int min, int max, int def, int flags = 0)
{
    // The type of the data pointer carries the width. The image start is passed as well, and the
    // resulting id is the distance between the two: with offset 10 and no flags, construction()
    // expects id 10.
    if (size == 2) {
        return new ParSlider2(parent, f.word(offset), f.image, quint16(min), quint16(max),
                              quint16(def), flags);
    }
    return new ParSlider2(parent, f.image + offset, f.image, quint8(min), quint8(max),
                          quint8(def), flags);
}

// Reads the raw image rather than a widget, and without sign, so a mismatch between the two can be
// seen.
static int stored(EditorFixture &f, int size, int offset)
{
    return size == 2 ? *f.word(offset) : f.image[offset];
}

// A word of 0xFFFF or a byte of 0xFF counts as erased and is replaced by the default in the image
// itself. Other values outside the range stay stored and are clamped just for display: 0xFFFE
// stays, while the widgets show 10000.
void TestNumberEditors::construction_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("shown");

    QTest::newRow("16-bit erased takes default") << 2 << 0xFFFF << 10 << 10000 << 1000
                                                 << 1000 << 1000;
    QTest::newRow("16-bit 0xFFFE is no erased value")
        << 2 << 0xFFFE << 10 << 10000 << 1000 << 0xFFFE << 10000;
    QTest::newRow("16-bit below range") << 2 << 3 << 10 << 10000 << 1000 << 3 << 10;
    QTest::newRow("16-bit in range") << 2 << 4321 << 10 << 10000 << 1000 << 4321 << 4321;
    QTest::newRow("8-bit erased takes default") << 1 << 0xFF << 0 << 200 << 5 << 5 << 5;
    QTest::newRow("8-bit above range") << 1 << 0xFE << 0 << 200 << 5 << 0xFE << 200;
    QTest::newRow("8-bit in range") << 1 << 0x20 << 0 << 200 << 5 << 0x20 << 0x20;
}

void TestNumberEditors::construction()
{
    QFETCH(int, size);
    QFETCH(int, before);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, def);
    QFETCH(int, after);
    QFETCH(int, shown);

    const int offset = 10;
    if (size == 2)
        *f.word(offset) = quint16(before);
    else
        f.image[offset] = quint8(before);

    QWidget container;
    ParSlider2 *editor = makeSlider(f, &container, size, offset, min, max, def);
    QCOMPARE(stored(f, size, offset), after);
    QCOMPARE(editor->form->slider->value(), shown);
    QCOMPARE(editor->form->spin->value(), shown);
    QCOMPARE(editor->form->slider->minimum(), min);
    QCOMPARE(editor->form->spin->maximum(), max);
    QCOMPARE(editor->id, offset);
    // Even when the default is written into the image, construction reports nothing.
    QVERIFY(f.model->changes.isEmpty());
    // Catches a write of the wrong width, such as an 8-bit editor storing a whole word.
    QVERIFY(f.untouchedOutside(offset, size));
}

void TestNumberEditors::edits_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("after");
    QTest::addColumn<Changes>("reports");

    QTest::newRow("16-bit spin") << 2 << 20 << 0 << 100 << "spin 500" << 500 << Changes{{20, 2}};
    QTest::newRow("16-bit slider") << 2 << 20 << 0 << 100 << "slider 77" << 77 << Changes{{20, 2}};
    QTest::newRow("8-bit spin") << 1 << 21 << 0 << 100 << "spin 50" << 50 << Changes{{21, 1}};
    // The reported id is the offset combined with the flags: 0x60 | 0x8000 gives 0x8060. The data
    // itself still lies at offset 0x60.
    QTest::newRow("non-volatile word") << 2 << 0x60 << 0x8000 << 100 << "spin 900" << 900
                                       << Changes{{0x8060, 2}};
    // The value can't pass the maximum, so no widget changes and nothing is reported.
    QTest::newRow("plus at max") << 2 << 20 << 0 << 1000 << "plus" << 1000 << Changes{};
    QTest::newRow("plus below max") << 2 << 20 << 0 << 999 << "plus" << 1000 << Changes{{20, 2}};
    QTest::newRow("minus") << 1 << 21 << 0 << 10 << "minus" << 9 << Changes{{21, 1}};
    QTest::newRow("same value") << 2 << 20 << 0 << 100 << "spin 100" << 100 << Changes{};
}

void TestNumberEditors::edits()
{
    QFETCH(int, size);
    QFETCH(int, offset);
    QFETCH(int, flags);
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, after);
    QFETCH(Changes, reports);

    if (size == 2)
        *f.word(offset) = quint16(start);
    else
        f.image[offset] = quint8(start);
    QWidget container;
    ParSlider2 *editor = makeSlider(f, &container, size, offset, 0, size == 2 ? 1000 : 200,
                                    0, flags);
    const QStringList words = action.split(' ');
    if (words[0] == "spin")
        editor->form->spin->setValue(words[1].toInt());
    else if (words[0] == "slider")
        editor->form->slider->setValue(words[1].toInt());
    else if (words[0] == "plus")
        editor->form->butPlus->click();
    else
        editor->form->butMinus->click();

    QCOMPARE(stored(f, size, offset), after);
    QCOMPARE(editor->form->slider->value(), after);
    QCOMPARE(editor->form->spin->value(), after);
    // An edit moves both the slider and the spin box, yet must give a single report.
    QCOMPARE(f.model->changes, reports);
    QVERIFY(f.untouchedOutside(offset, size));
}

void TestNumberEditors::titleAndNvmem_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QVariant>("nvmem");
    QTest::newRow("configuration") << 0 << QVariant();
    QTest::newRow("non-volatile") << 0x8000 << QVariant(1);
}

// The title is looked up by the id including the flags. Without flag 0x8000 the "nvmem" property
// is never set, and reading it gives an invalid QVariant.
void TestNumberEditors::titleAndNvmem()
{
    QFETCH(int, flags);
    QFETCH(QVariant, nvmem);
    QWidget container;
    ParSlider2 *editor = makeSlider(f, &container, 2, 0x60, 0, 100, 0, flags);
    const unsigned id = unsigned(0x60 | flags);
    QCOMPARE(editor->form->label->text(), QString("Label %1").arg(id) + DeviceCfg::info(id));
    QCOMPARE(editor->form->label->objectName(), QString("label"));
    QCOMPARE(editor->form->label->property("nvmem"), nvmem);
    QCOMPARE(editor->form->butMinus->objectName(), QString("Sqr"));
    QCOMPARE(editor->form->butPlus->objectName(), QString("Sqr"));
    QCOMPARE(editor->form->butPlus->focusPolicy(), Qt::NoFocus);
    QCOMPARE(editor->form->spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
    QCOMPARE(editor->form->slider->orientation(), Qt::Horizontal);
}

void TestNumberEditors::hiddenTitleKeepsOnlyTheSpinBox()
{
    QWidget container;
    container.setProperty("hideTitle", 1);
    *f.word(4) = 7;
    auto *unsignedEditor = makeSlider(f, &container, 2, 4, 0, 1000, 0);
    *f.word(8) = 7;
    auto *signedEditor = new ParSlider2s(&container, reinterpret_cast<short *>(f.word(8)),
                                         f.image, -100, 100, 0, 0);
    container.show();

    for (QWidget *editor : {static_cast<QWidget *>(unsignedEditor),
                            static_cast<QWidget *>(signedEditor)}) {
        auto *label = editor->findChild<QLabel *>("label");
        QVERIFY(label->text().isEmpty());
        QVERIFY(!label->isVisible());
        QVERIFY(!editor->findChild<ProtectedSlider *>()->isVisible());
        QVERIFY(editor->findChildren<QPushButton *>().isEmpty());
        QVERIFY(editor->findChild<QSpinBox *>()->isVisible());
    }
    QVERIFY(!unsignedEditor->form->butMinus && !unsignedEditor->form->butPlus);

    QSpinBox *spin = unsignedEditor->form->spin;
    spin->selectAll();
    QTest::keyClicks(spin, "42");
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(int(*f.word(4)), 42);
    QCOMPARE(f.model->changes, (Changes{{4, 2}}));
}

void TestNumberEditors::outOfRangeKeptUntilTheUserChangesIt()
{
    *f.word(0) = 0xFFFE;
    QWidget container;
    ParSlider2 *editor = makeSlider(f, &container, 2, 0, 10, 10000, 1000);
    editor->sync();
    QCOMPARE(int(*f.word(0)), 0xFFFE);
    QVERIFY(f.model->changes.isEmpty());

    *f.word(0) = 5000;
    editor->sync();
    QCOMPARE(editor->form->spin->value(), 5000);
    QVERIFY(f.model->changes.isEmpty());

    // The widgets move to their clamp, and memory keeps what it holds, reported or not.
    *f.word(0) = 0xFFFE;
    {
        ParUpdatesBlocker blocker;
        editor->sync();
    }
    QCOMPARE(editor->form->slider->value(), 10000);
    QCOMPARE(int(*f.word(0)), 0xFFFE);
    *f.word(0) = 5;
    editor->sync();
    QCOMPARE(editor->form->spin->value(), 10);
    QCOMPARE(editor->form->slider->value(), 10);
    QCOMPARE(int(*f.word(0)), 5);
    QVERIFY(f.model->changes.isEmpty());

    // The user's step stores what the editor then shows.
    editor->form->butPlus->click();
    QCOMPARE(int(*f.word(0)), 11);
    QCOMPARE(f.model->changes, (Changes{{0, 2}}));
}

// Runs a byte and a word editor side by side over one image, to show that each reads its own width
// and place after both numbers have changed.
void TestNumberEditors::syncMovesBothWidgets()
{
    f.image[3] = 20;
    *f.word(6) = 300;
    QWidget container;
    ParSlider2 *byteEditor = makeSlider(f, &container, 1, 3, 0, 100, 0);
    ParSlider2 *wordEditor = makeSlider(f, &container, 2, 6, 0, 1000, 0);
    f.image[3] = 60;
    *f.word(6) = 700;
    {
        ParUpdatesBlocker blocker;
        byteEditor->sync();
        wordEditor->sync();
    }
    QCOMPARE(byteEditor->form->slider->value(), 60);
    QCOMPARE(byteEditor->form->spin->value(), 60);
    QCOMPARE(wordEditor->form->slider->value(), 700);
    QCOMPARE(wordEditor->form->spin->value(), 700);
    QCOMPARE(int(f.image[3]), 60);
    QCOMPARE(int(*f.word(6)), 700);
    QVERIFY(f.model->changes.isEmpty());
}

void TestNumberEditors::signedEditor_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("after");
    QTest::newRow("-1800") << 0xF8F8 << -1800 << 1800 << 0x0708;
    // In the signed editor 0xFFFF is an ordinary -1, not an erased value; the default of 0 must
    // not replace it.
    QTest::newRow("0xFFFF is -1") << 0xFFFF << -1 << -5 << 0xFFFB;
    // 0x8000 is -32768, shown as the minimum -1800. The edit has to differ from that shown value,
    // as setting the same number would emit no signal. It then stores -1799 as 0xF8F9.
    QTest::newRow("below range clamped") << 0x8000 << -1800 << -1799 << 0xF8F9;
}

void TestNumberEditors::signedEditor()
{
    // This local hides the stored() helper, so the image is read directly below.
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, edit);
    QFETCH(int, after);
    *f.word(30) = quint16(stored);
    QWidget container;
    // Created on the stack after the container, the editor is destroyed first and leaves its
    // parent, so it isn't deleted twice.
    ParSlider2s editor(&container, reinterpret_cast<short *>(f.word(30)), f.image, -1800,
                       1800, 0, 0x8000);
    QCOMPARE(editor.form->spin->value(), shown);
    QCOMPARE(editor.form->slider->value(), shown);
    QCOMPARE(int(*f.word(30)), stored);
    QVERIFY(f.model->changes.isEmpty());
    QCOMPARE(editor.form->label->property("nvmem"), QVariant(1));

    editor.form->spin->setValue(edit);
    QCOMPARE(int(*f.word(30)), after);
    QCOMPARE(editor.form->slider->value(), edit);
    QCOMPARE(f.model->changes, (Changes{{0x8000 | 30, 2}}));
    QVERIFY(f.untouchedOutside(30, 2));
}

void TestNumberEditors::sliderIgnoresGroovePresses()
{
    QWidget window;
    // The plain slider is the control: it proves that a press at this spot reaches a slider.
    // Otherwise a press that missed would look like one that was ignored.
    auto *plain = new QSlider(Qt::Horizontal, &window);
    auto *guarded = new ProtectedSlider(&window);
    guarded->setOrientation(Qt::Horizontal);
    for (QSlider *slider : std::initializer_list<QSlider *>{plain, guarded}) {
        slider->setRange(0, 100);
        slider->setValue(0);
    }
    plain->setGeometry(0, 0, 300, 30);
    guarded->setGeometry(0, 40, 300, 30);
    window.resize(300, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPoint groove(280, 15);
    // Both sliders stand at 0, so their handles are at the left end. This makes sure the point is
    // off the handle, where a press would be a legitimate grab.
    QVERIFY(!sliderHandle(guarded).contains(groove));
    for (QSlider *slider : std::initializer_list<QSlider *>{plain, guarded}) {
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, groove);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, groove);
    }
    // The plain slider pages or jumps toward the press; the guarded one stays.
    QVERIFY(plain->value() > 0);
    QCOMPARE(guarded->value(), 0);
    QVERIFY(!guarded->isSliderDown());
}

// Counterpart to the groove test: a press on the handle must still start a drag and carry through
// to the image and the spin box.
void TestNumberEditors::sliderHandleDrags()
{
    *f.word(0) = 0;
    QWidget window;
    ParSlider2 *editor = makeSlider(f, &window, 2, 0, 0, 100, 0);
    editor->resize(400, 60);
    window.resize(400, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    ProtectedSlider *slider = editor->form->slider;
    const QPoint start = sliderHandle(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    QVERIFY(slider->isSliderDown());
    QTest::mouseMove(slider, start + QPoint(slider->width() / 2, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier,
                        start + QPoint(slider->width() / 2, 0));
    // The limit is loose because the slider takes up just part of the editor and its travel
    // depends on the style's handle size.
    QVERIFY(slider->value() > 20);
    QCOMPARE(int(*f.word(0)), slider->value());
    QCOMPARE(editor->form->spin->value(), slider->value());
    QVERIFY(!f.model->changes.isEmpty());
    // A drag may pass through several values, so the number of reports isn't fixed; the last one
    // must name offset 0 and two bytes.
    QCOMPARE(f.model->changes.last(), qMakePair(0, 2));
}

QTEST_MAIN(TestNumberEditors)
#include "tst_numbereditors.moc"
