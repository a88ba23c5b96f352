/*
 * Runs the real main window against a simulated board and judges it by the frames the board logs,
 * the images the model holds and the state of the widgets. init() fills a fresh board, the test
 * sets its identity, faults or special words, and then the window is created and left to discover,
 * connect and read by itself. Faults and message box answers have to be in place before the step
 * that meets them. The window, the transport and the board are torn down in that order, because
 * each uses the next.
 */
#include "devicecfg.h"
#include "devio.h"
#include "devvqfixed.h"
#include "familyfixture.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "relaytest.h"
#include "simboard.h"
#include "simudp.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "sysdialog.h"
#include "ui_maindialog.h"
#include "usbio.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace family;

// The real main window finds a simulated board by its own discovery, connects, reads,
// writes and loses it, over UDP and over emulated USB.
class TestFixedConnect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectsAndReadsEveryFamily_data();
    void connectsAndReadsEveryFamily();
    void noDiscoveryWhileConnected();
    void failedReadMakesEveryTransferAndReports();
    void nonVolatileWordFromTheBoard_data();
    void nonVolatileWordFromTheBoard();
    void boardThatAnswersGarbage();
    void offlineInterfaceIsReadIntoOnConnection();
    void loadedDumpIsWrittenToTheBoard();
    void storeOnTheBoard();
    void relayTestGivesTheSettingBack_data();
    void relayTestGivesTheSettingBack();
    void usbBoardThatLeavesAndReturns();

private:
    // Command codes met here: 0x00 discovery, 0x03 and 0x04 configuration read and write, 0x05
    // store, 0x06 and 0x07 non-volatile read and write.
    QList<QByteArray> frames(int code, SimBoard::Frame::Via via = SimBoard::Frame::Udp) const;
    void startUdpBoard(const QList<int> &triple);
    // An unchecked cast, right only while one of the models built on DevVqFixed is current.
    DevVqFixed *model() const { return static_cast<DevVqFixed *>(DeviceCfg::current); }
    QString status() const { return window->ui->conStatus->text(); }

    SimUsbBus *bus = nullptr;
    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimUdp> udp;
    std::unique_ptr<MainDialog> window;
    QTemporaryDir dir;
};

void TestFixedConnect::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // The emulated bus must exist before the first libusb_init.
    bus = new SimUsbBus;
}

// The static pointers are cleared so that no test sees a model left by an earlier window. As 13 is
// odd, the pattern gives any 256 neighbouring configuration bytes different values, so data stored
// at a slightly wrong offset shows.
void TestFixedConnect::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    board = std::make_unique<SimBoard>();
    for (int i = 0; i < SimBoard::cfgSize; ++i)
        board->cfg[i] = char(i * 13 + 1);
    for (int i = 0; i < SimBoard::nvmSize; ++i)
        board->nvm[i] = char(i);
}

// The window goes first, as it may still be talking to the board. The transport holds a plain
// pointer to the board, so it has to go before the board does.
void TestFixedConnect::cleanup()
{
    window.reset();
    udp.reset();
    board.reset();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

// The identity words are set before the transport starts, so the first discovery the board answers
// already decides the right model.
void TestFixedConnect::startUdpBoard(const QList<int> &triple)
{
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(triple[i]);
    udp = std::make_unique<SimUdp>(board.get());
    QVERIFY(udp->start());
}

// Picks the logged frames whose first byte is the given command, keeping their order. Callers rely
// on that order when they compare addresses by index.
QList<QByteArray> TestFixedConnect::frames(int code, SimBoard::Frame::Via via) const
{
    QList<QByteArray> found;
    for (const QByteArray &frame : board->received(via)) {
        // Frames too short to hold a header's first two bytes are passed over. The cast keeps
        // codes from 0x80 on from comparing as negative where char is signed.
        if (frame.size() >= 2 && quint8(frame[0]) == code)
            found << frame;
    }
    return found;
}

// The three identity words choose the model, whose name is the second column. One row stands for
// each family.
void TestFixedConnect::connectsAndReadsEveryFamily_data()
{
    QTest::addColumn<QList<int>>("triple");
    QTest::addColumn<QString>("model");
    QTest::newRow("first generation") << QList<int>{0x0102, 0x0100, 0x0201} << "vqControler";
    QTest::newRow("ccTalk") << QList<int>{0x0201, 0x0100, 0x3201} << "vqControler ccTalk";
    QTest::newRow("totalizer") << QList<int>{0x0304, 0x0100, 0x0201}
                               << "vqControler Totalizer";
    QTest::newRow("exchange") << QList<int>{0x0300, 0x0100, 0x0300} << "vqExchange";
    QTest::newRow("robo") << QList<int>{0x0100, 0x0100, 0x0400} << "vqControler - Robo";
}

void TestFixedConnect::connectsAndReadsEveryFamily()
{
    QFETCH(QList<int>, triple);
    QFETCH(QString, model);
    startUdpBoard(triple);
    window = std::make_unique<MainDialog>();
    // A fixed language makes the model names comparable with the English rows.
    window->settings.setValue("lang", "en");
    window->loadLang();
    QVERIFY(connectedAndRead(*window));

    QCOMPARE(DeviceCfg::current->name(), model);
    QCOMPARE(window->io, static_cast<DevIo *>(window->usb));
    QVERIFY(!DevIo::scanEnabled);
    QVERIFY(!window->ui->butDevSave->isHidden());
    QVERIFY(window->ui->butLoad->isEnabled());

    const QList<QByteArray> reads = frames(0x03);
    // The 8192-byte image is read in pieces of 60: 136 * 60 = 8160, and a last read of 32 bytes
    // completes it.
    QCOMPARE(reads.size(), 137);
    for (int i = 0; i < reads.size(); ++i) {
        QCOMPARE(word(reads[i], 2), i * 60);
        QCOMPARE(word(reads[i], 4), i < 136 ? 60 : 32);
    }
    // The three families that edit the non-volatile word at 232 read it on its own.
    const bool nvmWord = model.startsWith("vqControler") && !model.endsWith("Robo");
    const QList<QByteArray> nvmReads = frames(0x06);
    QCOMPARE(nvmReads.size(), nvmWord ? 4 : 3);
    // The third non-volatile read covers 120 to 127, which completes the first 128 bytes. Word 232
    // lies far beyond them and needs a request of its own.
    QCOMPARE((QList<int>{word(nvmReads[2], 2), word(nvmReads[2], 4)}), (QList<int>{120, 8}));
    if (nvmWord)
        QCOMPARE((QList<int>{word(nvmReads[3], 2), word(nvmReads[3], 4)}), (QList<int>{232, 2}));
    // The resynchronisation after the read sends nothing.
    QVERIFY(frames(0x04).isEmpty());
    QVERIFY(frames(0x07).isEmpty());
    // Editors store what they can show on resynchronisation; bytes 1000 to 6499 lie in
    // every family's text pool, which keeps what was read.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(this->model()->cfgImage) + 1000, 5500),
             board->cfg.mid(1000, 5500));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(this->model()->nvmImage), 128),
             board->nvm.left(128));
}

void TestFixedConnect::noDiscoveryWhileConnected()
{
    startUdpBoard({0x0102, 0x0100, 0x0201});
    window = std::make_unique<MainDialog>();
    QVERIFY(connectedAndRead(*window));
    board->clearFrames();
    QTest::qWait(4500);   // longer than one scan period
    QVERIFY(frames(0x00).isEmpty());
    // Stricter than the line before: a connected, idle window sends nothing at all, not just no
    // discovery.
    QVERIFY(board->frames().isEmpty());
}

// One unanswered request must not end the read. The window goes on to the last piece, makes the
// non-volatile reads too, and reports the failure afterwards.
void TestFixedConnect::failedReadMakesEveryTransferAndReports()
{
    startUdpBoard({0x0102, 0x0100, 0x0201});
    SimBoard::Fault fault;
    fault.kind = SimBoard::Fault::NoReply;
    fault.command = 0x03;
    // Address 4020 is 67 * 60, the 68th of the 137 reads, so many requests still have to follow
    // the one that fails.
    fault.address = 4020;
    board->addFault(fault);

    QString text;
    // Armed before the window exists, because the window starts its read unasked and the message
    // box then waits for an answer.
    answerMessageBox(QMessageBox::Ok, nullptr, &text);
    window = std::make_unique<MainDialog>();
    QTRY_COMPARE_WITH_TIMEOUT(text, QString("Device error! Load is incomplete and current "
                                            "configuration corrupted."),
                              8000);
    // Exactly 137 also means that the unanswered piece was not asked for a second time.
    QCOMPARE(frames(0x03).size(), 137);
    QCOMPARE(frames(0x06).size(), 4);
    QCOMPARE(status(), QString("Connected"));
    // After a failed read the image may be wrong, so nothing of it may go back to the board.
    QVERIFY(frames(0x04).isEmpty());
}

void TestFixedConnect::nonVolatileWordFromTheBoard_data()
{
    QTest::addColumn<QList<int>>("triple");
    QTest::addColumn<bool>("answered");
    const QList<QPair<QByteArray, QList<int>>> families{
        {"first generation", {0x0102, 0x0100, 0x0201}},
        {"ccTalk", {0x0201, 0x0100, 0x3201}},
        {"totalizer", {0x0304, 0x0100, 0x0201}}};
    for (const auto &family : families) {
        QTest::newRow(family.first + " answers") << family.second << true;
        QTest::newRow(family.first + " does not answer") << family.second << false;
    }
}

void TestFixedConnect::nonVolatileWordFromTheBoard()
{
    QFETCH(QList<int>, triple);
    QFETCH(bool, answered);
    // Low byte first: 0x04D2 is 1234. This overwrites the pattern that init() put there.
    board->nvm[232] = char(0xD2);   // 1234
    board->nvm[233] = char(0x04);
    startUdpBoard(triple);
    if (!answered) {
        SimBoard::Fault fault;
        fault.kind = SimBoard::Fault::NoReply;
        fault.command = 0x06;
        fault.address = 232;
        board->addFault(fault);
    }

    // The window is created inside the callback, so a box shown at any time during connection and
    // reading is collected.
    const QStringList boxes = acceptMessageBoxes(
        [&] {
            window = std::make_unique<MainDialog>();
            QVERIFY(connectedAndRead(*window));
        },
        Shown::Text);
    // An older board that does not know the word is no failed read.
    QCOMPARE(boxes, QStringList());
    ParSlider2 *editor = nullptr;
    for (ParSlider2 *e : window->ui->scrollAreaWidgetContents->findChildren<ParSlider2 *>()) {
        // The editor's id is the address plus 0x8000, the mark for non-volatile memory.
        if (e->id == 0x8000 + 232)
            editor = e;
    }
    QVERIFY(editor);
    const quint16 shown = answered ? 1234 : 150;   // else the editor's default stays
    QCOMPARE(editor->findChild<QSpinBox *>("spin")->value(), int(shown));
    // The default reaches the image as well as the spin box, yet the check below demands that it
    // is not written to the board.
    QCOMPARE(quint16(model()->nvmImage[232] | model()->nvmImage[233] << 8), shown);
    QVERIFY(frames(0x07).isEmpty());
}

void TestFixedConnect::boardThatAnswersGarbage()
{
    startUdpBoard({0x0300, 0x0100, 0x0300});
    SimBoard::Fault fault;
    fault.kind = SimBoard::Fault::WrongLength;
    fault.command = 0x03;
    // With -1 the fault keeps applying to every configuration read until clearFaults() is called,
    // so the whole first read goes wrong.
    fault.shots = -1;
    fault.value = 3;
    board->addFault(fault);

    QString text;
    answerMessageBox(QMessageBox::Ok, nullptr, &text);
    window = std::make_unique<MainDialog>();
    QTRY_VERIFY_WITH_TIMEOUT(text.startsWith("Device error!"), 10000);
    // The program keeps working: the board that was not read takes no store command,
    // and once read again it does.
    window->saveOnDevice();
    // No answer is armed for this call: an unread board must be refused before the user is even
    // asked.
    QVERIFY(frames(0x05).isEmpty());
    board->clearFaults();
    // No wait stands between the click and the store, so the test relies on the read being
    // finished when click() returns.
    window->ui->butDevRead->click();
    answerMessageBox(QMessageBox::Yes);
    window->saveOnDevice();
    QCOMPARE(frames(0x05).size(), 1);
}

// Choosing a model first and connecting afterwards must fill the existing interface. A rebuilt one
// would throw away what the user has open.
void TestFixedConnect::offlineInterfaceIsReadIntoOnConnection()
{
    window = std::make_unique<MainDialog>();
    const auto buttons = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    // Only direct children of the scroll area are searched, which are the model buttons while no
    // interface is shown.
    buttons.at(0)->click();   // vqControler, offline
    QLayout *interface = window->ui->scrollAreaWidgetContents->layout();
    DeviceCfg *chosen = DeviceCfg::current;
    QVERIFY(window->ui->butLoad->isEnabled());

    startUdpBoard({0x0103, 0x0100, 0x0202});
    QVERIFY(connectedAndRead(*window));
    // Comparing the pointers proves that model and layout are the same objects as before, not
    // equal new ones.
    QCOMPARE(DeviceCfg::current, chosen);
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QCOMPARE(frames(0x03).size(), 137);
    QCOMPARE(model()->cfgImage[3000], uchar(board->cfg[3000]));
}

void TestFixedConnect::loadedDumpIsWrittenToTheBoard()
{
    startUdpBoard({0x0304, 0x0100, 0x0201});
    window = std::make_unique<MainDialog>();
    QVERIFY(connectedAndRead(*window));

    // A dump of another image, saved by a fresh model of the same family.
    const QByteArray image = reloadPatternDump(*window, *board, dir.filePath("totalizer.bin"));
    // The editors first store what they can show of it; the whole image follows in 137
    // writes, so that the board ends up holding what the window shows.
    const QList<QByteArray> all = frames(0x04);
    // The editors' own writes come first and their number is not fixed, so only the last 137
    // frames are taken as the full image.
    QVERIFY(all.size() >= 137);
    const QList<QByteArray> writes = all.mid(all.size() - 137);
    for (int i = 0; i < writes.size(); ++i)
        QCOMPARE(word(writes[i], 2), i * 60);
    // The last write starts at 8160 and carries 24 bytes behind its 4-byte header. Writing thus
    // stops at 8184, while reading goes on to 8192, so the last 8 bytes stay out of the comparison
    // below.
    QCOMPARE(writes.last().size(), 4 + 24);
    QCOMPARE(board->cfg.left(8184),
             QByteArray(reinterpret_cast<char *>(model()->cfgImage), 8184));
    // The text pool holds no editor's value and comes back as the dump had it.
    QCOMPARE(board->cfg.mid(1000, 5000), image.mid(1000, 5000));
}

// The store command burdens the board only after a Yes. Each answer is armed before the call,
// which waits for it.
void TestFixedConnect::storeOnTheBoard()
{
    startUdpBoard({0x0201, 0x0100, 0x0202});
    window = std::make_unique<MainDialog>();
    QVERIFY(connectedAndRead(*window));
    answerMessageBox(QMessageBox::No);
    window->saveOnDevice();
    QCOMPARE(board->saves, 0);
    answerMessageBox(QMessageBox::Yes);
    window->saveOnDevice();
    QCOMPARE(board->saves, 1);
}

// Each family keeps this word at a different offset, so a row pairs the identity with the offset
// and with one of the two ways of leaving the dialog.
void TestFixedConnect::relayTestGivesTheSettingBack_data()
{
    QTest::addColumn<QList<int>>("triple");
    QTest::addColumn<int>("relayWord");   // "Relay signal invert"
    QTest::addColumn<bool>("finish");     // else Escape
    QTest::newRow("first generation, finished") << QList<int>{0x0102, 0x0100, 0x0201} << 170
                                                << true;
    QTest::newRow("ccTalk, escaped") << QList<int>{0x0201, 0x0100, 0x3201} << 7166 << false;
    QTest::newRow("totalizer, finished") << QList<int>{0x0304, 0x0100, 0x0201} << 7172
                                         << true;
    QTest::newRow("robo, escaped") << QList<int>{0x0100, 0x0100, 0x0400} << 7042 << false;
}

void TestFixedConnect::relayTestGivesTheSettingBack()
{
    QFETCH(QList<int>, triple);
    QFETCH(int, relayWord);
    QFETCH(bool, finish);
    // Set before the connection, so the first read brings it into the image. With two bits set,
    // 0x0005 differs from each pattern the relay test sends, and its return cannot be mistaken for
    // a test step.
    board->cfg[relayWord] = 0x05;
    board->cfg[relayWord + 1] = 0x00;
    startUdpBoard(triple);
    window = std::make_unique<MainDialog>();
    window->show();
    QVERIFY(connectedAndRead(*window));
    const auto inImage = [&] {
        return model()->cfgImage[relayWord] | model()->cfgImage[relayWord + 1] << 8;
    };
    QCOMPARE(inImage(), 0x0005);
    board->clearFrames();

    SysDialog menu(window.get());
    menu.show();
    // Armed before the button is clicked, because the click opens a modal dialog and comes back
    // only when that is closed.
    answerModal([&](QWidget *modal) {
        auto *test = qobject_cast<RelayTest *>(modal);
        QVERIFY2(test, "expected the relay test");
        // With the timer stopped, only the calls below advance the test and the number of writes
        // is exact.
        test->findChild<QTimer *>()->stop();   // ticked by hand
        for (int i = 0; i < 5; ++i)
            test->timeout();
        if (finish)
            test->findChild<QPushButton *>("closeButton")->click();
        else
            QTest::keyClick(test, Qt::Key_Escape);
    });
    menu.findChild<QPushButton *>("relayButton")->click();
    QVERIFY(menu.isHidden());

    QList<int> sent;
    for (const QByteArray &frame : frames(0x04)) {
        QCOMPARE(word(frame, 2), relayWord);
        sent << word(frame, 4);
    }
    // Odd ticks switch on the next relay and even ticks switch all off, so five ticks end with the
    // third relay, 0x04, still on.
    QList<int> expected{0x01, 0, 0x02, 0, 0x04};
    // The button sends a 0 before the user's word returns, giving 7 writes; Escape goes straight
    // to the user's word, giving 6.
    if (finish)
        expected << 0;
    expected << 0x0005;
    QCOMPARE(sent, expected);
    // The board, the image and so the next Save hold the user's relays again.
    QCOMPARE(word(board->cfg, relayWord), 0x0005);
    QCOMPARE(inImage(), 0x0005);
}

// Unplugging must lose only the connection: interface and Load stay, Save on the device disappears
// and scanning resumes, so a board plugged in later is found and read into the same layout.
void TestFixedConnect::usbBoardThatLeavesAndReturns()
{
    if (!bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(QList<int>{0x0101, 0x0100, 0x0200}[i]);
    auto device = std::make_unique<SimUsbDevice>(bus, board.get(), SimUsbDevice::Setup());
    QVERIFY(device->plug());

    window = std::make_unique<MainDialog>();
    QVERIFY(connectedAndRead(*window));
    QCOMPARE(frames(0x03, SimBoard::Frame::Usb).size(), 137);
    QLayout *interface = window->ui->scrollAreaWidgetContents->layout();

    device->unplug();
    QTRY_COMPARE_WITH_TIMEOUT(status(), QString("Disconnected"), 6000);
    QVERIFY(window->ui->butDevSave->isHidden());
    QVERIFY(DevIo::scanEnabled);
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QVERIFY(window->ui->butLoad->isEnabled());

    // Both boards log into the same object, so the first read's frames are dropped to let the
    // count below cover the second read alone.
    board->clearFrames();
    auto again = std::make_unique<SimUsbDevice>(bus, board.get(), SimUsbDevice::Setup());
    QVERIFY(again->plug());
    QVERIFY(connectedAndRead(*window));
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QCOMPARE(frames(0x03, SimBoard::Frame::Usb).size(), 137);
    // The two devices are locals and are destroyed when this function ends, before cleanup() runs,
    // so the window has to be closed ahead of them here.
    window.reset();
}

QTEST_MAIN(TestFixedConnect)
#include "tst_fixedconnect.moc"
