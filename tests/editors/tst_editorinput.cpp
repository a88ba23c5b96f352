#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparvalarr.h"
#include "ctviewtext.h"
#include "editorfixture.h"
#include "parbackground.h"
#include "parbgr.h"
#include "parinverter.h"
#include "parm16.h"
#include "parslider2.h"
#include "parslider2s.h"
#include "partext.h"
#include "paru16.h"
#include "paru16a16.h"
#include "parviewtext16.h"
#include "testwidgets.h"
#include "ui_parinverter.h"
#include "ui_parslider2.h"
#include "ui_partext.h"
#include "ui_paru16.h"
#include "ui_parviewtext16.h"
#include "wheel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using Changes = EditorFixture::Changes;

namespace {

const unsigned long numberUid = 0x42101001;
const unsigned long arrayUid = 0x48101002;
const unsigned long backgroundUid = 0x49101004;
const unsigned long viewUid = 0x4B101005;
const unsigned long maskUid = 0x45101006;

// The dynamic device's parameters the editors of a row edit.
struct Params
{
    Params()
    {
        number.init(numberUid, 2000, 0, 5000);
        array.init(arrayUid, 100, 0, 5000);
        background.init(backgroundUid);
        background[0] = 1;
        view.init(viewUid);
        for (int i = 0; i < 16; ++i) {
            view[i].ypos = 40;
            view[i].fontAlign = 0x32;
        }
        mask.init(maskUid, 0x0102);
    }
    CfgParN<unsigned short, 0x2000000> number;
    CfgParValArr<unsigned short, 16, 0x8000000> array;
    CfgParArr<unsigned short, 3, 0x9000000> background;
    CfgParArr<CtViewText, 16, 0xB000000> view;
    CfgParM<unsigned short, 0x5000000> mask;
};

// A scrolled page as the window has it: the editor near its top, with room to scroll a
// notch either way and keep it in view.
struct Page
{
    Page()
    {
        contents = new QWidget;
        column = new QVBoxLayout(contents);
        column->addSpacing(100);
        other = new QLineEdit(contents);
        area.setWidgetResizable(true);
        area.resize(600, 400);
    }

    void finish()
    {
        column->addWidget(other);
        column->addSpacing(3000);
        area.setWidget(contents);
        area.show();
        QApplication::setActiveWindow(&area);
    }

    int scrolled() const { return area.verticalScrollBar()->value(); }

    QScrollArea area;
    QWidget *contents;
    QVBoxLayout *column;
    // Somewhere else to click.
    QLineEdit *other;
};

struct Env
{
    EditorFixture &f;
    Params &p;
    QWidget *container;
};

// One widget of an editor: how to build the editor and find the widget.
struct Subject
{
    const char *name;
    std::function<QWidget *(Env &)> build;
};

ParSlider2 *slider16(Env &e, int offset = 2)
{
    *e.f.word(offset) = 1000;
    return new ParSlider2(e.container, e.f.word(offset), e.f.image, 10, 10000, 1000, 0);
}

ParText *textLine(Env &e)
{
    ViewText *vt = reinterpret_cast<ViewText *>(e.f.image + 100);
    *vt = ViewText{0, 0, 40, 1, 2};
    return new ParText(e.container, vt, e.f.image, "", 0, 0, 0, ParText::Left);
}

template<typename W>
W *viewWidget(Env &e, int column)
{
    auto *editor = new ParViewText16(e.container, &e.p.view);
    return qobject_cast<W *>(editor->ui->gridLayout->itemAtPosition(1, column)->widget());
}

QSlider *arrayWidget(Env &e)
{
    auto *editor = new ParU16A16(e.container, &e.p.array);
    return editor->findChildren<QSlider *>().at(3);
}

const QList<Subject> &subjects()
{
    static const QList<Subject> all{
        {"ParSlider2 slider", [](Env &e) -> QWidget * { return slider16(e)->form->slider; }},
        {"ParSlider2 spin box", [](Env &e) -> QWidget * { return slider16(e)->form->spin; }},
        {"ParSlider2 8-bit spin box",
         [](Env &e) -> QWidget * {
             e.f.image[3] = 50;
             return (new ParSlider2(e.container, e.f.image + 3, e.f.image, quint8(0),
                                    quint8(200), quint8(5), 0x8000))
                 ->form->spin;
         }},
        {"ParSlider2 titleless spin box",
         [](Env &e) -> QWidget * {
             e.container->setProperty("hideTitle", 1);
             return slider16(e)->form->spin;
         }},
        {"ParSlider2s spin box",
         [](Env &e) -> QWidget * {
             *e.f.word(8) = 0;
             return (new ParSlider2s(e.container, reinterpret_cast<short *>(e.f.word(8)),
                                     e.f.image, -1800, 1800, 0, 0))
                 ->form->spin;
         }},
        {"ParInverter slider",
         [](Env &e) -> QWidget * {
             e.f.image[12] = 50;
             return (new ParInverter(e.container, e.f.image + 12, e.f.image))->form->slider;
         }},
        {"ParU16 slider",
         [](Env &e) -> QWidget * { return (new ParU16(e.container, &e.p.number))->form->slider; }},
        {"ParU16 spin box",
         [](Env &e) -> QWidget * { return (new ParU16(e.container, &e.p.number))->form->spin; }},
        {"ParU16A16 slider", [](Env &e) -> QWidget * { return arrayWidget(e); }},
        {"ParU16A16 spin box",
         [](Env &e) -> QWidget * {
             auto *editor = new ParU16A16(e.container, &e.p.array);
             return editor->findChildren<QSpinBox *>().at(3);
         }},
        {"ParText position", [](Env &e) -> QWidget * { return textLine(e)->ui->yposSpin; }},
        {"ParText size", [](Env &e) -> QWidget * { return textLine(e)->ui->font; }},
        {"ParText line", [](Env &e) -> QWidget * { return textLine(e)->ui->yposCombo; }},
        {"ParText alignment", [](Env &e) -> QWidget * { return textLine(e)->ui->align; }},
        {"ParBackground mode",
         [](Env &e) -> QWidget * {
             ViewBgr *bgr = reinterpret_cast<ViewBgr *>(e.f.image + 120);
             *bgr = ViewBgr{2, 0, 0};
             ParUpdatesBlocker building;
             auto *editor = new ParBackground(e.container, bgr, e.f.image, 7,
                                              ParBackground::Solid, 0, 0);
             return editor->findChild<QComboBox *>("mode");
         }},
        {"ParBgr mode",
         [](Env &e) -> QWidget * {
             e.f.model->hints.insert(qMakePair(QString("BgrModes"), unsigned(backgroundUid)),
                                     7);
             auto *editor = new ParBgr(e.container, &e.p.background);
             return editor->findChild<QComboBox *>("mode");
         }},
        {"ParViewText16 position", [](Env &e) -> QWidget * { return viewWidget<QSpinBox>(e, 2); }},
        {"ParViewText16 size", [](Env &e) -> QWidget * { return viewWidget<QComboBox>(e, 0); }},
        {"ParViewText16 line", [](Env &e) -> QWidget * { return viewWidget<QComboBox>(e, 4); }},
        {"ParViewText16 alignment",
         [](Env &e) -> QWidget * { return viewWidget<QComboBox>(e, 5); }},
        {"ParM16 code list",
         [](Env &e) -> QWidget * {
             const unsigned uid = unsigned(maskUid | 0x5000000);
             e.f.model->hints.insert(qMakePair(QString("MaskOrder"), uid), 2);
             e.f.model->hints.insert(qMakePair(QString("MaskBits"), uid),
                                     QByteArray("\x02\x01\x04\x00\x08\x00", 6));
             auto *editor = new ParM16(e.container, &e.p.mask);
             return editor->findChild<QComboBox *>();
         }},
    };
    return all;
}

} // namespace

// The editors' widgets take the wheel only while they have the keyboard focus, and what
// is typed into a spin box counts once committed.
class TestEditorInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unfocusedWidgetPassesTheWheelToThePage_data();
    void unfocusedWidgetPassesTheWheelToThePage();
    void focusedWidgetTakesTheWheel_data();
    void focusedWidgetTakesTheWheel();
    void focusedSliderStepsAsAQSlider_data();
    void focusedSliderStepsAsAQSlider();
    void typedDigitsCountOnceCommitted_data();
    void typedDigitsCountOnceCommitted();

private:
    // Builds the row's editor at the top of the page; null when it failed.
    QWidget *buildRow(Page &page, int subject);
    void subjectRows(bool focusable);

    EditorFixture f;
    std::unique_ptr<Params> params;
};

void TestEditorInput::init()
{
    f.setUp();
    params = std::make_unique<Params>();
}

void TestEditorInput::cleanup()
{
    params.reset();
    f.tearDown();
}

QWidget *TestEditorInput::buildRow(Page &page, int subject)
{
    auto *container = new QWidget(page.contents);
    auto *inner = new QVBoxLayout(container);
    page.column->addWidget(container);
    Env env{f, *params, container};
    QWidget *target = subjects().at(subject).build(env);
    for (Par *editor : container->findChildren<Par *>(QString(), Qt::FindDirectChildrenOnly))
        inner->addWidget(editor);
    page.finish();
    if (!QTest::qWaitForWindowActive(&page.area))
        return nullptr;
    f.model->changes.clear();
    return target;
}

void TestEditorInput::subjectRows(bool focusable)
{
    QTest::addColumn<int>("subject");
    for (int i = 0; i < subjects().size(); ++i) {
        const QString name = subjects().at(i).name;
        // The code list of a mask editor never takes the focus.
        if (focusable && name.startsWith("ParM16"))
            continue;
        QTest::newRow(subjects().at(i).name) << i;
    }
}

void TestEditorInput::unfocusedWidgetPassesTheWheelToThePage_data()
{
    subjectRows(false);
}

// Turning the wheel over an editor while scrolling down the page changes nothing and
// sends nothing; the page scrolls.
void TestEditorInput::unfocusedWidgetPassesTheWheelToThePage()
{
    QFETCH(int, subject);
    Page page;
    QWidget *target = buildRow(page, subject);
    QVERIFY(target);
    page.other->setFocus();
    QVERIFY(!target->hasFocus());
    const QByteArray image(reinterpret_cast<char *>(f.image), sizeof f.image);
    const int before = shown(target);

    QList<bool> scrolled;
    for (int notches : {-1, 1, -1, 1}) {
        const int at = page.scrolled();
        QWidget *under = turnWheel(target, notches);
        QVERIFY(under == target || target->isAncestorOf(under));
        scrolled << (page.scrolled() != at);
    }
    QCOMPARE(f.model->changes, Changes());
    QCOMPARE(shown(target), before);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(f.image), sizeof f.image), image);
    QVERIFY(!target->hasFocus());
    QCOMPARE(scrolled, (QList<bool>{true, true, true, true}));
}

void TestEditorInput::focusedWidgetTakesTheWheel_data()
{
    subjectRows(true);
}

// Once the user clicked an editor's widget, the wheel over it changes its value, and
// the page stays.
void TestEditorInput::focusedWidgetTakesTheWheel()
{
    QFETCH(int, subject);
    Page page;
    QWidget *target = buildRow(page, subject);
    QVERIFY(target);
    target->setFocus(Qt::MouseFocusReason);
    QVERIFY(target->hasFocus());
    const int before = shown(target);
    const int at = page.scrolled();

    turnWheel(target, -1);
    QVERIFY(shown(target) != before);
    QVERIFY(!f.model->changes.isEmpty());
    QCOMPARE(page.scrolled(), at);
}

void TestEditorInput::focusedSliderStepsAsAQSlider_data()
{
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("notches");
    for (int i = 0; i < subjects().size(); ++i) {
        const QString name = subjects().at(i).name;
        if (!name.endsWith("slider"))
            continue;
        for (int notches : {1, -1, 3}) {
            QTest::addRow("%s, %d notches", subjects().at(i).name, notches) << i << notches;
        }
    }
}

// A focused slider moves by what a plain QSlider of its range and steps moves.
void TestEditorInput::focusedSliderStepsAsAQSlider()
{
    QFETCH(int, subject);
    QFETCH(int, notches);
    Page page;
    auto *slider = qobject_cast<QAbstractSlider *>(buildRow(page, subject));
    QVERIFY(slider);
    slider->setFocus(Qt::MouseFocusReason);

    QSlider plain(slider->orientation());
    plain.setRange(slider->minimum(), slider->maximum());
    plain.setSingleStep(slider->singleStep());
    plain.setPageStep(slider->pageStep());
    plain.setValue(slider->value());
    plain.resize(200, 200);
    plain.show();
    turnWheel(&plain, notches);
    QVERIFY(plain.value() != slider->value());

    turnWheel(slider, notches);
    QCOMPARE(slider->value(), plain.value());
    QCOMPARE(f.model->changes.size(), 1);
}

struct Commit
{
    const char *name;
    std::function<void(QSpinBox *spin, Page &page)> act;
    int added; // what the commit adds to the typed number
};

const QList<Commit> &commits()
{
    static const QList<Commit> all{
        {"Return", [](QSpinBox *spin, Page &) { QTest::keyClick(spin, Qt::Key_Return); }, 0},
        {"keypad Enter",
         [](QSpinBox *spin, Page &) { QTest::keyClick(spin, Qt::Key_Enter, Qt::KeypadModifier); },
         0},
        {"focus leaves", [](QSpinBox *, Page &page) { page.other->setFocus(); }, 0},
        {"arrow up", [](QSpinBox *spin, Page &) { QTest::keyClick(spin, Qt::Key_Up); }, 1},
    };
    return all;
}

void TestEditorInput::typedDigitsCountOnceCommitted_data()
{
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("commit");
    const QMap<QString, QString> typed{
        {"ParSlider2 spin box", "2500"},
        {"ParSlider2 8-bit spin box", "125"},
        {"ParSlider2 titleless spin box", "2500"},
        {"ParSlider2s spin box", "1500"},
        {"ParU16 spin box", "2500"},
        {"ParU16A16 spin box", "2500"},
        {"ParText position", "215"},
        {"ParViewText16 position", "215"},
    };
    for (int i = 0; i < subjects().size(); ++i) {
        const QString digits = typed.value(subjects().at(i).name);
        if (digits.isEmpty())
            continue;
        for (int c = 0; c < commits().size(); ++c) {
            QTest::addRow("%s, %s", subjects().at(i).name, commits().at(c).name)
                << i << digits << c;
        }
    }
}

// Typing a number sends nothing until the user commits it, and then the number once;
// a slider beside the spin box follows at the commit.
void TestEditorInput::typedDigitsCountOnceCommitted()
{
    QFETCH(int, subject);
    QFETCH(QString, digits);
    QFETCH(int, commit);
    Page page;
    auto *spin = qobject_cast<QSpinBox *>(buildRow(page, subject));
    QVERIFY(spin);
    spin->setFocus(Qt::MouseFocusReason);
    QVERIFY(spin->hasFocus());
    auto *editor = qobject_cast<Par *>(spin->parentWidget());
    QVERIFY(editor);
    const QList<QSlider *> sliders = editor->findChildren<QSlider *>();
    QSlider *slider = sliders.size() == 1 ? sliders.first() : nullptr;
    if (qobject_cast<ParU16A16 *>(editor))
        slider = sliders.at(3);
    const int before = spin->value();

    spin->selectAll();
    QTest::keyClicks(spin, digits);
    QCOMPARE(f.model->changes, Changes());
    QCOMPARE(spin->value(), before);
    if (slider)
        QCOMPARE(slider->value(), before);

    commits().at(commit).act(spin, page);
    const int value = digits.toInt() + commits().at(commit).added;
    QCOMPARE(spin->value(), value);
    QCOMPARE(f.model->changes.size(), 1);
    if (slider && !slider->isHidden())
        QCOMPARE(slider->value(), value);
}

QTEST_MAIN(TestEditorInput)
#include "tst_editorinput.moc"
