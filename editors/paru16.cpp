#include "paru16.h"

#include "editorinput.h"
#include "ui_paru16.h"

#include <QSignalBlocker>

ParU16::ParU16(QWidget *parent, CfgParN<unsigned short, 0x2000000> *par)
    : Par(parent)
    , form(new Ui_ParU16)
    , par(par)
{
    form->setupUi(this);
    form->butMinus->setObjectName("Sqr");
    form->butPlus->setObjectName("Sqr");

    form->slider->setRange(par->min(), par->max());
    form->slider->setValue(*par);
    form->spin->setRange(par->min(), par->max());
    form->spin->setValue(*par);

    connectNumber(form->butMinus, form->butPlus, form->slider, form->spin,
                  &ParU16::setValue);

    setupParTitle(form->label, par->uid);
    EditorInput::guard(this);
}

ParU16::~ParU16()
{
    delete form;
}

void ParU16::setValue(int x)
{
    // An unchanged number ends the call, which also stops a control moved below from causing a
    // second report.
    if (*par == x)
        return;
    par->setVal(static_cast<unsigned short>(x));
    form->slider->setValue(x);
    form->spin->setValue(x);
    memoryChange(int(par->uid), 0);
}

void ParU16::sync()
{
    // A later read may give another range. Shown only: a value the widgets cannot show
    // stays in memory as the board sent it until the user edits.
    const QSignalBlocker quietSlider(form->slider);
    const QSignalBlocker quietSpin(form->spin);
    form->slider->setRange(par->min(), par->max());
    form->spin->setRange(par->min(), par->max());
    form->slider->setValue(*par);
    form->spin->setValue(*par);
}
