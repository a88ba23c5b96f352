/*
 * Drives the file dialog, the help dialog and the layout dump through their public calls and
 * compares results, visible texts and log lines. The static file dialog calls block while a modal
 * is open, so each test arms answerChain first, then makes the call and finally compares both the
 * returned path and the list of modals that appeared. The file tests work on a small folder that
 * init rebuilds each time. The dump test instead swaps the Qt message handler and collects the
 * lines in a global list.
 */
#include "filedialog.h"
#include "helpdialog.h"
#include "layoutdebug.h"
#include "modal.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Answers a chain of modal dialogs in turn: "type:NAME" types NAME into the file dialog
// and confirms it, "cancel" cancels it, "yes"/"no" answer the overwrite question.
void answerChain(QStringList steps, QStringList *seen)
{
    // Ends the recursion: once the steps are used up no further answer is armed.
    if (steps.isEmpty())
        return;
    // The steps are captured by value and the lambda is mutable, so each link of the chain
    // consumes its own copy. Only the seen list is shared, and it must outlive the blocking call.
    answerModal([steps, seen](QWidget *modal) mutable {
        const QString step = steps.takeFirst();
        // The next answer is armed before anything is clicked, because a click can open the next
        // modal, as confirming an existing file name brings up the overwrite question.
        answerChain(steps, seen);
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            *seen << "question " + box->text();
            // Any step other than "yes" answers No.
            box->button(step == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
            return;
        }
        auto *dialog = qobject_cast<FileDialog *>(modal);
        // On failure this leaves only the lambda, not the test function that opened the modal.
        QVERIFY2(dialog, "expected the file dialog");
        *seen << "dialog " + dialog->findChild<QPushButton *>("confirmButton")->text();
        if (step == "cancel") {
            dialog->findChild<QPushButton *>("cancelButton")->click();
            return;
        }
        // Cuts off the five characters of "type:", so "type:old" enters "old" and "type:" enters
        // an empty name.
        dialog->findChild<QLineEdit *>("lineEdit")->setText(step.mid(5));
        dialog->findChild<QPushButton *>("confirmButton")->click();
    });
}

// Global because a Qt message handler is a plain function and cannot carry a pointer to the test's
// own list.
QStringList captured;

void capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    captured << text;
}

} // namespace

// The spare file picker, help page and layout dump.
class TestSpareDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so no row sees files
    // or folders left by another.
    void init();

    void listShowsMatchingFilesOnly();
    void openReturnsTheChosenPath_data();
    void openReturnsTheChosenPath();
    void saveAddsTheExtensionAndAsks_data();
    void saveAddsTheExtensionAndAsks();
    void helpPage();
    void layoutDump();

private:
    QTemporaryDir dir;
};

void TestSpareDialogs::init()
{
    // This deletes the directory itself as well as its contents, hence the mkpath that follows.
    QDir(dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(dir.path()));
    for (const char *name : {"old.bin", "a.bin", "notes.txt"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A folder whose name matches "*.bin", so a filter that looked at names alone would list it
    // too.
    QVERIFY(QDir(dir.path()).mkdir("sub.bin"));
}

void TestSpareDialogs::listShowsMatchingFilesOnly()
{
    FileDialog dialog(nullptr, "Pick", dir.path(), "*.bin");
    QCOMPARE(dialog.windowTitle(), QString("Pick"));
    QCOMPARE(dialog.findChild<QLabel *>("title")->text(), QString("Pick"));
    auto *list = dialog.findChild<QListView *>("listView");
    dialog.show();
    // Polls until the two rows are there instead of reading the model once, since the rows may
    // arrive after the dialog is shown.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
    QStringList shown;
    for (int row = 0; row < 2; ++row)
        shown << list->model()->index(row, 0, list->rootIndex()).data().toString();
    // Sorted so that the check does not depend on the order of the view.
    shown.sort();
    QCOMPARE(shown, (QStringList{"a.bin", "old.bin"}));   // no folder, no other pattern

    const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
    // A single click only copies the name into the line edit; the dialog has to stay open.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    QCOMPARE(dialog.findChild<QLineEdit *>("lineEdit")->text(), first.data().toString());
    QVERIFY(dialog.isVisible());
    // Row 1 differs from the row clicked before, so the line edit must change for the last check
    // to pass.
    dialog.itemDoubleClick(list->model()->index(1, 0, list->rootIndex()));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.findChild<QLineEdit *>("lineEdit")->text(),
             list->model()->index(1, 0, list->rootIndex()).data().toString());
}

void TestSpareDialogs::openReturnsTheChosenPath_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("name");   // null = empty result
    QTest::newRow("chosen") << "type:a.bin" << "a.bin";
    QTest::newRow("cancelled") << "cancel" << QString();
}

void TestSpareDialogs::openReturnsTheChosenPath()
{
    QFETCH(QString, step);
    QFETCH(QString, name);
    QStringList seen;
    answerChain({step}, &seen);
    const QString path = FileDialog::getOpenFileName(nullptr, "Load", dir.path(), "*.bin");
    // A null name stands for a cancelled dialog, which must give an empty path and not the bare
    // folder.
    QCOMPARE(path, name.isNull() ? QString() : dir.path() + "/" + name);
    QCOMPARE(seen, QStringList{"dialog " + QCoreApplication::translate("FileDialog", "Open")});
}

void TestSpareDialogs::saveAddsTheExtensionAndAsks_data()
{
    const QString dialog = "dialog " + QCoreApplication::translate("FileDialog", "Save");
    const QString question =
        "question "
        + QCoreApplication::translate("FileDialog", "File exist! Do you want to overwrite it?");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("name");   // null = empty result
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("extension added") << QStringList{"type:cfg"} << "cfg.bin"
                                     << QStringList{dialog};
    QTest::newRow("extension kept") << QStringList{"type:cfg.bin"} << "cfg.bin"
                                    << QStringList{dialog};
    // ".BIN" does not count as ".bin", so the extension is appended a second time.
    QTest::newRow("extension compared by case") << QStringList{"type:cfg.BIN"} << "cfg.BIN.bin"
                                                << QStringList{dialog};
    QTest::newRow("empty name") << QStringList{"type:"} << QString() << QStringList{dialog};
    QTest::newRow("cancelled") << QStringList{"cancel"} << QString() << QStringList{dialog};
    // The typed "old" matches no file by itself. The question appears because the name is
    // completed to "old.bin" first, and that file comes from init.
    QTest::newRow("overwrite") << QStringList{"type:old", "yes"} << "old.bin"
                               << QStringList{dialog, question};
    // Answering No leads back to the file dialog, so "dialog" is seen twice.
    QTest::newRow("no, then another name")
        << QStringList{"type:old.bin", "no", "type:new"} << "new.bin"
        << QStringList{dialog, question, dialog};
    QTest::newRow("no, then cancel") << QStringList{"type:old", "no", "cancel"} << QString()
                                     << QStringList{dialog, question, dialog};
}

void TestSpareDialogs::saveAddsTheExtensionAndAsks()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, name);
    QFETCH(QStringList, seen);
    QStringList shown;
    answerChain(steps, &shown);
    const QString path = FileDialog::getSaveFileName(nullptr, "Save", dir.path(), "*.bin");
    QCOMPARE(path, name.isNull() ? QString() : dir.path() + "/" + name);
    QCOMPARE(shown, seen);
    QVERIFY(!QFile::exists(dir.filePath("new.bin")));   // the caller writes, not the dialog
}

void TestSpareDialogs::helpPage()
{
    const QString text = "<b>Bold</b> " + QString("word ").repeated(400);
    HelpDialog dialog(nullptr, text);
    QCOMPARE(dialog.windowTitle(), QCoreApplication::translate("HelpDialog", "Description"));
    auto *label = dialog.findChild<QLabel *>("label");
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::RichText);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(QScroller::hasScroller(dialog.findChild<QScrollArea *>("scrollArea")));
    dialog.show();
    auto *back = dialog.findChild<QPushButton *>("closeButton");
    QCOMPARE(back->text(), QCoreApplication::translate("HelpDialog", "Back"));
    back->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestSpareDialogs::layoutDump()
{
    QWidget top;
    auto *outer = new QVBoxLayout(&top);
    outer->addWidget(new QLabel);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    row->addWidget(new QPushButton);
    row->addLayout(new QGridLayout);
    // The stretch is an item that is neither widget nor layout, which gives the "unkwn" line with
    // nothing after its last space.
    outer->addStretch();

    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    layoutDebug(outer, 0);
    // A null layout must add no line; the eight expected ones all come from the first call.
    layoutDebug(nullptr, 0);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the capturing handler installed.
    qInstallMessageHandler(previous);
    // The leading spaces give the depth. "layout 1 2" means depth 1 with 2 items, and "wdg 0/3"
    // means item 0 of 3.
    const QStringList expected{
        "layout 0 3 QVBoxLayout",
        "wdg 0/3 QLabel",
        "lyt 1/3 QHBoxLayout",
        " layout 1 2 QHBoxLayout",
        " wdg 0/2 QPushButton",
        " lyt 1/2 QGridLayout",
        "  layout 2 0 QGridLayout",
        "unkwn 2/3 ",
    };
    QCOMPARE(captured, expected);
}

QTEST_MAIN(TestSpareDialogs)
#include "tst_sparedialogs.moc"
