#include "parm16.h"

#include "masklayout.h"
#include "ui_parm16.h"


ParM16::ParM16(QWidget *parent, CfgParM<unsigned short, 0x5000000> *par)
    : ParMask(parent, par->uid, 16)
    , form(new Ui_ParM16)
    , par(par)
{
    form->setupUi(this);
    const unsigned uid = unsigned(par->uid);
    const MaskLayout::Hints hints = MaskLayout::read(uid, 16);
    if (hints.order == MaskLayout::Combo)
        MaskLayout::addCombo(this, form->gridLayout, hints, par->val, 16);
    else
        MaskLayout::addButtons(this, form->gridLayout, hints, hints.order == MaskLayout::Grid,
                               par->val, 16);

    setupParTitle(form->label, uid);
}

ParM16::~ParM16()
{
    delete form;
}

void ParM16::sync()
{
    syncMask();
}

quint32 ParM16::maskValue() const
{
    return par->val;
}

void ParM16::setMaskValue(quint32 value)
{
    *par = static_cast<unsigned short>(value);
}
