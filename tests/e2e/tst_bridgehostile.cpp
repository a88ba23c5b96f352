#include "bridgedboard.h"
#include "devicecfg.h"
#include "devio.h"
#include "familyfixture.h"
#include "maindialog.h"
#include "netguard.h"
#include "simboard.h"
#include "simbridge.h"
#include "tcpio.h"
#include "ui_maindialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// A name as a board announces it, and the text its button must show.
struct NameRow
{
    QString controller;
    QString bridge;
    QString shownController;
    QString shownBridge;
    // The key that would open a board were the name taken as a shortcut; 0 for none.
    int key = 0;
};

const QChar replaced(QChar::ReplacementCharacter);

// Floods the link's port from its own thread with answers as fast as the socket sends,
// until told to stop (or a fixed number is out): a thousand controller names over and
// over, so that those the link keeps are announced again and again.
class AnswerFlood : public QThread
{
public:
    std::atomic<bool> stop{false};
    std::atomic<qint64> sent{0};
    static constexpr qint64 most = 5000000;

protected:
    void run() override
    {
        QUdpSocket socket;
        if (!socket.bind(QHostAddress("127.0.0.5"), 10601))
            return;
        QByteArray datagram = "DSCR" + QByteArray(8, '\0');
        for (qint64 i = 0; !stop && i < most; ++i) {
            datagram.replace(4, 8, QByteArray::number(i % 1000).rightJustified(8, 'F'));
            socket.writeDatagram(datagram, QHostAddress::LocalHost, TcpIo::linkPort);
            ++sent;
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(NameRow)

// The real main window against bridges that lie: names meant to be read as something
// else, and more answers than any site has.
class TestBridgeHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void namesAreShownAsTheyAre_data();
    void namesAreShownAsTheyAre();
    void longNamesAreCut();
    void floodOfNamesMakesAtMostTheBoundOfButtons();
    void buttonWorksDuringAFlood();

private:
    SimBoard *startBridge(const QString &address, const QString &name,
                          const QString &bridgeName = QString());
    // The network board buttons, by the id they open.
    QMap<int, QPushButton *> networkButtons() const;
    QList<QByteArray> frames(const SimBoard *board, int code) const;
    QString status() const { return window->ui->conStatus->text(); }

    std::vector<std::unique_ptr<SimBoard>> boards;
    std::vector<std::unique_ptr<SimBridge>> bridges;
    std::unique_ptr<MainDialog> window;
    // Dialogs that came up although nothing was meant to open them.
    int unexpectedDialogs = 0;
    QTimer dialogs;
};

void TestBridgeHostile::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    connect(&dialogs, &QTimer::timeout, this, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            ++unexpectedDialogs;
            input->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            ++unexpectedDialogs;
            box->reject();
        }
    });
}

void TestBridgeHostile::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    unexpectedDialogs = 0;
    dialogs.start(5);
    window = std::make_unique<MainDialog>();
    window->settings.setValue("lang", "en");
    window->loadLang();
    window->show();
}

void TestBridgeHostile::cleanup()
{
    dialogs.stop();
    window.reset();
    bridges.clear();
    boards.clear();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

SimBoard *TestBridgeHostile::startBridge(const QString &address, const QString &name,
                                         const QString &bridgeName)
{
    boards.push_back(std::make_unique<SimBoard>());
    SimBoard *board = boards.back().get();
    bridges.push_back(startBridgeFor(board, address, name, bridgeName));
    return bridges.back() ? board : nullptr;
}

QMap<int, QPushButton *> TestBridgeHostile::networkButtons() const
{
    QMap<int, QPushButton *> found;
    const auto all = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton *button : all) {
        const QVariant uid = button->property("uid");
        if (uid.isValid())
            found.insert(uid.toInt(), button);
    }
    return found;
}

QList<QByteArray> TestBridgeHostile::frames(const SimBoard *board, int code) const
{
    QList<QByteArray> found;
    for (const QByteArray &frame : board->received(SimBoard::Frame::Tcp)) {
        if (!frame.isEmpty() && quint8(frame[0]) == code)
            found << frame;
    }
    return found;
}

void TestBridgeHostile::namesAreShownAsTheyAre_data()
{
    QTest::addColumn<NameRow>("row");

    const QString r(replaced);
    const auto row = [](const char *tag, NameRow r) { QTest::newRow(tag) << r; };
    row("ampersand", {"&Gate", "", "&&Gate", "", Qt::Key_G});
    row("ampersand in the bridge name", {"WASH-01", "Bridge &X", "WASH-01", "Bridge &&X",
                                         Qt::Key_X});
    row("two ampersands", {"A&&B", "&", "A&&&&B", "&&", 0});
    row("newline", {"WASH\n01", "Line\r\nTwo", "WASH" + r + "01", "Line" + r + r + "Two", 0});
    row("tab, DEL and a C1 control",
        {QString::fromLatin1("A\tB\x7f\x85"), "", "A" + r + "B" + r + r, "", 0});
    row("right-to-left override", {"WASH-01", QString::fromUtf8("\u202EetaG"), "WASH-01",
                                   r + "etaG", 0});
    row("embeddings and pop", {"WASH-01", QString::fromUtf8("\u202Aa\u202Bb\u202C"), "WASH-01",
                               r + "a" + r + "b" + r, 0});
    row("left-to-right override", {"WASH-01", QString::fromUtf8("\u202Dab"), "WASH-01",
                                   r + "ab", 0});
    row("isolates", {"WASH-01", QString::fromUtf8("\u2066\u2067\u2068\u2069"), "WASH-01",
                     r + r + r + r, 0});
    row("direction marks", {"WASH-01", QString::fromUtf8("\u200Fab\u200E"), "WASH-01",
                            r + "ab" + r, 0});
    row("line separator", {"WASH-01", QString::fromUtf8("a\u2028b\u2029"), "WASH-01",
                           "a" + r + "b" + r, 0});
    const QString cafe = QString::fromLatin1("Caf\xe9");
    const QString bridge = QString::fromUtf8("\u041c\u043e\u0441\u0442 1");
    row("Latin-1 and Cyrillic stay", {cafe, bridge, cafe, bridge, 0});
}

void TestBridgeHostile::namesAreShownAsTheyAre()
{
    QFETCH(NameRow, row);

    SimBoard *board = startBridge("127.0.0.2", row.controller, row.bridge);
    QVERIFY(board);
    const int expected = row.bridge.isEmpty() ? 1 : 2;
    QTRY_COMPARE_WITH_TIMEOUT(networkButtons().size(), expected, 6000);
    const QMap<int, QPushButton *> shown = networkButtons();

    // The link keeps the names as they came; only their buttons are cleaned.
    const TcpIo *link = window->tcp;
    QCOMPARE(link->found.size(), expected);
    QCOMPARE(link->found.at(0).name, row.controller);
    QCOMPARE(shown.value(0)->text(), row.shownController);
    QVERIFY(shown.value(0)->shortcut().isEmpty());
    if (expected == 2) {
        QCOMPARE(link->found.at(1).name, row.bridge);
        QCOMPARE(shown.value(1)->text(), row.shownBridge);
        QVERIFY(shown.value(1)->shortcut().isEmpty());
    }

    // The key a shortcut would have taken opens nothing.
    if (row.key) {
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key(row.key), Qt::AltModifier);
        // A shortcut presses its button at once and clicks it once the press has shown.
        for (QPushButton *button : shown)
            QVERIFY(!button->isDown());
        QTest::qWait(300);
        QVERIFY(board->received(SimBoard::Frame::Tcp).isEmpty());
        QCOMPARE(unexpectedDialogs, 0);
        QCOMPARE(status(), QString("Disconnected"));
    }

    // Pressed, the controller's button opens its board.
    shown.value(0)->click();
    QVERIFY(family::connectedAndRead(*window));
    QCOMPARE(frames(board, 0x02).size(), 1);
}

void TestBridgeHostile::longNamesAreCut()
{
    // Longer than the answer's fields allow, as a link of another kind might announce.
    const QString ellipsis(QChar(0x2026));
    window->detectedDeviceTcp(QString(40, 'W'), 900);
    window->detectedDeviceTcp(QString(40, '&'), 901);
    // A character outside the basic plane is not split.
    window->detectedDeviceTcp(QString(31, 'x') + QString::fromUtf8("\U0001F600\U0001F600"), 902);
    window->detectedDeviceTcp(QString(32, 'y'), 903);
    const QMap<int, QPushButton *> shown = networkButtons();
    QCOMPARE(shown.value(900)->text(), QString(31, 'W') + ellipsis);
    QCOMPARE(shown.value(901)->text(), QString(62, '&') + ellipsis);
    QCOMPARE(shown.value(902)->text(), QString(31, 'x') + ellipsis);
    QCOMPARE(shown.value(903)->text(), QString(32, 'y'));
}

void TestBridgeHostile::floodOfNamesMakesAtMostTheBoundOfButtons()
{
    SimBoard *board = startBridge("127.0.0.2", "WASH-01");
    QVERIFY(board);
    QTRY_COMPARE_WITH_TIMEOUT(networkButtons().size(), 1, 6000);

    // Answers with a new name each, controllers and bridge boards, many more than the
    // link keeps.
    QUdpSocket flood;
    QVERIFY(flood.bind(QHostAddress("127.0.0.5"), 10600));
    for (int batch = 0; batch < 10; ++batch) {
        for (int i = 0; i < 40; ++i) {
            const QByteArray name = QByteArray::number(batch * 40 + i).rightJustified(8, 'N');
            const QByteArray answer = "DSCR" + name + ("B" + name).leftJustified(12, '\0');
            QCOMPARE(flood.writeDatagram(answer, QHostAddress::LocalHost, TcpIo::linkPort),
                     qint64(answer.size()));
        }
        QTRY_VERIFY(!window->tcp->udp->hasPendingDatagrams());
    }
    QTest::qWait(0);
    const QMap<int, QPushButton *> shown = networkButtons();
    QCOMPARE(shown.size(), TcpIo::maxFound);
    QCOMPARE(shown.firstKey(), 0);
    QCOMPARE(shown.lastKey(), TcpIo::maxFound - 1);
    QCOMPARE(shown.value(0)->text(), QString("WASH-01"));

    // The board found first is still the one its button opens.
    shown.value(0)->click();
    QVERIFY(family::connectedAndRead(*window));
    QCOMPARE(frames(board, 0x04).size(), 137);
}

void TestBridgeHostile::buttonWorksDuringAFlood()
{
    SimBoard *board = startBridge("127.0.0.2", "WASH-01");
    QVERIFY(board);
    QTRY_COMPARE_WITH_TIMEOUT(networkButtons().size(), 1, 6000);
    QPushButton *button = networkButtons().value(0);

    AnswerFlood flood;
    flood.start();
    // The list fills while the flood runs.
    QTRY_COMPARE_WITH_TIMEOUT(window->tcp->found.size(), TcpIo::maxFound, 10000);
    QVERIFY(flood.isRunning());

    // A press queued now is handled while the answers keep coming.
    bool pressed = false;
    bool floodRunning = false;
    QMetaObject::invokeMethod(
        button,
        [&] {
            pressed = true;
            floodRunning = flood.isRunning();
            button->click();
        },
        Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 10000);
    const bool stillRunning = flood.isRunning();
    flood.stop = true;
    QVERIFY(flood.wait(10000));
    QVERIFY2(floodRunning, qPrintable(QString::number(flood.sent)));
    QVERIFY(stillRunning);

    QVERIFY(family::connectedAndRead(*window));
    QCOMPARE(frames(board, 0x02).size(), 1);
    QCOMPARE(frames(board, 0x04).size(), 137);
    QCOMPARE(window->tcp->found.size(), TcpIo::maxFound);
}

QTEST_MAIN(TestBridgeHostile)
#include "tst_bridgehostile.moc"
