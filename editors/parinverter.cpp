#include "parinverter.h"

#include "editorinput.h"
#include "ui_parinverter.h"
#include "ui_parinvertercell.h"

#include <QSignalBlocker>

ParInverter::ParInverter(QWidget *parent, unsigned char *value, void *base)
    : Par(parent)
    , form(new Ui_ParInverter)
    , value(value)
{
    const auto takeEnable = [](Ui_ParInverter *form, const Ui_ParInverterCell &cell) {
        form->butEnable = cell.butEnable;
    };
    setupNumberForm<Ui_ParInverterCell>(form, parent, takeEnable);
    form->butEnable->setObjectName("Sqr");
    id = int(value - static_cast<unsigned char *>(base));

    // Erased: level 75, switched off.
    if (*value == 0xFF)
        *value = 0x4B;

    form->slider->setRange(0, 100);
    form->slider->setValue(*value & 127);
    form->spin->setRange(0, 100);
    form->spin->setValue(*value & 127);

    connectNumber(form->butMinus, form->butPlus, form->slider, form->spin,
                  &ParInverter::setValue);

    form->butEnable->setChecked((*value & 0x80) != 0);
    connect(form->butEnable, &QAbstractButton::toggled, this, &ParInverter::setInvEnable);

    setupNumberTitle(form, parent, unsigned(id));
    EditorInput::guard(this);
}

ParInverter::~ParInverter()
{
    delete form;
}

void ParInverter::setValue(int x)
{
    // Storing before the controls move means that a call back from either of them ends at this
    // test. With 0xCB (on, 75), x = 50 gives 0x80 | 0x32 = 0xB2.
    if ((*value & 127) == x)
        return;
    *value = static_cast<unsigned char>((*value & 0x80) | (x & 127));
    form->slider->setValue(x);
    form->spin->setValue(x);
    memoryChange(id, 1);
}

void ParInverter::setInvEnable(bool on)
{
    if (((*value & 0x80) != 0) == on)
        return;
    *value = static_cast<unsigned char>(on ? (*value | 0x80) : (*value & 0x7F));
    memoryChange(id, 1);
}

// A level above 100 stays in memory until the user changes it.
void ParInverter::sync()
{
    const QSignalBlocker quietSlider(form->slider);
    const QSignalBlocker quietSpin(form->spin);
    const QSignalBlocker quietEnable(form->butEnable);
    form->slider->setValue(*value & 127);
    form->spin->setValue(*value & 127);
    form->butEnable->setChecked((*value & 0x80) != 0);
}
