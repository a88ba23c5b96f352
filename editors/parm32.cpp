#include "parm32.h"

#include "ui_parm32.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariant>

ParM32::ParM32(QWidget *parent, CfgParM<unsigned long, 0x6000000> *par)
    : ParMask(parent, par->uid, 32)
    , form(new Ui_ParM32)
    , par(par)
{
    form->setupUi(this);
    const quint32 value = quint32(par->val);
    if (!layOut(form->gridLayout, value, true)) {
        form->gridLayout->addWidget(new QLabel(tr("HEX"), this), 0, 0);
        form->gridLayout->addWidget(new QLabel(tr("DEC"), this), 0, 1);
        auto *hex = new QLineEdit(QString::number(value, 16), this);
        hex->setProperty("base", 16);
        form->gridLayout->addWidget(hex, 1, 0);
        connect(hex, &QLineEdit::editingFinished, this, &ParM32::hexChanged);
        auto *dec = new QLineEdit(QString::number(value, 10), this);
        dec->setProperty("base", 10);
        form->gridLayout->addWidget(dec, 1, 1);
        connect(dec, &QLineEdit::editingFinished, this, &ParM32::decChanged);
    }
    setupParTitle(form->label, par->uid);
}

ParM32::~ParM32()
{
    delete form;
}

void ParM32::showInFields(int base)
{
    // Fields are found by their base property; a line edit without it reads as 0 and is skipped.
    // setText does not emit editingFinished, so refreshing a field cannot start another store.
    for (QLineEdit *field : findChildren<QLineEdit *>()) {
        if (field->property("base").toInt() == base)
            field->setText(QString::number(quint32(par->val), base));
    }
}

void ParM32::sync()
{
    syncMask();
    showInFields(10);
    showInFields(16);
}

quint32 ParM32::maskValue() const
{
    return quint32(par->val);
}

void ParM32::setMaskValue(quint32 value)
{
    *par = value;
}

void ParM32::hexChanged()
{
    // Typing ff stores 255 and puts 255 in the decimal field, while the hex field keeps its text
    // as typed. Text that does not parse makes toUInt return 0, and 0 is stored.
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    *par = field->text().toUInt(nullptr, 16);
    showInFields(10);
    memoryChange(int(par->uid), 0);
}

void ParM32::decChanged()
{
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    *par = field->text().toUInt(nullptr, 10);
    showInFields(16);
    memoryChange(int(par->uid), 0);
}
