#include "cfgpar.h"
#include "devcom2.h"
#include "devicecfg.h"
#include "devvqcontroler1_1.h"
#include "devvqfixed.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "paru16.h"
#include "parslider2.h"
#include "parslider2s.h"
#include "partext.h"
#include "simboard.h"
#include "simudp.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "testbytes.h"
#include "textslot.h"
#include "ui_maindialog.h"
#include "ui_parslider2.h"
#include "usbio.h"
#ifndef VQ_USB_EDITION
#include "bridgedboard.h"
#include "devesprelay.h"
#include "simbridge.h"
#include "tcpio.h"
#endif

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

#ifdef VQ_USB_EDITION
const char connectedText[] = "USB:Ok";
const char goneText[] = "USB:Missing";
#else
const char connectedText[] = "Connected";
const char goneText[] = "Disconnected";
#endif

const char deviceError[] =
#ifdef VQ_USB_EDITION
    "Load|USB error! Load is incomplete and current configuration corrupted.";
#else
    "Load|Device error! Load is incomplete and current configuration corrupted.";
#endif

// Title and text joined as Answerer records them. The whole string is compared, so a change of
// wording in the window has to be made here too.
const char question[] = "Read configuration|The configuration shown was changed since it was "
                        "chosen, loaded or saved. Reading the connected device replaces it.\n"
                        "Read the device now?";

// Group 1, a 16-bit number 0..1000 of the given area kind and instance.
quint32 numberUid(int kind, int instance, int item)
{
    // The item takes the low 12 bits, the instance the next 8 and the kind the next 4; kind 3,
    // instance 3, item 1 gives 0x42303001. Nothing is masked, so a kind above 15, an instance
    // above 255 or an item above 4095 would spill into the field above it.
    return 1u << 30 | 0x02u << 24 | quint32(kind) << 20 | quint32(instance) << 12
           | quint32(item);
}

// Answers every dialog that opens while it exists: a message box by the button given
// (Ok where the box has no such button), a file dialog with the path (empty: cancelled).
// Each message box is recorded as "title|text".
class Answerer : public QObject
{
public:
    explicit Answerer(QMessageBox::StandardButton button = QMessageBox::Yes,
                      const QString &path = QString())
        : button(button)
        , path(path)
    {
        connect(&poll, &QTimer::timeout, this, &Answerer::answer);
        // The timer also fires in the event loop that a modal dialog runs, which is how a dialog
        // gets answered while the test is blocked in the click that opened it.
        poll.start(5);
    }

    QStringList boxes;
    // Titles of the file dialogs, cancelled ones included. An empty list proves that none was
    // opened.
    QStringList files;
    QMessageBox::StandardButton button;
    // Read at the moment a dialog is answered, so a test can change it between two dialogs.
    QString path;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog can be the active modal one before it is on screen; it is then left for a later
        // tick.
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + "|" + box->text();
            QAbstractButton *b = box->button(button);
            if (!b)
                b = box->button(QMessageBox::Ok);
            // A box with neither button is rejected, so that its caller returns and the test does
            // not hang.
            if (b)
                b->click();
            else
                box->reject();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            files << dialog->windowTitle();
            if (path.isEmpty())
                dialog->reject();
            else
                chooseFile(dialog, path);
        }
    }

    // Stops with the Answerer: a dialog opened after its scope ends gets no answer from it.
    QTimer poll;
};

} // namespace

// A board is read before anything the window does reaches it; the interface follows
// the version of the board it shows and only what that board described; work done
// without a board is not read over without asking; the bridge board offers what it has.
class TestReadFirst : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothingReachesAnUnreadBoard_data();
    void nothingReachesAnUnreadBoard();
    void boardGetsTheLayoutOfItsVersion_data();
    void boardGetsTheLayoutOfItsVersion();
    void dynamicBoardShowsWhatItDescribed_data();
    void dynamicBoardShowsWhatItDescribed();
    void editedWorkIsNotReadOverUnasked_data();
    void editedWorkIsNotReadOverUnasked();
    void editsThatDidNotArriveAreAskedFor_data();
    void editsThatDidNotArriveAreAskedFor();
#ifndef VQ_USB_EDITION
    void bridgeBoardUploadAndCommands_data();
    void bridgeBoardUploadAndCommands();
#endif

private:
    void startWindow();
    void startUdp(const QList<int> &triple);
    bool plugUsb(const QList<int> &triple);
    void unplugUsb();
    void rescan();
    bool connected() const;
    bool readDone() const;
    QString status() const { return window->ui->conStatus->text(); }
    QPushButton *readButton() const { return window->findChild<QPushButton *>("butDevRead"); }
    QWidget *interface() const { return window->ui->scrollAreaWidgetContents; }
    QList<QByteArray> frames(int code) const;
    int writes() const;
    void store();
    void chooseOffline(int index);
    // Opens the section of an editor the way a user does.
    void openSection(QWidget *editor);
    // Presses the plus or minus of a number editor in its section.
    template<typename T>
    void press(T *editor, bool plus)
    {
        // A click reaches only a visible button, so the section is unfolded first.
        openSection(editor);
        QTest::mouseClick(plus ? editor->form->butPlus : editor->form->butMinus,
                          Qt::LeftButton);
    }
    template<typename T>
    T *editor(int id) const;
    QString writeDump(const QString &name);
#ifndef VQ_USB_EDITION
    void pressNetworkBoard(const QString &name);
#endif

    // Created once in initTestCase and shared by all rows; each simulated USB device is attached
    // to it.
    SimUsbBus *bus = nullptr;
    // Has to match the link in use: frames() and writes() look at this link alone and would report
    // nothing for traffic on another.
    SimBoard::Frame::Via via = SimBoard::Frame::Udp;
    // The simulated links are given a plain pointer to it, so it has to outlive them.
    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimUdp> udp;
    std::unique_ptr<SimUsbDevice> device;
#ifndef VQ_USB_EDITION
    std::unique_ptr<SimBridge> bridge;
#endif
    std::unique_ptr<MainDialog> window;
    // A folder of each row's own: no file dialog asks to overwrite.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestReadFirst::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
    // The emulated bus must exist before the first libusb_init.
    bus = new SimUsbBus;
}

void TestReadFirst::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    // The expected boxes and button texts are English, whatever language the settings held before.
    QSettings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat)
        .setValue("lang", "en");
    board = std::make_unique<SimBoard>();
    // Cut to a byte, the pattern repeats only after 256 bytes, as 13 is odd: byte 0 is 1, byte 1
    // is 14, byte 20 is 5. Data placed a few bytes off would therefore show.
    for (int i = 0; i < SimBoard::cfgSize; ++i)
        board->cfg[i] = char(i * 13 + 1);
    // What the tests edit: "Coin pulse jitter" and the first "After timeout A".
    board->cfg.replace(0, 2, u16(5));
    // Zero is the value at which minus tells the two layouts apart: an unsigned editor stays
    // there, a signed one goes to -1.
    board->cfg.replace(8048, 2, u16(0));
    via = SimBoard::Frame::Udp;
    dir = std::make_unique<QTemporaryDir>();
}

void TestReadFirst::cleanup()
{
    // The order matters: the window goes first, as its links talk to the simulated ones, and the
    // board goes last, as those point to it.
    window.reset();
    // A row that failed halfway can leave the device plugged; one that called unplugUsb has none
    // left.
    if (device && device->plugged())
        device->unplug();
    device.reset();
    udp.reset();
#ifndef VQ_USB_EDITION
    bridge.reset();
#endif
    board.reset();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestReadFirst::startWindow()
{
    window = std::make_unique<MainDialog>();
    window->show();
}

void TestReadFirst::startUdp(const QList<int> &triple)
{
    // The version is set before the board starts to answer, since the window chooses its model by
    // it.
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(triple[i]);
    udp = std::make_unique<SimUdp>(board.get());
    QVERIFY(udp->start());
    via = SimBoard::Frame::Udp;
    // Without a window there is nothing to rescan; one opened later finds the board by itself.
    if (window)
        rescan();
}

// Needs an open window, as it asks for a scan once the device is plugged. It returns false,
// without scanning, when the emulated bus does not take the device.
bool TestReadFirst::plugUsb(const QList<int> &triple)
{
    for (int i = 0; i < 3; ++i)
        board->triple[i] = quint16(triple[i]);
    device = std::make_unique<SimUsbDevice>(bus, board.get(), SimUsbDevice::Setup());
    via = SimBoard::Frame::Usb;
    if (!device->plug())
        return false;
    rescan();
    return true;
}

void TestReadFirst::unplugUsb()
{
    device->unplug();
    rescan();
    // The device object is kept until the window reports the board gone, so that the link does not
    // lose it while still using it.
    QTRY_COMPARE_WITH_TIMEOUT(status(), QString(goneText), 6000);
    device.reset();
}

// The link's next scan, without waiting for its timer.
void TestReadFirst::rescan()
{
    // Queued, so the scan starts from the event loop and not inside the caller; nothing has
    // happened yet when this returns.
    QMetaObject::invokeMethod(window->usb, "scan", Qt::QueuedConnection);
}

// Not a plain query: it runs the event loop for up to 6 seconds, and returns at once if the status
// already fits.
bool TestReadFirst::connected() const
{
    return QTest::qWaitFor([this] { return status() == QLatin1String(connectedText); }, 6000);
}

bool TestReadFirst::readDone() const
{
    // The bar is hidden before a read as well as after it, so the connection is waited for first.
    // A failed read also counts as done: the bar only tells that it has ended.
    return connected()
           && QTest::qWaitFor([this] { return window->ui->progressBar->isHidden(); }, 6000);
}

QList<QByteArray> TestReadFirst::frames(int code) const
{
    QList<QByteArray> found;
    for (const QByteArray &frame : board->received(via)) {
        // Frames shorter than two bytes are passed over, so a search for a code does not count
        // them.
        if (frame.size() >= 2 && quint8(frame[0]) == code)
            found << frame;
    }
    return found;
}

// Memory writes and stores the board received, over whichever link.
int TestReadFirst::writes() const
{
    int count = 0;
    for (const QByteArray &frame : board->received(via)) {
        // An empty frame gets -1, which matches no code.
        const int code = frame.isEmpty() ? -1 : quint8(frame[0]);
        // The codes depend on the link: 0x04 writes memory over UDP and USB but reads it over TCP,
        // where the write is 0x05. One list for both would count reads as writes.
        if (via == SimBoard::Frame::Tcp ? (code == 0x05 || code == 0x06 || code == 0x08)
                                        : (code == 0x04 || code == 0x05 || code == 0x07))
            ++count;
    }
    return count;
}

void TestReadFirst::store()
{
#ifdef VQ_USB_EDITION
    window->saveUsb();
#else
    window->saveOnDevice();
#endif
}

void TestReadFirst::chooseOffline(int index)
{
    // Only direct children are taken, so buttons inside sections do not shift the index.
    const auto buttons =
        interface()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    buttons.at(index)->click();
}

void TestReadFirst::openSection(QWidget *editor)
{
    QWidget *section = editor;
    // Climbs from the editor to the section around it. An editor outside any section needs no
    // opening.
    while (section && section->objectName() != QLatin1String("tabContents"))
        section = section->parentWidget();
    // A section already open is left alone, as another press on its button would fold it again.
    // isHidden() asks for the section's own state, whatever its parents are.
    if (!section || !section->isHidden())
        return;
    // The section's button stands just above it.
    QLayout *column = section->parentWidget()->layout();
    const int at = column->indexOf(section);
    if (auto *button = qobject_cast<QPushButton *>(column->itemAt(at - 1)->widget()))
        QTest::mouseClick(button, Qt::LeftButton);
}

// Matches type and id together, and null is a useful answer: the tests tell the layouts apart by
// which type of editor stands at 8048. The pointer holds only until the interface is rebuilt, so
// it is fetched again after each read.
template<typename T>
T *TestReadFirst::editor(int id) const
{
    for (T *e : interface()->findChildren<T *>()) {
        if (e->id == id)
            return e;
    }
    return nullptr;
}

// A first-generation dump of an image that differs from the board's.
QString TestReadFirst::writeDump(const QString &name)
{
    const QString path = dir->filePath(name);
    // The temporary model is built and destroyed between saving and restoring these pointers, so
    // the window's current model stays what it was.
    DeviceCfg *first = DeviceCfg::first;
    DeviceCfg *current = DeviceCfg::current;
    {
        DevVqControler1_1 model(nullptr);
        // Differs from the board's pattern in every byte: i * 13 + 1 less i * 3 is 10 * i + 1,
        // which is odd and so never a multiple of 256.
        for (int i = 0; i < DevVqFixed::imageSize; ++i)
            model.cfgImage[i] = char(i * 3);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            model.writeFile(file);
    }
    DeviceCfg::first = first;
    DeviceCfg::current = current;
    return path;
}

#ifndef VQ_USB_EDITION
void TestReadFirst::pressNetworkBoard(const QString &name)
{
    QPushButton *button = nullptr;
    // A failure here ends only this helper; the test itself goes on.
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (QPushButton *b : interface()->findChildren<QPushButton *>()) {
                if (b->text() == name)
                    button = b;
            }
            return button != nullptr;
        },
        6000));
    // The click can open the password dialog and not return until it is answered, so the answer
    // has to be arranged before this call.
    button->click();
}
#endif

void TestReadFirst::nothingReachesAnUnreadBoard_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("act");
    // While a slow board is read, the user presses plus, Store or Load.
    QTest::newRow("plus during the read") << "udp" << "plus";
    QTest::newRow("store during the read") << "udp" << "store";
    QTest::newRow("load during the read") << "udp" << "load";
    // A read fails; the window refuses edits and Store until the user reads again.
    QTest::newRow("failed read, read again") << "udp" << "fail";
#ifndef VQ_USB_EDITION
    QTest::newRow("failed read behind a bridge, read again") << "bridge" << "fail";
#endif
}

void TestReadFirst::nothingReachesAnUnreadBoard()
{
    QFETCH(QString, link);
    QFETCH(QString, act);
    const QString dump = writeDump("other.bin");
    const bool fail = act == QLatin1String("fail");
    if (fail) {
        SimBoard::Fault fault;
        // The read command is 0x04 over TCP and 0x03 on the other links.
        fault.command = link == QLatin1String("bridge") ? 0x04 : 0x03;
        fault.kind = SimBoard::Fault::WrongAddress;
        // 4020 is 67 blocks of 60 bytes into the image, so the read fails with part of the
        // configuration already replaced.
        fault.address = 4020;
        board->addFault(fault);
    }
    const QList<int> triple{0x0103, 0x0100, 0x0201};
#ifndef VQ_USB_EDITION
    if (link == QLatin1String("bridge")) {
        // startUdp is not called for a bridge, so the version is set here.
        for (int i = 0; i < 3; ++i)
            board->triple[i] = quint16(triple[i]);
        board->controllerName = "WASH-07";
        bridge = std::make_unique<SimBridge>(board.get());
        QVERIFY(bridge->start(QHostAddress("127.0.0.2")));
        via = SimBoard::Frame::Tcp;
    }
#endif
    // init leaves via at UDP, so this holds unless the bridge was started above. The board answers
    // before the window opens, and the window finds it by itself.
    if (via == SimBoard::Frame::Udp)
        startUdp(triple);

    // The user acts between two frames of the read, as events run there.
    Answerer answers(QMessageBox::Yes, dump);
    bool acted = false;
    int reads = 0;
    board->observer = [&](const SimBoard::Frame &frame, const SimBoard::Answer &) {
        // The count grows only for read requests, as the earlier conditions end the test first. It
        // equals 20 once, so the user acts once, well inside the 137 requests of a read.
        if (fail || frame.data.size() < 2 || quint8(frame.data[0]) != 0x03 || ++reads != 20)
            return;
        // The observer is called while the board handles a frame, so the action is put off to the
        // event loop, where a real click would arrive.
        QTimer::singleShot(0, [&] {
            // Records that the read was still running at that moment; without it the row would
            // pass even if the click came too late.
            acted = !window->ui->progressBar->isHidden();
            if (act == QLatin1String("plus"))
                press(editor<ParSlider2>(0), true);
            else if (act == QLatin1String("store"))
                QTest::mouseClick(window->ui->butDevSave, Qt::LeftButton);
            else if (act == QLatin1String("load"))
                QTest::mouseClick(window->ui->butLoad, Qt::LeftButton);
        });
    };
    startWindow();
#ifndef VQ_USB_EDITION
    if (via == SimBoard::Frame::Tcp)
        pressNetworkBoard("WASH-07");
#endif
    QVERIFY(readDone());
    // The observer refers to locals of this function and must not outlive them.
    board->observer = nullptr;
    QVERIFY(fail || acted);
    QCOMPARE(writes(), 0);
    QCOMPARE(board->saves, 0);
    // Load was refused before it asked for a file, not after.
    QVERIFY(answers.files.isEmpty());

    if (fail) {
        QCOMPARE(answers.boxes, QStringList{deviceError});
        // A failed read does not drop the connection: the window stays connected with everything
        // but the way to read again closed to the user.
        QCOMPARE(status(), QString(connectedText));
        QVERIFY(!interface()->isEnabled());
        QVERIFY(!window->ui->butLoad->isEnabled());
        QVERIFY(!window->ui->butDevSave->isEnabled());
        press(editor<ParSlider2>(0), true);
        // Goes straight to the window's method, past the disabled button, so the refusal has to be
        // in the method too.
        store();
        QCOMPARE(writes(), 0);
        QVERIFY(readButton());
        QVERIFY(readButton()->isVisible());
        QTest::mouseClick(readButton(), Qt::LeftButton);
        // The fault is used up by the first read, so this one goes through, and the list of boxes
        // does not grow.
        QVERIFY(readDone());
        QCOMPARE(answers.boxes, QStringList{deviceError});
        QVERIFY(readButton()->isHidden());
        QVERIFY(interface()->isEnabled());
        QVERIFY(window->ui->butDevSave->isEnabled());
    }
    // What the editor shows came from the board; the first edit goes from there.
    ParSlider2 *jitter = editor<ParSlider2>(0);
    // 5 is what init put at address 0; the loaded dump or an edit let through would show another
    // number.
    QCOMPARE(jitter->form->spin->value(), 5);
    press(jitter, true);
    QTRY_COMPARE(writes(), 1);
    const QByteArray written = board->received(via).last();
    // The address stands at byte 2 of the frame and the value in its last two bytes: one plus
    // takes the board's 5 to 6 at address 0.
    QCOMPARE(word(written, 2), 0);
    QCOMPARE(written.right(2), u16(6));
    QCOMPARE(board->cfg.left(2), u16(6));
}

// isSigned tells whether the timeout at 8048 may go below zero, startCredit whether an editor
// exists at 8030. Version 1.01 has neither, 1.02 only the start credit, 1.03 both.
void TestReadFirst::boardGetsTheLayoutOfItsVersion_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QList<int>>("triple");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<bool>("startCredit");
    const QList<int> v101{0x0101, 0x0100, 0x0201};
    const QList<int> v102{0x0102, 0x0100, 0x0201};
    const QList<int> v103{0x0103, 0x0100, 0x0202};
    // Offline the layout is the newest one.
    QTest::newRow("offline, then a 1.01 board") << "offline" << "udp" << v101 << false << false;
    QTest::newRow("offline, then a 1.02 board") << "offline" << "udp" << v102 << false << true;
    QTest::newRow("offline, then a 1.03 board") << "offline" << "udp" << v103 << true << true;
    QTest::newRow("a 1.03 board leaves, a 1.01 board comes")
        << "usb 1.03" << "usb" << v101 << false << false;
    QTest::newRow("a 1.01 board leaves, a 1.03 board comes")
        << "usb 1.01" << "usb" << v103 << true << true;
}

void TestReadFirst::boardGetsTheLayoutOfItsVersion()
{
    QFETCH(QString, before);
    QFETCH(QString, link);
    QFETCH(QList<int>, triple);
    QFETCH(bool, isSigned);
    QFETCH(bool, startCredit);
    if ((before != QLatin1String("offline") || link == QLatin1String("usb"))
        && !bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    Answerer answers;
    startWindow();
    if (before == QLatin1String("offline")) {
        chooseOffline(0);
    } else {
        QVERIFY(plugUsb(before.endsWith("1.03") ? QList<int>{0x0103, 0x0100, 0x0201}
                                                : QList<int>{0x0101, 0x0100, 0x0200}));
        QVERIFY(readDone());
        unplugUsb();
    }
    // Noted before the second board comes, to work out later whether its layout is the one already
    // shown.
    const bool wasSigned = editor<ParSlider2s>(8048) != nullptr;
    const bool hadStartCredit = editor<ParSlider2>(8030) != nullptr;
    // Becomes null when the section is deleted, which is how a rebuilt interface is told from a
    // reused one.
    QPointer<QWidget> firstSection = interface()->findChild<QWidget *>("tabContents");
    QVERIFY(firstSection);
    // From here on the record holds the second board's frames only, so exactly one read can be
    // counted.
    board->clearFrames();
    if (link == QLatin1String("udp"))
        startUdp(triple);
    else
        QVERIFY(plugUsb(triple));
    QVERIFY(readDone());
    QVERIFY(answers.boxes.isEmpty());
    QCOMPARE(frames(0x03).size(), 137);

    // The editors are those of the board's version.
    ParSlider2s *signedTimeout = editor<ParSlider2s>(8048);
    ParSlider2 *timeout = editor<ParSlider2>(8048);
    QCOMPARE(signedTimeout != nullptr, isSigned);
    QCOMPARE(timeout != nullptr, !isSigned);
    if (timeout) {
        QCOMPARE(timeout->form->spin->minimum(), 0);
        QCOMPARE(timeout->form->spin->maximum(), 1800);
    }
    QCOMPARE(editor<ParSlider2>(8030) != nullptr, startCredit);
    // A board of the layout shown is read into the same interface.
    const bool sameLayout = wasSigned == isSigned && hadStartCredit == startCredit;
    // From offline to 1.03 both flags stay true and the section must survive; from offline to 1.01
    // both change and it must be gone. The parent is checked as well, as a section taken out may
    // not be deleted yet.
    QCOMPARE(firstSection && firstSection->parentWidget() == interface(), sameLayout);
    QVERIFY(interface()->isEnabled());
    // The texts of an interface built anew are packed once, for the board's image.
    QCOMPARE(TextSlot::texts.size(), 64);

    // Minus on the board's 0 seconds: an unsigned timeout stays, a signed one goes below.
    if (timeout)
        press(timeout, false);
    else
        press(signedTimeout, false);
    QTest::qWait(50);
    const QList<QByteArray> sent = frames(0x04);
    if (isSigned) {
        QCOMPARE(sent.size(), 1);
        // After the first two bytes come the address and the value; 0xFFFF is -1 as a signed
        // 16-bit number.
        QCOMPARE(sent[0].mid(2), u16(8048) + u16(0xFFFF));
    } else {
        QVERIFY(sent.isEmpty());
    }
}

void TestReadFirst::dynamicBoardShowsWhatItDescribed_data()
{
    QTest::addColumn<QList<quint32>>("first");
    QTest::addColumn<QList<quint32>>("second");
    const quint32 coinA = numberUid(1, 2, 2);
    const quint32 coinB = numberUid(1, 2, 3);
    const quint32 hopper = numberUid(3, 3, 1);
    const quint32 buttons = numberUid(15, 3, 2);
    QTest::newRow("fewer items") << QList<quint32>{coinA, coinB, hopper, buttons}
                                 << QList<quint32>{coinB};
    // A parameter both boards describe keeps its place; new ones follow.
    QTest::newRow("other items") << QList<quint32>{coinA, hopper}
                                 << QList<quint32>{coinA, buttons};
}

void TestReadFirst::dynamicBoardShowsWhatItDescribed()
{
    QFETCH(QList<quint32>, first);
    QFETCH(QList<quint32>, second);
    // Each record holds the uid, the minimum 0, the maximum 1000 and the value, which is base plus
    // the position. The bases 100 and 200 tell whose value an editor shows.
    auto describe = [this](const QList<quint32> &uids, int base) {
        board->groups[0].clear();
        for (int i = 0; i < uids.size(); ++i)
            board->groups[0] << u32(uids[i]) + u16(0) + u16(1000) + u16(base + i);
        // A counter that the service menu would clear, in the first board only.
        board->groups[1].clear();
        if (base == 100)
            board->groups[1] << u32(2u << 30 | 0x06u << 24 | 0xF01000u | 1u) + u32(7);
    };
    if (!bus->inMockEnvironment())
        QSKIP("needs umockdev's preload library (run through ctest)");
    const QList<int> dynamic{0x0101, 0x0200, 0x0001};
    describe(first, 100);
    startWindow();
    QVERIFY(plugUsb(dynamic));
    QVERIFY(readDone());
    QCOMPARE(interface()->findChildren<ParU16 *>().size(), first.size());
    // The first board leaves before the second is described, so the window never meets a
    // half-changed description.
    unplugUsb();

    describe(second, 200);
    board->clearFrames();
    QVERIFY(plugUsb(dynamic));
    QVERIFY(readDone());

    // Shown: the editors and areas of what this board described, with its values.
    auto *model = qobject_cast<DevCom2 *>(DeviceCfg::current);
    QVERIFY(model);
    // Compared as maps from uid to value, so a missing editor, a left-over one and a stale value
    // all fail here, whatever the order on screen.
    QMap<quint32, int> shown;
    for (ParU16 *e : interface()->findChildren<ParU16 *>())
        shown.insert(quint32(e->par->uid), e->par->val);
    QMap<quint32, int> described;
    QSet<quint32> areas;
    for (int i = 0; i < second.size(); ++i) {
        described.insert(second[i], 200 + i);
        // Items of one area fall together in the set: items 2 and 3 of coin validator 2 give a
        // single entry.
        areas.insert(second[i] & quint32(CfgPar::areaMask));
    }
    QCOMPARE(shown, described);
    QCOMPARE(QSet<quint32>(model->tabs.keyBegin(), model->tabs.keyEnd()), areas);
    // The counter that only the first board described has the group number 2 in its top bits;
    // nothing of it may remain.
    QCOMPARE(CfgPar::host[2].firstPar, nullptr);

    // Saved: the dump holds this board's parameters only.
    const QString path = dir->filePath("dynamic.bin");
    // Length 8 takes in the zero byte that ends the seven letters; the records start right after
    // it.
    QByteArray expected("DevCom2", 8);
    for (int i = 0; i < second.size(); ++i)
        expected += u32(second[i]) + u16(200 + i);
    {
        // The block ends this Answerer before the next one starts; two alive at once would both
        // answer the same dialog.
        Answerer answers(QMessageBox::Ok, path);
        QTest::mouseClick(window->ui->butSave, Qt::LeftButton);
    }
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray dump = saved.readAll();
    QCOMPARE(dump.toHex(), expected.toHex());
    // Written: a Load sends this board's records and nothing of the first board's.
    QFile other(dir->filePath("both.bin"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    QByteArray both("DevCom2", 8);
    // In the second row the coin item stands in both lists, with 300 here and 400 below. The later
    // record must win, as only the values from 400 on are expected at the board.
    for (int i = 0; i < first.size(); ++i)
        both += u32(first[i]) + u16(300 + i);
    for (int i = 0; i < second.size(); ++i)
        both += u32(second[i]) + u16(400 + i);
    other.write(both);
    other.close();
    {
        Answerer answers(QMessageBox::Ok, other.fileName());
        QTest::mouseClick(window->ui->butLoad, Qt::LeftButton);
    }
    QByteArray records;
    for (int i = 0; i < second.size(); ++i)
        records += u32(second[i]) + u16(400 + i);
    // The whole byte string is compared, so one extra record, or another order, fails.
    QTRY_COMPARE(board->dynWritten.toHex(), records.toHex());
}

void TestReadFirst::editedWorkIsNotReadOverUnasked_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::newRow("chosen, unchanged") << "none" << int(QMessageBox::Yes) << false;
    QTest::newRow("edited, kept") << "edit" << int(QMessageBox::No) << true;
    QTest::newRow("edited, replaced") << "edit" << int(QMessageBox::Yes) << true;
    QTest::newRow("text edited, kept") << "text" << int(QMessageBox::No) << true;
    // Typed, the focus still in the field, when the board comes: an edit all the same.
    QTest::newRow("text typed, not taken yet") << "typed" << int(QMessageBox::Yes) << true;
    QTest::newRow("edited and saved") << "edit save" << int(QMessageBox::No) << false;
    QTest::newRow("loaded") << "load" << int(QMessageBox::No) << false;
    QTest::newRow("loaded and edited") << "load edit" << int(QMessageBox::No) << true;
}

void TestReadFirst::editedWorkIsNotReadOverUnasked()
{
    QFETCH(QString, work);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    const QString dump = writeDump("other.bin");
    const QString saved = dir->filePath("work.bin");
    startWindow();
    chooseOffline(0);
    {
        Answerer files(QMessageBox::Ok, dump);
        if (work.contains("load"))
            QTest::mouseClick(window->ui->butLoad, Qt::LeftButton);
        if (work.contains("edit"))
            press(editor<ParSlider2>(0), false);
        if (work.contains("text")) {
            ParText *line = editor<ParText>(284);
            openSection(line);
            auto *edit = line->findChild<QLineEdit *>("lineEdit");
            QTest::keyClicks(edit, "OFFLINE");
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (work.contains("typed")) {
            ParText *line = editor<ParText>(284);
            openSection(line);
            auto *edit = line->findChild<QLineEdit *>("lineEdit");
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            edit->setFocus();
            QVERIFY(edit->hasFocus());
            QTest::keyClicks(edit, "TYPED");
        }
        files.path = saved;
        if (work.contains("save"))
            QTest::mouseClick(window->ui->butSave, Qt::LeftButton);
    }
    auto *model = static_cast<DevVqFixed *>(DeviceCfg::current);
    const QByteArray offline(reinterpret_cast<char *>(model->cfgImage), DevVqFixed::imageSize);

    Answerer answers(QMessageBox::StandardButton(answer), saved);
    startUdp({0x0103, 0x0100, 0x0201});
    QVERIFY(connected());
    QTRY_VERIFY(window->ui->progressBar->isHidden());
    QCOMPARE(answers.boxes, asked ? QStringList{question} : QStringList());
    const bool kept = answer == QMessageBox::No && asked;
    QCOMPARE(frames(0x03).size(), kept ? 0 : 137);
    QCOMPARE(writes(), 0);
    if (!kept) {
        QCOMPARE(editor<ParSlider2>(0)->form->spin->value(), 5);
        QVERIFY(interface()->isEnabled());
        return;
    }

    // The work stays as it was, out of reach of edits, and is not asked about again.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(model->cfgImage), DevVqFixed::imageSize),
             offline);
    QVERIFY(!interface()->isEnabled());
    QVERIFY(readButton());
    QVERIFY(readButton()->isVisible());
    rescan();
    QTest::qWait(100);
    QCOMPARE(answers.boxes.size(), 1);
    // It can be saved, and the board read when the user says so.
    QVERIFY(window->ui->butSave->isEnabled());
    QTest::mouseClick(window->ui->butSave, Qt::LeftButton);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().mid(1000, 4000), offline.mid(1000, 4000));
    QTest::mouseClick(readButton(), Qt::LeftButton);
    QVERIFY(readDone());
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(frames(0x03).size(), 137);
    QCOMPARE(writes(), 0);
    QCOMPARE(editor<ParSlider2>(0)->form->spin->value(), 5);
    QVERIFY(interface()->isEnabled());
}

void TestReadFirst::editsThatDidNotArriveAreAskedFor_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("sent while the board answered") << false;
    QTest::newRow("sent while the board was silent") << true;
}

void TestReadFirst::editsThatDidNotArriveAreAskedFor()
{
    QFETCH(bool, silent);
    startWindow();
    startUdp({0x0103, 0x0100, 0x0201});
    QVERIFY(readDone());
    if (silent)
        udp->setSilent(true);
    for (int i = 0; i < UsbIo::udpMissedLimit; ++i)
        press(editor<ParSlider2>(0), false);
    {
        // A silent board is gone after its third missed reply, to stores as to edits.
        Answerer yes;
        udp->setSilent(true);
        while (status() != QLatin1String(goneText) && frames(0x05).size() < 3)
            store();
    }
    QTRY_COMPARE_WITH_TIMEOUT(status(), QString(goneText), 6000);

    udp->setSilent(false);
    Answerer answers(QMessageBox::Yes);
    rescan();
    QVERIFY(readDone());
    QCOMPARE(answers.boxes, silent ? QStringList{question} : QStringList());
    QCOMPARE(frames(0x03).size(), 2 * 137);
}

#ifndef VQ_USB_EDITION
void TestReadFirst::bridgeBoardUploadAndCommands_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("the bridge closes the connection during an upload") << "upload";
    QTest::newRow("save and store") << "commands";
}

void TestReadFirst::bridgeBoardUploadAndCommands()
{
    QFETCH(QString, act);
    bridge = startBridgeFor(board.get(), "127.0.0.2", "WASH-05", "Gate 5", "pass",
                            "2.7 build 12");
    QVERIFY(bridge);
    via = SimBoard::Frame::Tcp;
    startWindow();
    answerModal([](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY2(dialog, "expected the password dialog");
        dialog->setTextValue("pass");
        dialog->accept();
    });
    pressNetworkBoard("Gate 5");
    QVERIFY(connected());
    QVERIFY(qobject_cast<DevEspRelay *>(DeviceCfg::current));
    QPushButton *update = nullptr;
    for (QPushButton *b : interface()->findChildren<QPushButton *>()) {
        if (b->text() == "Update firmware")
            update = b;
    }
    QVERIFY(update);

    if (act == QLatin1String("upload")) {
        QFile file(dir->filePath("update.efrm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, '\x5A'));
        file.close();
        // The third data frame gets no answer: the bridge closes the connection instead.
        SimBoard::Fault silent;
        silent.kind = SimBoard::Fault::NoReply;
        silent.command = 0xEF;
        silent.after = 3;
        board->addFault(silent);
        int frames = 0;
        board->observer = [&](const SimBoard::Frame &frame, const SimBoard::Answer &) {
            if (frame.via == SimBoard::Frame::Tcp && quint8(frame.data.at(0)) == 0xEF
                && ++frames == 4)
                QTimer::singleShot(0, bridge.get(), &SimBridge::dropConnections);
        };
        Answerer answers(QMessageBox::Ok, file.fileName());
        QTest::mouseClick(update, Qt::LeftButton);
        board->observer = nullptr;
        QCOMPARE(answers.boxes, QStringList{"Firmware|Load failed"});
        QVERIFY(window->ui->progressBar->isHidden());
        QTRY_COMPARE(status(), QString(goneText));
        QCOMPARE(board->resets, 0);
        // The button answers again; with the board gone, with the same box.
        QTest::mouseClick(update, Qt::LeftButton);
        QCOMPARE(answers.boxes,
                 (QStringList{"Firmware|Load failed", "Firmware|Load failed"}));
        QVERIFY(window->ui->progressBar->isHidden());
        return;
    }

    // A model without a configuration offers neither Save nor Store.
    QVERIFY(!window->ui->butSave->isEnabled());
    QVERIFY(!window->ui->butDevSave->isEnabled());
    const QString path = dir->filePath("bridge.bin");
    Answerer answers(QMessageBox::Yes, path);
    window->save();
    window->saveOnDevice();
    QTest::qWait(50);
    QVERIFY(answers.boxes.isEmpty());
    QVERIFY(answers.files.isEmpty());
    QVERIFY(!QFile::exists(path));
    QVERIFY(frames(0x06).isEmpty());
}
#endif

QTEST_MAIN(TestReadFirst)
#include "tst_readfirst.moc"
