#include "devicecfg.h"
#include "devio.h"
#include "fifowatch.h"
#include "maindialog.h"
#include "cfgparvalarr.h"
#include "modal.h"
#include "netguard.h"
#include "parcolor2.h"
#include "paru16a16.h"
#include "recordingmodel.h"
#include "scale.h"
#include "setupdialog.h"
#include "ui_maindialog.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollEvent>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <climits>
#include <cstdio>

class TestMainDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scaleTruncates_data();
    void scaleTruncates();
    void scaleFactorFollowsDpi_data();
    void scaleFactorFollowsDpi();
    void filePathPrefersTheAuthoringFolder();
    void spLengthsBecomePixels_data();
    void spLengthsBecomePixels();

    void startsDisconnectedWithTheModelList();
    void windowSizeIsScaled();
    void builtInStyleIsApplied();
    void authoredStyleIsUsedAndWatched();
    void styleStopsAtNulAndSurvivesAMissingFile();
    void styleSavedByReplacementIsStillWatched();
    void styleShowsVerticalSlidersAndBoldPairTitles();

    void languageSwitchWritesTheSetting_data();
    void languageSwitchWritesTheSetting();
    void closingTheLanguageDialogChangesNothing();
    void unknownLanguageShowsEnglish();
    void authoredCatalogueNameWithoutExtension();

    void helpWindowShowsTheParameterText();
    void helpLinksThatDoNothing_data();
    void helpLinksThatDoNothing();
    void helpTextIsEditedAsPlainText();
    void helpTextClosedUnchangedStays();
    void helpTextsReadNoFiles_data();
    void helpTextsReadNoFiles();
    void helpWindowShowsTextsAsTheLabelDid_data();
    void helpWindowShowsTextsAsTheLabelDid();
    void saveLinkAsksTheModel();
    void sectionScrollsToTheTop();
    void scrollPrepareIsFilledForKineticScrolling();

private:
    QString authoring(const QString &name) const;
    void writeFile(const QString &path, const QByteArray &bytes);

    // Created by the tests that need one and deleted in cleanup(). A failing QVERIFY returns from
    // the test function at once, so a delete at the end of the test would be skipped.
    RecordingModel *model = nullptr;
};

// Qt Test runs this before every test function and, for data-driven ones, before every row, so a
// factor or help text left by the previous row is gone.
void TestMainDialog::init()
{
    scaleFactor = 1.0;
    RecordingModel::clearRegistry();
    DeviceCfg::helpText.clear();
    // QFile creates no directories, so writeFile() depends on this folder being there. An empty
    // res folder does not change which files are found: filePath() still answers with the
    // resource.
    QDir().mkpath(authoring("res"));
}

// The dialogs are locals of the test functions and are gone by now, so the model is deleted after
// the window that used it.
void TestMainDialog::cleanup()
{
    delete model;
    // Nulled because the next test may create no model, and cleanup() would then delete the old
    // one a second time.
    model = nullptr;
    RecordingModel::clearRegistry();
    // An empty name makes authoring() yield the folder itself, so the whole vqConfigurator folder
    // beside the working directory goes, with whatever it holds. A style or catalogue left there
    // would override the built-in one in the next test.
    QDir(authoring(QString())).removeRecursively();
    // A stored language would otherwise carry over, and the tests that expect the Bulgarian title
    // by default would depend on the order in which they run.
    QFile::remove(QDir::homePath() + "/vqConfigurator.ini");
    scaleFactor = 1.0;
}

// Resolves the folder against the working directory at the time of the call and returns an
// absolute path. MainDialog::filePath() names the same folder in relative form, so the two
// spellings do not compare equal.
QString TestMainDialog::authoring(const QString &name) const
{
    return QDir::current().absoluteFilePath("../vqConfigurator/" + name);
}

// A failed check here returns from this helper alone: the test is marked as failed, but its
// remaining lines still run. Truncation matters when a test rewrites a file, since a shorter text
// would otherwise keep the tail of the old one.
void TestMainDialog::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void TestMainDialog::scaleTruncates_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("scaled");
    QTest::newRow("1.0") << 1.0 << 500 << 500;
    QTest::newRow("1.1 16") << 1.1 << 16 << 17;
    QTest::newRow("1.1 500") << 1.1 << 500 << 550;
    QTest::newRow("1.5 21") << 1.5 << 21 << 31;
    QTest::newRow("1.99 1") << 1.99 << 1 << 1;
    QTest::newRow("1.99 28") << 1.99 << 28 << 55;
    QTest::newRow("1.44 700") << 1.44 << 700 << 1008;
    QTest::newRow("1.5 -14") << 1.5 << -14 << -21;
    QTest::newRow("1.5 0") << 1.5 << 0 << 0;
    QTest::newRow("beyond the largest int") << 1.5 << 2000000000 << INT_MAX;
    QTest::newRow("beyond the smallest int") << 1.5 << -2000000000 << INT_MIN;
    QTest::newRow("largest int at 1.0") << 1.0 << INT_MAX << INT_MAX;
}

void TestMainDialog::scaleTruncates()
{
    QFETCH(double, factor);
    QFETCH(int, v);
    QFETCH(int, scaled);
    scaleFactor = factor;
    QCOMPARE(scale(v), scaled);
}

// The factor is the dpi divided by 100, with 1.0 as its lower limit: 144 gives 1.44, while 96
// would give 0.96 and is raised to 1.0. A screen that reports 0 dpi falls under the same limit.
void TestMainDialog::scaleFactorFollowsDpi_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("factor");
    QTest::newRow("96") << 96.0 << 1.0;
    QTest::newRow("100") << 100.0 << 1.0;
    QTest::newRow("144") << 144.0 << 1.44;
    QTest::newRow("150") << 150.0 << 1.5;
    QTest::newRow("unknown screen") << 0.0 << 1.0;
}

void TestMainDialog::scaleFactorFollowsDpi()
{
    QFETCH(double, dpi);
    QFETCH(double, factor);
    QCOMPARE(scaleFactorForDpi(dpi), factor);
}

// The choice is made file by file at the time of the call: once style.css exists in the authoring
// folder its path changes, while help_bg, which has no copy there, still comes from the resources.
void TestMainDialog::filePathPrefersTheAuthoringFolder()
{
    QCOMPARE(MainDialog::filePath("res/style.css"), QString(":/res/style.css"));
    QCOMPARE(MainDialog::filePath("help_bg"), QString(":/help_bg"));
    writeFile(authoring("res/style.css"), "* {}");
    QCOMPARE(MainDialog::filePath("res/style.css"), QString("../vqConfigurator/res/style.css"));
    QCOMPARE(MainDialog::filePath("help_bg"), QString(":/help_bg"));
}

void TestMainDialog::spLengthsBecomePixels_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("converted");
    QTest::newRow("font") << "* { font-size: 12sp; }" << "* { font-size: 18px; }";
    QTest::newRow("several") << "padding: 2sp 10sp 2sp 28sp;" << "padding: 3px 15px 3px 42px;";
    QTest::newRow("zero") << "margin: 14sp 0sp;" << "margin: 21px 0px;";
    QTest::newRow("negative") << "padding: -14sp 0sp;" << "padding: -21px 0px;";
    QTest::newRow("pixels untouched") << "border: 1px solid;" << "border: 1px solid;";
    QTest::newRow("no unit after digits") << "rgb(0, 0, 255)" << "rgb(0, 0, 255)";
    QTest::newRow("adjacent") << "1sp2sp" << "1px3px";
    QTest::newRow("fits an int, not once scaled")
        << "width: 2000000000sp;" << "width: 2147483647px;";
    QTest::newRow("negative, not once scaled")
        << "margin: -2000000000sp;" << "margin: -2147483647px;";
}

void TestMainDialog::spLengthsBecomePixels()
{
    QFETCH(QString, sheet);
    QFETCH(QString, converted);
    scaleFactor = 1.5;
    QCOMPARE(MainDialog::spToPx(sheet), converted);
}

void TestMainDialog::startsDisconnectedWithTheModelList()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // Turned off first, so that the check further down proves that building the window switches it
    // on.
    DevIo::scanEnabled = false;
    MainDialog dialog;
    QCOMPARE(mw, &dialog);
    QVERIFY(!dialog.ui->butLoad->isEnabled());
    QVERIFY(!dialog.ui->butSave->isEnabled());
    QVERIFY(dialog.ui->butSetup->isEnabled());
    QCOMPARE(dialog.ui->butLoad->focusPolicy(), Qt::NoFocus);
    // The window is not shown here, so isVisible() would be false for every child. isHidden()
    // tells which widgets were hidden explicitly.
    QVERIFY(dialog.ui->butDevSave->isHidden());
    QVERIFY(dialog.ui->progressBar->isHidden());
    QCOMPARE(dialog.ui->conStatus->text(), QString("Disconnected"));
    // With no lang setting stored, the window comes up in Bulgarian.
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("VQ Настройки"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog.selectMode);
    QVERIFY(DevIo::scanEnabled);
    QCOMPARE(DeviceCfg::current, nullptr);
    QCOMPARE(dialog.helpWindow, nullptr);
    QCOMPARE(dialog.progrssBar(), dialog.ui->progressBar);
    QCOMPARE(dialog.lastDir,
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    // The model list ends with the version label, linked to the maker's page.
    QLayout *list = dialog.ui->scrollAreaWidgetContents->layout();
    QVERIFY(list);
    // widget() is null for a spacer or a nested layout, and qobject_cast passes a null through, so
    // a different last item fails the check below instead of crashing.
    auto *version = qobject_cast<QLabel *>(list->itemAt(list->count() - 1)->widget());
    QVERIFY(version);
    QCOMPARE(version->parentWidget(), dialog.ui->scrollAreaWidgetContents);
    QVERIFY(version->text().startsWith(QString::fromUtf8("VQ Настройки версия:1.10.0<br>")));
    QVERIFY(version->text().contains(
        "<a href=\"https://www.example.com/vqconfigurator/\">www.example.com</a>"));
}

void TestMainDialog::windowSizeIsScaled()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    {
        // Kept in its own block so that this window is destroyed before the second one is built;
        // the global mw can name one window at a time.
        MainDialog dialog;
        QCOMPARE(dialog.size(), QSize(500, 700));
    }
    // The size is worked out while the window is built, so the factor is set first: 500 * 1.44 =
    // 720 and 700 * 1.44 = 1008.
    scaleFactor = 1.44;
    MainDialog dialog;
    QCOMPARE(dialog.size(), QSize(720, 1008));
}

void TestMainDialog::builtInStyleIsApplied()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    scaleFactor = 1.5;
    MainDialog dialog;
    // No authored style.css exists at this point, so the resource is used. At factor 1.5 the 18px
    // stands for 12sp and the -21px for -14sp; the pattern at the end looks for an sp length the
    // conversion left behind.
    QCOMPARE(dialog.stylePath, QString(":/res/style.css"));
    QVERIFY(dialog.styleSheet().contains("font-size: 18px;"));
    QVERIFY(dialog.styleSheet().contains("padding: -21px 0px;"));
    QVERIFY(!dialog.styleSheet().contains(QRegularExpression("[0-9]sp")));
}

void TestMainDialog::authoredStyleIsUsedAndWatched()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // The file has to exist before the window is built, because the style path is already chosen
    // when the constructor returns.
    writeFile(authoring("res/style.css"), "QLabel { min-width: 10sp; }");
    MainDialog dialog;
    QCOMPARE(dialog.stylePath, QString("../vqConfigurator/res/style.css"));
    QCOMPARE(dialog.styleSheet(), QString("QLabel { min-width: 10px; }"));

    writeFile(authoring("res/style.css"), "QLabel { min-width: 20sp; }");
    // The change notice arrives through the event loop, which the retrying comparison keeps
    // running. A plain comparison would still see the old sheet.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.styleSheet(), QString("QLabel { min-width: 20px; }"),
                              5000);
}

void TestMainDialog::styleStopsAtNulAndSurvivesAMissingFile()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // The length is passed because a QByteArray built from a plain string ends at the first NUL.
    // It is 23 characters of style, the NUL and 8 of junk, 32 in all; the junk must reach the file
    // for the cut to be tested.
    writeFile(authoring("res/style.css"), QByteArray("QLabel { margin: 2sp; }\0junk 5sp", 32));
    MainDialog dialog;
    QCOMPARE(dialog.styleSheet(), QString("QLabel { margin: 2px; }"));

    // A path that cannot be read leaves the sheet loaded before in place, so a file that is
    // briefly gone does not strip the window of its style.
    dialog.stylePath = authoring("res/missing.css");
    dialog.loadStyle();
    QCOMPARE(dialog.styleSheet(), QString("QLabel { margin: 2px; }"));
}

void TestMainDialog::styleSavedByReplacementIsStillWatched()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    const QString sheet = authoring("res/style.css");
    const auto widthRule = [](int width) {
        return QString("QLabel { min-width: %1sp; }").arg(width).toUtf8();
    };
    writeFile(sheet, widthRule(10));
    MainDialog dialog;
    QCOMPARE(dialog.styleSheet(), QString("QLabel { min-width: 10px; }"));

    // Saved as most editors save: a new file renamed over the old one, more than once.
    for (int width : {20, 30}) {
        writeFile(sheet + ".new", widthRule(width));
        QCOMPARE(std::rename(QFile::encodeName(sheet + ".new").constData(),
                             QFile::encodeName(sheet).constData()),
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.styleSheet(),
                                  QString("QLabel { min-width: %1px; }").arg(width), 5000);
    }

    // Moved away first and written anew only once the watch has gone with it.
    auto *watcher = dialog.findChild<QFileSystemWatcher *>();
    QVERIFY(watcher);
    QVERIFY(QFile::rename(sheet, sheet + ".old"));
    QTRY_VERIFY_WITH_TIMEOUT(!watcher->files().contains(dialog.stylePath), 5000);
    writeFile(sheet, widthRule(40));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.styleSheet(), QString("QLabel { min-width: 40px; }"),
                              5000);
    writeFile(sheet, widthRule(50));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.styleSheet(), QString("QLabel { min-width: 50px; }"),
                              5000);
}

void TestMainDialog::styleShowsVerticalSlidersAndBoldPairTitles()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    MainDialog dialog;
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    QWidget *contents = dialog.ui->scrollAreaWidgetContents;
    qDeleteAll(contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    delete contents->layout();
    auto *layout = new QVBoxLayout(contents);
    unsigned short codes[2] = {0xFFFF, 0x00F8};
    auto *pair = new ParColor2(contents, &codes[0], &codes[1], codes, 0, 0);
    layout->addWidget(pair);
    CfgParValArr<unsigned short, 16, 0x8000000> values;
    values.init(0x48101002, 0, 0, 100);
    auto *sixteen = new ParU16A16(contents, &values);
    layout->addWidget(sixteen);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The colour pair's titles are bold like every other editor title.
    QVERIFY(sixteen->findChild<QLabel *>("label")->font().bold());
    QVERIFY(pair->findChild<QLabel *>("label0")->font().bold());
    QVERIFY(pair->findChild<QLabel *>("label1")->font().bold());

    // The sixteen vertical sliders are laid out with room for their handle to move.
    const auto sliders = sixteen->findChildren<QSlider *>();
    QCOMPARE(sliders.size(), 16);
    for (QSlider *s : sliders)
        QVERIFY2(s->width() >= 20 && s->height() >= 60, qPrintable(QString("%1 x %2")
                                                                       .arg(s->width())
                                                                       .arg(s->height())));
    // Dragging them in the window is shown end to end with a dynamic board.
}

void TestMainDialog::languageSwitchWritesTheSetting_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << "butLangEn" << "en" << "vqConfigurator";
    QTest::newRow("Bulgarian") << "butLangBg" << "bg" << QString::fromUtf8("VQ Настройки");
}

void TestMainDialog::languageSwitchWritesTheSetting()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(QString, title);
    MainDialog dialog;
    // Start from the other language, so that the switch shows.
    dialog.settings.setValue("lang", code == "en" ? "bg" : "en");
    dialog.loadLang();

    // setup() does not return until its dialog is closed, so the answer has to be registered
    // beforehand.
    answerModal([button](QWidget *modal) {
        QVERIFY(qobject_cast<SetupDialog *>(modal));
        modal->findChild<QPushButton *>(button)->click();
    });
    dialog.setup();

    QCOMPARE(dialog.windowTitle(), title);
    dialog.settings.sync();
    // A second QSettings on the explicit path checks where and in what format the value is kept,
    // which reading it back through the dialog's own object would not.
    QSettings file(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat);
    QCOMPARE(file.value("lang").toString(), code);
    // Looks up a text of another class, to show that the switch holds for the application and not
    // just for the window title.
    QCOMPARE(QCoreApplication::translate("DeviceCfg", "No help for parameter %1").arg(42),
             code == "en" ? QString("No help for parameter 42")
                          : QString::fromUtf8("Липсва описание на параметър 42"));
}

void TestMainDialog::closingTheLanguageDialogChangesNothing()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    MainDialog dialog;
    answerModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    dialog.setup();
    // Neither building the window nor rejecting the dialog may write a setting. sync() comes first
    // so that a pending write would have reached the disk before the file is looked for.
    dialog.settings.sync();
    QVERIFY(!dialog.settings.contains("lang"));
    QVERIFY(!QFile::exists(QDir::homePath() + "/vqConfigurator.ini"));
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("VQ Настройки"));
}

void TestMainDialog::unknownLanguageShowsEnglish()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // The temporary QSettings is destroyed at the end of this statement and saves its change then,
    // before the window is built.
    QSettings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat)
        .setValue("lang", "xx");
    MainDialog dialog;
    // An unknown code is not treated like an absent one, which gives Bulgarian.
    QCOMPARE(dialog.windowTitle(), QString("vqConfigurator"));
}

void TestMainDialog::authoredCatalogueNameWithoutExtension()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // A catalogue named with ".qm" alone in the authoring folder is never looked at.
    writeFile(authoring("vqConfigurator_bg.qm"), "not a catalogue");
    {
        MainDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("VQ Настройки"));
    }
    // A file of the exact name overrides the built-in one, here with nothing readable.
    QFile::remove(authoring("vqConfigurator_bg.qm"));
    writeFile(authoring("vqConfigurator_bg"), "not a catalogue");
    MainDialog dialog;
    // The override is final: when it cannot be loaded, the window shows the source texts and does
    // not go back to the built-in catalogue.
    QCOMPARE(dialog.windowTitle(), QString("vqConfigurator"));
}

void TestMainDialog::helpWindowShowsTheParameterText()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    MainDialog dialog;
    dialog.show();
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    DeviceCfg::helpText[5] = "<b>five</b> <a href=\"#ln6\">six</a>";
    DeviceCfg::helpText[6] = "six";

    dialog.showHelp("#ln5");
    HelpView *help = dialog.helpWindow;
    QVERIFY(help);
    QCOMPARE(help->parent(), nullptr);
    QCOMPARE(help->text(), DeviceCfg::helpText[5]);
    // Shown as rich text, wrapped at the window's width.
    QCOMPARE(help->toPlainText(), QString("five six"));
    QCOMPARE(help->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(help->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(help->size(), QSize(300, dialog.height()));
    QCOMPARE(help->windowTitle(), dialog.windowTitle());
    QCOMPARE(help->pos(), QPoint(dialog.x() + dialog.frameGeometry().width(), dialog.y()));

    // Links inside the help text lead to other texts in the same window.
    emit help->anchorClicked(QUrl("#ln6"));
    QCOMPARE(dialog.helpWindow, help);
    QCOMPARE(help->text(), QString("six"));
    dialog.showHelp("#ln42");
    QCOMPARE(help->text(), QString::fromUtf8("Липсва описание на параметър 42"));

    help->close();
    QTRY_COMPARE(dialog.helpWindow, nullptr);
    dialog.showHelp("#ln6");
    QVERIFY(dialog.helpWindow);
    QCOMPARE(dialog.helpWindow->text(), QString("six"));
}

// The whole link has to match: a prefix, trailing letters or a suffix after #save is enough to
// reject it. The number must also fit an int, so 99999999999, above 2147483647, is ignored rather
// than wrapped to some other parameter.
void TestMainDialog::helpLinksThatDoNothing_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("no digits") << "#ln";
    QTest::newRow("beyond int") << "#ln99999999999";
    QTest::newRow("letters") << "#ln12a";
    QTest::newRow("prefix") << "x#ln12";
    QTest::newRow("unknown") << "#help";
    QTest::newRow("save with suffix") << "#save1";
}

void TestMainDialog::helpLinksThatDoNothing()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    QFETCH(QString, link);
    MainDialog dialog;
    // A model is installed so that an ignored link can be told from one that merely had no model
    // to act on.
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    dialog.showHelp(link);
    QCOMPARE(dialog.helpWindow, nullptr);
    QVERIFY(model->calls.isEmpty());
}

// The #ed link opens an editor on the text with that number. The editor shows the text without its
// tags, and what is stored afterwards is plain too, so the bold markup of the original is gone.
void TestMainDialog::helpTextIsEditedAsPlainText()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    MainDialog dialog;
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    DeviceCfg::helpText[9] = "<b>bold</b> text";

    answerModal([](QWidget *modal) {
        auto *edit = modal->findChild<QTextEdit *>();
        QVERIFY(edit);
        QCOMPARE(edit->toPlainText(), QString("bold text"));
        // append() starts a new paragraph, which shows up as the line break in the stored result.
        // The text is kept even though the dialog is rejected.
        edit->append("more");
        static_cast<QDialog *>(modal)->reject();
    });
    dialog.showHelp("#ed9");
    QCOMPARE(DeviceCfg::helpText[9], QString("bold text\nmore"));
}

void TestMainDialog::helpTextClosedUnchangedStays()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    MainDialog dialog;
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    const QString text = "<b>Title</b><br>\nThe text. <a href=\"#ed9\">edit</a>";
    DeviceCfg::helpText[9] = text;

    answerModal([](QWidget *modal) {
        auto *edit = modal->findChild<QTextEdit *>();
        QVERIFY(edit);
        QCOMPARE(edit->toPlainText(), QString("Title\nThe text. edit"));
        static_cast<QDialog *>(modal)->reject();
    });
    dialog.showHelp("#ed9");
    QCOMPARE(DeviceCfg::helpText[9], text);
    QVERIFY(model->calls.isEmpty());
}

void TestMainDialog::helpTextsReadNoFiles_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("help window") << "#ln7";
    QTest::newRow("help editor") << "#ed7";
}

void TestMainDialog::helpTextsReadNoFiles()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    QFETCH(QString, link);
    // A FIFO would hang the window for good, an image file would be read and shown.
    QTemporaryDir dir(QDir::current().filePath("helpXXXXXX"));
    QVERIFY(dir.isValid());
    FifoWatch fifo(dir.filePath("fifo"));
    QVERIFY(fifo.isMade());
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = dir.filePath("red.png");
    QVERIFY(red.save(picture));
    const QString relative = QDir::current().relativeFilePath(fifo.path);
    DeviceCfg::helpText[7] =
        QString("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                "<body><table background=\"%1\"><tr><td style=\"background-image: url(%1)\">"
                "<img src=\"%1\"><img src=\"file://%1\"><img src=\"%2\">"
                "<img src=\"%3\"></td></tr></table></body></html>")
            .arg(fifo.path, relative, picture);

    MainDialog dialog;
    dialog.show();
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    QImage shown;
    if (link.startsWith("#ln")) {
        dialog.showHelp(link);
        QVERIFY(dialog.helpWindow);
        shown = dialog.helpWindow->grab().toImage();
    } else {
        answerModal([&shown](QWidget *modal) {
            shown = modal->grab().toImage();
            static_cast<QDialog *>(modal)->reject();
        });
        dialog.showHelp(link);
    }
    QVERIFY(!shown.isNull());
    bool pictureShown = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            pictureShown = pictureShown || shown.pixelColor(x, y) == QColor(Qt::red);
    }
    QVERIFY2(!pictureShown, "the image file was read");
    QVERIFY2(!fifo.wasOpened(), "the FIFO was opened");
}

void TestMainDialog::helpWindowShowsTextsAsTheLabelDid_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");   // without a file
    QTest::newRow("first generation") << ":/help_bg" << QString();
    QTest::newRow("exchange machine") << ":/help_vqe_bg" << QString();
    // The info icon of the parameter labels is built in, and shows.
    QTest::newRow("built-in icon")
        << QString()
        << "<b>Title</b><br>See <img width=16 src=\":/res/info.png\"/> and "
           "<a href=\"#ln6\">the next one</a>, <i>in italics</i>.";
}

void TestMainDialog::helpWindowShowsTextsAsTheLabelDid()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    QFETCH(QString, file);
    QFETCH(QString, text);
    MainDialog dialog;
    dialog.show();
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    if (file.isEmpty())
        DeviceCfg::helpText[5] = text;
    else
        model->loadHelp(file);
    QVERIFY(!DeviceCfg::helpText.isEmpty());

    // The label the window was, for comparison.
    QLabel label(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    label.resize(300, dialog.height());
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setTextFormat(Qt::RichText);
    label.setWordWrap(true);
    label.show();
    for (auto it = DeviceCfg::helpText.constBegin(); it != DeviceCfg::helpText.constEnd(); ++it) {
        dialog.showHelp("#ln" + QString::number(it.key()));
        QVERIFY(dialog.helpWindow);
        label.setText(it.value());
        const QImage shown = dialog.helpWindow->grab().toImage();
        QVERIFY2(shown == label.grab().toImage(), qPrintable(QString::number(it.key())));
    }
}

void TestMainDialog::saveLinkAsksTheModel()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    MainDialog dialog;
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    dialog.showHelp("#save");
    QCOMPARE(model->calls, QStringList{"saveHelp"});
}

void TestMainDialog::sectionScrollsToTheTop()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    MainDialog dialog;
    model = new RecordingModel("m");
    QWidget *contents = dialog.ui->scrollAreaWidgetContents;
    // Clears the window's own model list to make room for the test sections. Direct children
    // suffice, as each takes its own children with it; a recursive list would hold widgets already
    // deleted on the way.
    qDeleteAll(contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // A widget that still has a layout refuses a second one, so the QVBoxLayout below would not be
    // installed without this.
    delete contents->layout();
    auto *layout = new QVBoxLayout(contents);
    QPushButton *third = nullptr;
    for (int i = 0; i < 8; ++i) {
        QWidget *section = model->newTab(contents, layout, QString("Section %1").arg(i));
        // More than the 700 pixels of the window, so one open section is enough to let its button
        // reach the top of the view.
        section->setMinimumHeight(1000);
        // newTab() puts the button in front of its section, so the button just added is the last
        // item but one.
        if (i == 2)
            third = qobject_cast<QPushButton *>(layout->itemAt(layout->count() - 2)->widget());
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(third);

    third->click();
    // The scroll runs queued, after the toggle has been handled.
    QCOMPARE(dialog.ui->scrollArea->verticalScrollBar()->value(), 0);
    QTRY_COMPARE(dialog.ui->scrollArea->verticalScrollBar()->value(), third->y());
    // Rules out an empty success, in which the button sat at 0 and nothing had to move.
    QVERIFY(third->y() > 0);
}

void TestMainDialog::scrollPrepareIsFilledForKineticScrolling()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    MainDialog dialog;
    // Gives the scroll bar a range well above the 100 set below, which would otherwise be cut to
    // the maximum.
    dialog.ui->scrollAreaWidgetContents->setMinimumHeight(3000);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QScrollBar *v = dialog.ui->scrollArea->verticalScrollBar();
    v->setValue(100);

    QScrollPrepareEvent event(QPointF(10, 10));
    QVERIFY(dialog.eventFilter(dialog.ui->scrollArea, &event));
    QVERIFY(event.isAccepted());
    QCOMPARE(event.viewportSize(), QSizeF(dialog.ui->scrollArea->viewport()->size()));
    // The range is one of offsets, not of content size: its width is 0 because there is no
    // sideways movement, and its height is the furthest scroll position.
    QCOMPARE(event.contentPosRange(), QRectF(0, 0, 0, v->maximum()));
    QCOMPARE(event.contentPos(), QPointF(0, 100));

    // A plain QEvent that merely carries the same type, offered for the dialog instead of the
    // scroll area. The filter has to let it pass; treating it as a QScrollPrepareEvent would read
    // members it does not have.
    QEvent other(QEvent::ScrollPrepare);
    QVERIFY(!dialog.eventFilter(&dialog, &other));
}

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included after the class for
// the test to link.
QTEST_MAIN(TestMainDialog)
#include "tst_maindialog.moc"
