#include "cfgparm.h"
#include "cfgpararr.h"
#include "editorfixture.h"
#include "lazycombobox.h"
#include "maindialog.h"
#include "parbackground.h"
#include "parm16.h"
#include "parviewtext16.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const unsigned long maskUid = 0x45101001;
const unsigned long viewUid = 0x4B101002;

QString windowSheet()
{
    QFile file(":/res/style.css");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return MainDialog::spToPx(QString::fromUtf8(file.readAll()));
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

int popups(const QWidget *root)
{
    int n = 0;
    for (const QComboBox *combo : root->findChildren<QComboBox *>())
        n += LazyComboBox::hasPopup(combo) ? 1 : 0;
    return n;
}

// The window's styled contents, as a section's: a scroll area whose widget is the area.
struct StyledWindow
{
    StyledWindow()
    {
        window.setStyleSheet(windowSheet());
        auto *outer = new QVBoxLayout(&window);
        scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        outer->addWidget(scroll);
        area = new QWidget;
        area->setObjectName("tabContents");
        column = new QVBoxLayout(area);
        scroll->setWidget(area);
    }

    QWidget window;
    QScrollArea *scroll = nullptr;
    QWidget *area = nullptr;
    QVBoxLayout *column = nullptr;
};

struct Params
{
    CfgParArr<CtViewText, 16, 0xB000000> view;
    CfgParM<unsigned short, 0x5000000> mask;
};

// Makes an editor with combo boxes in the given area.
using Maker = std::function<QWidget *(QWidget *area, EditorFixture &fx, Params &par)>;

using Combos = QList<QComboBox *>;

// Puts the combo boxes (made without a parent) into the window, as editors would be.
using Placing = std::function<void(StyledWindow &w, const Combos &combos)>;

} // namespace

Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(Placing)

class TestLazyComboBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!windowSheet().isEmpty()); }
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    void editorsMakePopupsWhenOpened_data();
    void editorsMakePopupsWhenOpened();
    void sameAsPlainComboBox_data();
    void sameAsPlainComboBox();

private:
    EditorFixture fx;
};

void TestLazyComboBox::editorsMakePopupsWhenOpened_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<bool>("movedOut");

    const Maker viewText = [](QWidget *area, EditorFixture &, Params &par) -> QWidget * {
        par.view.init(viewUid);
        return new ParViewText16(area, &par.view);
    };
    const Maker background = [](QWidget *area, EditorFixture &fx, Params &) -> QWidget * {
        ParUpdatesBlocker blocker;
        return new ParBackground(area, reinterpret_cast<ViewBgr *>(fx.image + 24), fx.image,
                                 7, ParBackground::Waves, qRgb(0, 255, 0),
                                 qRgb(255, 255, 255));
    };
    const Maker maskCodes = [](QWidget *area, EditorFixture &fx, Params &par) -> QWidget * {
        fx.model->hints.insert(qMakePair(QString("MaskOrder"), unsigned(maskUid)), 2);
        fx.model->hints.insert(qMakePair(QString("MaskNames"), unsigned(maskUid)),
                               QStringList{"uu", "LV", "EU"});
        fx.model->hints.insert(qMakePair(QString("MaskBits"), unsigned(maskUid)),
                               QByteArray("\x75\x75\x4C\x56\x45\x55", 6));
        par.mask.init(maskUid, 0x564C);
        return new ParM16(area, &par.mask);
    };
    for (bool moved : {false, true}) {
        const QByteArray how = moved ? ", then moved out of the window" : "";
        QTest::newRow("view text lines" + how) << viewText << moved;
        QTest::newRow("background mode" + how) << background << moved;
        QTest::newRow("mask codes" + how) << maskCodes << moved;
    }
}

void TestLazyComboBox::editorsMakePopupsWhenOpened()
{
    QFETCH(Maker, make);
    QFETCH(bool, movedOut);

    Params par;
    StyledWindow w;
    QWidget *editor = make(w.area, fx, par);
    w.column->addWidget(editor);
    w.window.show();
    settle();
    const QList<QComboBox *> combos = editor->findChildren<QComboBox *>();
    QVERIFY(!combos.isEmpty());
    QCOMPARE(popups(editor), 0);

    if (movedOut) {
        // A section left for another: taken out of its scroll area, kept hidden.
        QWidget *area = w.scroll->takeWidget();
        area->setParent(&w.window);
        area->hide();
        settle();
        QCOMPARE(popups(editor), 0);
        w.scroll->setWidget(area);
        settle();
    }

    for (QComboBox *combo : combos) {
        const int current = combo->currentIndex();
        combo->showPopup();
        QVERIFY(LazyComboBox::hasPopup(combo));
        QVERIFY(combo->view()->isVisible());
        QCOMPARE(combo->view()->model()->rowCount(), combo->count());
        QCOMPARE(combo->view()->currentIndex().row(), current);
        combo->hidePopup();
        QCOMPARE(combo->currentIndex(), current);
    }
}

void TestLazyComboBox::sameAsPlainComboBox_data()
{
    QTest::addColumn<Placing>("place");
    // Whether the box has made its popup before it is opened: 1 yes, 0 no, -1 either.
    QTest::addColumn<int>("popupBefore");

    const Placing inWindow = [](StyledWindow &w, const Combos &combos) {
        for (QComboBox *combo : combos)
            w.column->addWidget(combo);
        w.window.show();
        settle();
    };
    QTest::newRow("added to the shown window")
        << Placing([](StyledWindow &w, const Combos &combos) {
               w.window.show();
               settle();
               for (QComboBox *combo : combos)
                   w.column->addWidget(combo);
               settle();
           })
        << 0;
    // Qt may measure the boxes of a window shown for the first time before it gives them
    // the sheet's font.
    QTest::newRow("made in the window, then shown") << inWindow << -1;
    QTest::newRow("measured alone, then moved in")
        << Placing([inWindow](StyledWindow &w, const Combos &combos) {
               for (QComboBox *combo : combos) {
                   combo->sizeHint();
                   combo->minimumSizeHint();
               }
               inWindow(w, combos);
           })
        << 1;
    QTest::newRow("shown, then given a larger font")
        << Placing([inWindow](StyledWindow &w, const Combos &combos) {
               inWindow(w, combos);
               for (QComboBox *combo : combos) {
                   QFont font = combo->font();
                   font.setBold(true);
                   font.setPixelSize(30);
                   combo->setFont(font);
               }
               settle();
           })
        << 1;
    QTest::newRow("shown, then the sheet pads combo boxes")
        << Placing([inWindow](StyledWindow &w, const Combos &combos) {
               inWindow(w, combos);
               w.window.setStyleSheet(windowSheet()
                                      + "QComboBox { padding: 9px 40px; font-size: 25px; }");
               settle();
           })
        << 1;
    QTest::newRow("shown, moved out and back, hidden meanwhile")
        << Placing([inWindow](StyledWindow &w, const Combos &combos) {
               inWindow(w, combos);
               QWidget *area = w.scroll->takeWidget();
               area->hide();
               settle();
               area->setParent(&w.window);
               settle();
               w.scroll->setWidget(area);
               area->show();
               settle();
           })
        << 1;
}

// Side by side in one window, a box that makes its popup at once, as QComboBox does, and
// one that makes it when first wanted look and act alike; the popup is made early only
// where the box's cached sizes needed a change of style or font.
void TestLazyComboBox::sameAsPlainComboBox()
{
    QFETCH(Placing, place);
    QFETCH(int, popupBefore);

    StyledWindow w;
    auto *plain = new QComboBox;
    QComboBox *lazy = new LazyComboBox;
    for (QComboBox *combo : {plain, lazy}) {
        combo->addItems({"Size 1/4", "Align center, a longer one", "3"});
        combo->setCurrentIndex(1);
    }
    place(w, {plain, lazy});

    if (popupBefore >= 0)
        QCOMPARE(LazyComboBox::hasPopup(lazy), popupBefore == 1);
    QVERIFY(LazyComboBox::hasPopup(plain));
    QCOMPARE(lazy->sizeHint(), plain->sizeHint());
    QCOMPARE(lazy->minimumSizeHint(), plain->minimumSizeHint());
    QCOMPARE(lazy->size(), plain->size());
    QCOMPARE(lazy->font(), plain->font());
    QCOMPARE(lazy->grab().toImage(), plain->grab().toImage());

    for (QComboBox *combo : {plain, lazy}) {
        combo->showPopup();
        QVERIFY(combo->view()->isVisible());
        QCOMPARE(combo->view()->model()->rowCount(), 3);
        QCOMPARE(combo->view()->currentIndex().row(), 1);
    }
    QCOMPARE(lazy->view()->window()->size(), plain->view()->window()->size());
    QCOMPARE(lazy->view()->font(), plain->view()->font());
    QCOMPARE(lazy->view()->palette(), plain->view()->palette());
    QCOMPARE(lazy->view()->itemDelegate()->metaObject()->className(),
             plain->view()->itemDelegate()->metaObject()->className());
    QCOMPARE(lazy->view()->window()->grab().toImage(),
             plain->view()->window()->grab().toImage());
    for (QComboBox *combo : {plain, lazy}) {
        combo->hidePopup();
        QCOMPARE(combo->currentIndex(), 1);
    }
    for (QComboBox *combo : {plain, lazy}) {
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 2);
        QWheelEvent up(QPointF(5, 5), QPointF(combo->mapToGlobal(QPoint(5, 5))), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                       false);
        QApplication::sendEvent(combo, &up);
        QCOMPARE(combo->currentIndex(), 1);
    }
}

QTEST_MAIN(TestLazyComboBox)
#include "tst_lazycombobox.moc"
