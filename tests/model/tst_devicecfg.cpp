#include "devicecfg.h"
#include "modelwindow.h"
#include "par.h"
#include "recordingmodel.h"
#include "scale.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

using HelpMap = QMap<unsigned int, QString>;
Q_DECLARE_METATYPE(HelpMap)

namespace {

QStringList debugLines;

void recordDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        debugLines << message;
}

} // namespace

class TestDeviceCfg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registryKeepsCreationOrder();
    void firstAcceptingModelBecomesCurrent_data();
    void firstAcceptingModelBecomesCurrent();
    void currentModelIsTheOnlyOneAsked();
    void refusingModelMayKeepTheBoardsVersion();
    void baseTestNeedsAllThreeWords_data();
    void baseTestNeedsAllThreeWords();
    void everyChoiceWritesTheDebugLine();
    void baseHintsAndFlags();

    void infoLinksToTheParameter();
    void infoIconLooksAsWithItsWidthAlone_data();
    void infoIconLooksAsWithItsWidthAlone();
    void titlesShareOneInfoIcon();
    void missingHelpNamesTheParameter();
    void loadHelp_data();
    void loadHelp();
    void loadHelpReplacesEveryEarlierText();
    void unreadableHelpKeepsTheMap();
    void saveAndLoadKeepTheTexts();
    void unwritableHelpFileChangesNothing();

    void newTabBuildsAClosedSection();
    void discardedSectionLeavesAtOnceUnrestyled();

private:
    QString writeFile(const QByteArray &bytes);

    QTemporaryDir dir;
    QtMessageHandler previousHandler = nullptr;
};

void TestDeviceCfg::init()
{
    RecordingModel::clearRegistry();
    DeviceCfg::helpText.clear();
    scaleFactor = 1.0;
    debugLines.clear();
    previousHandler = qInstallMessageHandler(recordDebug);
}

void TestDeviceCfg::cleanup()
{
    qInstallMessageHandler(previousHandler);
    RecordingModel::clearRegistry();
}

QString TestDeviceCfg::writeFile(const QByteArray &bytes)
{
    static int n = 0;
    const QString path = dir.filePath(QString("help%1").arg(++n));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestDeviceCfg::registryKeepsCreationOrder()
{
    QObject owner;
    RecordingModel a("a", &owner), b("b", &owner), c("c", &owner);
    QCOMPARE(DeviceCfg::first, &a);
    QCOMPARE(a.nextModel, &b);
    QCOMPARE(b.nextModel, &c);
    QCOMPARE(c.nextModel, nullptr);
    QCOMPARE(a.parent(), &owner);
}

void TestDeviceCfg::firstAcceptingModelBecomesCurrent_data()
{
    QTest::addColumn<QList<bool>>("accepts");
    QTest::addColumn<int>("chosen");     // -1: none
    QTest::addColumn<QList<int>>("asked");

    QTest::newRow("none accepts") << QList<bool>{false, false, false} << -1
                                  << QList<int>{1, 1, 1};
    QTest::newRow("first accepts") << QList<bool>{true, true, true} << 0
                                   << QList<int>{1, 0, 0};
    QTest::newRow("two accept, earlier wins") << QList<bool>{false, true, true} << 1
                                              << QList<int>{1, 1, 0};
    QTest::newRow("last accepts") << QList<bool>{false, false, true} << 2
                                  << QList<int>{1, 1, 1};
    QTest::newRow("empty registry") << QList<bool>{} << -1 << QList<int>{};
}

void TestDeviceCfg::firstAcceptingModelBecomesCurrent()
{
    QFETCH(QList<bool>, accepts);
    QFETCH(int, chosen);
    QFETCH(QList<int>, asked);

    std::vector<std::unique_ptr<RecordingModel>> models;
    for (bool accept : accepts) {
        models.push_back(std::make_unique<RecordingModel>(
            "m", nullptr, [accept](RecordingModel *, quint16, quint16, quint16) {
                return accept;
            }));
    }

    const bool result = DeviceCfg::isVerCompatible(0x0100, 0x0100, 0x0400);

    QCOMPARE(result, chosen >= 0);
    QCOMPARE(DeviceCfg::current, chosen >= 0 ? models[size_t(chosen)].get() : nullptr);
    for (size_t i = 0; i < models.size(); ++i)
        QCOMPARE(models[i]->asked, asked[int(i)]);
}

void TestDeviceCfg::currentModelIsTheOnlyOneAsked()
{
    RecordingModel first("first"), chosen("chosen");
    first.ver[0] = 0x0101, first.ver[1] = 0x0100, first.ver[2] = 0x0201;
    chosen.ver[0] = 0x0201, chosen.ver[1] = 0x0100, chosen.ver[2] = 0x0201;
    DeviceCfg::current = &chosen;   // the offline choice

    QVERIFY(!DeviceCfg::isVerCompatible(0x0101, 0x0100, 0x0201));
    QCOMPARE(first.asked, 0);
    QCOMPARE(chosen.asked, 1);
    QCOMPARE(DeviceCfg::current, &chosen);

    QVERIFY(DeviceCfg::isVerCompatible(0x0201, 0x0100, 0x0201));
    QCOMPARE(DeviceCfg::current, &chosen);
}

void TestDeviceCfg::refusingModelMayKeepTheBoardsVersion()
{
    // A model that copies the version word while testing keeps it after refusing.
    RecordingModel copier("copier", nullptr, [](RecordingModel *m, quint16 a, quint16 b,
                                                quint16) {
        m->ver[0] = a;
        return b == m->ver[1];
    });
    copier.ver[0] = 0x0303, copier.ver[1] = 0x0100, copier.ver[2] = 0x0201;

    QVERIFY(!DeviceCfg::isVerCompatible(0x0301, 0x0200, 0x0000));
    QCOMPARE(copier.ver[0], quint16(0x0301));
    QCOMPARE(DeviceCfg::current, nullptr);
}

void TestDeviceCfg::baseTestNeedsAllThreeWords_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("equal") << 0x0100 << 0x0100 << 0x0400 << true;
    QTest::newRow("version differs") << 0x0101 << 0x0100 << 0x0400 << false;
    QTest::newRow("class differs") << 0x0100 << 0x0200 << 0x0400 << false;
    QTest::newRow("second version differs") << 0x0100 << 0x0100 << 0x0401 << false;
    QTest::newRow("0xFFFF is no wildcard") << 0xFFFF << 0x0100 << 0x0400 << false;
}

void TestDeviceCfg::baseTestNeedsAllThreeWords()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(bool, accepted);
    RecordingModel model("base");
    model.ver[0] = 0x0100, model.ver[1] = 0x0100, model.ver[2] = 0x0400;
    QCOMPARE(model.DeviceCfg::isCompatible(quint16(a), quint16(b), quint16(c)), accepted);
    QCOMPARE(model.ver[0], quint16(0x0100));
}

void TestDeviceCfg::everyChoiceWritesTheDebugLine()
{
    RecordingModel model("m");
    model.ver[0] = 0x10, model.ver[1] = 0xE000, model.ver[2] = 0;
    DeviceCfg::isVerCompatible(0x10, 0xE000, 0);
    DeviceCfg::isVerCompatible(0x0abc, 0x0100, 0x0001);   // with a current model
    QCOMPARE(debugLines, (QStringList{"Connected to: 10 e000 0", "Connected to: abc 100 1"}));
}

void TestDeviceCfg::baseHintsAndFlags()
{
    RecordingModel model("m");
    QVERIFY(!model.parHelper("MaskOrder", 0x40000001).isValid());
    QCOMPARE(model.getFlags(), 0u);
    model.setFlags(1);
    QCOMPARE(model.getFlags(), 0u);
}

void TestDeviceCfg::infoLinksToTheParameter()
{
    scaleFactor = 1.5;
    QCOMPARE(DeviceCfg::info(7052),
             QString(" <a href=\"#ln7052\"><img width=24 height=24 src=\":/res/info.png\"/></a>"));
    scaleFactor = 1.0;
    QCOMPARE(DeviceCfg::info(0x80000000u),
             QString(" <a href=\"#ln2147483648\"><img width=16 height=16 "
                     "src=\":/res/info.png\"/></a>"));
}

void TestDeviceCfg::infoIconLooksAsWithItsWidthAlone_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("1.3") << 1.3;
}

// Given its height too, so that a label is laid out without decoding it, the icon takes the
// place and looks it took with its width alone.
void TestDeviceCfg::infoIconLooksAsWithItsWidthAlone()
{
    QFETCH(double, factor);
    scaleFactor = factor;
    QLabel label("Relays to turn on" + DeviceCfg::info(7088));
    QLabel widthOnly(QString("Relays to turn on <a href=\"#ln7088\"><img width=%1 "
                             "src=\":/res/info.png\"/></a>")
                         .arg(scale(16)));
    scaleFactor = 1.0;
    QCOMPARE(label.sizeHint(), widthOnly.sizeHint());
    QCOMPARE(label.minimumSizeHint(), widthOnly.minimumSizeHint());
    QCOMPARE(label.grab().toImage(), widthOnly.grab().toImage());
}

// Painted, the editors' titles show the icon from one pixmap, not each from one decoded for
// it, and look as a label given the same text alone.
void TestDeviceCfg::titlesShareOneInfoIcon()
{
    RecordingModel model("m");
    DeviceCfg::current = &model;
    QLabel first;
    QLabel second;
    Par::setupTitle(&first, 7088, false);
    Par::setupTitle(&second, 7020, false);
    QLabel alone(first.text());
    QCOMPARE(first.grab().toImage(), alone.grab().toImage());
    second.grab();
    DeviceCfg::current = nullptr;

    const QUrl icon("qrc:/res/info.png");
    auto pixmapOf = [&](QLabel &label) {
        auto *document = label.findChild<QTextDocument *>();
        return document ? document->resource(QTextDocument::ImageResource, icon).value<QPixmap>()
                        : QPixmap();
    };
    QVERIFY(!pixmapOf(first).isNull());
    QCOMPARE(pixmapOf(first).cacheKey(), pixmapOf(second).cacheKey());
    QVERIFY(pixmapOf(alone).cacheKey() != pixmapOf(first).cacheKey());
}

void TestDeviceCfg::missingHelpNamesTheParameter()
{
    RecordingModel model("m");
    DeviceCfg::helpText[7] = "seven";
    QCOMPARE(model.help(7), QString("seven"));
    QCOMPARE(model.help(42), QString("No help for parameter 42"));
    QCOMPARE(debugLines, QStringList{"No help for parameter 42"});
}

void TestDeviceCfg::loadHelp_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<HelpMap>("expected");

    QTest::newRow("empty line inside a text")
        << QByteArray("5\nA\n\nB\n---\n") << HelpMap{{5, "A\nB"}};
    QTest::newRow("junk before the first id")
        << QByteArray("abc\n12\ntext\n---\n") << HelpMap{{12, "text"}};
    QTest::newRow("junk lines until an id")
        << QByteArray("x\ny z\n\n7\none\n---\n") << HelpMap{{7, "one"}};
    QTest::newRow("record without closing line is dropped")
        << QByteArray("1\nfirst\n---\n3\nopen text\n") << HelpMap{{1, "first"}};
    QTest::newRow("later record replaces earlier")
        << QByteArray("3\nold\n---\n3\nnew\n---\n") << HelpMap{{3, "new"}};
    QTest::newRow("CRLF endings")
        << QByteArray("4\r\n<b>bold</b>\r\nmore\r\n---\r\n") << HelpMap{{4, "<b>bold</b>\nmore"}};
    QTest::newRow("text trimmed at its ends")
        << QByteArray("9\n   padded  \n---\n") << HelpMap{{9, "padded"}};
    QTest::newRow("negative id keeps looking for an id")
        << QByteArray("-5\n6\nsix\n---\n") << HelpMap{{6, "six"}};
    QTest::newRow("number beyond int is junk")
        << QByteArray("99999999999\n8\neight\n---\n") << HelpMap{{8, "eight"}};
    QTest::newRow("closing line with blanks is text")
        << QByteArray("2\n--- \n---\n") << HelpMap{{2, "---"}};
    QTest::newRow("no final line feed")
        << QByteArray("2\ntwo\n---") << HelpMap{{2, "two"}};
    QTest::newRow("UTF-8 text")
        << QByteArray("11\n\xd0\x9c\xd0\xbe\xd0\xbd\xd0\xb5\xd1\x82\xd0\xb0\n---\n")
        << HelpMap{{11, QString::fromUtf8("\xd0\x9c\xd0\xbe\xd0\xbd\xd0\xb5\xd1\x82\xd0\xb0")}};
    QTest::newRow("empty file") << QByteArray() << HelpMap{};
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe\n\x01---\n", 9) << HelpMap{};
}

void TestDeviceCfg::loadHelp()
{
    QFETCH(QByteArray, file);
    QFETCH(HelpMap, expected);
    RecordingModel model("m");
    model.loadHelp(writeFile(file));
    QCOMPARE(DeviceCfg::helpText, expected);
}

void TestDeviceCfg::loadHelpReplacesEveryEarlierText()
{
    RecordingModel model("m");
    model.loadHelp(writeFile("1\none\n---\n2\ntwo\n---\n"));
    model.loadHelp(writeFile("2\nsecond two\n---\n"));
    QCOMPARE(DeviceCfg::helpText, (HelpMap{{2, "second two"}}));
}

void TestDeviceCfg::unreadableHelpKeepsTheMap()
{
    RecordingModel model("m");
    DeviceCfg::helpText[1] = "kept";
    model.loadHelp(dir.filePath("missing"));
    QCOMPARE(DeviceCfg::helpText, (HelpMap{{1, "kept"}}));
    QCOMPARE(debugLines, QStringList{"Load failed"});
}

void TestDeviceCfg::saveAndLoadKeepTheTexts()
{
    RecordingModel model("m");
    const HelpMap texts{{3, "<p>three</p>\nsecond line"}, {1, "one"}, {0x80000001u, "big id"}};
    DeviceCfg::helpText = texts;
    const QString path = dir.filePath("saved");
    model.saveHelp(path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("1\none\n---\n3\n<p>three</p>\nsecond line\n---\n"
                                        "2147483649\nbig id\n---\n"));
    DeviceCfg::helpText.clear();
    model.loadHelp(path);
    // An id beyond int cannot be read back: it is not a valid id line.
    QCOMPARE(DeviceCfg::helpText, (HelpMap{{1, "one"}, {3, "<p>three</p>\nsecond line"}}));
}

void TestDeviceCfg::unwritableHelpFileChangesNothing()
{
    RecordingModel model("m");
    DeviceCfg::helpText[1] = "one";
    model.saveHelp(dir.filePath("no/such/folder/help"));
    QCOMPARE(debugLines, QStringList{"Save failed"});
    QCOMPARE(DeviceCfg::helpText.size(), 1);
}

void TestDeviceCfg::newTabBuildsAClosedSection()
{
    RecordingModel model("m");
    QWidget parent;
    auto *layout = new QVBoxLayout(&parent);
    QWidget *contents = model.newTab(&parent, layout, "Coins");

    QCOMPARE(layout->count(), 2);
    auto *button = qobject_cast<QPushButton *>(layout->itemAt(0)->widget());
    QVERIFY(button);
    QCOMPARE(layout->itemAt(1)->widget(), contents);
    QCOMPARE(button->objectName(), QString("tabButton"));
    QCOMPARE(button->text(), QString("Coins"));
    QVERIFY(button->isCheckable());
    QVERIFY(!button->isChecked());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(contents->objectName(), QString("tabContents"));
    QCOMPARE(contents->parentWidget(), &parent);

    parent.show();
    QVERIFY(!contents->isVisible());
    button->click();
    QVERIFY(contents->isVisible());
    button->click();
    QVERIFY(!contents->isVisible());
}

void TestDeviceCfg::discardedSectionLeavesAtOnceUnrestyled()
{
    // A styled window whose contents are disabled while a board is read, and a closed
    // section of the interface in them.
    QWidget window;
    window.setStyleSheet("QComboBox { min-height: 20px; }");
    auto *contents = new QWidget(&window);
    window.show();
    auto *section = new QWidget(contents);
    section->hide();
    auto *chooser = new QComboBox(section);
    chooser->addItems({"a", "b"});
    contents->setEnabled(false);
    const QPointer<QWidget> discarded(section);

    ModelWindow::discard(section);

    QVERIFY(contents->findChildren<QWidget *>().isEmpty());
    QVERIFY(discarded && !section->parent());
    // Leaving the sheet, the font and the disabled state, it was told of none: a combo box
    // restyled builds its popup, for every chooser of a discarded interface.
    QVERIFY(!chooser->findChild<QAbstractItemView *>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!discarded);
}

QTEST_MAIN(TestDeviceCfg)
#include "tst_devicecfg.moc"
