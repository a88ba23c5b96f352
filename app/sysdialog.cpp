#include "sysdialog.h"
#include "ui_sysdialog.h"

#include "devicecfg.h"
#include "boardio.h"
#include "maindialog.h"
#include "relaytest.h"
#include "systemflags.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// The board takes a serial number of exactly this many characters.
const int serialLength = 15;

} // namespace

SysDialog::SysDialog(QWidget *parent)
    : QDialog(parent)
    , form(new Ui_SysDialog)
{
    form->setupUi(this);
    connect(form->clearNvmButton, SIGNAL(clicked(bool)), this, SLOT(clearNvm()));
    connect(form->serialButton, SIGNAL(clicked(bool)), this, SLOT(setSetrial()));
    connect(form->relayButton, SIGNAL(clicked(bool)), this, SLOT(relayTest()));
    connect(form->flagsButton, SIGNAL(clicked(bool)), this, SLOT(setFlags()));
    connect(form->closeButton, SIGNAL(clicked(bool)), this, SLOT(reject()));
}

SysDialog::~SysDialog()
{
    delete form;
}

void SysDialog::clearNvm()
{
    if (DeviceCfg::current)
        DeviceCfg::current->clearNvm();
    accept();
}

void SysDialog::setSetrial()
{
    // A cancelled prompt returns an empty text, which fails the length test.
    const QString serial = QInputDialog::getText(this, windowTitle(), "sn:");
    if (serial.length() != serialLength) {
        QMessageBox::information(this, windowTitle(), "len");
        return;
    }
    const QByteArray bytes = serial.toUtf8();
    if (mw && mw->boardIo() && mw->boardIo()->writeSerial(bytes.constData())) {
        accept();
        return;
    }
    QMessageBox::information(this, windowTitle(), "fail");
}

void SysDialog::relayTest()
{
    RelayTest test(this);
    test.exec();
    accept();
}

void SysDialog::setFlags()
{
    SystemFlags flags(this);
    flags.exec();
    accept();
}
