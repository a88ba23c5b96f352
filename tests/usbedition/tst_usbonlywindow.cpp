#include "devicecfg.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "par.h"
#include "simboard.h"
#include "simudp.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "testbytes.h"
#include "ui_maindialog.h"
#include "usbio.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The USB-only edition's main window: its model list, and boards that its one link
// opens by itself over UDP and emulated USB.
class TestUsbOnlyWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: initTestCase runs once before the tests, init and cleanup
    // run around each data row. A function ending in _data fills the table for the test of the
    // same name.
    void initTestCase();
    void init();
    void cleanup();

    void modelList_data();
    void modelList();
    void offlineChoice_data();
    void offlineChoice();
    void boardConnectsAndIsRead_data();
    void boardConnectsAndIsRead();
    void interfaceIsBuiltOnceWhileTheBoardStays_data();
    void interfaceIsBuiltOnceWhileTheBoardStays();
    void failedReadIsReported();
    void usbBoardLeavesAndReturns_data();
    void usbBoardLeavesAndReturns();
    void offlineInterfaceIsReadIntoOnConnection();
    void storeOnTheBoard_data();
    void storeOnTheBoard();

private:
    void setLanguage(const QString &lang);
    void startUdpBoard(const QList<int> &triple);
    bool plugUsbBoard(const QList<int> &triple);
    bool waitFor(const QString &text);
    QList<QByteArray> frames(int code, SimBoard::Frame::Via via) const;
    QList<QPushButton *> modelButtons() const;
    QPushButton *storeButton() const
    {
        return window->findChild<QPushButton *>("butUsbSave");
    }
    QString status() const { return window->ui->conStatus->text(); }

    // Created once in initTestCase and shared by all tests, unlike the objects below, which last
    // for one data row.
    SimUsbBus *bus = nullptr;
    // The UDP and USB front ends are built with a plain pointer to this board, so it has to
    // outlive both of them.
    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimUdp> udp;
    std::unique_ptr<SimUsbDevice> device;
    std::unique_ptr<MainDialog> window;
};

namespace {

// These must equal the texts that usbConnect() and usbDisconnect() pass to tr(), and the Bulgarian
// ones their translations, because the status label is compared as a whole.
const char okEn[] = "USB:Ok";
const char missingEn[] = "USB:Missing";
const QString okBg = QString::fromUtf8("USB:Свързан");
const QString missingBg = QString::fromUtf8("USB:Липсва");

QString okText(const QString &lang)
{
    return lang == QLatin1String("bg") ? okBg : QString(okEn);
}

QString missingText(const QString &lang)
{
    return lang == QLatin1String("bg") ? missingBg : QString(missingEn);
}

// In registry order, which modelList() checks. The first four double as the offline buttons, so
// offlineChoice() uses one index for both the button and the name.
const QStringList registered{"vqControler",        "vqControler ccTalk",
                             "vqControler Totalizer", "vqExchange",
                             "vqControler - Robo", "Dynamic Device"};

} // namespace

void TestUsbOnlyWindow::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // The emulated bus must exist before the first libusb_init.
    bus = new SimUsbBus;
}

void TestUsbOnlyWindow::init()
{
    // A window built by the previous row must not leave its models behind in these static
    // pointers.
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    // The settings file outlives a test, so a Bulgarian row would otherwise set the language of
    // the next one.
    setLanguage("en");
    board = std::make_unique<SimBoard>();
    // The pattern wraps at 256 and gives neighbouring bytes different values: 1, 14, 27 and so on,
    // with cfg[20] = 261 stored as 5.
    for (int i = 0; i < SimBoard::cfgSize; ++i)
        board->cfg[i] = char(i * 13 + 1);
    for (int i = 0; i < SimBoard::nvmSize; ++i)
        board->nvm[i] = char(i);
}

void TestUsbOnlyWindow::cleanup()
{
    // The window goes first, while the board its link may be using still exists. The board goes
    // last, after both front ends that point to it.
    window.reset();
    // A test may have unplugged the device itself, so its state is checked first.
    if (device && device->plugged())
        device->unplug();
    device.reset();
    udp.reset();
    board.reset();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestUsbOnlyWindow::setLanguage(const QString &lang)
{
    // The local QSettings object writes the value out when it is destroyed at the end of this
    // function, before any window is built.
    QSettings settings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat);
    settings.setValue("lang", lang);
}

void TestUsbOnlyWindow::startUdpBoard(const QList<int> &triple)
{
    // Expects exactly three words. They are set before the board goes on the network, so the first
    // identification already gets this triple.
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(triple[i]);
    udp = std::make_unique<SimUdp>(board.get());
    QVERIFY(udp->start());
}

// Hands the result back so that the caller's QVERIFY ends the test; a QVERIFY in here would only
// leave this helper.
bool TestUsbOnlyWindow::plugUsbBoard(const QList<int> &triple)
{
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(triple[i]);
    device = std::make_unique<SimUsbDevice>(bus, board.get(), SimUsbDevice::Setup());
    return device->plug();
}

bool TestUsbOnlyWindow::waitFor(const QString &text)
{
    // Both waits run the event loop, which the link's timers need. The text is awaited first, then
    // the hidden progress bar, so that frames are counted after the read has ended. If the text
    // never appears, the second wait is skipped.
    return QTest::qWaitFor([this, text] { return status() == text; }, 6000)
           && QTest::qWaitFor([this] { return window->ui->progressBar->isHidden(); }, 5000);
}

// Picks the frames that came over one transport and start with the given command byte, in the
// order board->received() gives them.
QList<QByteArray> TestUsbOnlyWindow::frames(int code, SimBoard::Frame::Via via) const
{
    QList<QByteArray> found;
    for (const QByteArray &frame : board->received(via)) {
        if (frame.size() >= 2 && quint8(frame[0]) == code)
            found << frame;
    }
    return found;
}

QList<QPushButton *> TestUsbOnlyWindow::modelButtons() const
{
    // Only direct children count, so buttons nested deeper in a model's interface are not taken
    // for model buttons.
    return window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        QString(), Qt::FindDirectChildrenOnly);
}

void TestUsbOnlyWindow::modelList_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("english") << "en";
    QTest::newRow("bulgarian") << "bg";
}

void TestUsbOnlyWindow::modelList()
{
    QFETCH(QString, lang);
    setLanguage(lang);
    window = std::make_unique<MainDialog>();
    window->show();

    QVERIFY(window->selectMode);
    QVERIFY(!DeviceCfg::current);
    QCOMPARE(status(), missingText(lang));
    // The object name is set by connectStoreButton(), so finding butUsbSave and no butDevSave
    // shows that the edition's own button was built.
    QVERIFY(storeButton());
    QVERIFY(!window->findChild<QPushButton *>("butDevSave"));
    QVERIFY(storeButton()->isHidden());

    // The six models in the order a board's triple is offered to them.
    QStringList models;
    for (DeviceCfg *m = DeviceCfg::first; m; m = m->nextModel)
        models << m->name();
    // Model names are translated, so the Bulgarian row can compare only their number.
    if (lang == QLatin1String("en"))
        QCOMPARE(models, registered);
    else
        QCOMPARE(models.size(), registered.size());

    // The first four are offered offline, with the models' own names.
    const QList<QPushButton *> buttons = modelButtons();
    // The last two registered models, "vqControler - Robo" and "Dynamic Device", get no button.
    QCOMPARE(buttons.size(), 4);
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons[i]->text(), models[i]);

    // One matching label is enough. The searched text begins at the colon, so it does not depend
    // on the translated word before it; 1.9.0 comes from the Edition version constants.
    bool versionShown = false;
    for (QLabel *label : window->ui->scrollAreaWidgetContents->findChildren<QLabel *>())
        versionShown |= label->text().contains(":1.9.0<br>");
    QVERIFY(versionShown);

    // One link, the USB-only one; no bridge link next to it.
    QCOMPARE(window->findChildren<UsbIo *>().size(), 1);
    QCOMPARE(window->findChildren<UsbIo *>().first(), window->usb);
    // Comparing the class name as text needs no declaration of TcpIo here.
    for (QObject *child : window->findChildren<QObject *>())
        QVERIFY2(qstrcmp(child->metaObject()->className(), "TcpIo") != 0, "a bridge link");
    // No model accepts the newer totalizer: the registry says so and chooses none.
    QVERIFY(!DeviceCfg::isVerCompatible(0x0304, 0x0100, 0x0201));
    QVERIFY(!DeviceCfg::current);
}

void TestUsbOnlyWindow::offlineChoice_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < 4; ++i)
        QTest::newRow(qPrintable(registered[i])) << i;
}

void TestUsbOnlyWindow::offlineChoice()
{
    QFETCH(int, index);
    window = std::make_unique<MainDialog>();
    window->show();
    QVERIFY(!window->ui->butLoad->isEnabled());
    QPushButton *button = modelButtons().at(index);
    // The button carries its model as a void pointer in the "dev" property. It is read before the
    // click, since choosing a model removes these buttons.
    auto *chosen = static_cast<DeviceCfg *>(button->property("dev").value<void *>());
    button->click();

    // The click runs the slot directly, so the result can be checked without waiting.
    QCOMPARE(DeviceCfg::current, chosen);
    QCOMPARE(chosen->name(), registered[index]);
    QVERIFY(!window->selectMode);
    QVERIFY(window->ui->butLoad->isEnabled());
    QVERIFY(window->ui->butSave->isEnabled());
    QCOMPARE(status(), QString(missingEn));
    QVERIFY(storeButton()->isHidden());
    // Buttons of the built interface may remain, but none may still carry a model.
    for (QPushButton *b : modelButtons())
        QVERIFY(!b->property("dev").isValid());
    QVERIFY(!window->ui->scrollAreaWidgetContents->findChildren<Par *>().isEmpty());
}

void TestUsbOnlyWindow::boardConnectsAndIsRead_data()
{
    QTest::addColumn<bool>("overUsb");
    QTest::addColumn<QList<int>>("triple");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("lang");
    QTest::newRow("udp first generation")
        << false << QList<int>{0x0102, 0x0100, 0x0201} << "vqControler" << "en";
    QTest::newRow("udp ccTalk, bulgarian")
        << false << QList<int>{0x0201, 0x0100, 0x3201} << "vqControler ccTalk" << "bg";
    // 0x0303 is the edition's totalizerVersion, the top of the accepted range; the last row's
    // 0x0300 is its bottom.
    QTest::newRow("udp totalizer 0x0303")
        << false << QList<int>{0x0303, 0x0100, 0x0201} << "vqControler Totalizer" << "en";
    // The first two words equal those of the last row, the totalizer; only the third, 0x0300
    // against 0x00C9, tells the two models apart.
    QTest::newRow("udp exchange")
        << false << QList<int>{0x0300, 0x0100, 0x0300} << "vqExchange" << "en";
    QTest::newRow("udp robo")
        << false << QList<int>{0x0100, 0x0100, 0x0400} << "vqControler - Robo" << "en";
    QTest::newRow("usb first generation")
        << true << QList<int>{0x0101, 0x0100, 0x0200} << "vqControler" << "en";
    QTest::newRow("usb totalizer, bulgarian")
        << true << QList<int>{0x0300, 0x0100, 0x00C9} << "vqControler Totalizer" << "bg";
}

void TestUsbOnlyWindow::boardConnectsAndIsRead()
{
    QFETCH(bool, overUsb);
    QFETCH(QList<int>, triple);
    QFETCH(QString, model);
    QFETCH(QString, lang);
    if (overUsb && !bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    setLanguage(lang);
    if (overUsb)
        QVERIFY(plugUsbBoard(triple));
    else
        startUdpBoard(triple);
    window = std::make_unique<MainDialog>();
    QVERIFY(waitFor(okText(lang)));

    // Text compared in English: the model's name is translated too.
    QCoreApplication::removeTranslator(window->translator);
    QCOMPARE(DeviceCfg::current->name(), model);
    QVERIFY(!window->selectMode);
    // isHidden() reports the widget's own state, so it works although this test never shows the
    // window; isVisible() would be false for any child of it.
    QVERIFY(!storeButton()->isHidden());
    QVERIFY(window->ui->butLoad->isEnabled());
    for (QPushButton *b : modelButtons())
        QVERIFY(!b->property("dev").isValid());

    const SimBoard::Frame::Via via = overUsb ? SimBoard::Frame::Usb : SimBoard::Frame::Udp;
    const QList<QByteArray> reads = frames(0x03, via);
    // The configuration is read in chunks of 60 bytes: 136 * 60 = 8160, and a last chunk of 32 at
    // offset 8160 makes 8192. Word 2 of a frame is the offset, word 4 the length.
    QCOMPARE(reads.size(), 137);
    for (int i = 0; i < reads.size(); ++i) {
        QCOMPARE(word(reads[i], 2), i * 60);
        QCOMPARE(word(reads[i], 4), i < 136 ? 60 : 32);
    }
    // The non-volatile word at 232 of the first generation, ccTalk and totalizer follows.
    const bool nvmWord = !model.endsWith("Robo") && model != "vqExchange";
    const QList<QByteArray> nvmReads = frames(0x06, via);
    QCOMPARE(nvmReads.size(), nvmWord ? 4 : 3);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{word(nvmReads[2], 2), word(nvmReads[2], 4)}), (QList<int>{120, 8}));
    if (nvmWord)
        QCOMPARE((QList<int>{word(nvmReads[3], 2), word(nvmReads[3], 4)}), (QList<int>{232, 2}));
    // The resynchronisation after the read sends nothing.
    QVERIFY(frames(0x04, via).isEmpty());
    QVERIFY(frames(0x07, via).isEmpty());
}

void TestUsbOnlyWindow::interfaceIsBuiltOnceWhileTheBoardStays_data()
{
    QTest::addColumn<bool>("overUsb");
    QTest::newRow("udp") << false;
    QTest::newRow("usb") << true;
}

// In the USB row, scan() meets the bus number and address of the open board and returns at once,
// so no signal is sent and nothing is rebuilt.
void TestUsbOnlyWindow::interfaceIsBuiltOnceWhileTheBoardStays()
{
    QFETCH(bool, overUsb);
    if (overUsb && !bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    const QList<int> triple{0x0102, 0x0100, 0x0201};
    if (overUsb)
        QVERIFY(plugUsbBoard(triple));
    else
        startUdpBoard(triple);
    window = std::make_unique<MainDialog>();
    // The spies miss nothing: createLinks() puts the first scan on a timer, which cannot fire
    // before waitFor() runs the event loop.
    QSignalSpy connections(window->usb, SIGNAL(connected()));
    QSignalSpy losses(window->usb, SIGNAL(disconnected()));
    QVERIFY(waitFor(okEn));
    // The layout's address stands for the interface: the same pointer and the same number of
    // editors later mean it was not rebuilt.
    QLayout *interface = window->ui->scrollAreaWidgetContents->layout();
    const int editors = window->ui->scrollAreaWidgetContents->findChildren<Par *>().size();
    // Without this, the later comparison could pass with 0 editors on both sides.
    QVERIFY(editors > 0);

    // Discovery goes on without a scan flag; the board that stays is neither probed
    // nor read again.
    board->clearFrames();
    QTest::qWait(4500);   // longer than one scan period
    QCOMPARE(connections.size(), 1);
    QCOMPARE(losses.size(), 0);
    QCOMPARE(status(), QString(okEn));
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QCOMPARE(window->ui->scrollAreaWidgetContents->findChildren<Par *>().size(), editors);
    QVERIFY(board->frames().isEmpty());
}

void TestUsbOnlyWindow::failedReadIsReported()
{
    startUdpBoard({0x0102, 0x0100, 0x0201});
    SimBoard::Fault fault;
    fault.kind = SimBoard::Fault::NoReply;
    fault.command = 0x03;
    // 4020 = 67 * 60 is the start of a chunk in the middle of the read, so there are chunks both
    // before and after the one left unanswered.
    fault.address = 4020;
    board->addFault(fault);

    QString title;
    QString text;
    // Arranged before the window exists, because the box opens while the wait below runs the event
    // loop. The two strings are filled in then, which is why the text is polled.
    answerMessageBox(QMessageBox::Ok, &title, &text);
    window = std::make_unique<MainDialog>();
    QTRY_COMPARE_WITH_TIMEOUT(
        text, QString("USB error! Load is incomplete and current configuration corrupted."),
        8000);
    QCOMPARE(title, QString("Load"));
    // The read goes on past the lost chunk, and nothing is written back.
    QCOMPARE(frames(0x03, SimBoard::Frame::Udp).size(), 137);
    QCOMPARE(frames(0x06, SimBoard::Frame::Udp).size(), 4);
    QVERIFY(frames(0x04, SimBoard::Frame::Udp).isEmpty());
    // A failed read does not count as a lost board: the link stays up and storing stays possible.
    QCOMPARE(status(), QString(okEn));
    QVERIFY(!storeButton()->isHidden());
}

void TestUsbOnlyWindow::usbBoardLeavesAndReturns_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("english") << "en";
    QTest::newRow("bulgarian") << "bg";
}

void TestUsbOnlyWindow::usbBoardLeavesAndReturns()
{
    QFETCH(QString, lang);
    if (!bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    setLanguage(lang);
    QVERIFY(plugUsbBoard({0x0303, 0x0100, 0x0201}));
    window = std::make_unique<MainDialog>();
    QVERIFY(waitFor(okText(lang)));
    DeviceCfg *model = DeviceCfg::current;
    QLayout *interface = window->ui->scrollAreaWidgetContents->layout();

    device->unplug();
    // Nothing announces the removal to the window; the next scan no longer lists the open board
    // and closes it. The wait is longer than one scan period.
    QVERIFY(waitFor(missingText(lang)));
    QVERIFY(storeButton()->isHidden());
    // Losing the board changes only the status and the store button. The chosen model and its
    // interface stay, so the user can go on working offline.
    QCOMPARE(DeviceCfg::current, model);
    QVERIFY(!window->selectMode);
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    QVERIFY(window->ui->butLoad->isEnabled());

    // The next scan finds it again and reads it into the same interface.
    board->clearFrames();
    // A new device is put in front of the same SimBoard, so the triple and the contents are
    // unchanged.
    device = std::make_unique<SimUsbDevice>(bus, board.get(), SimUsbDevice::Setup());
    QVERIFY(device->plug());
    QVERIFY(waitFor(okText(lang)));
    QVERIFY(!storeButton()->isHidden());
    QCOMPARE(DeviceCfg::current, model);
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    // The frames were cleared after the unplugging, so 137 is one complete second read and not the
    // sum of both.
    QCOMPARE(frames(0x03, SimBoard::Frame::Usb).size(), 137);
}

void TestUsbOnlyWindow::offlineInterfaceIsReadIntoOnConnection()
{
    if (!bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    window = std::make_unique<MainDialog>();
    // No events have run since the window was built, so the model is chosen before the first scan.
    modelButtons().at(1)->click();   // ccTalk, offline
    DeviceCfg *chosen = DeviceCfg::current;
    QLayout *interface = window->ui->scrollAreaWidgetContents->layout();

    // The chosen model stays and judges the board alone; this board's equipment is that
    // of the offline triple, so it shares its interface.
    QVERIFY(plugUsbBoard({0x0242, 0x0100, 0x9202}));
    QVERIFY(waitFor(okEn));
    QCOMPARE(DeviceCfg::current, chosen);
    QCOMPARE(window->ui->scrollAreaWidgetContents->layout(), interface);
    // Connecting to an interface built offline still reads the whole configuration, just as when
    // the board comes first.
    QCOMPARE(frames(0x03, SimBoard::Frame::Usb).size(), 137);
}

void TestUsbOnlyWindow::storeOnTheBoard_data()
{
    QTest::addColumn<int>("answer");
    // Expected saves for one question; the test asks twice and expects double.
    QTest::addColumn<int>("saves");
    QTest::newRow("no") << int(QMessageBox::No) << 0;
    QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
}

void TestUsbOnlyWindow::storeOnTheBoard()
{
    QFETCH(int, answer);
    QFETCH(int, saves);
    startUdpBoard({0x0201, 0x0100, 0x0202});
    window = std::make_unique<MainDialog>();
    QVERIFY(waitFor(okEn));
    QString title;
    QString text;
    // Has to come before the click, which returns only after the box has been answered. The title
    // and text can therefore be compared at once.
    answerMessageBox(QMessageBox::StandardButton(answer), &title, &text);
    storeButton()->click();
    QCOMPARE(title, QString("Save"));
    QCOMPARE(text, QString("Save configuration to device memory?"));
    QCOMPARE(board->saves, saves);
    // Counted on both sides: the board's own counter and the 0x05 frames it received must agree,
    // and "no" must send none.
    QCOMPARE(frames(0x05, SimBoard::Frame::Udp).size(), saves);

    // The slot itself asks too.
    answerMessageBox(QMessageBox::StandardButton(answer));
    window->saveUsb();
    // The counter runs on from the click above: 2 after two "yes" answers, 0 after two "no".
    QCOMPARE(board->saves, 2 * saves);
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestUsbOnlyWindow)
#include "tst_usbonlywindow.moc"
