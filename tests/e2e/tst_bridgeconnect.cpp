#include "bridgedboard.h"
#include "devicecfg.h"
#include "devio.h"
#include "devvqfixed.h"
#include "familyfixture.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "simboard.h"
#include "simbridge.h"
#include "tcpio.h"
#include "ui_maindialog.h"
#include "usbio.h"

#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// The real main window finds boards behind simulated network bridges by its own
// discovery, lists them, and connects to the one the user presses.
class TestBridgeConnect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controllerIsListedConnectedAndRead();
    void boardThatLeavesKeepsTheInterface();
    void newerBoardsGoOnTop();
    void boardAnnouncedAfterTheInterfaceGoesOnTopOfIt();
    void bridgeBoardLogsInAndIsRefused();
    void failedReadOverTheBridgeIsReported();
    void loadedDumpIsWrittenOverTheBridge();

private:
    // The bridge is given a plain pointer to the board. Members are destroyed in reverse order, so
    // the bridge goes before the board it points to.
    struct Bridge
    {
        std::unique_ptr<SimBoard> board;
        std::unique_ptr<SimBridge> bridge;
    };

    // Returns null if the bridge does not start. The board stays owned by bridges, and the pointer
    // survives growth of the vector, because only the unique_ptrs move.
    SimBoard *startBridge(const QString &address, const QString &name,
                          const QString &bridgeName = QString());
    QPushButton *waitForButton(const QString &text) const;
    QList<QWidget *> listed() const;
    QList<QByteArray> frames(const SimBoard *board, int code) const;
    QString status() const { return window->ui->conStatus->text(); }
    DevVqFixed *model() const { return static_cast<DevVqFixed *>(DeviceCfg::current); }

    // In the order of the startBridge calls, so index 0 is the first board a test started.
    std::vector<Bridge> bridges;
    std::unique_ptr<MainDialog> window;
    QTemporaryDir dir;
};

using namespace family;

void TestBridgeConnect::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestBridgeConnect::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    window = std::make_unique<MainDialog>();
    window->settings.setValue("lang", "en");
    window->loadLang();
}

void TestBridgeConnect::cleanup()
{
    // The window goes first; otherwise it would still be a client of the bridges while they are
    // destroyed and would react to the lost connection.
    window.reset();
    bridges.clear();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

SimBoard *TestBridgeConnect::startBridge(const QString &address, const QString &name,
                                         const QString &bridgeName)
{
    Bridge b;
    b.board = std::make_unique<SimBoard>();
    SimBoard *board = b.board.get();
    board->triple[0] = 0x0103;
    board->triple[1] = 0x0100;
    board->triple[2] = 0x0201;
    for (int i = 0; i < SimBoard::cfgSize; ++i)
        board->cfg[i] = char(i * 11 + 3);
    b.bridge = startBridgeFor(board, address, name, bridgeName);
    if (!b.bridge)
        return nullptr;
    bridges.push_back(std::move(b));
    return board;
}

QPushButton *TestBridgeConnect::waitForButton(const QString &text) const
{
    // Stays null if no button with this text turns up within six seconds. The children are fetched
    // anew on each poll, and with two equal texts the later child wins.
    QPushButton *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            const auto buttons =
                window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
                    QString(), Qt::FindDirectChildrenOnly);
            for (QPushButton *button : buttons) {
                if (button->text() == text)
                    found = button;
            }
            return found != nullptr;
        },
        6000);
    return found;
}

// The widgets of the top layout in order; stretches and nested layouts are left out.
QList<QWidget *> TestBridgeConnect::listed() const
{
    QList<QWidget *> out;
    QLayout *layout = window->ui->scrollAreaWidgetContents->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (QWidget *w = layout->itemAt(i)->widget())
            out << w;
    }
    return out;
}

QList<QByteArray> TestBridgeConnect::frames(const SimBoard *board, int code) const
{
    QList<QByteArray> found;
    for (const QByteArray &frame : board->received(SimBoard::Frame::Tcp)) {
        // char may be signed: without the cast a first byte of 0xE0 would read as -32 and never
        // equal the code 224.
        if (!frame.isEmpty() && quint8(frame[0]) == code)
            found << frame;
    }
    return found;
}

void TestBridgeConnect::controllerIsListedConnectedAndRead()
{
    SimBoard *board = startBridge("127.0.0.2", "WASH-01");
    QVERIFY(board);
    QPushButton *button = waitForButton("WASH-01");
    QVERIFY(button);
    // Above the four model buttons, and not opened until pressed.
    QCOMPARE(listed().first(), static_cast<QWidget *>(button));
    QCOMPARE(status(), QString("Disconnected"));
    // Discovery alone has sent the board nothing over TCP.
    QVERIFY(board->received(SimBoard::Frame::Tcp).isEmpty());

    button->click();
    QVERIFY(connectedAndRead(*window));
    QCOMPARE(window->io, static_cast<DevIo *>(window->tcp));
    QVERIFY(!DevIo::scanEnabled);
    QCOMPARE(DeviceCfg::current->name(), QString("vqControler"));
    QVERIFY(window->ui->butLoad->isEnabled());
    QVERIFY(!window->ui->butDevSave->isHidden());

    QCOMPARE(frames(board, 0x02).size(), 1);
    const QList<QByteArray> reads = frames(board, 0x04);
    QCOMPARE(reads.size(), 137);
    // A read names its address in bytes 2 and 3 and its length in byte 4. Blocks 0 to 135 cover
    // 136 * 60 = 8160 bytes, and the last one takes the remaining 32 up to 8192.
    for (int i = 0; i < reads.size(); ++i) {
        QCOMPARE(reads[i].size(), 5);
        QCOMPARE(word(reads[i], 2), i * 60);
        QCOMPARE(int(quint8(reads[i][4])), i < 136 ? 60 : 32);
    }
    // The first 128 non-volatile bytes, then the word at 232 on its own.
    const QList<QByteArray> nvmReads = frames(board, 0x07);
    QCOMPARE(nvmReads.size(), 4);
    QCOMPARE((QList<int>{word(nvmReads[3], 2), int(quint8(nvmReads[3][4]))}),
             (QList<int>{232, 2}));
    // Nothing is written back while the editors take the values read.
    QVERIFY(frames(board, 0x05).isEmpty());
    QVERIFY(frames(board, 0x08).isEmpty());
    // Bytes 1000 to 6499 cross many block edges, so a block copied to the wrong place would show
    // here.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model()->cfgImage) + 1000, 5500),
             board->cfg.mid(1000, 5500));

    // The store command goes over the same connection.
    answerMessageBox(QMessageBox::Yes);
    window->saveOnDevice();
    QTRY_COMPARE(frames(board, 0x06).size(), 1);
}

void TestBridgeConnect::boardThatLeavesKeepsTheInterface()
{
    SimBoard *board = startBridge("127.0.0.2", "WASH-01");
    QVERIFY(board);
    QPushButton *button = waitForButton("WASH-01");
    QVERIFY(button);
    button->click();
    QVERIFY(connectedAndRead(*window));
    QLayout *interface = window->ui->scrollAreaWidgetContents->layout();
    // Byte 3000 of the board's pattern is 33003 modulo 256, that is 235; it must outlive the
    // connection.
    const uchar shown = model()->cfgImage[3000];

    bridges.front().bridge->dropConnections();
    QTRY_COMPARE(status(), QString("Disconnected"));
    QCOMPARE(window->io, static_cast<DevIo *>(window->usb));
    // Scanning was off while connected and has to resume, or no other board could be found.
    QVERIFY(DevIo::scanEnabled);
    QVERIFY(window->ui->butDevSave->isHidden());
    QVERIFY(!window->tcp->tcp);
    // The same layout pointer means the interface was kept, not built again with equal contents.
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QCOMPARE(model()->cfgImage[3000], shown);
    QVERIFY(window->ui->butLoad->isEnabled());
}

void TestBridgeConnect::newerBoardsGoOnTop()
{
    QVERIFY(startBridge("127.0.0.2", "WASH-A"));
    // The first board must be listed before the second starts, otherwise the order of discovery
    // would be open.
    QPushButton *first = waitForButton("WASH-A");
    QVERIFY(first);
    QVERIFY(startBridge("127.0.0.3", "WASH-B"));
    QPushButton *second = waitForButton("WASH-B");
    QVERIFY(second);
    QCOMPARE(listed().mid(0, 2), (QList<QWidget *>{second, first}));

    // Each button opens its own board; the list goes when the interface comes.
    second->click();
    QVERIFY(connectedAndRead(*window));
    QCOMPARE(frames(bridges[1].board.get(), 0x04).size(), 137);
    QVERIFY(bridges[0].board->received(SimBoard::Frame::Tcp).isEmpty());
    const auto left = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton *button : left)
        QVERIFY(button->text() != "WASH-A" && button->text() != "WASH-B");
}

void TestBridgeConnect::boardAnnouncedAfterTheInterfaceGoesOnTopOfIt()
{
    const auto models = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    models.at(0)->click();   // vqControler, offline
    // Taken after the click, so this is the layout of the model's interface and no longer that of
    // the start list.
    QLayout *interface = window->ui->scrollAreaWidgetContents->layout();
    QVERIFY(interface);

    SimBoard *board = startBridge("127.0.0.2", "WASH-07");
    QVERIFY(board);
    QPushButton *button = waitForButton("WASH-07");
    QVERIFY(button);
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QCOMPARE(interface->itemAt(0)->widget(), static_cast<QWidget *>(button));

    // Pressed, it reads the board into the offline interface.
    DeviceCfg *chosen = DeviceCfg::current;
    button->click();
    QVERIFY(connectedAndRead(*window));
    QCOMPARE(DeviceCfg::current, chosen);
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QCOMPARE(frames(board, 0x04).size(), 137);
    // The button stays where it was.
    QCOMPARE(interface->itemAt(0)->widget(), static_cast<QWidget *>(button));
}

void TestBridgeConnect::bridgeBoardLogsInAndIsRefused()
{
    // A controller connects first, so its model is current and alone decides.
    QVERIFY(startBridge("127.0.0.2", "WASH-01"));
    QPushButton *first = waitForButton("WASH-01");
    QVERIFY(first);
    first->click();
    QVERIFY(connectedAndRead(*window));
    bridges.front().bridge->dropConnections();
    QTRY_COMPARE(status(), QString("Disconnected"));

    SimBoard *board = startBridge("127.0.0.3", "WASH-09", "Bridge 9");
    QVERIFY(board);
    QPushButton *controller = waitForButton("WASH-09");
    QPushButton *bridgeButton = waitForButton("Bridge 9");
    QVERIFY(controller && bridgeButton);
    QCOMPARE(listed().mid(0, 2), (QList<QWidget *>{bridgeButton, controller}));

    // The login succeeds, but the current model does not take the bridge board.
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY2(dialog, "expected the password dialog");
        QCOMPARE(dialog->textEchoMode(), QLineEdit::Password);
        answerMessageBox(QMessageBox::Ok, &title, &text, &format);
        dialog->setTextValue("s3cret");
        dialog->accept();
    });
    bridgeButton->click();
    QCOMPARE(title, QString("TCP error"));
    QCOMPARE(text, QString("Incompatible version: 203 e000 0."));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(window->tcp->versionText, QString("2.3 bridge"));
    QCOMPARE(status(), QString("Disconnected"));
    QCOMPARE(DeviceCfg::current->name(), QString("vqControler"));
    QCOMPARE(frames(board, 0xE0).size(), 1);

    // The refused connection is released, so the controller's button opens it now.
    controller->click();
    QVERIFY(connectedAndRead(*window));
    QCOMPARE(frames(board, 0x02).size(), 1);
    QCOMPARE(frames(board, 0x04).size(), 137);
}

void TestBridgeConnect::failedReadOverTheBridgeIsReported()
{
    SimBoard *board = startBridge("127.0.0.2", "WASH-01");
    QVERIFY(board);
    SimBoard::Fault fault;
    fault.kind = SimBoard::Fault::WrongAddress;
    fault.command = 0x04;
    // 4020 is 67 * 60, the start of the 68th block, so the fault hits in the middle of the read.
    fault.address = 4020;
    board->addFault(fault);

    QPushButton *button = waitForButton("WASH-01");
    QVERIFY(button);
    QString text;
    answerMessageBox(QMessageBox::Ok, nullptr, &text);
    button->click();
    QTRY_COMPARE_WITH_TIMEOUT(text, QString("Device error! Load is incomplete and current "
                                            "configuration corrupted."),
                              8000);
    // The read runs to its end in spite of the bad block: the counts equal those of a good read.
    // The connection stays up, and the damaged image is not written back.
    QCOMPARE(frames(board, 0x04).size(), 137);
    QCOMPARE(frames(board, 0x07).size(), 4);
    QCOMPARE(status(), QString("Connected"));
    QVERIFY(frames(board, 0x05).isEmpty());
}

void TestBridgeConnect::loadedDumpIsWrittenOverTheBridge()
{
    SimBoard *board = startBridge("127.0.0.2", "WASH-01");
    QVERIFY(board);
    QPushButton *button = waitForButton("WASH-01");
    QVERIFY(button);
    button->click();
    QVERIFY(connectedAndRead(*window));

    reloadPatternDump(*window, *board, dir.filePath("bridge.bin"));
    // The editors store what they show first; the whole image follows in 137 writes.
    // Writes get no reply; they leave as the event loop runs.
    QTRY_VERIFY(frames(board, 0x05).size() >= 137
                && word(frames(board, 0x05).last(), 2) == 8160);
    // Frames stored by the editors may come before the image, so only the last 137 count. That is
    // also why the wait above looks for address 8160 (136 * 60) and not just for the number of
    // frames.
    const QList<QByteArray> writes = frames(board, 0x05).mid(frames(board, 0x05).size() - 137);
    for (int i = 0; i < writes.size(); ++i)
        QCOMPARE(word(writes[i], 2), i * 60);
    // Two leading bytes, two for the address and 24 of data: the writes end at 8160 + 24 = 8184,
    // eight bytes short of what is read.
    QCOMPARE(writes.last().size(), 2 + 2 + 24);
    QCOMPARE(board->cfg.left(8184),
             QByteArray(reinterpret_cast<char *>(model()->cfgImage), 8184));
}

QTEST_MAIN(TestBridgeConnect)
#include "tst_bridgeconnect.moc"
