#include "devicecfg.h"
#include "devvqcontroler1_1.h"
#include "devvqcontroler2_0.h"
#include "devvqcontroler3_0.h"
#include "devvqcontrolerrobo1_0.h"
#include "devvqexchange1_0.h"
#include "edition.h"
#include "maindialog.h"
#include "ui_maindialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

// Every section of every fixed family, in both languages and in each layout its versions
// give, fits the width of the window: nothing of it hides behind a horizontal scroll bar.
// Built for both programs.
class TestSectionWidth : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everySectionFitsTheWindow_data();
    void everySectionFitsTheWindow();

private:
    std::unique_ptr<MainDialog> window;
};

namespace {

using IsModel = std::function<bool(DeviceCfg *)>;

template <class Model>
IsModel isA()
{
    return [](DeviceCfg *model) { return qobject_cast<Model *>(model) != nullptr; };
}

struct Family
{
    const char *name;
    IsModel isModel;
    QList<QList<int>> triples;
    // The last version word this program takes; each program has its own.
    int lastVersion = 0xFFFF;
};

// The widest of what each family lays out: every option its version words can turn on.
const QList<Family> families{
    {"first generation", isA<DevVqControler1_1>(),
     {{0x0101, 0x0100, 0x0200}, {0x0103, 0x0100, 0x0202}}},
    {"ccTalk", isA<DevVqControler2_0>(),
     {{0x0242, 0x0100, 0xF202}, {0x0242, 0x0100, 0x3202}, {0x0200, 0x0100, 0x0201}}},
    {"totalizer", isA<DevVqControler3_0>(),
     {{0x0300, 0x0100, 0x0201},
      {0x0301, 0x0100, 0x0201},
      {0x0302, 0x0100, 0x0201},
      {0x0303, 0x0100, 0x0201},
      {0x0304, 0x0100, 0x0201}},
     Edition::totalizerVersion},
    {"robo", isA<DevVqControlerRobo1_0>(), {{0x0100, 0x0100, 0x0400}}},
    {"exchange", isA<DevVqExchange1_0>(),
     {{0x0100, 0x0100, 0x0300}, {0x0200, 0x0100, 0x0300}, {0x0300, 0x0100, 0x0300}}},
};

QString hex(int word)
{
    return QString::number(word, 16).rightJustified(4, QLatin1Char('0'));
}

} // namespace

void TestSectionWidth::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestSectionWidth::cleanup()
{
    window.reset();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestSectionWidth::everySectionFitsTheWindow_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QList<int>>("triple");
    QTest::addColumn<QString>("lang");
    for (int f = 0; f < families.size(); ++f) {
        for (const QList<int> &triple : families[f].triples) {
            if (triple[0] > families[f].lastVersion)
                continue;
            for (const char *lang : {"en", "bg"}) {
                const QString row = QString("%1 %2,%3,%4 %5")
                                        .arg(families[f].name, hex(triple[0]), hex(triple[1]),
                                             hex(triple[2]), lang);
                QTest::newRow(qPrintable(row)) << f << triple << QString(lang);
            }
        }
    }
}

void TestSectionWidth::everySectionFitsTheWindow()
{
    QFETCH(int, family);
    QFETCH(QList<int>, triple);
    QFETCH(QString, lang);
    QSettings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat)
        .setValue("lang", lang);
    window = std::make_unique<MainDialog>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    DeviceCfg *model = nullptr;
    for (DeviceCfg *m = DeviceCfg::first; m; m = m->nextModel) {
        if (families[family].isModel(m))
            model = m;
    }
    QVERIFY(model);
    // Built offline from the triple the model holds, as after a probe of such a board.
    QVERIFY(model->isCompatible(quint16(triple[0]), quint16(triple[1]), quint16(triple[2])));
    // Offered by a model button (the Robo family has none of its own).
    QPushButton *button = nullptr;
    for (QPushButton *b : window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>())
        if (b->property("dev").isValid())
            button = b;
    QVERIFY(button);
    button->setProperty("dev", QVariant::fromValue(static_cast<void *>(model)));
    button->click();
    QCOMPARE(DeviceCfg::current, model);

    QScrollBar *across = window->ui->scrollArea->horizontalScrollBar();
    const auto sections = window->ui->scrollAreaWidgetContents->findChildren<QAbstractButton *>(
        "tabButton");
    QVERIFY(sections.size() > 2);
    for (QAbstractButton *section : sections) {
        section->setChecked(true);
        QTest::qWait(20);
        QApplication::processEvents();
        if (across->maximum() > 0) {
            // The widest title of the section, to say what to mend.
            QString widest;
            int most = 0;
            for (QLabel *label : window->ui->scrollAreaWidgetContents->findChildren<QLabel *>()) {
                if (label->isVisible() && label->sizeHint().width() > most) {
                    most = label->sizeHint().width();
                    widest = label->text();
                }
            }
            QFAIL(qPrintable(QString("section \"%1\" is %2 px too wide for %3 px; widest title "
                                     "%4 px: %5")
                                 .arg(section->text())
                                 .arg(across->maximum())
                                 .arg(window->ui->scrollArea->viewport()->width())
                                 .arg(most)
                                 .arg(widest)));
        }
        section->setChecked(false);
        QApplication::processEvents();
    }
}

QTEST_MAIN(TestSectionWidth)
#include "tst_sectionwidth.moc"
