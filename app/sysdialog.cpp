#include "sysdialog.h"
#include "ui_sysdialog.h"

#include "devicecfg.h"
#include "maindialog.h"
#include "modelwindow.h"
#include "par.h"
#include "relaytest.h"
#include "systemflags.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// The board takes a serial number of exactly this many characters, of which it keeps
// this many bytes of UTF-8.
const int serialLength = 15;
const int serialBytes = 15;

// The UTF-8 form of text, cut before the first character that would not fit whole.
QByteArray wholeCharacters(const QString &text, int limit)
{
    QByteArray bytes;
    for (uint c : text.toUcs4()) {
        const QByteArray one = QString::fromUcs4(&c, 1).toUtf8();
        if (bytes.size() + one.size() > limit)
            break;
        bytes += one;
    }
    return bytes;
}

} // namespace

SysDialog::SysDialog(QWidget *parent)
    : QDialog(parent)
    , form(new Ui_SysDialog)
    , session(ModelWindow::session())
{
    form->setupUi(this);
    connect(form->clearNvmButton, &QAbstractButton::clicked, this, &SysDialog::clearNvm);
    connect(form->serialButton, &QAbstractButton::clicked, this, &SysDialog::setSetrial);
    connect(form->relayButton, &QAbstractButton::clicked, this, &SysDialog::relayTest);
    connect(form->flagsButton, &QAbstractButton::clicked, this, &SysDialog::setFlags);
    connect(form->closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
}

SysDialog::~SysDialog()
{
    delete form;
}

bool SysDialog::stillForItsBoard()
{
    if (ModelWindow::stillFor(session, this))
        return true;
    reject();
    return false;
}

void SysDialog::clearNvm()
{
    if (!stillForItsBoard())
        return;
    if (DeviceCfg::current) {
        ModelWindow::Acting clear(session, ModelWindow::Use::Command);
        DeviceCfg::current->clearNvm();
    }
    // The editors show what the memory holds now, and send none of it.
    if (auto *window = qobject_cast<MainDialog *>(parentWidget())) {
        ParUpdatesBlocker quiet;
        window->syncMemToPar();
    }
    accept();
}

void SysDialog::setSetrial()
{
    if (!stillForItsBoard())
        return;
    // A cancelled prompt returns an empty text, which fails the length test.
    const QString limit = tr("15 characters; at most 15 bytes are sent, cut between whole "
                             "characters (one outside ASCII takes 2 to 4 bytes)");
    const QString serial = QInputDialog::getText(this, windowTitle(), "sn:\n" + limit);
    if (!stillForItsBoard())
        return;
    if (serial.toUcs4().size() != serialLength) {
        QMessageBox::information(this, windowTitle(), "len");
        return;
    }
    const QByteArray bytes = wholeCharacters(serial, serialBytes);
    ModelWindow::Acting write(session, ModelWindow::Use::Command);
    BoardIo *io = ModelWindow::link();
    if (io && io->writeSerial(bytes.constData())) {
        accept();
        return;
    }
    QMessageBox::information(this, windowTitle(), "fail");
}

void SysDialog::relayTest()
{
    if (!stillForItsBoard())
        return;
    RelayTest test(this);
    test.exec();
    accept();
}

void SysDialog::setFlags()
{
    if (!stillForItsBoard())
        return;
    SystemFlags flags(this);
    flags.exec();
    accept();
}
