#include "colorcode.h"
#include "devicecfg.h"
#include "partext.h"
#include "poolimagetest.h"
#include "qtcolorpicker.h"
#include "recordingmodel.h"
#include "textslot.h"
#include "ui_partext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <cstring>

using Changes = QList<QPair<int, int>>;

namespace {

const int lineAt = 100;

} // namespace

class TestParText : public PoolImageTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void erasedLineTakesDefaults();
    void storedLineIsShown();
    void fieldEdits_data();
    void fieldEdits();
    void typedPositionsAreStored();
    void textGoesThroughThePool();
    void syncOfAnUnerasedOddLine();
    void syncAfterALoad_data();
    void syncAfterALoad();
    void textOnlyVariant_data();
    void textOnlyVariant();
    void badRecordsShowSomethingSensible();

private:
    QByteArray pool(int n) const
    {
        return QByteArray(reinterpret_cast<const char *>(image + poolStart), n);
    }
};

void TestParText::init()
{
    setUpImage();
}

void TestParText::cleanup()
{
    tearDownImage();
    QVERIFY(TextSlot::texts.isEmpty());
}

void TestParText::erasedLineTakesDefaults()
{
    QWidget container;
    ParText *editor;
    {
        ParUpdatesBlocker blocker;
        editor = new ParText(&container, line(lineAt), image, "Hello", qRgb(255, 255, 0), 160,
                             1, ParText::Right);
    }
    ViewText *vt = line(lineAt);
    // The first text lands at the start of the pool, so the word is 834 - 100 = 734.
    QCOMPARE(int(vt->textWord), poolStart - lineAt);
    QCOMPARE(pool(6), QByteArray("Hello\0", 6));
    QCOMPARE(int(vt->color), int(ColorCode::fromRgb(qRgb(255, 255, 0))));
    QCOMPARE(int(vt->ypos), 160);
    QCOMPARE(int(vt->font), 1);
    QCOMPARE(int(vt->align), 3);
    QVERIFY(model->changes.isEmpty());

    QCOMPARE(editor->ui->lineEdit->text(), QString("Hello"));
    // The stored colour keeps 5, 6 and 5 bits for red, green and blue, so 255 comes back as 248 in
    // red and 252 in green.
    QCOMPARE(editor->ui->col->currentColor(), QColor(248, 252, 0));
    QCOMPARE(editor->ui->font->currentText(), QString("Size 1/8"));
    QCOMPARE(editor->ui->yposSpin->value(), 160);
    QCOMPARE(editor->ui->yposCombo->count(), 8);
    QCOMPARE(editor->ui->yposCombo->currentText(), QString("Line 5"));
    QCOMPARE(editor->ui->align->currentText(), QString("Align right"));
    QCOMPARE(editor->ui->label->text(), "Label 100" + DeviceCfg::info(100));
    QCOMPARE(editor->ui->butMinus->objectName(), QString("Sqr"));
    QCOMPARE(editor->ui->butPlus->objectName(), QString("Sqr"));
    QVERIFY(editor->ui->col->text().isEmpty());
    QCOMPARE(editor->objectName(), QString("ParText"));
    delete editor;
}

void TestParText::storedLineIsShown()
{
    storeText(lineAt, 0, "Wash");
    ViewText *vt = line(lineAt);
    vt->color = ColorCode::fromRgb(qRgb(255, 0, 0));
    vt->ypos = 80;
    vt->font = 2;
    vt->align = 2;
    QWidget container;
    // The defaults passed here differ from the stored values, so a default applied by mistake
    // would show up below.
    ParText editor(&container, vt, image, "unused", 0, 0, 0, ParText::Left);
    QCOMPARE(editor.ui->lineEdit->text(), QString("Wash"));
    QVERIFY(!editor.ui->lineEdit->isModified());
    QCOMPARE(editor.ui->col->currentColor(), QColor(248, 0, 0));
    QCOMPARE(editor.ui->font->currentIndex(), 2);
    QCOMPARE(editor.ui->yposCombo->count(), 4);
    // Font 2 gives 4 lines of 80, so position 80 is entry 1.
    QCOMPARE(editor.ui->yposCombo->currentIndex(), 1);
    QCOMPARE(editor.ui->align->currentData().toInt(), 2);
    QCOMPARE(editor.ui->yposSpin->maximum(), 320);
    QCOMPARE(pool(5), QByteArray("Wash\0", 5));
    QVERIFY(model->changes.isEmpty());
}

void TestParText::fieldEdits_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Changes>("reports");
    QTest::addColumn<QByteArray>("record"); // the 8 bytes afterwards, word excluded

    // Starting record: colour 0000, position 40, font 0, align 1.
    QTest::newRow("colour") << "colour" << Changes{{lineAt + 2, 2}}
                            << QByteArray("\xFC\x08\x28\x00\x00\x01", 6);
    QTest::newRow("position") << "spin 123" << Changes{{lineAt + 4, 2}}
                              << QByteArray("\x00\x00\x7B\x00\x00\x01", 6);
    // The report for the one-byte font spans two bytes, so it also covers the alignment byte after
    // it.
    QTest::newRow("font") << "font 1" << Changes{{lineAt + 6, 2}}
                          << QByteArray("\x00\x00\x28\x00\x01\x01", 6);
    // The step gives a list index, while the record holds the entry's value: index 2 stores 3.
    QTest::newRow("align") << "align 2" << Changes{{lineAt + 7, 1}}
                           << QByteArray("\x00\x00\x28\x00\x00\x03", 6);
    // Font 0 has 16 lines of 20, so entry 5 stores 100, or 0x64.
    QTest::newRow("line") << "line 5" << Changes{{lineAt + 4, 2}}
                          << QByteArray("\x00\x00\x64\x00\x00\x01", 6);
    QTest::newRow("plus") << "plus" << Changes{{lineAt + 4, 2}}
                          << QByteArray("\x00\x00\x29\x00\x00\x01", 6);
    QTest::newRow("minus") << "minus" << Changes{{lineAt + 4, 2}}
                           << QByteArray("\x00\x00\x27\x00\x00\x01", 6);
    QTest::newRow("font then third line")
        << "font 2, line 2" << Changes{{lineAt + 6, 2}, {lineAt + 4, 2}}
        << QByteArray("\x00\x00\xA0\x00\x02\x01", 6);
}

void TestParText::fieldEdits()
{
    QFETCH(QString, action);
    QFETCH(Changes, reports);
    QFETCH(QByteArray, record);

    storeText(lineAt, 0, "Line");
    ViewText *vt = line(lineAt);
    vt->color = 0;
    vt->ypos = 40;
    vt->font = 0;
    vt->align = 1;
    QWidget container;
    ParText editor(&container, vt, image, "", 0, 0, 0, ParText::Left);
    // Saved before the steps, to show that editing the other fields does not move the text.
    const unsigned short word = vt->textWord;

    for (const QString &step : action.split(", ")) {
        const QStringList w = step.split(' ');
        if (w[0] == "colour")
            editor.ui->col->setCurrentColor(QColor(255, 128, 64));
        else if (w[0] == "spin")
            editor.ui->yposSpin->setValue(w[1].toInt());
        else if (w[0] == "font")
            editor.ui->font->setCurrentIndex(w[1].toInt());
        else if (w[0] == "align")
            editor.ui->align->setCurrentIndex(w[1].toInt());
        else if (w[0] == "line")
            editor.ui->yposCombo->setCurrentIndex(w[1].toInt());
        else if (w[0] == "plus")
            editor.ui->butPlus->click();
        else
            editor.ui->butMinus->click();
    }
    QCOMPARE(model->changes, reports);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(image + lineAt + 2), 6), record);
    QCOMPARE(vt->textWord, word);
    QCOMPARE(pool(5), QByteArray("Line\0", 5));
    // The bytes on either side of the record are still erased, so an edit that wrote too far would
    // be caught.
    QCOMPARE(int(image[lineAt - 1]), 0xFF);
    QCOMPARE(int(image[lineAt + 8]), 0xFF);
}

void TestParText::typedPositionsAreStored()
{
    ViewText *vt = line(lineAt);
    storeText(lineAt, 0, "x");
    vt->color = 0;
    vt->ypos = 80;
    vt->font = 1;
    vt->align = 1;
    QWidget container;
    ParText editor(&container, vt, image, "", 0, 0, 0, ParText::Left);
    QCOMPARE(editor.ui->yposCombo->currentIndex(), 2);
    editor.ui->yposSpin->selectAll();
    QTest::keyClicks(editor.ui->yposSpin, "215");
    // "2" and "21" were no position the user meant: the number counts once committed.
    QCOMPARE(int(vt->ypos), 80);
    QVERIFY(model->changes.isEmpty());
    QTest::keyClick(editor.ui->yposSpin, Qt::Key_Return);
    QCOMPARE(int(vt->ypos), 215);
    QCOMPARE(model->changes, (Changes{{104, 2}}));
    // The chooser keeps its entry until the font size changes or sync runs.
    QCOMPARE(editor.ui->yposCombo->currentIndex(), 2);
}

void TestParText::textGoesThroughThePool()
{
    QWidget container;
    ParText *first;
    ParText *second;
    {
        ParUpdatesBlocker blocker;
        first = new ParText(&container, line(lineAt), image, "One", 0, 0, 0, ParText::Left);
        second = new ParText(&container, line(lineAt + 8), image, "Two", 0, 20, 0,
                             ParText::Left);
    }
    QCOMPARE(pool(8), QByteArray("One\0Two\0", 8));
    // "One" and its zero take 4 bytes, so the second text starts at 838 and its word is 838 - 108
    // = 730.
    QCOMPARE(int(line(lineAt + 8)->textWord), poolStart + 4 - (lineAt + 8));

    // Lengthening the first text moves the second.
    QTest::keyClicks(first->ui->lineEdit, "s");
    QVERIFY(first->ui->lineEdit->isModified());
    // Key clicks alone do not finish the edit, so the signal is emitted by hand in place of Return
    // or a loss of focus.
    emit first->ui->lineEdit->editingFinished();
    QCOMPARE(pool(9), QByteArray("Ones\0Two\0", 9));
    QCOMPARE(int(line(lineAt + 8)->textWord), poolStart + 5 - (lineAt + 8));
    QVERIFY(!first->ui->lineEdit->isModified());
    QVERIFY(model->changes.isEmpty());

    // Leaving the line again without a change repacks nothing.
    image[poolStart] = 'X';
    // The X serves as a marker: a repack would write "Ones" again and turn it back into O.
    emit first->ui->lineEdit->editingFinished();
    QCOMPARE(int(image[poolStart]), int('X'));

    // A loaded image shows through sync without a repack.
    storeText(lineAt + 8, 100, "Other");
    second->sync();
    QCOMPARE(second->ui->lineEdit->text(), QString("Other"));
    QCOMPARE(int(image[poolStart]), int('X'));
    delete first;
    delete second;
}

void TestParText::syncOfAnUnerasedOddLine()
{
    storeText(lineAt, 0, "Text");
    ViewText *vt = line(lineAt);
    vt->color = 0;
    vt->ypos = 40;
    vt->font = 1;
    vt->align = 2;
    QWidget container;
    ParText editor(&container, vt, image, "", 0, 0, 0, ParText::Left);

    // Word 0, every other byte 0xFF: not erased.
    std::memset(image + lineAt, 0xFF, 8);
    vt->textWord = 0;
    editor.sync();
    QVERIFY(editor.ui->lineEdit->text().isEmpty());
    QCOMPARE(editor.ui->col->currentColor(), QColor(248, 252, 248));
    QCOMPARE(editor.ui->yposSpin->value(), 320);
    QCOMPARE(editor.ui->font->currentIndex(), -1);
    QCOMPARE(editor.ui->yposCombo->count(), 16);
    QCOMPARE(editor.ui->align->currentIndex(), -1);

    // Shown only: what the widgets cannot show keeps its bytes, and nothing is reported.
    QCOMPARE(int(vt->color), 0xFFFF);
    QCOMPARE(int(vt->ypos), 0xFFFF);
    QCOMPARE(int(vt->font), 0xFF);
    QCOMPARE(int(vt->align), 0xFF);
    QVERIFY(model->changes.isEmpty());
}

void TestParText::syncAfterALoad_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("ypos");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("chosen");
    // The line chooser keeps its items while the size keeps their number.
    QTest::newRow("another size") << 2 << 240 << 4 << 3;
    QTest::newRow("the same size") << 0 << 100 << 16 << 5;
    // 105 is not a multiple of 20, so no line matches and the chooser is expected at entry 0.
    QTest::newRow("the same size, off a line") << 0 << 105 << 16 << 0;
}

void TestParText::syncAfterALoad()
{
    QFETCH(int, font);
    QFETCH(int, ypos);
    QFETCH(int, lines);
    QFETCH(int, chosen);
    QWidget container;
    ParText *editor;
    {
        ParUpdatesBlocker blocker;
        editor = new ParText(&container, line(lineAt), image, "Default", 0, 0, 0,
                             ParText::Left);
    }
    ViewText *vt = line(lineAt);
    storeText(lineAt, 40, "Loaded");
    vt->color = ColorCode::fromRgb(qRgb(0, 0, 255));
    vt->ypos = static_cast<unsigned short>(ypos);
    vt->font = static_cast<unsigned char>(font);
    vt->align = 3;
    {
        // Under the blocker the loaded values must reach the widgets without being reported as
        // edits.
        ParUpdatesBlocker blocker;
        editor->sync();
    }
    QCOMPARE(editor->ui->lineEdit->text(), QString("Loaded"));
    QCOMPARE(editor->ui->col->currentColor(), QColor(0, 0, 248));
    QCOMPARE(editor->ui->font->currentIndex(), font);
    QCOMPARE(editor->ui->yposSpin->value(), ypos);
    QCOMPARE(editor->ui->yposCombo->count(), lines);
    QCOMPARE(editor->ui->yposCombo->currentIndex(), chosen);
    QCOMPARE(editor->ui->yposCombo->itemText(lines - 1), QString("Line %1").arg(lines));
    QCOMPARE(editor->ui->align->currentData().toInt(), 3);
    // Setting up the choosers must not write back: in the row with 105, storing the position of
    // entry 0 would lose the loaded value.
    QCOMPARE(int(vt->ypos), ypos);
    QCOMPARE(int(vt->font), font);
    QVERIFY(model->changes.isEmpty());
    delete editor;
}

void TestParText::textOnlyVariant_data()
{
    QTest::addColumn<bool>("hideTitle");
    QTest::addColumn<bool>("erased");
    QTest::newRow("erased, titled") << false << true;
    QTest::newRow("erased, titleless") << true << true;
    QTest::newRow("stored, titleless") << true << false;
}

void TestParText::textOnlyVariant()
{
    QFETCH(bool, hideTitle);
    QFETCH(bool, erased);
    const int wordAt = 300;
    if (!erased)
        storeText(wordAt, 0, "Program 1");
    QWidget container;
    if (hideTitle)
        container.setProperty("hideTitle", 1);
    auto *editor = new ParText(&container, reinterpret_cast<unsigned short *>(image + wordAt),
                               image, "Mode");
    // Qt reports a child as visible only once its window is shown, so the check below needs this
    // call.
    container.show();

    QCOMPARE(editor->id, wordAt);
    QCOMPARE(editor->ui->lineEdit->text(), QString(erased ? "Mode" : "Program 1"));
    QCOMPARE(pool(erased ? 5 : 10), erased ? QByteArray("Mode\0", 5)
                                           : QByteArray("Program 1\0", 10));
    QList<QWidget *> visible;
    for (QWidget *w : editor->findChildren<QWidget *>()) {
        // findChildren also returns nested widgets, such as the line edit inside a spin box; the
        // parent test keeps the direct children.
        if (w->isVisible() && w->parentWidget() == editor)
            visible << w;
    }
    if (hideTitle) {
        QCOMPARE(visible, QList<QWidget *>{editor->ui->lineEdit});
        QCOMPARE(editor->ui->lineEdit->objectName(), QString("pgName"));
    } else {
        QCOMPARE(visible.size(), 2);
        QCOMPARE(editor->ui->label->text(),
                 QString("Label %1").arg(wordAt) + DeviceCfg::info(wordAt));
        QCOMPARE(editor->ui->lineEdit->objectName(), QString("lineEdit"));
    }

    editor->ui->lineEdit->setText("Dryer");
    // setText clears the modified flag, and the editor takes over a text only if the flag is set,
    // so it is set by hand to act as a typed change.
    editor->ui->lineEdit->setModified(true);
    emit editor->ui->lineEdit->editingFinished();
    QCOMPARE(pool(6), QByteArray("Dryer\0", 6));
    editor->sync();
    QCOMPARE(editor->ui->lineEdit->text(), QString("Dryer"));
    QVERIFY(model->changes.isEmpty());
    // The byte after the word is still erased: this variant owns two bytes and must not write the
    // other fields of a record.
    QCOMPARE(int(image[wordAt + 2]), 0xFF);
    delete editor;
}

void TestParText::badRecordsShowSomethingSensible()
{
    ViewText *vt = line(lineAt);
    // Counted from offset 100 this points to 32867, while the image has 8192 bytes, so the editor
    // must show an empty text.
    vt->textWord = 0x7FFF; // far beyond the image
    vt->color = 0x1234;
    vt->ypos = 1000;
    vt->font = 7;
    vt->align = 9;
    QWidget container;
    ParText editor(&container, vt, image, "", 0, 0, 0, ParText::Left);
    QVERIFY(editor.ui->lineEdit->text().isEmpty());
    QCOMPARE(editor.ui->font->currentIndex(), -1);
    QCOMPARE(editor.ui->yposCombo->count(), 16);
    // The widget shows 320 while the record keeps 1000: unlike the sync of the odd line above,
    // building the editor stores none of the corrected values.
    QCOMPARE(editor.ui->yposSpin->value(), 320);
    QCOMPARE(editor.ui->align->currentIndex(), -1);
    // Nothing is stored until a widget changes.
    QCOMPARE(int(vt->ypos), 1000);
    QCOMPARE(int(vt->font), 7);
    QCOMPARE(int(vt->align), 9);
    QCOMPARE(int(vt->textWord), 0x7FFF);
    QVERIFY(model->changes.isEmpty());
}

QTEST_MAIN(TestParText)
#include "tst_partext.moc"
