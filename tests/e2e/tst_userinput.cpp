#include "boardsfixture.h"
#include "devvqfixed.h"
#include "parbackground.h"
#include "parslider2.h"
#include "partext.h"
#include "sliderhandle.h"
#include "testbytes.h"
#include "testwidgets.h"
#include "ui_parslider2.h"
#include "ui_partext.h"
#include "wheel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

#include <functional>

using namespace boards;

namespace {

// A widget of the first generation's interface that the wheel passes over.
struct Target
{
    const char *name;
    std::function<QWidget *(QWidget *interface)> find;
};

template<typename T>
T *editorAt(QWidget *interface, int id)
{
    for (T *e : interface->findChildren<T *>()) {
        if (e->id == id)
            return e;
    }
    return nullptr;
}

const QList<Target> &targets()
{
    static const QList<Target> all{
        {"spin box of the pulse period",
         [](QWidget *in) -> QWidget * {
             auto *e = editorAt<ParSlider2>(in, 2);
             return e ? e->form->spin : nullptr;
         }},
        {"slider of the jitter",
         [](QWidget *in) -> QWidget * {
             auto *e = editorAt<ParSlider2>(in, 0);
             return e ? e->form->slider : nullptr;
         }},
        {"slider of a coin's period",
         [](QWidget *in) -> QWidget * {
             auto *e = editorAt<ParSlider2>(in, 6 + 10 * 3 + 4);
             return e ? e->form->slider : nullptr;
         }},
        {"mode of a view's background",
         [](QWidget *in) -> QWidget * {
             auto *e = editorAt<ParBackground>(in, 278);
             return e ? e->findChild<QComboBox *>("mode") : nullptr;
         }},
        {"size of a display line",
         [](QWidget *in) -> QWidget * {
             auto *e = editorAt<ParText>(in, 284);
             return e ? e->ui->font : nullptr;
         }},
        {"position of a display line",
         [](QWidget *in) -> QWidget * {
             auto *e = editorAt<ParText>(in, 292);
             return e ? e->ui->yposSpin : nullptr;
         }},
    };
    return all;
}

// Clicks the middle of w where a person would: on the widget there, for a spin box its
// text field.
void click(QWidget *w)
{
    const QPoint middle = w->rect().center();
    QWidget *under = w->childAt(middle);
    if (!under)
        under = w;
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(w, middle));
}

// The configuration image the window holds.
QByteArray image()
{
    const auto *cfg = static_cast<DevVqFixed *>(DeviceCfg::current)->cfgImage;
    return QByteArray(reinterpret_cast<const char *>(cfg), SimBoard::cfgSize);
}

} // namespace

// In the real window of either program against a simulated first-generation board: the
// wheel scrolls the page over editors nobody clicked, a clicked slider still takes it,
// a typed number reaches the board once committed, and an edited display text leaves
// the board's other texts as they were, byte for byte.
class TestUserInput : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void wheelOverAnUnclickedEditorScrollsThePage_data();
    void wheelOverAnUnclickedEditorScrollsThePage();
    void clickedSliderTakesTheWheel();
    void typedNumberReachesTheBoardOnceCommitted_data();
    void typedNumberReachesTheBoardOnceCommitted();
    void editedTextLeavesTheOtherTextsAsTheyWere();

private:
    // A first-generation board over UDP whose values are all in range, read by the
    // window; every section open.
    void connectBoard(const std::function<void(SimBoard *)> &prepare = nullptr);
    QWidget *interface() const { return window->ui->scrollAreaWidgetContents; }
    QScrollBar *scrollBar() const { return window->ui->scrollArea->verticalScrollBar(); }
    // Scrolls the page so that w stands in the middle of it.
    void centre(QWidget *w);
    QList<QByteArray> writes() const;

    SimBoard *board = nullptr;
};

void TestUserInput::connectBoard(const std::function<void(SimBoard *)> &prepare)
{
    board = newBoard(firstGeneration, 1);
    board->cfg.fill('\0');
    for (int record = 6; record < 166; record += 10) {
        board->cfg.replace(record + 2, 2, u16(100));
        board->cfg.replace(record + 4, 2, u16(500));
        board->cfg.replace(record + 6, 2, u16(100));
    }
    board->cfg.replace(0, 2, u16(50));
    board->cfg.replace(2, 2, u16(1000));
    board->cfg.replace(278, 2, u16(2));   // Waves
    board->cfg.replace(292 + 4, 2, u16(40));
    if (prepare)
        prepare(board);
    QVERIFY(serveUdp(board, "127.0.0.1"));
    startWindow();
    // All of it on the screen: the page's kinetic scrolling hands a press on to the
    // widget it finds at the pointer's place on the screen.
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(
        10, 10, -10, -10));
    QVERIFY(waitConnectedAndRead());
    for (QPushButton *section :
         interface()->findChildren<QPushButton *>("tabButton", Qt::FindDirectChildrenOnly)) {
        if (!section->isChecked())
            QTest::mouseClick(section, Qt::LeftButton);
    }
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The sections scroll themselves to the top once open.
    QTest::qWait(50);
    board->clearFrames();
}

void TestUserInput::centre(QWidget *w)
{
    const QPoint at = w->mapTo(interface(), w->rect().center());
    scrollBar()->setValue(at.y() - window->ui->scrollArea->viewport()->height() / 2);
    QCoreApplication::processEvents();
}

// The memory writes the board received.
QList<QByteArray> TestUserInput::writes() const
{
    QList<QByteArray> found;
    for (const QByteArray &frame : board->received(SimBoard::Frame::Udp)) {
        const int code = frame.isEmpty() ? -1 : quint8(frame[0]);
        if (code == 0x04 || code == 0x05 || code == 0x07)
            found << frame;
    }
    return found;
}

void TestUserInput::wheelOverAnUnclickedEditorScrollsThePage_data()
{
    QTest::addColumn<int>("target");
    for (int i = 0; i < targets().size(); ++i)
        QTest::newRow(targets().at(i).name) << i;
}

void TestUserInput::wheelOverAnUnclickedEditorScrollsThePage()
{
    QFETCH(int, target);
    connectBoard();
    if (QTest::currentTestFailed())
        return;
    QWidget *w = targets().at(target).find(interface());
    QVERIFY(w);
    centre(w);
    const int value = shown(w);
    const QByteArray before = image();

    QList<bool> scrolled;
    for (int notches : {-1, 1, -1}) {
        const int at = scrollBar()->value();
        QWidget *under = turnWheel(w, notches);
        QVERIFY(under == w || w->isAncestorOf(under));
        scrolled << (scrollBar()->value() != at);
    }
    QTest::qWait(100);
    QCOMPARE(writes(), QList<QByteArray>());
    QCOMPARE(shown(w), value);
    QCOMPARE(image(), before);
    QVERIFY(!w->hasFocus());
    QCOMPARE(scrolled, (QList<bool>{true, true, true}));
}

// A press on a slider's handle gives it the wheel: it steps as a slider does, and each
// step is written.
void TestUserInput::clickedSliderTakesTheWheel()
{
    connectBoard();
    if (QTest::currentTestFailed())
        return;
    auto *editor = editorAt<ParSlider2>(interface(), 0);
    QVERIFY(editor);
    QSlider *slider = editor->form->slider;
    centre(slider);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, sliderHandle(slider).center());
    QTRY_VERIFY(slider->hasFocus());
    QCOMPARE(slider->value(), 50);
    const int at = scrollBar()->value();

    turnWheel(slider, 1);
    QVERIFY(slider->value() != 50);
    QCOMPARE(scrollBar()->value(), at);
    const int stepped = slider->value();
    QTRY_COMPARE(writes().size(), 1);
    QCOMPARE(word(writes().at(0), 2), 0);
    QCOMPARE(writes().at(0).mid(4), u16(stepped));
}

void TestUserInput::typedNumberReachesTheBoardOnceCommitted_data()
{
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("Return") << true;
    QTest::newRow("leaving the field") << false;
}

// Typing 2500 sends nothing on its way; the commit sends 2500 once.
void TestUserInput::typedNumberReachesTheBoardOnceCommitted()
{
    QFETCH(bool, byReturn);
    connectBoard();
    if (QTest::currentTestFailed())
        return;
    auto *editor = editorAt<ParSlider2>(interface(), 2);
    QVERIFY(editor);
    QSpinBox *spin = editor->form->spin;
    centre(spin);
    click(spin);
    QTRY_VERIFY(spin->hasFocus());
    spin->selectAll();
    QTest::keyClicks(spin, "2500");
    QTest::qWait(100);
    QCOMPARE(writes(), QList<QByteArray>());

    if (byReturn) {
        QTest::keyClick(spin, Qt::Key_Return);
    } else {
        auto *other = editorAt<ParSlider2>(interface(), 0);
        click(other->form->spin);
        QTRY_VERIFY(!spin->hasFocus());
    }
    QTRY_COMPARE(writes().size(), 1);
    QTest::qWait(100);
    const QList<QByteArray> sent = writes();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(quint8(sent[0][0]), quint8(0x04));
    QCOMPARE(word(sent[0], 2), 2);
    QCOMPARE(sent[0].mid(4), u16(2500));
    QCOMPARE(editor->form->slider->value(), 2500);
    QCOMPARE(board->cfg.mid(2, 2), u16(2500));
}

// The board holds texts that are no valid UTF-8 among others, in another order than the
// interface packs them. The user edits one text: the pool the board gets carries every
// other text with the bytes it had.
void TestUserInput::editedTextLeavesTheOtherTextsAsTheyWere()
{
    const QByteArray cp1251("\xcf\xf0\xe8\xe2\xe5\xf2");
    const QByteArray bom("\xef\xbb\xbfWash");
    const int pool = 834;
    const auto place = [](SimBoard *b, int wordAt, int textAt, const QByteArray &text) {
        b->cfg.replace(textAt, text.size() + 1, text + '\0');
        b->cfg.replace(wordAt, 2, u16(textAt - wordAt));
    };
    connectBoard([&](SimBoard *b) {
        place(b, 300, pool, bom);
        place(b, 292, pool + 20, cp1251);
        place(b, 284, pool + 40, "One");
    });
    if (QTest::currentTestFailed())
        return;
    auto *first = editorAt<ParText>(interface(), 284);
    QVERIFY(first);
    QLineEdit *edit = first->ui->lineEdit;
    QCOMPARE(edit->text(), QString("One"));
    centre(edit);
    click(edit);
    QTRY_VERIFY(edit->hasFocus());
    edit->end(false);
    QTest::keyClicks(edit, "s");
    QTest::keyClick(edit, Qt::Key_Return);

    const QByteArray packed = QByteArray("Ones", 5) + cp1251 + '\0' + bom + '\0';
    QTRY_COMPARE(board->cfg.mid(pool, packed.size()), packed);
    QTRY_COMPARE(word(board->cfg, 284), pool - 284);
    QTRY_COMPARE(word(board->cfg, 292), pool + 5 - 292);
    QTRY_COMPARE(word(board->cfg, 300), pool + 5 + cp1251.size() + 1 - 300);
    QCOMPARE(image().mid(pool, packed.size()), packed);
}

QTEST_MAIN(TestUserInput)
#include "tst_userinput.moc"
