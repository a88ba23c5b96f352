#include "parslider2s.h"

#include "editorinput.h"
#include "ui_parslider2.h"
#include "ui_parslider2cell.h"

#include <QSignalBlocker>

ParSlider2s::ParSlider2s(QWidget *parent, short *value, void *base, short min, short max,
                         short, int flags)
    : Par(parent)
    , form(new Ui_ParSlider2)
    , value(value)
{
    setupNumberForm<Ui_ParSlider2Cell>(form, parent);
    id = int(reinterpret_cast<unsigned char *>(value) - static_cast<unsigned char *>(base))
         | flags;

    form->slider->setRange(min, max);
    form->slider->setValue(*value);
    form->spin->setRange(min, max);
    form->spin->setValue(*value);

    connectNumber(form->butMinus, form->butPlus, form->slider, form->spin,
                  &ParSlider2s::setValue);

    if (flags)
        form->label->setProperty("nvmem", 1);

    setupNumberTitle(form, parent, unsigned(id));
    EditorInput::guard(this);
}

ParSlider2s::~ParSlider2s()
{
    delete form;
}

void ParSlider2s::setValue(int x)
{
    // Once the number is stored, a nested call with the same x stops here, so one edit gives one
    // report.
    if (*value == x)
        return;
    *value = static_cast<short>(x);
    form->slider->setValue(x);
    form->spin->setValue(x);
    memoryChange(id, 2);
}

// As in ParSlider2: a value out of range stays in memory until the user changes it.
void ParSlider2s::sync()
{
    const QSignalBlocker quietSlider(form->slider);
    const QSignalBlocker quietSpin(form->spin);
    form->slider->setValue(*value);
    form->spin->setValue(*value);
}
