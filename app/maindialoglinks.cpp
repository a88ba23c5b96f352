// The main program's own parts of the main window: its USB and network links, the boards
// they find, the bridge board's model and the slots named after them. The USB-only
// edition has its own in their place (usbedition/maindialogusb.cpp).
#include "maindialog.h"
#include "ui_maindialog.h"

#include "devesprelay.h"
#include "devicecfg.h"
#include "tcpio.h"
#include "usbio.h"

#include <QBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVector>

namespace {

// More than the name fields of a discovery answer can carry.
constexpr int maxShownName = 32;

bool hidesOrMoves(uint point)
{
    // Control and format characters (among them every bidirectional mark, embedding,
    // override and isolate), line breaks and broken surrogates.
    switch (QChar::category(point)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Anyone on the network names the boards: a name is shown as the characters it has,
// on one line, in its own order, never as a keyboard shortcut.
QString buttonText(const QString &name)
{
    QVector<uint> points = name.toUcs4();
    const bool cut = points.size() > maxShownName;
    if (cut)
        points.resize(maxShownName - 1);
    QString text;
    for (uint point : qAsConst(points)) {
        if (point == '&')
            text += QLatin1String("&&");
        else if (hidesOrMoves(point))
            text += QChar(QChar::ReplacementCharacter);
        else
            text += QString::fromUcs4(&point, 1);
    }
    if (cut)
        text += QChar(0x2026);
    return text;
}

} // namespace

void MainDialog::connectStoreButton(QPushButton *button)
{
    connect(button, &QAbstractButton::clicked, this, &MainDialog::saveOnDevice);
}

void MainDialog::connectModelButton(QPushButton *button)
{
    connect(button, &QAbstractButton::clicked, this, &MainDialog::selectControls);
}

void MainDialog::createLinks()
{
    new DevEspRelay(this);

    devDisconnect();

    usb = new UsbIo(this);
    io = usb;
    connect(usb, &UsbIo::newDevice, this, &MainDialog::detectedDeviceUsb);
    connect(usb, &UsbIo::connected, this, &MainDialog::devConnect);
    connect(usb, &UsbIo::disconnected, this, &MainDialog::devDisconnect);

    tcp = new TcpIo(this);
    tcp->dialogParent = this;
    connect(tcp, &TcpIo::newDevice, this, &MainDialog::detectedDeviceTcp);
    connect(tcp, &TcpIo::connected, this, &MainDialog::devConnect);
    connect(tcp, &TcpIo::disconnected, this, &MainDialog::devDisconnect);
}

void MainDialog::disconnectLinks()
{
    if (usb)
        usb->disconnect(this);
    if (tcp)
        tcp->disconnect(this);
}

void MainDialog::abandonLinks()
{
    usb->abandon();
    tcp->abandon();
}

BoardIo *MainDialog::currentLink() const
{
    return io;
}

bool MainDialog::readModel(QProgressBar *bar)
{
    return DeviceCfg::current->devRead(bar);
}

void MainDialog::writeModel(QProgressBar *bar)
{
    DeviceCfg::current->devWrite(bar);
}

void MainDialog::writeModelText(QProgressBar *bar, int count)
{
    DeviceCfg::current->devWriteText(bar, count);
}

void MainDialog::selectControls()
{
    selectModel(modelOf(sender()));
}

void MainDialog::saveOnDevice()
{
    saveOnBoard();
}

void MainDialog::detectedDeviceUsb(QString, int id)
{
    usb->open(id);
}

void MainDialog::detectedDeviceTcp(QString name, int id)
{
    // A board is announced at each of its answers: one button per board, made again
    // once the old one has gone with the model list.
    const auto shown = ui->scrollAreaWidgetContents->findChildren<QPushButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    for (const QPushButton *other : shown) {
        const QVariant uid = other->property("uid");
        if (uid.isValid() && uid.toInt() == id)
            return;
    }
    auto *button = new QPushButton(buttonText(name), ui->scrollAreaWidgetContents);
    button->setProperty("uid", id);
    connect(button, &QAbstractButton::clicked, this, &MainDialog::openDevice);
    // Newer boards go above older ones, in the model list and in an interface alike:
    // every one of them lays the scroll area out in a box.
    if (auto *box = qobject_cast<QBoxLayout *>(ui->scrollAreaWidgetContents->layout()))
        box->insertWidget(0, button);
}

void MainDialog::openDevice()
{
    QObject *button = sender();
    if (!button)
        return;
    // One board at a time: the connected board keeps the window.
    if (!DevIo::scanEnabled) {
        QMessageBox::information(this, tr("Connection"), tr("A device is already connected."));
        return;
    }
    tcp->open(button->property("uid").toInt());
}

void MainDialog::devConnect()
{
    if (auto *link = qobject_cast<DevIo *>(sender()))
        io = link;
    DevIo::scanEnabled = false;
    boardConnected(tr("Connected"));
}

void MainDialog::devDisconnect()
{
    // Only the link of the connected board ends the connection; a link that refused a
    // board, or could not reach one, changes nothing here.
    if (sender() && (DevIo::scanEnabled || sender() != io))
        return;
    io = usb;
    DevIo::scanEnabled = true;
    boardGone(tr("Disconnected"));
}
