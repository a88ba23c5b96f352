#include "editorfixture.h"
#include "parinverter.h"
#include "protectedslider.h"
#include "ui_parinverter.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using Changes = EditorFixture::Changes;

class TestParInverter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so a row starts
    // without the bytes or reports of the one before.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void construction_data();
    void construction();
    void edits_data();
    void edits();
    void form();
    void hiddenTitle();
    void syncFollowsMemory();

private:
    EditorFixture f;
};

void TestParInverter::construction_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("level");
    // An erased byte, 0xFF, is replaced by 0x4B, which is 75 with bit 7 clear. Read as a plain
    // value it would mean on at level 127.
    QTest::newRow("erased: 75, off") << 0xFF << 0x4B << false << 75;
    QTest::newRow("on at 100") << 0xE4 << 0xE4 << true << 100;
    QTest::newRow("off at 50") << 0x32 << 0x32 << false << 50;
    // The widgets stop at 100, but building the editor leaves the byte at 0x7F; it takes an edit
    // or a sync to store a level in range.
    QTest::newRow("level 127 beyond range") << 0x7F << 0x7F << false << 100;
    QTest::newRow("zero") << 0x00 << 0x00 << false << 0;
}

void TestParInverter::construction()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, on);
    QFETCH(int, level);
    f.image[7] = quint8(before);
    QWidget container;
    ParInverter editor(&container, f.image + 7, f.image);
    QCOMPARE(int(f.image[7]), after);
    QCOMPARE(editor.form->butEnable->isChecked(), on);
    QCOMPARE(editor.form->slider->value(), level);
    QCOMPARE(editor.form->spin->value(), level);
    QCOMPARE(editor.id, 7);
    // This covers the erased row too: storing the default rewrites the byte but must not be
    // reported.
    QVERIFY(f.model->changes.isEmpty());
    QVERIFY(f.untouchedOutside(7, 1));
}

void TestParInverter::edits_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("reports");
    // 0xE4 is 0x80 + 100; level 40 gives 0x80 + 0x28 = 0xA8, so bit 7 survives.
    QTest::newRow("level keeps the enable bit") << 0xE4 << "level 40" << 0xA8 << 1;
    QTest::newRow("switch on") << 0x32 << "enable" << 0xB2 << 1;
    QTest::newRow("switch off") << 0xB2 << "enable" << 0x32 << 1;
    QTest::newRow("plus") << 0x05 << "plus" << 0x06 << 1;
    // The level is already at its lower end, so the click changes no value and nothing is
    // reported.
    QTest::newRow("minus at 0") << 0x80 << "minus" << 0x80 << 0;
    QTest::newRow("level outside range edited") << 0x7F << "level 99" << 0x63 << 1;
}

void TestParInverter::edits()
{
    QFETCH(int, before);
    QFETCH(QString, action);
    QFETCH(int, after);
    QFETCH(int, reports);
    f.image[9] = quint8(before);
    QWidget container;
    ParInverter editor(&container, f.image + 9, f.image);
    if (action.startsWith("level"))
        editor.form->slider->setValue(action.mid(6).toInt());
    else if (action == "enable")
        editor.form->butEnable->click();
    else if (action == "plus")
        editor.form->butPlus->click();
    else
        editor.form->butMinus->click();
    QCOMPARE(int(f.image[9]), after);
    QCOMPARE(editor.form->spin->value(), after & 127);
    QCOMPARE(editor.form->slider->value(), after & 127);
    Changes expected;
    for (int i = 0; i < reports; ++i)
        expected << qMakePair(9, 1);
    QCOMPARE(f.model->changes, expected);
    QVERIFY(f.untouchedOutside(9, 1));
}

void TestParInverter::form()
{
    QWidget container;
    ParInverter editor(&container, f.image, f.image);
    QCOMPARE(editor.size(), QSize(359, 67));
    QCOMPARE(editor.objectName(), QString("ParInverter"));
    for (QPushButton *b : {editor.form->butEnable, editor.form->butMinus, editor.form->butPlus})
        QCOMPARE(b->objectName(), QString("Sqr"));
    QVERIFY(editor.form->butEnable->isCheckable());
    QCOMPARE(editor.form->butEnable->text(), QString("ON"));
    QCOMPARE(editor.form->butMinus->focusPolicy(), Qt::NoFocus);
    QCOMPARE(editor.form->spin->maximum(), 100);
    QCOMPARE(editor.form->slider->maximum(), 100);
    QCOMPARE(editor.form->label->text(), "Label 0" + DeviceCfg::info(0));
}

void TestParInverter::hiddenTitle()
{
    QWidget container;
    container.setProperty("hideTitle", true);
    f.image[0] = 0x10;
    // The container deletes the editor as its child, so the test needs no delete.
    auto *editor = new ParInverter(&container, f.image, f.image);
    container.show();
    QVERIFY(editor->form->label->text().isEmpty());
    QVERIFY(!editor->form->label->isVisible());
    QVERIFY(!editor->form->slider->isVisible());
    QCOMPARE(editor->findChildren<QPushButton *>(),
             QList<QPushButton *>{editor->form->butEnable});
    QVERIFY(!editor->form->butMinus && !editor->form->butPlus);

    editor->form->butEnable->click();
    editor->form->spin->setValue(20);
    // The click turns 0x10 into 0x90, then level 20 (0x14) gives 0x94, with one report for each
    // edit.
    QCOMPARE(int(f.image[0]), 0x94);
    QCOMPARE(f.model->changes, (Changes{{0, 1}, {0, 1}}));
}

void TestParInverter::syncFollowsMemory()
{
    f.image[3] = 0x10;
    QWidget container;
    ParInverter editor(&container, f.image + 3, f.image);
    f.image[3] = 0xC0;
    {
        ParUpdatesBlocker blocker;
        editor.sync();
    }
    QVERIFY(editor.form->butEnable->isChecked());
    QCOMPARE(editor.form->spin->value(), 64);
    QCOMPARE(editor.form->slider->value(), 64);
    QCOMPARE(int(f.image[3]), 0xC0);
    QVERIFY(f.model->changes.isEmpty());

    // A level the widgets cannot show stays in memory, also with reporting on, and the
    // switch that moves stores nothing either.
    f.image[3] = 0x7F;
    editor.sync();
    QCOMPARE(editor.form->spin->value(), 100);
    QVERIFY(!editor.form->butEnable->isChecked());
    QCOMPARE(int(f.image[3]), 0x7F);
    QVERIFY(f.model->changes.isEmpty());
    // Until the user steps from what is shown.
    editor.form->butMinus->click();
    QCOMPARE(int(f.image[3]), 99);
    QCOMPARE(f.model->changes, (Changes{{3, 1}}));
}

QTEST_MAIN(TestParInverter)
#include "tst_parinverter.moc"
