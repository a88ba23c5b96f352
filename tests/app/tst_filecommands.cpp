#include "devicecfg.h"
#include "devvqfixed.h"
#include "fifowatch.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "parslider2.h"
#include "partext.h"
#include "recordinglink.h"
#include "ui_maindialog.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main window's commands on a model chosen offline or connected through a recording
// link: Load, Save, Store, the hold gestures and the connection states.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedDumpLoadsAndIsWrittenToTheBoard();
    void cancelledDialogsChangeNothing();
    void refusedDumpIsReported_data();
    void refusedDumpIsReported();
    void onlyARegularFileIsLoaded_data();
    void onlyARegularFileIsLoaded();
    void storeAsksFirst_data();
    void storeAsksFirst();
    void holdingSaveOpensAHexDump();
    void shortPressOfSaveIsAClick();
    void connectionBuildsOnceAndReadsEachTime();
    void failedReadIsReportedAndNotSynchronised();
    void noButtonOfTheWindowIsADefault_data();
    void noButtonOfTheWindowIsADefault();
    void returnInAnEditorClicksNoButton();
    void escapeDoesNotCloseTheWindow();
    void closingTakesTheHelpAndHexDumpWindows();

private:
    void chooseOffline(int button);
    // Loads path through the file dialog; the box that follows is answered and recorded.
    void loadRefused(const QString &path, QString *title, QString *text);
    void openEverySection();
    DevVqFixed *model() const { return static_cast<DevVqFixed *>(DeviceCfg::current); }
    QList<QWidget *> hexDumpWindows() const;

    QTemporaryDir dir;
    std::unique_ptr<MainDialog> window;
    RecordingLink *link = nullptr;
};

// Runs once, ahead of the first init, so the guard is evaluated before any window exists.
void TestFileCommands::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestFileCommands::init()
{
    // These statics outlive a window, so a model from an earlier test would otherwise still be
    // current here.
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    window = std::make_unique<MainDialog>();
    link = new RecordingLink(window.get());
    window->io = link;
    window->show();
}

void TestFileCommands::cleanup()
{
    window.reset();
    // The list is taken after the window is gone, so it holds only the dumps that did not go with
    // it and none is deleted twice.
    qDeleteAll(hexDumpWindows());
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestFileCommands::chooseOffline(int button)
{
    // button is an index among the direct child buttons in child order, and at() requires it to be
    // in range. The tests use 0 to 3, the families named in noButtonOfTheWindowIsADefault_data.
    const auto buttons = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    buttons.at(button)->click();
}

void TestFileCommands::loadRefused(const QString &path, QString *title, QString *text)
{
    answerModal([=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        answerMessageBox(QMessageBox::Ok, title, text);
        chooseFile(dialog, path);
    });
    window->load();
}

void TestFileCommands::openEverySection()
{
    // The list is complete before the first click, so buttons that a click creates are not clicked
    // themselves.
    const auto sections = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        "tabButton", Qt::FindDirectChildrenOnly);
    for (QPushButton *b : sections)
        b->click();
    QApplication::processEvents();
}

QList<QWidget *> TestFileCommands::hexDumpWindows() const
{
    QList<QWidget *> found;
    // Hidden windows are listed too, so a dump the user has closed still counts until it is
    // deleted.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QPlainTextEdit *>(w))
            found << w;
    }
    return found;
}

void TestFileCommands::savedDumpLoadsAndIsWrittenToTheBoard()
{
    chooseOffline(0);
    model()->cfgImage[10] = 0x42;
    const QString path = dir.filePath("first.bin");
    answerFileDialog(path);
    window->save();
    QCOMPARE(QFileInfo(path).size(), qint64(8192));
    QCOMPARE(window->lastDir, dir.path());
    QVERIFY(link->calls.isEmpty());

    // Wiped after saving, so 0x42 can come back only from the file.
    model()->cfgImage[10] = 0x00;
    answerFileDialog(path);
    window->load();
    QCOMPARE(model()->cfgImage[10], uchar(0x42));
    const auto writes = link->callsOf("writeCfg");
    // The figures fit blocks of 60 bytes: 136 * 60 = 8160, and the last 24 bytes end at 8184. The
    // file has 8192 bytes, so the final 8 are not written and the comparison below stops before
    // them.
    QCOMPARE(writes.size(), 137);
    QCOMPARE(writes.last().addr, 8160);
    QCOMPARE(writes.last().count, 24);
    QCOMPARE(link->cfg.left(8184),
             QByteArray(reinterpret_cast<char *>(model()->cfgImage), 8184));
    QVERIFY(window->ui->progressBar->isHidden());
}

void TestFileCommands::cancelledDialogsChangeNothing()
{
    chooseOffline(1);
    const QString before = window->lastDir;
    // Files from earlier tests may be present, so the listing is compared with itself and not with
    // an empty one.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    answerFileDialog(QString());
    window->save();
    answerFileDialog(QString());
    window->load();
    QCOMPARE(window->lastDir, before);
    QVERIFY(link->calls.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
}

void TestFileCommands::refusedDumpIsReported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("short") << QByteArray(100, '\x01');
    QTest::newRow("empty") << QByteArray();
    // This row has the full 8192 bytes, so a check of the length alone would not refuse it.
    QTest::newRow("erased image, no marker") << QByteArray(8192, '\xff');
}

void TestFileCommands::refusedDumpIsReported()
{
    QFETCH(QByteArray, bytes);
    chooseOffline(2);
    const QString path = dir.filePath("bad.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QString title, text;
    loadRefused(path, &title, &text);
    QCOMPARE(title, QCoreApplication::translate("QObject", "Load"));
    QCOMPARE(text, QCoreApplication::translate("QObject",
                                               "Invalid file format. Load is incomplete and "
                                               "current configuration corrupted."));
    QVERIFY(text != QLatin1String("Invalid file format. Load is incomplete and current "
                                  "configuration corrupted."));   // shown in Bulgarian
    QVERIFY(link->calls.isEmpty());
}

void TestFileCommands::onlyARegularFileIsLoaded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to a FIFO") << "link";
    QTest::newRow("a link to an endless device") << "zero";
}

void TestFileCommands::onlyARegularFileIsLoaded()
{
    QFETCH(QString, kind);
    chooseOffline(0);
    QFile::remove(dir.filePath("link.bin"));
    const FifoWatch fifo(dir.filePath("pipe.bin"));
    QVERIFY(fifo.isMade());
    QString path = fifo.path;
    if (kind != QLatin1String("fifo")) {
        path = dir.filePath("link.bin");
        QVERIFY(QFile::link(kind == QLatin1String("zero") ? "/dev/zero" : fifo.path, path));
    }

    QString title, text;
    loadRefused(path, &title, &text);
    QCOMPARE(title, QCoreApplication::translate("QObject", "Load"));
    QCOMPARE(text, QCoreApplication::translate("QObject", "Load failed"));
    QVERIFY(!fifo.wasOpened());
    QVERIFY(link->calls.isEmpty());
}

void TestFileCommands::storeAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("stores");
    QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
    QTest::newRow("no") << int(QMessageBox::No) << 0;
}

// No model is chosen first: the outcome is read from the link alone, one saveCfg call after Yes
// and none after No.
void TestFileCommands::storeAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, stores);
    QString title, text;
    answerMessageBox(QMessageBox::StandardButton(answer), &title, &text);
    window->saveOnDevice();
    QCOMPARE(text, QCoreApplication::translate("MainDialog",
                                               "Save configuration to device memory?"));
    QCOMPARE(link->callsOf("saveCfg").size(), stores);
}

void TestFileCommands::holdingSaveOpensAHexDump()
{
    chooseOffline(3);
    window->dumpTimer->setInterval(30);   // the gesture, without its 3 s
    QPushButton *save = window->ui->butSave;
    QTest::mousePress(save, Qt::LeftButton);
    // Retries while running the event loop, which the hold timer needs in order to fire.
    QTRY_COMPARE(hexDumpWindows().size(), 1);
    // No release has been sent yet, so the command itself must have let the button up.
    QVERIFY(!save->isDown());
    auto *dump = static_cast<QPlainTextEdit *>(hexDumpWindows().first());
    QString expected;
    model()->hexDump(expected);
    QCOMPARE(dump->toPlainText(), expected);
    QVERIFY(dump->isVisible());
    // The release that follows is no click: no Save dialog opens.
    QTest::mouseRelease(save, Qt::LeftButton);
    // Gives a wrongly opened dialog time to appear before its absence is checked.
    QTest::qWait(100);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // A second hold opens another window beside the first one.
    QTest::mousePress(save, Qt::LeftButton);
    QTRY_COMPARE(hexDumpWindows().size(), 2);
}

void TestFileCommands::shortPressOfSaveIsAClick()
{
    chooseOffline(0);
    QPushButton *save = window->ui->butSave;
    bool dialogShown = false;
    answerModal([&](QWidget *modal) {
        dialogShown = qobject_cast<QFileDialog *>(modal) != nullptr;
        // Rejecting ends the dialog without a file, so nothing is saved.
        static_cast<QDialog *>(modal)->reject();
    });
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(dialogShown);
    // A timer still running would open a hex dump later, after the click was already handled.
    QVERIFY(!window->dumpTimer->isActive());
    QVERIFY(hexDumpWindows().isEmpty());
}

void TestFileCommands::connectionBuildsOnceAndReadsEachTime()
{
    QVERIFY(DeviceCfg::isVerCompatible(0x0102, 0x0100, 0x0201));
    // Each byte is the low byte of its own offset, so the image shows where it was read from:
    // offset 3000 has to hold 0xB8.
    for (int i = 0; i < 8192; ++i)
        link->cfg[i] = char(i);

    // Invoked by name, which reaches a slot whatever its access; within one thread it has finished
    // when the call returns.
    QMetaObject::invokeMethod(window.get(), "devConnect");
    QCOMPARE(window->ui->conStatus->text(), QString("Connected"));
    QVERIFY(!window->ui->butDevSave->isHidden());
    QVERIFY(!DevIo::scanEnabled);
    QVERIFY(!window->selectMode);
    QVERIFY(window->ui->butLoad->isEnabled());
    QLayout *interface = window->ui->scrollAreaWidgetContents->layout();
    QVERIFY(interface);
    QCOMPARE(link->calls.size(), 141);
    // Filling the editors from the image must not send their values back.
    QVERIFY(link->callsOf("writeCfg").isEmpty());
    // Bytes of the text pool, which no editor stores into on resynchronisation.
    QCOMPARE(model()->cfgImage[3000], uchar(3000 & 0xFF));
    QVERIFY(window->ui->progressBar->isHidden());

    QMetaObject::invokeMethod(window.get(), "devDisconnect");
    QCOMPARE(window->ui->conStatus->text(), QString("Disconnected"));
    QVERIFY(window->ui->butDevSave->isHidden());
    QVERIFY(DevIo::scanEnabled);
    QVERIFY(window->ui->butLoad->isEnabled());
    // The same layout pointer shows that the interface was kept and not built again.
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);

    // The link is handed over again for the second connection, and the emptied log makes the 141
    // below count that connection alone.
    window->io = link;
    link->calls.clear();
    QMetaObject::invokeMethod(window.get(), "devConnect");
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QCOMPARE(link->calls.size(), 141);
}

void TestFileCommands::failedReadIsReportedAndNotSynchronised()
{
    QVERIFY(DeviceCfg::isVerCompatible(0x0102, 0x0100, 0x0201));
    // "Coin pulse jitter [ms]" at 0 is read, a later block is not.
    link->cfg[0] = 42;
    link->cfg[1] = 0;
    link->failingCalls = {5};
    QString title, text;
    answerMessageBox(QMessageBox::Ok, &title, &text);
    QMetaObject::invokeMethod(window.get(), "devConnect");
    QCOMPARE(text, QString("Device error! Load is incomplete and current configuration "
                           "corrupted."));
    QCOMPARE(title, QCoreApplication::translate("QObject", "Load"));
    // As many calls as in a successful connection, so the reading goes on after the failed block.
    QCOMPARE(link->calls.size(), 141);
    QCOMPARE(window->ui->conStatus->text(), QString("Connected"));

    // The editor still shows the default it was built with, not what was read.
    QCOMPARE(model()->cfgImage[0], uchar(42));
    ParSlider2 *jitter = nullptr;
    // id is a plain member that findChild cannot search by, hence the loop.
    for (ParSlider2 *e : window->ui->scrollAreaWidgetContents->findChildren<ParSlider2 *>()) {
        if (e->id == 0)
            jitter = e;
    }
    QVERIFY(jitter);
    // Had the editors been synchronised, both would show the 42 from the image.
    QCOMPARE(jitter->findChild<QSpinBox *>("spin")->value(), 10);
    QCOMPARE(jitter->findChild<QSlider *>("slider")->value(), 10);
    QVERIFY(link->callsOf("writeCfg").isEmpty());
}

void TestFileCommands::noButtonOfTheWindowIsADefault_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("first generation") << 0;
    QTest::newRow("ccTalk") << 1;
    QTest::newRow("totalizer") << 2;
    QTest::newRow("exchange") << 3;
}

// In a QDialog, Return clicks a default button, and push buttons are autoDefault there unless told
// otherwise. The check runs before a family is chosen and again with its sections open, as that
// brings new buttons on screen.
void TestFileCommands::noButtonOfTheWindowIsADefault()
{
    QFETCH(int, family);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const auto shown = [this] {
        QList<QPushButton *> buttons;
        for (QPushButton *b : window->findChildren<QPushButton *>()) {
            // A button is polished, and so made no default, before it is first shown.
            if (b->isVisible())
                buttons << b;
        }
        return buttons;
    };
    for (QPushButton *b : shown())
        QVERIFY2(!b->autoDefault() && !b->isDefault(), qPrintable(b->text()));
    chooseOffline(family);
    openEverySection();
    const QList<QPushButton *> buttons = shown();
    // Keeps the loop below from passing on a nearly empty list if the sections failed to open.
    QVERIFY(buttons.size() > 100);
    for (QPushButton *b : buttons) {
        QVERIFY2(!b->autoDefault() && !b->isDefault(),
                 qPrintable(b->objectName() + " " + b->text()));
    }
}

void TestFileCommands::returnInAnEditorClicksNoButton()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    chooseOffline(0);
    openEverySection();
    ParText *second = nullptr;
    ParText *third = nullptr;
    for (ParText *e : window->ui->scrollAreaWidgetContents->findChildren<ParText *>()) {
        if (e->id == 292)
            second = e;
        else if (e->id == 300)
            third = e;
    }
    QVERIFY(second && third);
    auto *minus = second->findChild<QPushButton *>("Sqr");
    QCOMPARE(minus->text(), QString("-"));
    const auto ypos = [this] { return model()->cfgImage[296] | model()->cfgImage[297] << 8; };
    QCOMPARE(ypos(), 20);

    // Line 2 moves up once; the button took focus with the click.
    const auto inView = [this](QWidget *w) {
        window->ui->scrollArea->ensureWidgetVisible(w);
        QApplication::processEvents();
    };
    inView(minus);
    QTest::mouseClick(minus, Qt::LeftButton);
    QCOMPARE(ypos(), 19);
    QVERIFY(minus->hasFocus());
    auto *text = third->findChild<QLineEdit *>("lineEdit");
    inView(text);
    QTest::mouseClick(text, Qt::LeftButton);
    QVERIFY(text->hasFocus());
    link->calls.clear();
    // Return in line 3's text ends that entry and moves nothing, nor in its position.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(link->calls.isEmpty());
    auto *spin = third->findChild<QSpinBox *>("yposSpin");
    spin->setFocus(Qt::TabFocusReason);
    QVERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(ypos(), 19);
    // Return commits what the spin box shows; a value that did not change is not sent.
    QVERIFY(link->callsOf("writeCfg").isEmpty());
    QCOMPARE(spin->value(), 40);
}

void TestFileCommands::escapeDoesNotCloseTheWindow()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Catches a dialog that finished even if it were visible again at the check.
    QSignalSpy finished(window.get(), SIGNAL(finished(int)));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(window->isVisible());
    chooseOffline(0);
    openEverySection();
    auto *text = window->ui->scrollAreaWidgetContents->findChild<QLineEdit *>("lineEdit");
    window->ui->scrollArea->ensureWidgetVisible(text);
    QApplication::processEvents();
    QTest::mouseClick(text, Qt::LeftButton);
    QVERIFY(text->hasFocus());
    // A line edit does not use Escape, so the key travels up to the window; the first Escape was
    // sent to the window directly.
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QCOMPARE(finished.count(), 0);
}

void TestFileCommands::closingTakesTheHelpAndHexDumpWindows()
{
    chooseOffline(0);
    window->showHelp("#ln0");
    QPointer<QWidget> help = window->helpWindow;
    QVERIFY(help && help->isVisible());
    window->hexDump();
    window->hexDump();
    const QList<QWidget *> dumps = hexDumpWindows();
    QCOMPARE(dumps.size(), 2);
    dumps.first()->close();   // closed by the user, kept hidden

    window->close();
    QTRY_VERIFY(help.isNull());
    // Nothing is left on screen that would keep the program running.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), w->metaObject()->className());
    const QPointer<QWidget> first = dumps.first();
    const QPointer<QWidget> second = dumps.last();
    window.reset();
    QVERIFY(first.isNull() && second.isNull());
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
