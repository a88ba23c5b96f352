#include "boardsfixture.h"
#include "colorpickerbutton.h"
#include "devvqfixed.h"
#include "colorpickerpopup.h"
#include "parbitmaskbutton.h"
#include "parcol.h"
#include "parcolor2.h"
#include "partext.h"
#include "ui_partext.h"
#include "paru16.h"
#include "qtcolorpicker.h"
#include "testbytes.h"

#include <QColorDialog>
#include <QElapsedTimer>
#include <QtTest>

#include <functional>

using namespace boards;

namespace {

const QList<int> ccTalk0200{0x0200, 0x0100, 0x0201};
const QList<int> ccTalk0242{0x0242, 0x0100, 0xF202};
const QList<int> firstGeneration0101{0x0101, 0x0100, 0x0201};
const QList<int> dynamicDevice{0x0101, 0x0200, 0x0001};

// Memory writes, stores, non-volatile writes, serial numbers and machine setups.
const QList<int> writeCodes{4, 5, 7, 8, 10};

// Group 1 of the dynamic device: a number of coin validator 2 and a colour of the
// startup view.
const quint32 numberUid = 1u << 30 | 0x02u << 24 | 1u << 20 | 2u << 12 | 2u;
const quint32 colourUid = 1u << 30 | 0x0Au << 24 | 4u << 20 | 1u << 12 | 2u;

// What an editor has opened while the interface is replaced under it.
enum class Opened { Relays, Popup, ColourDialog };

struct Replacement
{
    // The interface before: a model chosen offline (its index in the list), or, when -1,
    // that of a first board, which leaves (a dynamic device describes a colour).
    int offline;
    QList<int> first;
    // The board that comes (a dynamic device describes no colour).
    QList<int> comes;
    // The section that holds the editor; empty for the dynamic device's area.
    QString section;
    Opened opened;
    // Whether what was open is closed before the board is read: a new interface is built
    // first; a dynamic device learns only from its read which editors go.
    bool closedBeforeRead;
};

// The dialog or popup that the row's editor opened, while it is open.
QWidget *openedNow(Opened opened)
{
    QWidget *modal = QApplication::activeModalWidget();
    switch (opened) {
    case Opened::Relays:
        if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            if (dialog->windowTitle() == QLatin1String("Select channels"))
                return dialog;
        }
        return nullptr;
    case Opened::Popup:
        return qobject_cast<ColorPickerPopup *>(QApplication::activePopupWidget());
    case Opened::ColourDialog:
        return qobject_cast<QColorDialog *>(modal);
    }
    return nullptr;
}

// Records every message box as "title|text" and answers it with OK.
class Boxes : public QObject
{
public:
    Boxes()
    {
        connect(&poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("vqSeen").toBool())
                return;
            box->setProperty("vqSeen", true);
            shown << box->windowTitle() + "|" + box->text();
            QTimer::singleShot(0, box, [box] {
                if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->reject();
            });
        });
        poll.start(5);
    }

    QStringList shown;

private:
    QTimer poll;
};

} // namespace

Q_DECLARE_METATYPE(Replacement)

// A board whose interface differs from the one shown replaces it, also while an editor of
// the old one has a dialog or popup open: that is closed as if cancelled, its editor goes
// once it has returned, and nothing it does reaches the board.
class TestReplacedInterface : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void openDialogClosesFirst_data();
    void openDialogClosesFirst();
    void overflowBoxClosesFirst();

private:
    QWidget *interface() const { return window->ui->scrollAreaWidgetContents; }
    // The first editor of class T in the section of this title, opened as a user does.
    template<typename T>
    T *editorIn(const QString &title);
    // The dynamic device's colour editor, its area opened.
    ParCol *colourEditor();
    // The editor whose dialog or popup the row opens.
    QWidget *editor(const Replacement &row);
    // Opens what the row opens on editor; a dialog returns only once it is closed.
    static void open(Opened opened, QWidget *editor);
};

template<typename T>
T *TestReplacedInterface::editorIn(const QString &title)
{
    QLayout *column = interface()->layout();
    for (int i = 0; column && i + 1 < column->count(); ++i) {
        auto *button = qobject_cast<QPushButton *>(column->itemAt(i)->widget());
        if (!button || button->objectName() != QLatin1String("tabButton")
            || button->text() != title)
            continue;
        QWidget *contents = column->itemAt(i + 1)->widget();
        if (contents && contents->isHidden())
            QTest::mouseClick(button, Qt::LeftButton);
        return contents ? contents->findChild<T *>() : nullptr;
    }
    return nullptr;
}

ParCol *TestReplacedInterface::colourEditor()
{
    auto *editor = interface()->findChild<ParCol *>();
    if (!editor)
        return nullptr;
    for (QPushButton *tab : interface()->findChildren<QPushButton *>("tab2Button")) {
        if (!tab->isChecked() && tab->text().startsWith("View Startup"))
            QTest::mouseClick(tab, Qt::LeftButton);
    }
    return editor;
}

QWidget *TestReplacedInterface::editor(const Replacement &row)
{
    if (row.section.isEmpty())
        return colourEditor();
    if (row.opened == Opened::Relays)
        return editorIn<ParBitmaskButton>(row.section);
    return editorIn<ParColor2>(row.section);
}

void TestReplacedInterface::open(Opened opened, QWidget *editor)
{
    if (opened == Opened::Relays) {
        QTest::mouseClick(editor, Qt::LeftButton);
        return;
    }

    auto *picker = editor->findChild<QtColorPicker *>();
    QVERIFY(picker);
    QTest::mouseClick(picker, Qt::LeftButton);
    QVERIFY(picker->popupWidget && picker->popupWidget->isVisible());
    if (opened == Opened::ColourDialog)
        QTest::mouseClick(picker->popupWidget->moreCell, Qt::LeftButton);
}

void TestReplacedInterface::openDialogClosesFirst_data()
{
    QTest::addColumn<Replacement>("row");
    QTest::newRow("relay dialog, offline ccTalk, then a 2.00 board")
        << Replacement{1, {}, ccTalk0200, "Programs", Opened::Relays, true};
    QTest::newRow("relay dialog, a 2.42 ccTalk board leaves, a 2.00 board comes")
        << Replacement{-1, ccTalk0242, ccTalk0200, "Programs", Opened::Relays, true};
    QTest::newRow("colour dialog, offline first generation, then a 1.01 board")
        << Replacement{0, {}, firstGeneration0101, "Coins view", Opened::ColourDialog, true};
    QTest::newRow("colour picker, offline first generation, then a 1.01 board")
        << Replacement{0, {}, firstGeneration0101, "Coins view", Opened::Popup, true};
    QTest::newRow("colour dialog, a dynamic device read without the colour")
        << Replacement{-1, dynamicDevice, dynamicDevice, QString(), Opened::ColourDialog,
                       false};
}

void TestReplacedInterface::openDialogClosesFirst()
{
    QFETCH(Replacement, row);
    VQ_REQUIRE_USB();
    SimUsbDevice *firstDevice = nullptr;
    SimBoard *comes = newBoard(row.comes, 11);
    const bool dynamic = row.first == dynamicDevice;
    if (row.offline < 0) {
        SimBoard *first = newBoard(row.first, 7);
        if (dynamic) {
            comes->groups[0] << u32(numberUid) + u16(0) + u16(1000) + u16(500);
            first->groups[0] << u32(numberUid) + u16(0) + u16(1000) + u16(100);
            first->groups[0] << u32(colourUid) + u16(0x1F00);
        }
        firstDevice = plugUsb(first, 4);
        QVERIFY(firstDevice);
    }
    startWindow();
    if (row.offline < 0)
        QVERIFY(waitConnectedAndRead());
    else
        modelButtons().at(row.offline)->click();

    const QPointer<QWidget> editor = this->editor(row);
    QVERIFY(editor);

    // Once the row's dialog or popup is open, the other board comes (the first one
    // leaving before); what is open of the old interface meanwhile is noted while the
    // board is read.
    Boxes boxes;
    bool came = false;
    bool openWhileRead = false;
    bool stuck = false;
    int framesAfterRead = -1;
    QElapsedTimer since;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *open = openedNow(row.opened);
        if (!came && open) {
            came = true;
            since.start();
            if (firstDevice) {
                firstDevice->unplug();
                scanSoon();
                QVERIFY(waitStatus(disconnectedText, 3 * UsbIo::scanPeriod));
            }
            QVERIFY(plugUsb(comes, 5));
            scanSoon();
            return;
        }
        if (reading() && (QApplication::activeModalWidget() || QApplication::activePopupWidget()))
            openWhileRead = true;
        if (came && framesAfterRead < 0 && status() == connectedText && !reading())
            framesAfterRead = int(comes->received(SimBoard::Frame::Usb).size());
        // Never left open for good: the test ends, and fails.
        if (came && open && since.elapsed() > 15000) {
            stuck = true;
            if (auto *dialog = qobject_cast<QDialog *>(open))
                dialog->reject();
            else
                open->close();
        }
    });
    watch.start(5);
    open(row.opened, editor);
    QTRY_VERIFY_WITH_TIMEOUT(came, 5000);
    QVERIFY(waitConnectedAndRead(3 * UsbIo::scanPeriod));
    QTRY_VERIFY(framesAfterRead >= 0);

    // Closed by the program, as if cancelled and without a box, before anything of the
    // old interface went; then the old editor went.
    QVERIFY(!stuck);
    QVERIFY(!openedNow(row.opened));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::activePopupWidget());
    if (row.closedBeforeRead)
        QVERIFY(!openWhileRead);
    QTRY_VERIFY(editor.isNull());
    QCOMPARE(boxes.shown, QStringList());

    // The board read shows in an interface of its own, and got nothing after its read.
    if (dynamic) {
        QVERIFY(!interface()->findChild<ParCol *>());
        auto *number = interface()->findChild<ParU16 *>();
        QVERIFY(number);
        QCOMPARE(int(number->par->val), 500);
    } else {
        QVERIFY(this->editor(row));
    }
    QTest::qWait(100);
    QList<QByteArray> writes;
    const QList<QByteArray> all = comes->received(SimBoard::Frame::Usb);
    for (int i = framesAfterRead; i < all.size(); ++i) {
        if (!all[i].isEmpty() && writeCodes.contains(quint8(all[i][0])))
            writes << all[i];
    }
    QCOMPARE(writes, QList<QByteArray>());
}

// The text pool's overflow box is a modal loop inside a repack: a board of another version
// that comes meanwhile closes it first, and the rest of that repack reaches neither the
// new interface nor the board.
void TestReplacedInterface::overflowBoxClosesFirst()
{
    VQ_REQUIRE_USB();
    SimBoard *comes = newBoard(firstGeneration0101, 11);
    const QByteArray held = comes->cfg;
    startWindow();
    QApplication::setActiveWindow(window.get());
    modelButtons().at(0)->click();
    const auto texts = interface()->findChildren<ParText *>();
    QVERIFY(!texts.isEmpty());
    const QPointer<ParText> text = texts.first();
    text->parentWidget()->show();
    QLineEdit *line = text->ui->lineEdit;
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());

    bool came = false;
    bool stuck = false;
    QElapsedTimer since;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        const bool overflow = box && box->text() == QLatin1String("Text buffer overflow");
        if (!came && overflow) {
            came = true;
            since.start();
            QVERIFY(plugUsb(comes, 5));
            scanSoon();
            return;
        }
        // The refused text emptied its line: work that the read asks about.
        if (came && box && box->windowTitle() == QLatin1String("Read configuration")) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
        if (came && box && since.elapsed() > 15000) {
            stuck = true;
            box->reject();
        }
    });
    watch.start(5);
    // More than the whole pool.
    line->setText(QString(9000, QLatin1Char('W')));
    line->setModified(true);
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(came, 5000);
    QVERIFY(waitConnectedAndRead(3 * UsbIo::scanPeriod));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!stuck);
    QTRY_VERIFY(text.isNull());

    // The board kept what it held, and the new interface shows it.
    QTest::qWait(100);
    for (const QByteArray &frame : comes->received(SimBoard::Frame::Usb))
        QVERIFY2(frame.isEmpty() || !writeCodes.contains(quint8(frame[0])), frame.toHex());
    QCOMPARE(comes->cfg, held);
    auto *model = qobject_cast<DevVqFixed *>(DeviceCfg::current);
    QVERIFY(model);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(model->cfgImage), DevVqFixed::imageSize),
             held.left(DevVqFixed::imageSize));
}

QTEST_MAIN(TestReplacedInterface)
#include "tst_replacedinterface.moc"
