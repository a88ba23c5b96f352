#include "devicecfg.h"
#include "maindialog.h"
#include "netguard.h"
#include "simboard.h"
#include "simudp.h"
#include "ui_maindialog.h"
#include "usbio.h"

#include <QDir>
#include <QHash>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Counts the enabled state changes each widget is told of.
class EnabledChanges : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            ++count[watched];
        return false;
    }
    QHash<QObject *, int> count;
};

// The widgets of the interface that a user could reach now, and are enabled.
QStringList enabledShown(QWidget *root)
{
    QStringList found;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isVisible() && w->isEnabled())
            found << QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
    }
    return found;
}

// Whether each widget is enabled exactly when nothing on its way up to root was
// disabled by itself: what the interface looks like when no read has left a mark.
QStringList wronglyDisabled(QWidget *root)
{
    QStringList found;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        bool expected = root->isEnabled();
        for (QWidget *up = w; up && up != root; up = up->parentWidget())
            expected &= !up->testAttribute(Qt::WA_ForceDisabled);
        if (w->isEnabled() != expected)
            found << QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
    }
    return found;
}

} // namespace

// While a board is read the interface takes no input: what is shown is disabled, and so
// is a closed section that opens meanwhile; the closed sections' editors are left alone.
// Once read, the interface is as enabled as it was.
class TestReadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noInputDuringRead_data();
    void noInputDuringRead();

private:
    bool readDone() const;

    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimUdp> udp;
    std::unique_ptr<MainDialog> window;
};

void TestReadInput::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestReadInput::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    QSettings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat)
        .setValue("lang", "en");
    board = std::make_unique<SimBoard>();
}

void TestReadInput::cleanup()
{
    window.reset();
    udp.reset();
    board.reset();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

bool TestReadInput::readDone() const
{
    return QTest::qWaitFor(
        [this] {
            return window->ui->conStatus->text() == QLatin1String("Connected")
                   && window->ui->progressBar->isHidden();
        },
        6000);
}

void TestReadInput::noInputDuringRead_data()
{
    QTest::addColumn<QList<int>>("triple");
    QTest::newRow("first generation") << QList<int>{0x0103, 0x0100, 0x0202};
    QTest::newRow("ccTalk") << QList<int>{0x0242, 0x0100, 0xF202};
}

void TestReadInput::noInputDuringRead()
{
    QFETCH(QList<int>, triple);
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(triple[i]);
    udp = std::make_unique<SimUdp>(board.get());
    QVERIFY(udp->start());

    EnabledChanges changes;
    QStringList shownDuringRead{"not looked at"};
    QStringList openedDuringRead{"not looked at"};
    bool clickOpened = true;
    QList<QPushButton *> sections;
    QWidget *root = nullptr;
    int reads = 0;
    board->observer = [&](const SimBoard::Frame &frame, const SimBoard::Answer &) {
        if (frame.data.size() < 2 || quint8(frame.data[0]) != 0x03)
            return;
        // From here on the interface is disabled: what it is told is the enabling after.
        if (++reads == 1)
            qApp->installEventFilter(&changes);
        if (reads != 20)
            return;
        QTimer::singleShot(0, window.get(), [&] {
            root = window->ui->scrollAreaWidgetContents;
            sections = root->findChildren<QPushButton *>("tabButton");
            if (sections.size() < 2)
                return;
            shownDuringRead = enabledShown(root);
            // A user's click on a closed section does nothing.
            QTest::mouseClick(sections[1], Qt::LeftButton);
            QCoreApplication::processEvents();
            clickOpened = sections[1]->isChecked();
            // Whatever opens a section meanwhile, nothing in it takes input.
            sections[1]->setChecked(true);
            QCoreApplication::processEvents();
            openedDuringRead = enabledShown(root);
        });
    };
    window = std::make_unique<MainDialog>();
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(reads >= 20, 6000);
    QVERIFY(readDone());
    board->observer = nullptr;
    qApp->removeEventFilter(&changes);

    QVERIFY(root);
    QVERIFY(sections.size() >= 3);
    QCOMPARE(shownDuringRead, QStringList());
    QVERIFY(!clickOpened);
    QVERIFY(sections[1]->isChecked());
    QCOMPARE(openedDuringRead, QStringList());
    QVERIFY(root->isEnabled());
    QVERIFY(!enabledShown(root).isEmpty());
    QCOMPARE(wronglyDisabled(root), QStringList());
    // The editors of the sections closed through the read were not disabled and enabled
    // again, each a restyle.
    int closedWidgets = 0;
    int toldClosed = 0;
    for (QWidget *contents : root->findChildren<QWidget *>("tabContents")) {
        if (!contents->isHidden())
            continue;
        for (QWidget *w : contents->findChildren<QWidget *>()) {
            ++closedWidgets;
            toldClosed += changes.count.value(w);
        }
    }
    QVERIFY(closedWidgets > 100);
    QCOMPARE(toldClosed, 0);
}

QTEST_MAIN(TestReadInput)
#include "tst_readinput.moc"
