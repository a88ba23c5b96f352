#include "boardsfixture.h"
#include "devcom2.h"
#include "devvqcontroler1_1.h"
#include "devvqcontroler2_0.h"
#include "devvqcontroler3_0.h"
#include "devvqcontrolerrobo1_0.h"
#include "devvqexchange1_0.h"
#include "devvqfixed.h"
#include "fullfolder.h"
#include "modal.h"
#include "modelwindow.h"
#include "testbytes.h"

#include <QFile>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cstring>
#include <functional>

using namespace boards;

// A family's model among those the window registered.
using Family = std::function<DeviceCfg *()>;
Q_DECLARE_METATYPE(Family)

// The files the window of either program saves: a Save that fails, a configuration that
// a refused file or a broken read left incomplete, dumps that must load again, the system
// flag of an offline dump, help texts written for authoring and the Save dialog.
class TestSavedFiles : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init();
    void cleanup();

    void failedSaveSaysSoAndKeepsTheFile_data();
    void failedSaveSaysSoAndKeepsTheFile();
    void incompleteConfigurationIsNotSaved_data();
    void incompleteConfigurationIsNotSaved();
    void everySavedDynamicDumpLoads_data();
    void everySavedDynamicDumpLoads();
    void offlineImageCarriesNoSystemFlag_data();
    void offlineImageCarriesNoSystemFlag();
    void offlineCcTalkDumpKeepsTheBoardsFlag();
    void authoredHelpComesBack_data();
    void authoredHelpComesBack();
    void failedHelpSaveKeepsTheAuthoredTexts();
    void saveDialogAddsTheExtension();
    void missingFolderIsNoFileName_data();
    void missingFolderIsNoFileName();

private:
    // Chooses the offline model of this class.
    void chooseOffline(const char *className);
    // A dynamic device of count numbers over USB, read.
    SimBoard *readDynamic(int count, int devnum = 4);
    // Runs act and answers every modal that opens meanwhile: a message box with OK,
    // recorded as "title|text", a file dialog with path (or a cancel when it is empty),
    // recorded as "file dialog".
    QStringList answered(const std::function<void()> &act, const QString &path);
    QStringList saveTo(const QString &path)
    {
        return answered([this] { window->save(); }, path);
    }
    QStringList loadFrom(const QString &path)
    {
        return answered([this] { window->load(); }, path);
    }
    int hexDumpWindows() const;

    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

const QList<int> dynamicDevice{0x0101, 0x0200, 0x0001};
const QList<int> ccTalk{0x0200, 0x0100, 0x0201};
const char refusedBox[] = "Load|Invalid file format. Load is incomplete and current "
                          "configuration corrupted.";
const char saveFailedBox[] = "Save|Save failed";
const char incompleteBox[] = "Save|The configuration held is incomplete: a file was refused "
                             "or the read of a device broke off. Read the device or load a "
                             "file first.";
const char authoring[] = "../vqConfigurator";
constexpr int markerWord = 0x1FF4;

// A number in the range 0 to 1000 of coin validator 2, item i, of group 1 to 3.
quint32 numberUid(int group, int i)
{
    return quint32(group) << 30 | 0x02u << 24 | 1u << 20 | 2u << 12 | quint32(i);
}

void describeNumbers(SimBoard *board, int group, int count, int base)
{
    for (int i = 1; i <= count; ++i)
        board->groups[group - 1] << u32(numberUid(group, i)) + u16(0) + u16(1000) + u16(base + i);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 12345;
    for (char &c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
    }
    return bytes;
}

template <class Model>
Model *registered()
{
    for (DeviceCfg *model = DeviceCfg::first; model; model = model->nextModel) {
        if (auto *found = qobject_cast<Model *>(model))
            return found;
    }
    return nullptr;
}

} // namespace

void TestSavedFiles::init()
{
    startClean();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QDir(authoring).removeRecursively();
    startWindow();
}

void TestSavedFiles::cleanup()
{
    closeAll();
    QDir(authoring).removeRecursively();
    DeviceCfg::helpText.clear();
}

void TestSavedFiles::chooseOffline(const char *className)
{
    for (QPushButton *button : modelButtons()) {
        if (QString(static_cast<DeviceCfg *>(button->property("dev").value<void *>())
                        ->metaObject()
                        ->className())
            == QLatin1String(className)) {
            button->click();
            return;
        }
    }
    QFAIL("no such offline model");
}

SimBoard *TestSavedFiles::readDynamic(int count, int devnum)
{
    SimBoard *board = newBoard(dynamicDevice, devnum);
    describeNumbers(board, 1, count, 100 * devnum);
    if (!plugUsb(board, devnum))
        return nullptr;
    scanSoon();
    if (!waitConnectedAndRead())
        return nullptr;
    return board;
}

QStringList TestSavedFiles::answered(const std::function<void()> &act, const QString &path)
{
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("vqSeen").toBool())
            return;
        modal->setProperty("vqSeen", true);
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown << box->windowTitle() + "|" + box->text();
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            if (!ok)
                ok = box->button(QMessageBox::Yes);
            QTimer::singleShot(0, ok, &QAbstractButton::click);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            shown << "file dialog";
            QTimer::singleShot(0, dialog, [dialog, path] {
                if (path.isEmpty())
                    dialog->reject();
                else
                    chooseFile(dialog, path);
            });
        } else if (auto *other = qobject_cast<QDialog *>(modal)) {
            shown << modal->metaObject()->className();
            QTimer::singleShot(0, other, &QDialog::reject);
        }
    });
    poll.start(5);
    act();
    return shown;
}

int TestSavedFiles::hexDumpWindows() const
{
    int found = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        found += qobject_cast<QPlainTextEdit *>(w) != nullptr;
    return found;
}

void TestSavedFiles::failedSaveSaysSoAndKeepsTheFile_data()
{
    QTest::addColumn<bool>("dynamic");
    QTest::addColumn<bool>("existing");
    QTest::newRow("fixed, a new file") << false << false;
    QTest::newRow("fixed, a file saved before") << false << true;
    QTest::newRow("dynamic, a new file") << true << false;
    QTest::newRow("dynamic, a file saved before") << true << true;
}

void TestSavedFiles::failedSaveSaysSoAndKeepsTheFile()
{
    QFETCH(bool, dynamic);
    QFETCH(bool, existing);
    if (dynamic) {
        VQ_REQUIRE_USB();
        QVERIFY(readDynamic(5));
    } else {
        chooseOffline("DevVqControler2_0");
    }
    FullFolder full(dir->filePath("full"));
    const QString path = full.path + "/dump.bin";
    const QByteArray before("the dump saved before");
    if (existing)
        QVERIFY(writeBytes(path, before));
    QVERIFY(full.fill());
    // Work that is not in any file yet, offline.
    if (!dynamic)
        window->deliverEdit(0, 2);
    const bool unsaved = window->session.unsavedWork();

    // Asked first whether to replace a file that is there.
    const QStringList shown = saveTo(path);
    QCOMPARE(shown.size(), existing ? 3 : 2);
    QCOMPARE(shown.first(), QString("file dialog"));
    QCOMPARE(shown.last(), QString(saveFailedBox));
    QCOMPARE(QFileInfo::exists(path), existing);
    if (existing)
        QCOMPARE(contents(path), before);
    // No part of the new file is left beside it.
    QStringList left = QDir(full.path).entryList(QDir::Files | QDir::Hidden);
    left.removeAll("filler");
    QCOMPARE(left, existing ? QStringList{"dump.bin"} : QStringList());
    QCOMPARE(window->session.unsavedWork(), unsaved);
}

void TestSavedFiles::incompleteConfigurationIsNotSaved_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("cause");
    QTest::newRow("fixed, a refused file") << "fixed" << "file";
    QTest::newRow("dynamic, a refused file") << "dynamic" << "file";
    QTest::newRow("dynamic, a board that left during its read") << "dynamic" << "read";
}

void TestSavedFiles::incompleteConfigurationIsNotSaved()
{
    QFETCH(QString, model);
    QFETCH(QString, cause);
    const QString good = dir->filePath("good.bin");
    if (model == QLatin1String("fixed")) {
        chooseOffline("DevVqControler1_1");
    } else {
        VQ_REQUIRE_USB();
        QVERIFY(readDynamic(5));
    }
    QCOMPARE(saveTo(good), QStringList{"file dialog"});
    QVERIFY(QFileInfo(good).size() > 8);

    if (cause == QLatin1String("file")) {
        const QString bad = dir->filePath("random.bin");
        QVERIFY(writeBytes(bad, randomBytes(100)));
        QCOMPARE(loadFrom(bad), (QStringList{"file dialog", refusedBox}));
    } else {
        // The next board describes the same numbers with values of its own, and leaves
        // after the first blocks of its description.
        devices.front()->unplug();
        scanSoon();
        QVERIFY(waitStatus(disconnectedText, 3 * UsbIo::scanPeriod));
        SimBoard *leaving = newBoard(dynamicDevice, 9);
        describeNumbers(leaving, 1, 40, 900);
        SimBoard::Fault leave;
        leave.kind = SimBoard::Fault::Leave;
        leave.command = 0x03;
        leave.after = 2;
        leaving->addFault(leave);
        Modals modals;
        QVERIFY(plugUsb(leaving, 5));
        scanSoon();
        QTRY_COMPARE_WITH_TIMEOUT(modals.boxes, QStringList{readFailedBox},
                                  3 * UsbIo::scanPeriod);
        scanSoon();
        QVERIFY(waitStatus(disconnectedText, 3 * UsbIo::scanPeriod));
    }

    // Neither a file nor a hex dump is made of what the editors do not show.
    const QString saved = dir->filePath("after.bin");
    QCOMPARE(saveTo(saved), QStringList{incompleteBox});
    QVERIFY(!QFileInfo::exists(saved));
    const int dumps = hexDumpWindows();
    QCOMPARE(answered([this] { window->hexDump(); }, QString()), QStringList{incompleteBox});
    QCOMPARE(hexDumpWindows(), dumps);

    // A file that loads makes the configuration whole again.
    QCOMPARE(loadFrom(good), QStringList{"file dialog"});
    QCOMPARE(saveTo(saved), QStringList{"file dialog"});
    QCOMPARE(contents(saved), contents(good));
}

void TestSavedFiles::everySavedDynamicDumpLoads_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("name");
    QTest::newRow("a board without parameters of group 1") << 2 << "dump.bin";
    QTest::newRow("the hidden set of a board without hidden parameters")
        << 1 << "dump_hset_1.bin";
    QTest::newRow("a dump in a folder named like the hidden set")
        << 1 << "folder_hset_1/dump.bin";
}

void TestSavedFiles::everySavedDynamicDumpLoads()
{
    QFETCH(int, group);
    QFETCH(QString, name);
    VQ_REQUIRE_USB();
    SimBoard *board = newBoard(dynamicDevice, 3);
    describeNumbers(board, group, 5, 300);
    QVERIFY(plugUsb(board, 3));
    scanSoon();
    QVERIFY(waitConnectedAndRead());

    const QString path = dir->filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QCOMPARE(saveTo(path), QStringList{"file dialog"});
    const QByteArray dump = contents(path);
    QVERIFY(dump.startsWith(QByteArray("DevCom2", 8)));
    // Outside the hidden set's own file, every parameter of group 1 is in the dump.
    const bool records = group == 1 && !name.startsWith("dump_hset_");
    QCOMPARE(dump.size() > 8, records);
    QCOMPARE(loadFrom(path), QStringList{"file dialog"});
    // Saved again, it is the same file.
    const QString again = QFileInfo(path).absolutePath() + "/again" + QFileInfo(path).fileName();
    QCOMPARE(saveTo(again), QStringList{"file dialog"});
    QCOMPARE(contents(again), dump);
}

void TestSavedFiles::offlineImageCarriesNoSystemFlag_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("first generation") << "DevVqControler1_1";
    QTest::newRow("ccTalk") << "DevVqControler2_0";
    QTest::newRow("totalizer") << "DevVqControler3_0";
}

void TestSavedFiles::offlineImageCarriesNoSystemFlag()
{
    QFETCH(QString, family);
    chooseOffline(qPrintable(family));
    QCOMPARE(DeviceCfg::current->getFlags(), 0u);
    const QString path = dir->filePath("offline.bin");
    QCOMPARE(saveTo(path), QStringList{"file dialog"});
    const QByteArray dump = contents(path);
    QCOMPARE(dump.size(), 8192);
    QCOMPARE(quint8(dump[markerWord]) | quint8(dump[markerWord + 1]) << 8, 0x0001);
}

void TestSavedFiles::offlineCcTalkDumpKeepsTheBoardsFlag()
{
    VQ_REQUIRE_USB();
    chooseOffline("DevVqControler2_0");
    const QString path = dir->filePath("offline.bin");
    QCOMPARE(saveTo(path), QStringList{"file dialog"});

    SimBoard *board = newBoard(ccTalk, 5);
    board->cfg.replace(markerWord, 2, u16(0x0001));
    QVERIFY(plugUsb(board, 4));
    scanSoon();
    QVERIFY(waitConnectedAndRead());
    QVERIFY(qobject_cast<DevVqControler2_0 *>(DeviceCfg::current));
    QCOMPARE(loadFrom(path), QStringList{"file dialog"});
    QTRY_VERIFY(!reading());
    QCOMPARE(board->cfg.mid(markerWord, 2), u16(0x0001));
    QCOMPARE(board->cfg.left(100), contents(path).left(100));
}

void TestSavedFiles::authoredHelpComesBack_data()
{
    QTest::addColumn<Family>("family");
    QTest::newRow("first generation")
        << Family([] { return registered<DevVqControler1_1>(); });
    QTest::newRow("ccTalk")
        << Family([] { return registered<DevVqControler2_0>(); });
    QTest::newRow("totalizer")
        << Family([] { return registered<DevVqControler3_0>(); });
    QTest::newRow("Robo")
        << Family([] { return registered<DevVqControlerRobo1_0>(); });
    QTest::newRow("exchange")
        << Family([] { return registered<DevVqExchange1_0>(); });
}

void TestSavedFiles::authoredHelpComesBack()
{
    QFETCH(Family, family);
    QVERIFY(QDir().mkpath(authoring));
    const auto build = [&] {
        DeviceCfg::current = family();
        QVERIFY(DeviceCfg::current);
        QWidget interface;
        DeviceCfg::current->createInterface(&interface);
    };
    build();
    // The author edits a text in the program and saves the texts.
    answerModal([](QWidget *modal) {
        auto *edit = modal->findChild<QTextEdit *>();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Edited help");
        static_cast<QDialog *>(modal)->accept();
    });
    window->showHelp("#ed0");
    QCOMPARE(DeviceCfg::current->help(0), QString("Edited help"));
    window->showHelp("#save");
    QCOMPARE(QDir(authoring).entryList(QDir::Files).size(), 1);

    // The next start shows it.
    closeAll();
    DeviceCfg::helpText.clear();
    startClean();
    startWindow();
    build();
    QCOMPARE(DeviceCfg::current->help(0), QString("Edited help"));
}

void TestSavedFiles::failedHelpSaveKeepsTheAuthoredTexts()
{
    const QString path = QString(authoring) + "/help_vqe_bg";
    const QByteArray authored("0\nAuthored help\n---\n");
    {
        FullFolder full(authoring);
        QVERIFY(writeBytes(path, authored));
        QVERIFY(full.fill());
        chooseOffline("DevVqExchange1_0");
        QCOMPARE(DeviceCfg::current->help(0), QString("Authored help"));
        DeviceCfg::current->setHelp(0, "Edited help");
        window->showHelp("#save");
        QCOMPARE(contents(path), authored);
        QStringList left = QDir(authoring).entryList(QDir::Files | QDir::Hidden);
        left.removeAll("filler");
        QCOMPARE(left, QStringList{"help_vqe_bg"});
    }
}

void TestSavedFiles::saveDialogAddsTheExtension()
{
    chooseOffline("DevVqExchange1_0");
    window->lastDir = dir->path();
    QCOMPARE(saveTo(dir->filePath("typed")), QStringList{"file dialog"});
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"typed.bin"});
    QCOMPARE(QFileInfo(dir->filePath("typed.bin")).size(), qint64(8192));

    // Load's filter offers it.
    bool offered = false;
    answerModal([&offered](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        auto *list = dialog->findChild<QAbstractItemView *>("listView");
        QVERIFY(list);
        QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) > 0);
        const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
        offered = !list->model()->match(first, Qt::DisplayRole, "typed.bin").isEmpty();
        dialog->reject();
    });
    window->load();
    QVERIFY(offered);
}

void TestSavedFiles::missingFolderIsNoFileName_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save") << true;
    QTest::newRow("load") << false;
}

void TestSavedFiles::missingFolderIsNoFileName()
{
    QFETCH(bool, save);
    chooseOffline("DevVqExchange1_0");
    // As the Documents folder at the start, where there is none.
    window->lastDir = dir->filePath("Documents/dumps");
    QString name = "unset";
    QString folder;
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        if (auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit"))
            name = edit->text();
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    if (save)
        window->save();
    else
        window->load();
    QCOMPARE(name, QString());
    QCOMPARE(folder, QDir(dir->path()).absolutePath());
}

QTEST_MAIN(TestSavedFiles)
#include "tst_savedfiles.moc"
