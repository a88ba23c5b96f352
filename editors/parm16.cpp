#include "parm16.h"

#include "masklayout.h"
#include "ui_parm16.h"

#include <QComboBox>
#include <QVariant>

ParM16::ParM16(QWidget *parent, CfgParM<unsigned short, 0x5000000> *par)
    : Par(parent)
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

    setupTitle(form->label, uid);
    if (uid & 0x800)
        hide();
}

ParM16::~ParM16()
{
    delete form;
}

void ParM16::sync()
{
    MaskLayout::syncNames(this, unsigned(par->uid), 16);
    MaskLayout::syncButtons(this, par->val);
    MaskLayout::syncCombos(this, par->val);
}

void ParM16::itemChecked(bool on)
{
    const auto m = static_cast<unsigned short>(sender()->property("id").toInt());
    if (on)
        par->maskSet(m);
    else
        par->maskClear(m);
    memoryChange(int(par->uid), 0);
}

void ParM16::comboChanged()
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    *par = static_cast<unsigned short>(combo->currentData().toInt());
    memoryChange(int(par->uid), 0);
}
