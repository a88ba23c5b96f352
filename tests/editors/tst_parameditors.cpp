#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparvalarr.h"
#include "colorcode.h"
#include "colorpickerpopup.h"
#include "editorfixture.h"
#include "parbgr.h"
#include "parcol.h"
#include "paru16.h"
#include "paru16a16.h"
#include "protectedslider.h"
#include "qtcolorpicker.h"
#include "ui_parbgr.h"
#include "ui_parcol.h"
#include "ui_paru16.h"
#include "ui_paru16a16.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

using Changes = EditorFixture::Changes;

namespace {

// A model that answers editor hints from a table.
class HintModel : public RecordingModel
{
public:
    HintModel()
        : RecordingModel("hints")
    {
    }
    // A key and id without an entry give an invalid QVariant, which is how a test expresses that
    // there is no hint.
    QVariant parHelper(const QString &key, unsigned int id) override
    {
        return hints.value(qMakePair(key, id));
    }
    QMap<QPair<QString, unsigned>, QVariant> hints;
};

// Each id carries the type digit of the parameter it is used with: 0x42101001 goes with 0x2000000,
// 0x48101002 with 0x8000000. Bit 0x800 is clear in all four, so a test can set it, and all fit a
// positive int, as which the change list holds them.
const unsigned long numberUid = 0x42101001;
const unsigned long arrayUid = 0x48101002;
const unsigned long colourUid = 0x4A101003;
const unsigned long backgroundUid = 0x49101004;

} // namespace

class TestParamEditors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void numberShowsRangeAndValue();
    void numberEdits_data();
    void numberEdits();
    void numberOutsideRange();
    void hsetHidesEveryKind_data();
    void hsetHidesEveryKind();

    void arrayRows();
    void arrayRowEdit();
    void arraySync();

    void colourShowsAndStores();
    void colourSync();

    void backgroundModes_data();
    void backgroundModes();
    void backgroundEdits();
    void backgroundSync();

private:
    HintModel *model = nullptr;
};

void TestParamEditors::init()
{
    RecordingModel::clearRegistry();
    model = new HintModel;
    DeviceCfg::current = model;
    Par::disableUpdates = 0;
}

void TestParamEditors::cleanup()
{
    delete model;
    RecordingModel::clearRegistry();
    Par::disableUpdates = 0;
}

void TestParamEditors::numberShowsRangeAndValue()
{
    CfgParN<unsigned short, 0x2000000> par;
    par.init(numberUid, 300, 100, 900);
    QWidget container;
    container.setProperty("hideTitle", 1); // parameter editors never read it
    // The editor is on the stack and also a child of the container: being declared later, it is
    // destroyed first and leaves the parent's child list, so the container does not delete it
    // again.
    ParU16 editor(&container, &par);
    QCOMPARE(editor.objectName(), QString("ParU16"));
    QCOMPARE(editor.form->slider->minimum(), 100);
    QCOMPARE(editor.form->spin->maximum(), 900);
    QCOMPARE(editor.form->slider->value(), 300);
    QCOMPARE(editor.form->spin->value(), 300);
    QCOMPARE(editor.form->butMinus->objectName(), QString("Sqr"));
    QCOMPARE(editor.form->butPlus->objectName(), QString("Sqr"));
    QCOMPARE(editor.form->label->text(),
             QString("Label %1").arg(numberUid) + DeviceCfg::info(unsigned(numberUid)));
    // isHidden() tells whether the widget itself was hidden; isVisible() would be false here
    // anyway, since the container is not shown.
    QVERIFY(!editor.isHidden());
    QVERIFY(model->changes.isEmpty());
}

void TestParamEditors::numberEdits_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("reports");
    // Slider and spin box follow each other, yet an edit through either must give one report, not
    // one per widget.
    QTest::newRow("spin") << 300 << "spin 450" << 450 << 1;
    QTest::newRow("slider") << 300 << "slider 120" << 120 << 1;
    // At 900 the click changes nothing and reports nothing, while one step below the limit it
    // still counts: 899 becomes 900 with one report.
    QTest::newRow("plus at max") << 900 << "plus" << 900 << 0;
    QTest::newRow("plus") << 899 << "plus" << 900 << 1;
    QTest::newRow("minus at min") << 100 << "minus" << 100 << 0;
}

void TestParamEditors::numberEdits()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, after);
    QFETCH(int, reports);
    CfgParN<unsigned short, 0x2000000> par;
    par.init(numberUid, quint16(start), 100, 900);
    QWidget container;
    ParU16 editor(&container, &par);
    if (action.startsWith("spin"))
        editor.form->spin->setValue(action.mid(5).toInt());
    else if (action.startsWith("slider"))
        editor.form->slider->setValue(action.mid(7).toInt());
    else if (action == "plus")
        editor.form->butPlus->click();
    else
        editor.form->butMinus->click();
    QCOMPARE(int(par), after);
    QCOMPARE(editor.form->slider->value(), after);
    QCOMPARE(editor.form->spin->value(), after);
    Changes expected;
    for (int i = 0; i < reports; ++i)
        expected << qMakePair(int(numberUid), 0);
    QCOMPARE(model->changes, expected);
}

void TestParamEditors::numberOutsideRange()
{
    CfgParN<unsigned short, 0x2000000> par;
    par.init(numberUid, 5000, 100, 900);
    QWidget container;
    ParU16 editor(&container, &par);
    QCOMPARE(editor.form->spin->value(), 900);
    QCOMPARE(int(par), 5000);
    editor.sync();
    QCOMPARE(int(par), 5000);
    QVERIFY(model->changes.isEmpty());

    par.val = 400;
    editor.sync();
    QCOMPARE(editor.form->slider->value(), 400);
    QVERIFY(model->changes.isEmpty());
    // Shown at the range's end, kept in memory: sync stores nothing.
    par.val = 20;
    editor.sync();
    QCOMPARE(editor.form->spin->value(), 100);
    QCOMPARE(int(par), 20);
    QVERIFY(model->changes.isEmpty());

    // A later description's range reaches the widgets.
    par.minVal = 0;
    par.maxVal = 5000;
    par.val = 3000;
    editor.sync();
    QCOMPARE(editor.form->spin->maximum(), 5000);
    QCOMPARE(editor.form->slider->maximum(), 5000);
    QCOMPARE(editor.form->spin->value(), 3000);
    QCOMPARE(editor.form->slider->value(), 3000);
    QCOMPARE(int(par), 3000);
    QVERIFY(model->changes.isEmpty());
}

void TestParamEditors::hsetHidesEveryKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hset");
    for (const char *kind : {"ParU16", "ParU16A16", "ParCol", "ParBgr"}) {
        QTest::addRow("%s shown", kind) << QString(kind) << false;
        QTest::addRow("%s hidden", kind) << QString(kind) << true;
    }
}

void TestParamEditors::hsetHidesEveryKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, hset);
    const unsigned long bit = hset ? 0x800 : 0;
    // All four parameters are declared before the container: when a failed check skips the delete
    // below, the container deletes the editor as its child while the parameter still exists.
    CfgParN<unsigned short, 0x2000000> number;
    CfgParValArr<unsigned short, 16, 0x8000000> array;
    CfgParM<unsigned short, 0xA000000> colour;
    CfgParArr<unsigned short, 3, 0x9000000> background;
    QWidget container;
    Par *editor;
    if (kind == "ParU16") {
        number.init(numberUid | bit, 0, 0, 10);
        editor = new ParU16(&container, &number);
    } else if (kind == "ParU16A16") {
        array.init(arrayUid | bit, 0, 0, 10);
        editor = new ParU16A16(&container, &array);
    } else if (kind == "ParCol") {
        colour.init(colourUid | bit, 0);
        editor = new ParCol(&container, &colour);
    } else {
        background.init(backgroundUid | bit);
        editor = new ParBgr(&container, &background);
    }
    // Shown only now, because Qt shows existing children along with the parent but leaves those
    // added later hidden.
    container.show();
    QCOMPARE(editor->isHidden(), hset);
    QVERIFY(model->changes.isEmpty());
    delete editor;
}

void TestParamEditors::arrayRows()
{
    CfgParValArr<unsigned short, 16, 0x8000000> par;
    par.init(arrayUid, 0, 10, 500);
    for (int i = 0; i < 16; ++i)
        par[i] = quint16(20 + i);
    QWidget container;
    ParU16A16 editor(&container, &par);
    QGridLayout *grid = editor.form->gridLayout;
    QCOMPARE(grid->rowCount(), 16);
    // Each row holds number, minus, slider, spin box and plus in columns 0 to 4. The caption
    // counts from 1 while the id property counts from 0, so row 0 reads 1 and has id 0.
    for (int row = 0; row < 16; ++row) {
        auto *number = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
        auto *minus = qobject_cast<QPushButton *>(grid->itemAtPosition(row, 1)->widget());
        auto *slider = qobject_cast<QSlider *>(grid->itemAtPosition(row, 2)->widget());
        auto *spin = qobject_cast<QSpinBox *>(grid->itemAtPosition(row, 3)->widget());
        auto *plus = qobject_cast<QPushButton *>(grid->itemAtPosition(row, 4)->widget());
        QVERIFY(number && minus && slider && spin && plus);
        QCOMPARE(number->text(), QString::number(row + 1));
        QCOMPARE(number->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(minus->text(), QString("-"));
        QCOMPARE(plus->text(), QString("+"));
        QCOMPARE(minus->objectName(), QString("Sqr"));
        QCOMPARE(plus->objectName(), QString("Sqr"));
        QVERIFY(!qobject_cast<ProtectedSlider *>(slider));
        QCOMPARE(slider->orientation(), Qt::Vertical);
        QCOMPARE(slider->property("id").toInt(), row);
        QCOMPARE(spin->property("id").toInt(), row);
        QCOMPARE(spin->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
        QCOMPARE(slider->minimum(), 10);
        QCOMPARE(spin->maximum(), 500);
        QCOMPARE(slider->value(), 20 + row);
        QCOMPARE(spin->value(), 20 + row);
    }
    QVERIFY(model->changes.isEmpty());
}

void TestParamEditors::arrayRowEdit()
{
    CfgParValArr<unsigned short, 16, 0x8000000> par;
    par.init(arrayUid, 50, 0, 500);
    QWidget container;
    ParU16A16 editor(&container, &par);
    QGridLayout *grid = editor.form->gridLayout;
    auto *spin5 = qobject_cast<QSpinBox *>(grid->itemAtPosition(5, 3)->widget());
    auto *slider5 = qobject_cast<QSlider *>(grid->itemAtPosition(5, 2)->widget());
    spin5->setValue(321);
    QCOMPARE(int(par[5]), 321);
    QCOMPARE(slider5->value(), 321);
    for (int i = 0; i < 16; ++i) {
        if (i != 5)
            QCOMPARE(int(par[i]), 50);
    }
    QCOMPARE(model->changes, (Changes{{int(arrayUid), 0}}));

    // Column 4 of row 7 is its plus button: 50 becomes 51, and the report is the second in the
    // list.
    qobject_cast<QPushButton *>(grid->itemAtPosition(7, 4)->widget())->click();
    QCOMPARE(int(par[7]), 51);
    QCOMPARE(qobject_cast<QSlider *>(grid->itemAtPosition(7, 2)->widget())->value(), 51);
    QCOMPARE(model->changes.size(), 2);
}

void TestParamEditors::arraySync()
{
    CfgParValArr<unsigned short, 16, 0x8000000> par;
    par.init(arrayUid, 0, 0, 100);
    QWidget container;
    ParU16A16 editor(&container, &par);
    for (int i = 0; i < 16; ++i)
        par[i] = quint16(i * 5);
    par[15] = 1000; // beyond the range: kept until the user changes row 15
    editor.sync();
    QGridLayout *grid = editor.form->gridLayout;
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(qobject_cast<QSlider *>(grid->itemAtPosition(i, 2)->widget())->value(), i * 5);
        QCOMPARE(qobject_cast<QSpinBox *>(grid->itemAtPosition(i, 3)->widget())->value(), i * 5);
        QCOMPARE(int(par[i]), i * 5);
    }
    QCOMPARE(qobject_cast<QSpinBox *>(grid->itemAtPosition(15, 3)->widget())->value(), 100);
    QCOMPARE(int(par[15]), 1000);
    QVERIFY(model->changes.isEmpty());

    // A later description's range reaches every row.
    par.maxVal = 2000;
    editor.sync();
    QCOMPARE(qobject_cast<QSlider *>(grid->itemAtPosition(15, 2)->widget())->value(), 1000);
    QCOMPARE(qobject_cast<QSpinBox *>(grid->itemAtPosition(15, 3)->widget())->maximum(), 2000);
    QCOMPARE(int(par[15]), 1000);
    QVERIFY(model->changes.isEmpty());
    // The user's change of row 15 is stored.
    qobject_cast<QPushButton *>(grid->itemAtPosition(15, 1)->widget())->click();
    QCOMPARE(int(par[15]), 999);
    QCOMPARE(model->changes, (Changes{{int(arrayUid), 0}}));
}

void TestParamEditors::colourShowsAndStores()
{
    CfgParM<unsigned short, 0xA000000> par;
    par.init(colourUid, 0xFFFF);
    QWidget container;
    ParCol editor(&container, &par);
    // 0xFFFF holds 5, 6 and 5 bits for the channels: 31 * 8 is 248 and 63 * 4 is 252, so the low
    // bits stay zero and white is not 255.
    QCOMPARE(editor.ui->col->currentColor(), QColor(248, 252, 248));
    QCOMPARE(editor.ui->col->popup()->cellList.size(), 18);
    QCOMPARE(editor.ui->label->text(),
             QString("Label %1").arg(colourUid) + DeviceCfg::info(unsigned(colourUid)));
    QVERIFY(model->changes.isEmpty());

    editor.ui->col->setCurrentColor(QColor(255, 128, 64));
    // The expected value goes through ColorCode as well, because the 16-bit code cannot keep all
    // bits of the red value 255.
    QCOMPARE(int(par), int(ColorCode::fromRgb(qRgb(255, 128, 64))));
    QCOMPARE(model->changes, (Changes{{int(colourUid), 0}}));
}

void TestParamEditors::colourSync()
{
    CfgParM<unsigned short, 0xA000000> par;
    par.init(colourUid, 0);
    QWidget container;
    ParCol editor(&container, &par);
    par = ColorCode::fromRgb(qRgb(0, 0, 255));
    {
        ParUpdatesBlocker blocker;
        editor.sync();
    }
    QCOMPARE(editor.ui->col->currentColor(), QColor(0, 0, 248));
    QCOMPARE(int(par), int(ColorCode::fromRgb(qRgb(0, 0, 255))));
    QVERIFY(model->changes.isEmpty());

    // With reporting on (a Load's resynchronisation) it is shown only, not reported.
    par = ColorCode::fromRgb(qRgb(255, 0, 0));
    editor.sync();
    QCOMPARE(editor.ui->col->currentColor(), QColor(248, 0, 0));
    QVERIFY(model->changes.isEmpty());
}

void TestParamEditors::backgroundModes_data()
{
    QTest::addColumn<QVariant>("hint");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("second");
    // The hint is a bit mask, 1 for Solid, 2 for Waves and 4 for Timer, and the stored mode is one
    // of these bits. Hint 5 therefore offers two entries, and mode 4 is at index 1. Without a hint
    // the list stays empty, but the second colour still follows mode 2.
    QTest::newRow("no hint") << QVariant() << 2 << QStringList() << -1 << true;
    QTest::newRow("solid and timer") << QVariant(5u) << 4 << QStringList{"Solid", "Timer"} << 1
                                     << false;
    QTest::newRow("all, waves") << QVariant(7) << 2 << QStringList{"Solid", "Waves", "Timer"}
                                << 1 << true;
    // Hint 3 lacks bit 4, so mode 4 finds no entry and the index is -1.
    QTest::newRow("mode not offered") << QVariant(3) << 4 << QStringList{"Solid", "Waves"}
                                      << -1 << false;
}

void TestParamEditors::backgroundModes()
{
    QFETCH(QVariant, hint);
    QFETCH(int, mode);
    QFETCH(QStringList, texts);
    QFETCH(int, current);
    QFETCH(bool, second);
    if (hint.isValid())
        model->hints.insert(qMakePair(QString("BgrModes"), unsigned(backgroundUid)), hint);
    CfgParArr<unsigned short, 3, 0x9000000> par;
    par.init(backgroundUid);
    par[0] = quint16(mode);
    // The codes are 5-6-5 with their bytes swapped: 0x00F8 read as 0xF800 is full red, 248, and
    // 0x1F00 read as 0x001F is full blue.
    par[1] = 0x00F8;
    par[2] = 0x1F00;
    QWidget container;
    ParBgr editor(&container, &par);
    QStringList shown;
    for (int i = 0; i < editor.ui->mode->count(); ++i)
        shown << editor.ui->mode->itemText(i);
    QCOMPARE(shown, texts);
    QCOMPARE(editor.ui->mode->currentIndex(), current);
    QCOMPARE(!editor.ui->col1->isHidden(), second);
    QCOMPARE(editor.ui->col0->currentColor(), QColor(248, 0, 0));
    QCOMPARE(editor.ui->col1->currentColor(), QColor(0, 0, 248));
    QCOMPARE(editor.ui->col1->text(), QString("Color2"));
    // Even a mode without an entry stays in memory: building the editor must not write back.
    QCOMPARE(int(par[0]), mode);
    QVERIFY(model->changes.isEmpty());
}

void TestParamEditors::backgroundEdits()
{
    model->hints.insert(qMakePair(QString("BgrModes"), unsigned(backgroundUid)), 7);
    CfgParArr<unsigned short, 3, 0x9000000> par;
    par.init(backgroundUid);
    par[0] = 1;
    QWidget container;
    ParBgr editor(&container, &par);
    // Index 1 is Waves and stores the bit 2, not the index; index 2 further down stores 4.
    editor.ui->mode->setCurrentIndex(1);
    QCOMPARE(int(par[0]), 2);
    QVERIFY(!editor.ui->col1->isHidden());
    // Slot 0 of the parameter is the mode, slot 1 the first colour and slot 2 the second, so col1
    // writes par[2].
    editor.ui->col1->setCurrentColor(QColor(255, 255, 0));
    QCOMPARE(int(par[2]), int(ColorCode::fromRgb(qRgb(255, 255, 0))));
    editor.ui->col0->setCurrentColor(QColor(0, 192, 0));
    QCOMPARE(int(par[1]), int(ColorCode::fromRgb(qRgb(0, 192, 0))));
    editor.ui->mode->setCurrentIndex(2);
    QCOMPARE(int(par[0]), 4);
    QVERIFY(editor.ui->col1->isHidden());
    QCOMPARE(model->changes.size(), 4);
    for (const auto &change : model->changes)
        QCOMPARE(change, qMakePair(int(backgroundUid), 0));
}

void TestParamEditors::backgroundSync()
{
    model->hints.insert(qMakePair(QString("BgrModes"), unsigned(backgroundUid)), 3);
    CfgParArr<unsigned short, 3, 0x9000000> par;
    par.init(backgroundUid);
    par[0] = 1;
    QWidget container;
    ParBgr editor(&container, &par);
    par[0] = 2;
    {
        ParUpdatesBlocker blocker;
        editor.sync();
    }
    QCOMPARE(editor.ui->mode->currentIndex(), 1);
    QVERIFY(!editor.ui->col1->isHidden());
    QVERIFY(model->changes.isEmpty());

    // A mode that the hint does not offer: no entry, and the mode stays.
    par[0] = 4;
    editor.sync();
    QCOMPARE(editor.ui->mode->currentIndex(), -1);
    QCOMPARE(int(par[0]), 4);
    QVERIFY(editor.ui->col1->isHidden());
    QVERIFY(model->changes.isEmpty());
}

QTEST_MAIN(TestParamEditors)
#include "tst_parameditors.moc"
