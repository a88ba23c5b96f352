#pragma once

// What the layout tests of the fixed families share: the real window, optionally
// against a simulated board, and the ways to find its sections and editors.

#include "devicecfg.h"
#include "devvqfixed.h"
#include "maindialog.h"
#include "modal.h"
#include "parbackground.h"
#include "parbitmask.h"
#include "parbitmaskbutton.h"
#include "parcolor2.h"
#include "parinverter.h"
#include "parslider2.h"
#include "parslider2s.h"
#include "partext.h"
#include "simboard.h"
#include "simudp.h"
#include "testbytes.h"
#include "ui_maindialog.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

using Editors = QList<QPair<QString, int>>;   // class name and id, in order
Q_DECLARE_METATYPE(Editors)

namespace family {

// The id an editor stands for (a colour pair: its first colour); -1 for other widgets.
inline int idOf(QWidget *editor)
{
    if (auto *e = qobject_cast<ParSlider2 *>(editor))
        return e->id;
    if (auto *e = qobject_cast<ParSlider2s *>(editor))
        return e->id;
    if (auto *e = qobject_cast<ParBitmask *>(editor))
        return e->id;
    if (auto *e = qobject_cast<ParBitmaskButton *>(editor))
        return e->id;
    if (auto *e = qobject_cast<ParInverter *>(editor))
        return e->id;
    if (auto *e = qobject_cast<ParBackground *>(editor))
        return e->id;
    if (auto *e = qobject_cast<ParColor2 *>(editor))
        return e->id0;
    if (auto *e = qobject_cast<ParText *>(editor))
        return e->id;
    return -1;
}

inline QStringList buttonTexts(QWidget *editor)
{
    QStringList texts;
    for (QPushButton *b : editor->findChildren<QPushButton *>())
        texts << b->text();
    return texts;
}

// Clicks the buttons of a mask editor that stand for bit.
inline void clickBit(ParBitmask *mask, int bit)
{
    for (QPushButton *b : mask->findChildren<QPushButton *>()) {
        if (b->property("id").toInt() == bit)
            b->click();
    }
}

// Whether the window found a board and read it, each within its bound.
inline bool connectedAndRead(const MainDialog &window)
{
    return QTest::qWaitFor(
               [&] { return window.ui->conStatus->text() == QLatin1String("Connected"); }, 5000)
           && QTest::qWaitFor([&] { return window.ui->progressBar->isHidden(); }, 5000);
}

// Saves an image of a known pattern through the window, clears the image and what the
// board has received, and loads the file again; returns the pattern.
inline QByteArray reloadPatternDump(MainDialog &window, SimBoard &board, const QString &path)
{
    unsigned char *cfg = static_cast<DevVqFixed *>(DeviceCfg::current)->cfgImage;
    QByteArray image(8192, '\0');
    for (int i = 0; i < 8192; ++i)
        image[i] = char(i * 7);
    std::memcpy(cfg, image.constData(), 8192);
    answerFileDialog(path);
    window.save();
    std::memset(cfg, 0, 8192);
    board.clearFrames();
    answerFileDialog(path);
    window.load();
    return image;
}

enum class Shown { Text, TitleAndText };

// Runs act and accepts every message box that comes up meanwhile; returns what each
// showed, its text or "title: text".
inline QStringList acceptMessageBoxes(const std::function<void()> &act, Shown shown)
{
    QStringList boxes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << (shown == Shown::TitleAndText ? box->windowTitle() + ": " + box->text()
                                                   : box->text());
            box->accept();
        }
    });
    closer.start(20);
    act();
    closer.stop();
    return boxes;
}

// Base of a family's layout test. Its helpers report failures with Qt Test's macros;
// a caller that goes on after one checks QTest::currentTestFailed().
class FamilyTest : public QObject
{
protected:
    // For init(): no model yet, and the window speaks English; but the rows of a test
    // function that shares its window (shareRows) find the first row's still there.
    void startClean()
    {
        if (!sharedBy.isEmpty() && sharedBy == QTest::currentTestFunction())
            return;
        sharedBy.clear();
        closeNow();
        QSettings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat)
            .setValue("lang", "en");
    }

    // For cleanup(): the window goes before the board it talks to, unless the next row
    // shares it. A failed row leaves nothing to share.
    void closeAll()
    {
        if (QTest::currentTestFailed())
            sharedBy.clear();
        if (sharedBy.isEmpty())
            closeNow();
    }

    // For rows that only look at what was built: true when an earlier row of this test
    // function built it, false for the first row, which builds it for the others.
    bool shareRows()
    {
        if (!sharedBy.isEmpty())
            return true;
        sharedBy = QTest::currentTestFunction();
        return false;
    }

    // For a row of a sharing test function that needs a window of its own: the rows
    // after it build theirs again.
    void endSharing()
    {
        if (!sharedBy.isEmpty()) {
            sharedBy.clear();
            closeNow();
        }
    }

    void closeNow()
    {
        window.reset();
        udp.reset();
        board.reset();
        DeviceCfg::first = nullptr;
        DeviceCfg::current = nullptr;
    }

    void startWindow()
    {
        window = std::make_unique<MainDialog>();
        window->show();
    }

    // The buttons that choose a model offline, in the window's order.
    QList<QPushButton *> modelButtons() const
    {
        return window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
            QString(), Qt::FindDirectChildrenOnly);
    }

    // A board with this triple whose memories are all fill, answering over UDP.
    bool startBoard(quint16 version, quint16 hardware, quint16 options, char fill = '\0')
    {
        board = std::make_unique<SimBoard>();
        board->triple[0] = version;
        board->triple[1] = hardware;
        board->triple[2] = options;
        board->cfg.fill(fill);
        board->nvm.fill(fill);
        udp = std::make_unique<SimUdp>(board.get());
        return udp->start();
    }

    // The window has found the board and read it.
    void waitConnected()
    {
        QTRY_COMPARE_WITH_TIMEOUT(window->ui->conStatus->text(), QString("Connected"), 5000);
        QTRY_VERIFY(window->ui->progressBar->isHidden());
    }

    QList<QPushButton *> sectionButtons() const
    {
        return window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
            "tabButton", Qt::FindDirectChildrenOnly);
    }

    QStringList sectionTitles() const
    {
        QStringList found;
        for (QPushButton *b : sectionButtons())
            found << b->text();
        return found;
    }

    QList<QWidget *> sections() const
    {
        return window->ui->scrollAreaWidgetContents->findChildren<QWidget *>(
            "tabContents", Qt::FindDirectChildrenOnly);
    }

    QWidget *section(int index) const { return sections().at(index); }

    QList<Par *> sectionEditors(int index) const
    {
        return section(index)->findChildren<Par *>();
    }

    // What a section holds: its editors' classes and ids.
    Editors builtEditors(int index) const
    {
        Editors built;
        for (Par *e : sectionEditors(index))
            built << qMakePair(QString(e->metaObject()->className()), idOf(e));
        return built;
    }

    QStringList groupTitles(int index) const
    {
        QStringList found;
        for (QGroupBox *box : section(index)->findChildren<QGroupBox *>())
            found << box->title();
        return found;
    }

    // Every title of a section carries the model's label and its help link; with
    // secondColours, a pair names its second colour too.
    void checkLabels(int index, bool secondColours)
    {
        DeviceCfg *model = DeviceCfg::current;
        for (Par *e : sectionEditors(index)) {
            const int id = idOf(e);
            auto *colours = qobject_cast<ParColor2 *>(e);
            auto *label = e->findChild<QLabel *>(colours ? "label0" : "label");
            QVERIFY(label);
            QCOMPARE(label->text(), model->label(unsigned(id)) + DeviceCfg::info(unsigned(id)));
            if (secondColours && colours && colours->code1) {
                QCOMPARE(colours->findChild<QLabel *>("label1")->text(),
                         model->label(unsigned(colours->id1))
                             + DeviceCfg::info(unsigned(colours->id1)));
            }
        }
    }

    template<typename T>
    T *editor(int id) const
    {
        for (T *e : window->ui->scrollAreaWidgetContents->findChildren<T *>()) {
            if (idOf(e) == id)
                return e;
        }
        return nullptr;
    }

    unsigned char *cfg() const { return static_cast<DevVqFixed *>(DeviceCfg::current)->cfgImage; }

    quint16 image(int offset) const { return quint16(cfg()[offset] | cfg()[offset + 1] << 8); }

    // The board got exactly these writes, in order: command code, address and bytes.
    void expectWrites(int code, const QList<int> &addresses, const QList<QByteArray> &bytes)
    {
        const QList<QByteArray> sent = board->received(SimBoard::Frame::Udp);
        QCOMPARE(sent.size(), addresses.size());
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(quint8(sent[i][0]), quint8(code));
            QCOMPARE(word(sent[i], 2), addresses[i]);
            QCOMPARE(sent[i].mid(4), bytes[i]);
        }
    }

    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimUdp> udp;
    std::unique_ptr<MainDialog> window;
    // The test function whose rows share the window, or empty.
    QByteArray sharedBy;
};

} // namespace family
