// The USB-only edition's own parts of the main window: its one link, which opens boards
// by itself, its status texts and store button, and the slots named after them. The main
// program's counterparts are in app/maindialoglinks.cpp.
#include "maindialog.h"

#include "devicecfg.h"
#include "usbio.h"

#include <QPushButton>
#include <QTimer>

void MainDialog::connectStoreButton(QPushButton *button)
{
    button->setObjectName("butUsbSave");
    connect(button, &QAbstractButton::clicked, this, &MainDialog::saveUsb);
}

void MainDialog::connectModelButton(QPushButton *button)
{
    connect(button, &QAbstractButton::clicked, this, &MainDialog::selectDevice);
}

void MainDialog::createLinks()
{
    usbDisconnect();

    usb = new UsbIo(this);
    connect(usb, &UsbIo::connected, this, &MainDialog::usbConnect);
    connect(usb, &UsbIo::disconnected, this, &MainDialog::usbDisconnect);
    // The window, not the link, schedules the first scan.
    QTimer::singleShot(UsbIo::firstScanDelay, usb, &UsbIo::scan);
}

void MainDialog::disconnectLinks()
{
    if (usb)
        usb->disconnect(this);
}

void MainDialog::abandonLinks()
{
    usb->abandon();
}

BoardIo *MainDialog::currentLink() const
{
    return usb;
}

bool MainDialog::readModel(QProgressBar *bar)
{
    return DeviceCfg::current->usbRead(bar);
}

void MainDialog::writeModel(QProgressBar *bar)
{
    DeviceCfg::current->usbWrite(bar);
}

void MainDialog::writeModelText(QProgressBar *bar, int count)
{
    DeviceCfg::current->usbWriteText(bar, count);
}

void MainDialog::selectDevice()
{
    selectModel(modelOf(sender()));
}

void MainDialog::saveUsb()
{
    saveOnBoard();
}

void MainDialog::usbConnect()
{
    boardConnected(tr("USB:Ok"));
}

void MainDialog::usbDisconnect()
{
    boardGone(tr("USB:Missing"));
}
