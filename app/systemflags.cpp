#include "systemflags.h"
#include "ui_systemflags.h"

#include "devicecfg.h"
#include "modelwindow.h"

#include <QCheckBox>

SystemFlags::SystemFlags(QWidget *parent)
    : QDialog(parent)
    , form(new Ui_SystemFlags)
    , session(ModelWindow::session())
{
    form->setupUi(this);
    connect(form->closeButton, &QAbstractButton::clicked, this, &SystemFlags::setFlags);
    if (DeviceCfg::current)
        form->fm2bBox->setChecked(DeviceCfg::current->getFlags() & 1u);
}

SystemFlags::~SystemFlags()
{
    delete form;
}

void SystemFlags::setFlags()
{
    // Not even the image changes: it holds the configuration of the board there now.
    if (!ModelWindow::stillFor(session, this)) {
        reject();
        return;
    }
    if (DeviceCfg::current) {
        ModelWindow::Acting write(session, ModelWindow::Use::Command);
        DeviceCfg::current->setFlags(form->fm2bBox->isChecked() ? 1u : 0u);
    }
    accept();
}
