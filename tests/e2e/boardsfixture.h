#pragma once

// What the tests of boards that come and go share: the real window of either program,
// simulated boards over UDP (each on an address of its own), emulated USB boards and,
// in the main program, boards behind network bridges; and an answerer for the message
// boxes and password dialogs that come up meanwhile.

#include "debuglines.h"
#include "devicecfg.h"
#include "maindialog.h"
#include "netguard.h"
#include "par.h"
#include "simboard.h"
#include "simudp.h"
#include "simusbbus.h"
#include "simusbdevice.h"
#include "ui_maindialog.h"
#include "usbio.h"
#ifndef VQ_USB_EDITION
#include "bridgedboard.h"
#include "devio.h"
#include "simbridge.h"
#include "tcpio.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

// Skips a test function of a BoardsTest unless the emulated USB bus works.
#define VQ_REQUIRE_USB()                                                                  \
    do {                                                                                  \
        if (!usbEmulated())                                                               \
            QSKIP("needs umockdev's preload library (run through ctest)");                \
    } while (false)

namespace boards {

#ifdef VQ_USB_EDITION
const char connectedText[] = "USB:Ok";
const char disconnectedText[] = "USB:Missing";
const char readFailedBox[] =
    "Load|USB error! Load is incomplete and current configuration corrupted.";
#else
const char connectedText[] = "Connected";
const char disconnectedText[] = "Disconnected";
const char readFailedBox[] =
    "Load|Device error! Load is incomplete and current configuration corrupted.";
#endif

const QByteArray probe("\x00\x00", 2);
const QByteArray identify("\x01\x00", 2);

// A first-generation board, and a board of the exchange family.
const QList<int> firstGeneration{0x0103, 0x0100, 0x0201};
const QList<int> exchange{0x0300, 0x0100, 0x0300};

// Answers every message box and password dialog that opens while it exists, and records
// each box as "title|text". A box gets its OK (or Yes) button; a password dialog the next
// of passwords, or a cancel once none is left. whileOpen runs once, with the next of
// them open, inside its event loop; the dialog is answered when it returns.
class Modals
{
public:
    Modals()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] { check(); });
        poll.start(5);
    }

    QStringList boxes;
    int passwordDialogs = 0;
    QStringList passwords;
    std::function<void()> whileOpen;

private:
    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("vqSeen").toBool())
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        auto *input = qobject_cast<QInputDialog *>(modal);
        if (!box && !input)
            return;
        modal->setProperty("vqSeen", true);
        if (box)
            boxes << box->windowTitle() + "|" + box->text();
        else
            ++passwordDialogs;
        const std::function<void()> hook = std::move(whileOpen);
        whileOpen = nullptr;
        const QPointer<QWidget> open(modal);
        // Outside this slot, so that what the hook opens is answered too.
        QTimer::singleShot(0, modal, [this, hook, open] {
            if (hook)
                hook();
            if (open)
                answer(open);
        });
    }

    void answer(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *button = box->button(QMessageBox::Ok);
            if (!button)
                button = box->button(QMessageBox::Yes);
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        auto *input = static_cast<QInputDialog *>(modal);
        if (passwords.isEmpty()) {
            input->reject();
            return;
        }
        input->setTextValue(passwords.takeFirst());
        input->accept();
    }

    QTimer poll;
};

// Base of the tests: boards and window, made and torn down per test function.
class BoardsTest : public QObject
{
protected:
    // For initTestCase(): the emulated bus must exist before the first libusb_init.
    void startBus()
    {
        VQ_REQUIRE_PRIVATE_NETWORK();
        bus = new SimUsbBus;
    }

    bool usbEmulated() const { return bus && bus->inMockEnvironment(); }

    // For init(): no model yet, and the window speaks English.
    void startClean()
    {
        DeviceCfg::first = nullptr;
        DeviceCfg::current = nullptr;
        QSettings(QDir::homePath() + "/vqConfigurator.ini", QSettings::IniFormat)
            .setValue("lang", "en");
    }

    // For cleanup(): the window goes before the boards it talks to.
    void closeAll()
    {
        window.reset();
#ifndef VQ_USB_EDITION
        bridges.clear();
        nobody.reset();
#endif
        udps.clear();
        for (const auto &device : devices) {
            if (device->plugged())
                device->unplug();
        }
        devices.clear();
        boards.clear();
        DeviceCfg::first = nullptr;
        DeviceCfg::current = nullptr;
    }

    void startWindow()
    {
        window = std::make_unique<MainDialog>();
        window->show();
    }

    // A board with this triple and memories of a pattern of its own.
    SimBoard *newBoard(const QList<int> &triple, int seed)
    {
        boards.push_back(std::make_unique<SimBoard>());
        SimBoard *board = boards.back().get();
        for (int i = 0; i < 3; ++i)
            board->triple[i] = quint16(triple.at(i));
        for (int i = 0; i < SimBoard::cfgSize; ++i)
            board->cfg[i] = char(i * seed + 1);
        for (int i = 0; i < SimBoard::nvmSize; ++i)
            board->nvm[i] = char(i + seed);
        return board;
    }

    // Serves board over UDP from address; null when the address cannot be taken.
    SimUdp *serveUdp(SimBoard *board, const QString &address)
    {
        udps.push_back(std::make_unique<SimUdp>(board));
        if (!udps.back()->start(QHostAddress(address)))
            return nullptr;
        return udps.back().get();
    }

    SimUsbDevice *plugUsb(SimBoard *board, int devnum,
                          const SimUsbDevice::Setup &base = SimUsbDevice::Setup())
    {
        SimUsbDevice::Setup setup = base;
        setup.devnum = devnum;
        devices.push_back(std::make_unique<SimUsbDevice>(bus, board, setup));
        if (!devices.back()->plug())
            return nullptr;
        return devices.back().get();
    }

#ifndef VQ_USB_EDITION
    // Serves board behind a network bridge on address, under its controller name and,
    // when given, the bridge board's own name (password "s3cret").
    SimBridge *serveBridge(SimBoard *board, const QString &address, const QString &name,
                           const QString &bridgeName = QString())
    {
        bridges.push_back(startBridgeFor(board, address, name, bridgeName));
        return bridges.back().get();
    }

    // Announces a controller at an address where nothing takes connections.
    bool announceNobody(const QString &name)
    {
        nobody = std::make_unique<QUdpSocket>();
        if (!nobody->bind(QHostAddress("127.0.0.9"), 10600))
            return false;
        const QByteArray answer = "DSCR" + name.toLatin1().leftJustified(8, '\0', true);
        return nobody->writeDatagram(answer, QHostAddress::LocalHost, TcpIo::linkPort)
               == answer.size();
    }

    // The buttons of the scroll area with this text.
    QList<QPushButton *> buttons(const QString &text) const
    {
        QList<QPushButton *> found;
        const auto all = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
            QString(), Qt::FindDirectChildrenOnly);
        for (QPushButton *button : all) {
            if (button->text() == text)
                found << button;
        }
        return found;
    }

    QPushButton *waitForButton(const QString &text, int timeout = 6000) const
    {
        if (!QTest::qWaitFor([&] { return !buttons(text).isEmpty(); }, timeout))
            return nullptr;
        return buttons(text).first();
    }

    // The probes a bridge's board has heard so far.
    static int probesHeard(const SimBoard *board)
    {
        return int(board->received(SimBoard::Frame::Udp).count("DSCR"));
    }
#endif

    // The buttons that choose a model offline, in the window's order.
    QList<QPushButton *> modelButtons() const
    {
        QList<QPushButton *> found;
        const auto all = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
            QString(), Qt::FindDirectChildrenOnly);
        for (QPushButton *button : all) {
            if (button->property("dev").isValid())
                found << button;
        }
        return found;
    }

    QString status() const { return window->ui->conStatus->text(); }
    bool storeShown() const { return !window->ui->butDevSave->isHidden(); }
    bool reading() const { return !window->ui->progressBar->isHidden(); }

    bool waitStatus(const QString &text, int timeout)
    {
        return QTest::qWaitFor([&] { return status() == text; }, timeout);
    }

    // The window found a board within timeout and has read it.
    bool waitConnectedAndRead(int timeout = 6000)
    {
        return waitStatus(connectedText, timeout)
               && QTest::qWaitFor([&] { return !reading(); }, 5000);
    }

    // The USB link scans at the next event processing, without waiting for its timer.
    void scanSoon() { QMetaObject::invokeMethod(window->usb, "scan", Qt::QueuedConnection); }

    // Runs until the USB link's scan timer has fired count times more.
    bool waitScans(int count)
    {
        int fired = 0;
        const QMetaObject::Connection counting = QObject::connect(
            window->usb->scanTimer, &QTimer::timeout, [&fired] { ++fired; });
        const bool done =
            QTest::qWaitFor([&] { return fired >= count; }, count * UsbIo::scanPeriod + 3000);
        QObject::disconnect(counting);
        return done;
    }

    // The frames of this command a board received over via (all frames for code -1).
    static QList<QByteArray> frames(const SimBoard *board, int code, SimBoard::Frame::Via via)
    {
        QList<QByteArray> found;
        for (const QByteArray &frame : board->received(via)) {
            if (code < 0 || (!frame.isEmpty() && quint8(frame[0]) == code))
                found << frame;
        }
        return found;
    }

    // The configuration reads a board got: command 3 over USB and UDP, 4 over TCP.
    static int reads(const SimBoard *board, SimBoard::Frame::Via via)
    {
        return int(frames(board, via == SimBoard::Frame::Tcp ? 4 : 3, via).size());
    }

    // Presses the store button and confirms: one exchange with the board.
    void store()
    {
        Modals yes;
        window->ui->butDevSave->click();
    }

    SimUsbBus *bus = nullptr;
    std::vector<std::unique_ptr<SimBoard>> boards;
    std::vector<std::unique_ptr<SimUdp>> udps;
    std::vector<std::unique_ptr<SimUsbDevice>> devices;
#ifndef VQ_USB_EDITION
    std::vector<std::unique_ptr<SimBridge>> bridges;
    std::unique_ptr<QUdpSocket> nobody;
#endif
    std::unique_ptr<MainDialog> window;
};

} // namespace boards
