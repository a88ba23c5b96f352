#include "parslider2.h"

#include "editorinput.h"
#include "ui_parslider2.h"
#include "ui_parslider2cell.h"

#include <QSignalBlocker>

ParSlider2::ParSlider2(QWidget *parent, unsigned short *value, void *base,
                       unsigned short min, unsigned short max, unsigned short def, int flags)
    : Par(parent)
    , form(new Ui_ParSlider2)
{
    setupNumberForm<Ui_ParSlider2Cell>(form, parent);
    value16 = value;
    // The byte offset and the flags share one int, so the flags must use bits that the offset
    // leaves clear.
    id = int(reinterpret_cast<unsigned char *>(value) - static_cast<unsigned char *>(base))
         | flags;
    // All bits set means erased, so 65535 cannot be kept as a real value here; in the 8-bit
    // variant the same holds for 255.
    if (*value16 == 0xFFFF)
        *value16 = def;
    setUp(parent, min, max, flags);
}

ParSlider2::ParSlider2(QWidget *parent, unsigned char *value, void *base, unsigned char min,
                       unsigned char max, unsigned char def, int flags)
    : Par(parent)
    , form(new Ui_ParSlider2)
{
    setupNumberForm<Ui_ParSlider2Cell>(form, parent);
    value8 = value;
    id = int(value - static_cast<unsigned char *>(base)) | flags;
    if (*value8 == 0xFF)
        *value8 = def;
    setUp(parent, min, max, flags);
}

ParSlider2::~ParSlider2()
{
    delete form;
}

// Steps shared by both variants, once the value pointer and id are set.
void ParSlider2::setUp(QWidget *parent, int min, int max, int flags)
{
    form->slider->setRange(min, max);
    form->slider->setValue(current());
    form->spin->setRange(min, max);
    form->spin->setValue(current());

    connectNumber(form->butMinus, form->butPlus, form->slider, form->spin,
                  &ParSlider2::setValue);

    if (flags)
        form->label->setProperty("nvmem", 1);

    setupNumberTitle(form, parent, unsigned(id));
    EditorInput::guard(this);
}

int ParSlider2::current() const
{
    // A null value16 is what marks the 8-bit variant, in which value8 is set.
    return value16 ? int(*value16) : int(*value8);
}

void ParSlider2::setValue(int x)
{
    // The size follows the stored width: 2 bytes or 1. The number is stored before the controls
    // move, so a nested call with the same x returns early and reports nothing.
    int size;
    if (value16) {
        if (*value16 == x)
            return;
        *value16 = static_cast<unsigned short>(x);
        size = 2;
    } else {
        if (*value8 == x)
            return;
        *value8 = static_cast<unsigned char>(x);
        size = 1;
    }
    form->slider->setValue(x);
    form->spin->setValue(x);
    memoryChange(id, size);
}

// Shown without running setValue: a value that the widgets cannot show stays in memory
// as it is until the user changes the editor.
void ParSlider2::sync()
{
    const QSignalBlocker quietSlider(form->slider);
    const QSignalBlocker quietSpin(form->spin);
    form->slider->setValue(current());
    form->spin->setValue(current());
}
