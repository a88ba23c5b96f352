/*
 * The checkbox reaches the model only through the close button; Escape rejects the dialog and
 * writes nothing.
 */
#include "systemflags.h"
#include "ui_systemflags.h"

#include "devicecfg.h"

#include <QCheckBox>

SystemFlags::SystemFlags(QWidget *parent)
    : QDialog(parent)
    , form(new Ui_SystemFlags)
{
    form->setupUi(this);
    connect(form->closeButton, SIGNAL(clicked(bool)), this, SLOT(setFlags()));
    // Only bit 0 counts: flags of 6 clear the box, 7 ticks it.
    if (DeviceCfg::current)
        form->fm2bBox->setChecked(DeviceCfg::current->getFlags() & 1u);
}

SystemFlags::~SystemFlags()
{
    delete form;
}

void SystemFlags::setFlags()
{
    if (DeviceCfg::current)
        DeviceCfg::current->setFlags(form->fm2bBox->isChecked() ? 1u : 0u);
    accept();
}
