#include "boardsfixture.h"
#include "devvqfixed.h"
#include "modal.h"
#include "parbitmaskbutton.h"
#include "parstr.h"
#include "paru16.h"
#include "relaytest.h"
#include "sysdialog.h"
#include "systemflags.h"
#include "testbytes.h"
#include "ui_parstr.h"
#include "ui_paru16.h"
#include "ui_relaytest.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>

using namespace boards;

namespace {

const char changedBox[] = "Device changed|The device connected changed while this was open, so "
                          "nothing was done.";
const char loadBox[] = "Device changed|The device connected changed while the file was "
                       "chosen, so nothing was loaded.";
const char storeBox[] = "Device changed|The device connected changed while the question was "
                        "open, so the configuration was not stored on any device.";
const char setupBox[] = "Device changed|The device connected changed while the prompt was "
                        "open, so no machine setup was written.";
const char storeQuestion[] = "Save configuration to device memory?";

const QList<int> dynamicDevice{0x0101, 0x0200, 0x0001};
const QList<int> ccTalk{0x0242, 0x0100, 0xF202};
// The first generation's "Relay signal invert" and its marker word with the system flag.
constexpr int relayWord = 170;
constexpr int markerWord = 0x1FF4;
constexpr int firstGenerationReads = 137;
// What writes to a board over USB and UDP: memory, store, non-volatile memory, serial
// number, machine setup.
const QList<int> writeCodes{4, 5, 7, 8, 10};

// Group 1 of the dynamic device: a number of coin validator 2, and a text of the system
// controller.
quint32 numberUid(int item)
{
    return 1u << 30 | 0x02u << 24 | 1u << 20 | 2u << 12 | quint32(item);
}
const quint32 textUid = 1u << 30 | 0x07u << 24 | 15u << 20 | 1u << 12 | 12u;

QByteArray textRecord(const QByteArray &text)
{
    return u32(textUid) + u16(text.size()) + text;
}

// The board describes count numbers, valued from base on, and the text.
void describe(SimBoard *board, int base, int count = 4)
{
    for (int i = 1; i <= count; ++i)
        board->groups[0] << u32(numberUid(i)) + u16(0) + u16(1000) + u16(base + i);
    board->groups[0] << textRecord("text");
}

void press(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QAbstractButton *>(name);
    QVERIFY2(button, name);
    button->click();
}

void press(QMessageBox *box, QMessageBox::StandardButton which)
{
    QAbstractButton *button = box->button(which);
    QVERIFY(button);
    button->click();
}

// Runs a script on the modal dialogs that open while it exists: each dialog gets the
// first step still waiting that takes it, once, from the event loop (so that what a step
// opens is answered too). Every message box is recorded as "title|text"; one that no step
// takes gets its OK, or its Yes.
class Dialogs : public QObject
{
public:
    Dialogs()
    {
        connect(&poll, &QTimer::timeout, this, &Dialogs::check);
        poll.start(5);
    }

    template<typename T>
    void then(std::function<void(T *)> act, std::function<bool(T *)> takes = {})
    {
        steps.append({[takes](QWidget *w) {
                          auto *dialog = qobject_cast<T *>(w);
                          return dialog && (!takes || takes(dialog));
                      },
                      [act](QWidget *w) { act(static_cast<T *>(w)); }});
    }

    // The service menu's access prompt gets the code.
    void enterCode()
    {
        then<QInputDialog>(
            [](QInputDialog *prompt) {
                prompt->setTextValue("861");
                prompt->accept();
            },
            [](QInputDialog *prompt) { return prompt->labelText() == QLatin1String("pw:"); });
    }

    bool done() const { return steps.isEmpty(); }
    QStringList boxes;

private:
    struct Step
    {
        std::function<bool(QWidget *)> takes;
        std::function<void(QWidget *)> act;
    };

    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("vqSeen").toBool())
            return;
        modal->setProperty("vqSeen", true);
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box)
            boxes << box->windowTitle() + "|" + box->text();
        std::function<void(QWidget *)> act;
        for (int i = 0; i < steps.size() && !act; ++i) {
            if (steps[i].takes(modal))
                act = steps.takeAt(i).act;
        }
        if (!act && box) {
            act = [](QWidget *w) {
                auto *other = static_cast<QMessageBox *>(w);
                press(other, other->button(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes);
            };
        }
        if (!act)
            return;
        const QPointer<QWidget> open(modal);
        QTimer::singleShot(0, modal, [act, open] {
            if (open)
                act(open);
        });
    }

    QList<Step> steps;
    QTimer poll;
};

// One command that opens a dialog for the board connected first.
struct DialogCase
{
    QList<int> triple;
    // Answers the command's dialogs; the step that finds its dialog open for the first
    // board calls swap, then answers as the user would.
    std::function<void(Dialogs &, const std::function<void()> &swap, const QString &dump)>
        script;
    std::function<void(MainDialog *)> start;
    // The boxes that come up, the command's own among them.
    QStringList boxes;
};

} // namespace

Q_DECLARE_METATYPE(DialogCase)

// An action started for one board reaches that board or none: a dialog, a timer or a
// transfer started for a board acts on no other that comes meanwhile, nothing but its read
// reaches a board while it is read, one write runs at a time, and an edit that did not
// reach a board is not read over unasked.
class TestBoardSwap : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init();
    void cleanup() { closeAll(); }

    void dialogActsOnlyOnItsBoard_data();
    void dialogActsOnlyOnItsBoard();
    void relayTestLeavesTheUsersSetting_data();
    void relayTestLeavesTheUsersSetting();
    void nextBoardWaitsForTheFailedReadsBox();
    void loadsWriteKeepsTheLinkToItself_data();
    void loadsWriteKeepsTheLinkToItself();
    void editsOfASlowBoardGoOneAfterTheOther();
#ifndef VQ_USB_EDITION
    void secondUploadWaitsForTheFirst();
#endif

private:
    // Board first, read over USB, leaves; second comes in its place and is read.
    void swap();
    // The board connected was read: the interface takes input again.
    bool boardRead() const
    {
        return status() == connectedText && !reading()
               && window->ui->scrollAreaWidgetContents->isEnabled();
    }
    // The frames that write to board, from its from-th frame on.
    static QList<QByteArray> writesTo(const SimBoard *board, int from);
    template<typename T>
    T *editor() const
    {
        return window->ui->scrollAreaWidgetContents->findChild<T *>();
    }

    std::unique_ptr<QTemporaryDir> dir;
    SimBoard *first = nullptr;
    SimBoard *second = nullptr;
    SimUsbDevice *firstDevice = nullptr;
    // What the second board held and had received once it was read.
    SimBoard secondRead;
    int secondFrames = 0;
};

void TestBoardSwap::init()
{
    startClean();
    dir = std::make_unique<QTemporaryDir>();
    first = second = nullptr;
    firstDevice = nullptr;
    secondFrames = 0;
}

void TestBoardSwap::swap()
{
    firstDevice->unplug();
    scanSoon();
    QVERIFY(waitStatus(disconnectedText, 3 * UsbIo::scanPeriod));
    QVERIFY(plugUsb(second, 5));
    scanSoon();
    QVERIFY(QTest::qWaitFor(
        [this] {
            return !frames(second, 1, SimBoard::Frame::Usb).isEmpty()
                   && boardRead();
        },
        3 * UsbIo::scanPeriod));
    QMutexLocker lock(&second->mutex);
    secondRead.cfg = second->cfg;
    secondRead.nvm = second->nvm;
    secondRead.serial = second->serial;
    secondRead.machineSetup = second->machineSetup;
    secondRead.saves = second->saves;
    lock.unlock();
    secondFrames = second->frames().size();
}

QList<QByteArray> TestBoardSwap::writesTo(const SimBoard *board, int from)
{
    QList<QByteArray> found;
    const QList<QByteArray> all = board->received(SimBoard::Frame::Usb);
    for (int i = from; i < all.size(); ++i) {
        if (!all[i].isEmpty() && writeCodes.contains(quint8(all[i][0])))
            found << all[i];
    }
    return found;
}

void TestBoardSwap::dialogActsOnlyOnItsBoard_data()
{
    QTest::addColumn<DialogCase>("command");
    const auto serviceMenu = [](MainDialog *window) { window->sysMenu(); };

    QTest::newRow("system flag") << DialogCase{
        firstGeneration,
        [](Dialogs &d, const std::function<void()> &swap, const QString &) {
            d.enterCode();
            d.then<SysDialog>([](SysDialog *menu) { press(menu, "flagsButton"); });
            d.then<SystemFlags>([swap](SystemFlags *flags) {
                swap();
                press(flags, "closeButton");
            });
        },
        serviceMenu, {changedBox}};
    QTest::newRow("clear the non-volatile memory") << DialogCase{
        firstGeneration,
        [](Dialogs &d, const std::function<void()> &swap, const QString &) {
            d.enterCode();
            d.then<SysDialog>([swap](SysDialog *menu) {
                swap();
                press(menu, "clearNvmButton");
            });
        },
        serviceMenu, {changedBox}};
    QTest::newRow("serial number") << DialogCase{
        firstGeneration,
        [](Dialogs &d, const std::function<void()> &swap, const QString &) {
            d.enterCode();
            d.then<SysDialog>([](SysDialog *menu) { press(menu, "serialButton"); });
            d.then<QInputDialog>(
                [swap](QInputDialog *prompt) {
                    swap();
                    prompt->setTextValue("ABCDEFGHIJKLMNO");
                    prompt->accept();
                },
                [](QInputDialog *prompt) { return prompt->labelText().startsWith("sn:"); });
        },
        serviceMenu, {changedBox}};
    QTest::newRow("relay test") << DialogCase{
        firstGeneration,
        [this](Dialogs &d, const std::function<void()> &swap, const QString &) {
            d.enterCode();
            d.then<SysDialog>([](SysDialog *menu) { press(menu, "relayButton"); });
            d.then<RelayTest>([this, swap](RelayTest *test) {
                // Checked in a lambda of their own: one that fails still ends the test.
                [&] {
                    QVERIFY(QTest::qWaitFor(
                        [this] { return !writesTo(first, 0).isEmpty(); }, 3000));
                    swap();
                    // A few ticks with the second board read: none is for it.
                    QTest::qWait(1200);
                    QCOMPARE(test->findChild<QLabel *>("label")->text(),
                             QString("The device left, so the test has stopped."));
                }();
                press(test, "closeButton");
            });
        },
        serviceMenu, {}};
    QTest::newRow("load") << DialogCase{
        firstGeneration,
        [](Dialogs &d, const std::function<void()> &swap, const QString &dump) {
            d.then<QFileDialog>([swap, dump](QFileDialog *files) {
                swap();
                chooseFile(files, dump);
            });
        },
        [](MainDialog *window) { window->load(); }, {loadBox}};
    QTest::newRow("store") << DialogCase{
        firstGeneration,
        [](Dialogs &d, const std::function<void()> &swap, const QString &) {
            d.then<QMessageBox>(
                [swap](QMessageBox *question) {
                    swap();
                    press(question, QMessageBox::Yes);
                },
                [](QMessageBox *box) { return box->text() == QLatin1String(storeQuestion); });
        },
        [](MainDialog *window) { window->ui->butDevSave->click(); },
        {QString("Save|") + storeQuestion, storeBox}};
    QTest::newRow("machine setup") << DialogCase{
        dynamicDevice,
        [](Dialogs &d, const std::function<void()> &swap, const QString &) {
            d.then<QInputDialog>(
                [swap](QInputDialog *prompt) {
                    swap();
                    prompt->accept();
                },
                [](QInputDialog *prompt) {
                    return prompt->windowTitle() == QLatin1String("Machine setup");
                });
        },
        [](MainDialog *window) { window->hexDump(); }, {setupBox}};
    QTest::newRow("a program's relays") << DialogCase{
        ccTalk,
        [](Dialogs &d, const std::function<void()> &swap, const QString &) {
            d.then<QDialog>(
                [swap](QDialog *relays) {
                    swap();
                    relays->findChild<QPushButton *>("Sqr")->click();
                    relays->reject();
                },
                [](QDialog *dialog) {
                    return dialog->windowTitle() == QLatin1String("Select channels");
                });
        },
        [](MainDialog *window) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(
                window->ui->scrollAreaWidgetContents->findChild<ParBitmaskButton *>(),
                &release);
        },
        {changedBox}};
}

void TestBoardSwap::dialogActsOnlyOnItsBoard()
{
    QFETCH(DialogCase, command);
    VQ_REQUIRE_USB();
    const bool dynamic = command.triple == dynamicDevice;
    first = newBoard(command.triple, 7);
    second = newBoard(command.triple, 11);
    if (dynamic) {
        describe(first, 100);
        describe(second, 500);
        first->machineSetup.fill('\x11', 8);
        second->machineSetup.fill('\x22', 8);
    } else {
        // The first board has the system flag, the second not.
        first->cfg.replace(markerWord, 2, u16(0x8001));
        second->cfg.replace(markerWord, 2, u16(0x0001));
    }
    firstDevice = plugUsb(first, 4);
    QVERIFY(firstDevice);
    startWindow();
    QVERIFY(waitConnectedAndRead());
    // A dump of the first board, for Load.
    const QString dump = dir->filePath("first.bin");
    answerFileDialog(dump);
    window->save();
    QVERIFY(QFile::exists(dump));

    Dialogs dialogs;
    command.script(dialogs, [this] { swap(); }, dump);
    command.start(window.get());
    QVERIFY(dialogs.done());
    QVERIFY(secondFrames > 0);
    QCOMPARE(dialogs.boxes, command.boxes);

    // The second board got nothing, and holds what it held when it was read.
    QTest::qWait(100);
    QCOMPARE(writesTo(second, secondFrames), QList<QByteArray>());
    QMutexLocker lock(&second->mutex);
    QCOMPARE(second->cfg, secondRead.cfg);
    QCOMPARE(second->nvm, secondRead.nvm);
    QCOMPARE(second->serial, secondRead.serial);
    QCOMPARE(second->machineSetup, secondRead.machineSetup);
    QCOMPARE(second->saves, secondRead.saves);
    lock.unlock();
    QCOMPARE(first->saves, 0);
    // The window shows the second board's configuration as it was read.
    if (!dynamic) {
        auto *model = static_cast<DevVqFixed *>(DeviceCfg::current);
        QCOMPARE(word(QByteArray(reinterpret_cast<char *>(model->cfgImage), 8192), markerWord),
                 0x0001);
    }
}

void TestBoardSwap::relayTestLeavesTheUsersSetting_data()
{
    QTest::addColumn<bool>("overUsb");
    QTest::newRow("unplugged and plugged in again") << true;
    QTest::newRow("silent on UDP, then answering again") << false;
}

void TestBoardSwap::relayTestLeavesTheUsersSetting()
{
    QFETCH(bool, overUsb);
    if (overUsb)
        VQ_REQUIRE_USB();
    const SimBoard::Frame::Via via = overUsb ? SimBoard::Frame::Usb : SimBoard::Frame::Udp;
    SimBoard *board = newBoard(firstGeneration, 7);
    board->cfg.replace(relayWord, 2, u16(0x0015));
    SimUsbDevice *device = nullptr;
    SimUdp *udp = nullptr;
    if (overUsb) {
        device = plugUsb(board, 4);
        QVERIFY(device);
    } else {
        udp = serveUdp(board, "127.0.0.2");
        QVERIFY(udp);
    }
    startWindow();
    QVERIFY(waitConnectedAndRead());
    const auto relayWrites = [board, via](int from) {
        QList<int> values;
        const QList<QByteArray> all = board->received(via);
        for (int i = from; i < all.size(); ++i) {
            if (all[i].size() == 6 && quint8(all[i][0]) == 4 && word(all[i], 2) == relayWord)
                values << word(all[i], 4);
        }
        return values;
    };

    Dialogs dialogs;
    dialogs.enterCode();
    dialogs.then<SysDialog>([](SysDialog *menu) { press(menu, "relayButton"); });
    int back = 0;
    dialogs.then<RelayTest>([&](RelayTest *test) {
        // Checked in a lambda of their own: one that fails still ends the test.
        [&] {
            QVERIFY(QTest::qWaitFor([&] { return relayWrites(0).contains(0x01); }, 3000));
            // The board goes with a mask in force, and comes back while the test is open.
            if (overUsb) {
                device->unplug();
                scanSoon();
            } else {
                udp->setSilent(true);
            }
            QVERIFY(waitStatus(disconnectedText, 4 * UsbIo::scanPeriod));
            back = board->received(via).size();
            if (overUsb) {
                QVERIFY(plugUsb(board, 6));
            } else {
                udp->setSilent(false);
            }
            scanSoon();
            QVERIFY(QTest::qWaitFor(
                [&] { return boardRead() && reads(board, via) > firstGenerationReads; },
                3 * UsbIo::scanPeriod));
            QTest::qWait(1200);
        }();
        press(test, "closeButton");
    });
    window->sysMenu();
    QVERIFY(dialogs.done());

    // Since it came back the board got no mask, during its read or after: only the user's
    // setting, once it was read.
    QTest::qWait(100);
    QCOMPARE(relayWrites(back), QList<int>{0x0015});
    QCOMPARE(word(board->cfg, relayWord), 0x0015);
    auto *model = static_cast<DevVqFixed *>(DeviceCfg::current);
    QCOMPARE(model->cfgImage[relayWord] | model->cfgImage[relayWord + 1] << 8, 0x0015);
    QCOMPARE(dialogs.boxes, QStringList());
}

void TestBoardSwap::nextBoardWaitsForTheFailedReadsBox()
{
    VQ_REQUIRE_USB();
    first = newBoard(firstGeneration, 7);
    second = newBoard(firstGeneration, 11);
    first->addFault({SimBoard::Fault::NoReply, 3, 600, 1, 0, 0});
    firstDevice = plugUsb(first, 4);
    QVERIFY(firstDevice);

    Dialogs dialogs;
    int readsUnderTheBox = -1;
    dialogs.then<QMessageBox>(
        [&](QMessageBox *box) {
            // The first board leaves, and the second comes while the box is open.
            [&] {
                firstDevice->unplug();
                scanSoon();
                QVERIFY(waitStatus(disconnectedText, 3 * UsbIo::scanPeriod));
                QVERIFY(plugUsb(second, 5));
                scanSoon();
                QVERIFY(QTest::qWaitFor(
                    [&] { return !frames(second, 1, SimBoard::Frame::Usb).isEmpty(); },
                    3 * UsbIo::scanPeriod));
                QTest::qWait(300);
                readsUnderTheBox = reads(second, SimBoard::Frame::Usb);
            }();
            press(box, QMessageBox::Ok);
        },
        [](QMessageBox *box) { return box->text().contains("Load is incomplete"); });
    startWindow();
    QTRY_VERIFY_WITH_TIMEOUT(dialogs.done(), 4 * UsbIo::scanPeriod);
    QCOMPARE(readsUnderTheBox, 0);
    // Once the box is closed, the second board is read.
    QTRY_VERIFY_WITH_TIMEOUT(boardRead(), 5000);
    QCOMPARE(reads(second, SimBoard::Frame::Usb), firstGenerationReads);
    QCOMPARE(dialogs.boxes, QStringList{readFailedBox});
}

void TestBoardSwap::loadsWriteKeepsTheLinkToItself_data()
{
    QTest::addColumn<bool>("dynamic");
    QTest::newRow("the store button pressed") << false;
    QTest::newRow("a dynamic device's edit") << true;
}

void TestBoardSwap::loadsWriteKeepsTheLinkToItself()
{
    QFETCH(bool, dynamic);
    VQ_REQUIRE_USB();
    SimBoard *board = newBoard(dynamic ? dynamicDevice : firstGeneration, 7);
    // Six chunks of a write.
    if (dynamic)
        describe(board, 100, 60);
    QVERIFY(plugUsb(board, 4));
    startWindow();
    QVERIFY(waitConnectedAndRead());
    const QString dump = dir->filePath("dump.bin");
    answerFileDialog(dump);
    window->save();

    // In the middle of the Load's write, the user presses the store button, or an edit
    // of the dynamic device comes.
    const int from = board->received(SimBoard::Frame::Usb).size();
    std::atomic<bool> acted{false};
    board->observer = [&](const SimBoard::Frame &frame, const SimBoard::Answer &) {
        if (acted || frame.data.isEmpty() || quint8(frame.data[0]) != 4)
            return;
        acted = true;
        QMetaObject::invokeMethod(
            window.get(),
            [this, dynamic] {
                if (dynamic) {
                    QSpinBox *spin = editor<ParU16>()->form->spin;
                    spin->setValue(spin->value() + 1);
                } else {
                    window->ui->butDevSave->click();
                }
            },
            Qt::QueuedConnection);
    };
    Dialogs dialogs;
    answerFileDialog(dump);
    window->load();
    QTest::qWait(200);
    board->observer = nullptr;
    QVERIFY(acted);

    QList<QByteArray> writes = writesTo(board, from);
    if (!dynamic) {
        // Nothing was asked, nothing stored: the button waits for the write.
        QCOMPARE(dialogs.boxes, QStringList());
        QCOMPARE(board->saves, 0);
        QCOMPARE(writes.size(), firstGenerationReads);
        return;
    }
    // The whole configuration's stream first, then the edit's own.
    QString streams;
    for (const QByteArray &frame : writes)
        streams += QString::number(quint8(frame[2]));
    QCOMPARE(streams, "1" + QString(streams.size() - 2, '2') + "1");
    QVERIFY(streams.size() > 2);
}

void TestBoardSwap::editsOfASlowBoardGoOneAfterTheOther()
{
    SimBoard *board = newBoard(dynamicDevice, 7);
    describe(board, 100);
    QVERIFY(serveUdp(board, "127.0.0.2"));
    startWindow();
    QVERIFY(waitConnectedAndRead());
    // Every reply comes 25 ms late, and each edit of the text takes three chunks.
    board->addFault({SimBoard::Fault::Delay, 4, -1, -1, 0, 25});
    const int from = board->received(SimBoard::Frame::Udp).size();
    QLineEdit *text = editor<ParStr>()->ui->lineEdit;
    // Edits come faster than the board answers, each while the one before still waits.
    int edits = 0;
    for (int i = 1; i <= 8; ++i) {
        QTimer::singleShot(10 * i, text, [text, i, &edits] {
            text->setText(QString(150, QChar('a' + i)));
            text->setModified(true);
            emit text->editingFinished();
            ++edits;
        });
    }
    QTRY_COMPARE_WITH_TIMEOUT(edits, 8, 5000);
    QTest::qWait(1000);

    // Stream after stream, none started inside another; the board holds the last edit.
    QString streams;
    for (const QByteArray &frame : board->received(SimBoard::Frame::Udp).mid(from)) {
        if (frame.size() >= 4 && quint8(frame[0]) == 4)
            streams += QString::number(quint8(frame[2]));
    }
    QVERIFY(streams.size() >= 6);
    QCOMPARE(streams, QString("122").repeated(streams.size() / 3));
    QCOMPARE(board->dynWritten, textRecord(QByteArray(150, char('a' + 8))));
}

#ifndef VQ_USB_EDITION
void TestBoardSwap::secondUploadWaitsForTheFirst()
{
    SimBoard *board = newBoard({0x0100, 0xE000, 0}, 7);
    QVERIFY(serveBridge(board, "127.0.0.2", "WASH-A", "Gate"));
    startWindow();
    Modals passwords;
    passwords.passwords = QStringList{"s3cret"};
    QPushButton *gate = waitForButton("Gate");
    QVERIFY(gate);
    gate->click();
    QVERIFY(waitConnectedAndRead());
    QFile firmware(dir->filePath("update.efrm"));
    QVERIFY(firmware.open(QIODevice::WriteOnly));
    firmware.write(QByteArray(2400, '\x5A'));
    firmware.close();

    // Every frame's reply comes late: the second press comes in the middle of the upload.
    board->addFault({SimBoard::Fault::Delay, 0xEF, -1, -1, 0, 30});
    QPushButton *update = waitForButton("Update firmware");
    QVERIFY(update);
    // A second file dialog would open inside the first upload: it is counted and closed.
    int dialogsOpened = 0;
    QTimer::singleShot(150, update, [&] {
        QTimer::singleShot(100, [&] {
            if (auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                ++dialogsOpened;
                chooseFile(files, firmware.fileName());
            }
        });
        update->click();
    });
    answerFileDialog(firmware.fileName());
    update->click();
    QTRY_COMPARE_WITH_TIMEOUT(board->resets, 1, 5000);
    QTest::qWait(300);

    // One upload, frame after frame, then one reset.
    QCOMPARE(dialogsOpened, 0);
    QCOMPARE(board->firmware.size(), 1 + 10);
    QCOMPARE(board->firmware.mid(1).join(), QByteArray(2400, '\x5A'));
    QVERIFY(!QApplication::activeModalWidget());
}
#endif

QTEST_MAIN(TestBoardSwap)
#include "tst_boardswap.moc"
