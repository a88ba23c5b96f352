#include "colorcode.h"
#include "colorpickerpopup.h"
#include "editorfixture.h"
#include "parbackground.h"
#include "parcolor2.h"
#include "qtcolorpicker.h"
#include "ui_parbackground.h"
#include "ui_parcolor2.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

using Changes = EditorFixture::Changes;

class TestColorEditors : public QObject
{
    Q_OBJECT

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void colorPairShowsAndStores_data();
    void colorPairShowsAndStores();
    void colorPairWithoutSecondCode();
    void colorPairHiddenTitles();
    void colorPairSync();

    void backgroundErasedRecord();
    void backgroundOfferedModes_data();
    void backgroundOfferedModes();
    void backgroundModeNotOffered();
    void backgroundSwitchesModes();
    void backgroundColours();
    void backgroundSync();

private:
    // The editor and the test share this memory: what a test writes through the pointer is what
    // the editor reads at its next sync.
    ViewBgr *record(int offset) { return reinterpret_cast<ViewBgr *>(f.image + offset); }
    static QByteArray bytes(const unsigned short *field)
    {
        // Taken in memory order, so the expected literals hold whatever the host's byte order.
        return QByteArray(reinterpret_cast<const char *>(field), 2);
    }

    EditorFixture f;
};

void TestColorEditors::colorPairShowsAndStores_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<QByteArray>("after");
    // Picking full white on the shown (248, 252, 248) is a change of colour for the picker, so it
    // is stored and reported although the bytes stay FF FF.
    QTest::newRow("erased code shown as near white")
        << QByteArray("\xFF\xFF", 2) << QColor(248, 252, 248) << QColor(255, 255, 255)
        << QByteArray("\xFF\xFF", 2);
    QTest::newRow("orange truncated") << QByteArray("\x00\x00", 2) << QColor(0, 0, 0)
                                      << QColor(255, 128, 64) << QByteArray("\xFC\x08", 2);
    QTest::newRow("red") << QByteArray("\x07\xE0", 2) << QColor(0, 252, 0)
                         << QColor(Qt::red) << QByteArray("\xF8\x00", 2);
}

void TestColorEditors::colorPairShowsAndStores()
{
    QFETCH(QByteArray, stored);
    QFETCH(QColor, shown);
    QFETCH(QColor, picked);
    QFETCH(QByteArray, after);

    std::memcpy(f.image + 20, stored.constData(), 2);
    std::memcpy(f.image + 22, stored.constData(), 2);
    QWidget container;
    // The colour qRgb(1, 2, 3) must neither show nor reach the image, even where the stored code
    // is FF FF.
    ParColor2 editor(&container, f.word(20), f.word(22), f.image, qRgb(1, 2, 3), 0);
    QCOMPARE(editor.ui->col0->currentColor(), shown);
    QCOMPARE(editor.ui->col1->currentColor(), shown);
    QCOMPARE(bytes(f.word(20)), stored);
    // Opening the editor with reporting on must not count as a change.
    QVERIFY(f.model->changes.isEmpty());

    editor.ui->col1->setCurrentColor(picked);
    QCOMPARE(bytes(f.word(22)), after);
    QCOMPARE(bytes(f.word(20)), stored);
    // Each picker reports just its own two bytes. The list keeps growing, so the next check
    // expects this entry first and the new one after it.
    QCOMPARE(f.model->changes, (Changes{{22, 2}}));
    editor.ui->col0->setCurrentColor(picked);
    QCOMPARE(bytes(f.word(20)), after);
    QCOMPARE(f.model->changes, (Changes{{22, 2}, {20, 2}}));
    QVERIFY(f.untouchedOutside(20, 4));
}

void TestColorEditors::colorPairWithoutSecondCode()
{
    *f.word(8) = 0;
    QWidget container;
    ParColor2 editor(&container, f.word(8), nullptr, f.image, 0, 0);
    QCOMPARE(editor.ui->label0->text(), "Label 8" + DeviceCfg::info(8));
    QVERIFY(editor.ui->col1->isHidden());
    QVERIFY(editor.ui->label1->isHidden());
    QVERIFY(!editor.ui->col0->isHidden());
    QVERIFY(editor.ui->col0->popup()->moreCell);
    QCOMPARE(editor.ui->col0->popup()->cellList.size(), 17);

    editor.ui->col0->setCurrentColor(Qt::white);
    QCOMPARE(int(*f.word(8)), 0xFFFF);
    // The code shows as (248, 252, 248), not the white picked: sync moves the picker
    // and stores nothing.
    editor.sync();
    QCOMPARE(editor.ui->col0->currentColor(), QColor(248, 252, 248));
    QCOMPARE(int(*f.word(8)), 0xFFFF);
    QCOMPARE(f.model->changes, (Changes{{8, 2}}));
    QVERIFY(f.untouchedOutside(8, 2));
}

void TestColorEditors::colorPairHiddenTitles()
{
    QWidget container;
    // Has to be set before the editor is built, as the titles are checked straight after
    // construction with no sync between.
    container.setProperty("hideTitle", 1);
    ParColor2 editor(&container, f.word(0), f.word(2), f.image, 0, 0);
    QVERIFY(editor.ui->label0->isHidden());
    QVERIFY(editor.ui->label1->isHidden());
    QVERIFY(editor.ui->label0->text().isEmpty());
    QVERIFY(!editor.ui->col0->isHidden());
    QVERIFY(!editor.ui->col1->isHidden());
}

void TestColorEditors::colorPairSync()
{
    *f.word(0) = ColorCode::fromRgb(qRgb(255, 0, 0));
    *f.word(2) = ColorCode::fromRgb(qRgb(0, 0, 255));
    QWidget container;
    ParColor2 editor(&container, f.word(0), f.word(2), f.image, 0, 0);
    *f.word(0) = ColorCode::fromRgb(qRgb(0, 255, 0));
    {
        ParUpdatesBlocker blocker;
        editor.sync();
    }
    QCOMPARE(editor.ui->col0->currentColor(), QColor(0, 252, 0));
    QCOMPARE(editor.ui->col1->currentColor(), QColor(0, 0, 248));
    QVERIFY(f.model->changes.isEmpty());

    // With reporting on too, sync only shows the code.
    *f.word(2) = ColorCode::fromRgb(qRgb(255, 255, 0));
    editor.sync();
    QCOMPARE(editor.ui->col1->currentColor(), QColor(248, 252, 0));
    QCOMPARE(int(*f.word(2)), int(ColorCode::fromRgb(qRgb(255, 255, 0))));
    QVERIFY(f.model->changes.isEmpty());
}

void TestColorEditors::backgroundErasedRecord()
{
    QWidget container;
    ParBackground *editor;
    {
        ParUpdatesBlocker blocker;
        // The test writes nothing to the record beforehand, so the values checked below come from
        // these arguments: Waves is stored as 2 and the two colours as their codes. The editor is
        // made with new so that it outlives the block holding the blocker.
        editor = new ParBackground(&container, record(30), f.image, 7, ParBackground::Waves,
                                   qRgb(0, 255, 0), qRgb(255, 255, 255));
    }
    QCOMPARE(int(record(30)->mode), 2);
    QCOMPARE(bytes(&record(30)->color1), QByteArray("\x07\xE0", 2));
    QCOMPARE(bytes(&record(30)->color2), QByteArray("\xFF\xFF", 2));
    QCOMPARE(editor->ui->mode->currentText(), QString("Waves"));
    QVERIFY(!editor->ui->col1->isHidden());
    QCOMPARE(editor->ui->col0->currentColor(), QColor(0, 252, 0));
    QCOMPARE(editor->ui->col1->currentColor(), QColor(248, 252, 248));
    QCOMPARE(editor->ui->label->text(), "Label 30" + DeviceCfg::info(30));
    QCOMPARE(editor->ui->col0->text(), QString("Color1"));
    QVERIFY(f.model->changes.isEmpty());
    // The mode and the two codes take two bytes each, which gives the six bytes allowed to change.
    QVERIFY(f.untouchedOutside(30, 6));
}

void TestColorEditors::backgroundOfferedModes_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("data");
    QTest::newRow("all") << 7 << QStringList{"Solid", "Waves", "Timer"} << QList<int>{1, 2, 4};
    // The offered modes are a bit mask and each item's data is its own bit: 5 = 1 | 4 gives Solid
    // and Timer. The same values are stored as the mode.
    QTest::newRow("solid and timer") << 5 << QStringList{"Solid", "Timer"} << QList<int>{1, 4};
    QTest::newRow("waves") << 2 << QStringList{"Waves"} << QList<int>{2};
    QTest::newRow("none") << 0 << QStringList() << QList<int>();
    // 0x19 is 1 + 8 + 16, and only the 1 stands for a mode.
    QTest::newRow("other bits ignored") << 0x19 << QStringList{"Solid"} << QList<int>{1};
}

void TestColorEditors::backgroundOfferedModes()
{
    QFETCH(int, offered);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, data);
    // Declared before the editor, so it also covers construction; only the items of the list
    // matter here.
    ParUpdatesBlocker blocker;
    QWidget container;
    ParBackground editor(&container, record(0), f.image, offered, ParBackground::Solid, 0, 0);
    QStringList shown;
    QList<int> codes;
    for (int i = 0; i < editor.ui->mode->count(); ++i) {
        shown << editor.ui->mode->itemText(i);
        codes << editor.ui->mode->itemData(i).toInt();
    }
    QCOMPARE(shown, texts);
    QCOMPARE(codes, data);
}

void TestColorEditors::backgroundModeNotOffered()
{
    record(0)->mode = 2;
    record(0)->color1 = 0;
    record(0)->color2 = 0x1234;
    QWidget container;
    ParBackground editor(&container, record(0), f.image, 5, ParBackground::Solid, 0, 0);
    // Reporting was on: the mode shows no entry and stays as it is, unreported, also
    // after a resynchronisation.
    editor.sync();
    QCOMPARE(editor.ui->mode->currentIndex(), -1);
    QCOMPARE(int(record(0)->mode), 2);
    QVERIFY(editor.ui->col1->isHidden());
    QCOMPARE(int(record(0)->color2), 0x1234);
    QVERIFY(f.model->changes.isEmpty());
    // The user's choice is stored.
    editor.ui->mode->setCurrentIndex(1);
    QCOMPARE(int(record(0)->mode), 4);
    QCOMPARE(int(record(0)->color2), 0x1234);
    QCOMPARE(f.model->changes, (Changes{{0, 6}}));
    // An erased mode shows no entry either and stays erased.
    record(0)->mode = 0xFFFF;
    editor.sync();
    QCOMPARE(editor.ui->mode->currentIndex(), -1);
    QCOMPARE(int(record(0)->mode), 0xFFFF);
    QVERIFY(editor.ui->col1->isHidden());
    QCOMPARE(f.model->changes, (Changes{{0, 6}}));
}

void TestColorEditors::backgroundSwitchesModes()
{
    record(6)->mode = 1;
    // On a little-endian host these two values lie in memory as F8 00 and 07 E0, red and green.
    record(6)->color1 = 0x00F8;
    record(6)->color2 = 0xE007;
    QWidget container;
    ParBackground *editor;
    {
        ParUpdatesBlocker blocker;
        editor = new ParBackground(&container, record(6), f.image, 7, ParBackground::Solid,
                                   0, 0);
    }
    QVERIFY(editor->ui->col1->isHidden());
    // With all three modes offered, index 1 is Waves, stored as 2, and index 2 is Timer, stored as
    // 4. Only Waves uses the second colour, so its picker appears and goes again.
    editor->ui->mode->setCurrentIndex(1);
    QCOMPARE(int(record(6)->mode), 2);
    QVERIFY(!editor->ui->col1->isHidden());
    QCOMPARE(f.model->changes, (Changes{{6, 6}}));
    editor->ui->mode->setCurrentIndex(2);
    QCOMPARE(int(record(6)->mode), 4);
    QVERIFY(editor->ui->col1->isHidden());
    // Leaving Waves hides the second colour without clearing it, so switching back can show it
    // again.
    QCOMPARE(int(record(6)->color2), 0xE007);
    QCOMPARE(f.model->changes, (Changes{{6, 6}, {6, 6}}));
    QVERIFY(f.untouchedOutside(6, 6));
}

void TestColorEditors::backgroundColours()
{
    record(12)->mode = 2;
    record(12)->color1 = 0;
    record(12)->color2 = 0;
    QWidget container;
    ParBackground *editor;
    {
        ParUpdatesBlocker blocker;
        editor = new ParBackground(&container, record(12), f.image, 7, ParBackground::Solid,
                                   0, 0);
    }
    editor->ui->col0->setCurrentColor(QColor(255, 128, 64));
    editor->ui->col1->setCurrentColor(QColor(255, 255, 0));
    QCOMPARE(bytes(&record(12)->color1), QByteArray("\xFC\x08", 2));
    QCOMPARE(bytes(&record(12)->color2), QByteArray("\xFF\xE0", 2));
    QCOMPARE(int(record(12)->mode), 2);
    // Each pick reports the whole record, not just the two bytes of its colour.
    QCOMPARE(f.model->changes, (Changes{{12, 6}, {12, 6}}));
}

void TestColorEditors::backgroundSync()
{
    record(0)->mode = 1;
    record(0)->color1 = 0;
    record(0)->color2 = 0;
    QWidget container;
    ParBackground *editor;
    {
        ParUpdatesBlocker blocker;
        editor = new ParBackground(&container, record(0), f.image, 7, ParBackground::Solid,
                                   0, 0);
    }
    record(0)->mode = 2;
    record(0)->color1 = ColorCode::fromRgb(qRgb(255, 0, 0));
    record(0)->color2 = ColorCode::fromRgb(qRgb(0, 0, 255));
    {
        // Moving the mode and both pickers would otherwise be reported as if the user had made the
        // changes.
        ParUpdatesBlocker blocker;
        editor->sync();
    }
    QCOMPARE(editor->ui->mode->currentData().toInt(), 2);
    QVERIFY(!editor->ui->col1->isHidden());
    QCOMPARE(editor->ui->col0->currentColor(), QColor(248, 0, 0));
    QCOMPARE(editor->ui->col1->currentColor(), QColor(0, 0, 248));
    QCOMPARE(int(record(0)->color1), int(ColorCode::fromRgb(qRgb(255, 0, 0))));
    QVERIFY(f.model->changes.isEmpty());

    // Reporting is on again, but the widgets already match the record, so nothing changes and
    // nothing is reported.
    editor->sync();
    QVERIFY(f.model->changes.isEmpty());
}

QTEST_MAIN(TestColorEditors)
#include "tst_coloreditors.moc"
