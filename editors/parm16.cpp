#include "parm16.h"

#include "ui_parm16.h"

ParM16::ParM16(QWidget *parent, CfgParM<unsigned short, 0x5000000> *par)
    : ParMask(parent, par->uid, 16)
    , form(new Ui_ParM16)
    , par(par)
{
    form->setupUi(this);
    layOut(form->gridLayout, par->val, false);
    setupParTitle(form->label, par->uid);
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
