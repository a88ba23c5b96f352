#include "setupdialog.h"
#include "ui_setupdialog.h"

#include <QPushButton>
#include <QVariant>

SetupDialog::SetupDialog(QWidget *parent)
    : QDialog(parent)
    , form(new Ui_SetupDialog)
{
    form->setupUi(this);
    setLangButton(form->butLangEn, "en");
    setLangButton(form->butLangBg, "bg");
}

SetupDialog::~SetupDialog()
{
    delete form;
}

void SetupDialog::setLangButton(QPushButton *button, const QString &code)
{
    button->setProperty("lang", code);
    connect(button, &QAbstractButton::clicked, this, &SetupDialog::changeLang);
}

void SetupDialog::changeLang()
{
    // Needs a button's signal: sender() is null when called directly.
    lang = sender()->property("lang").toString();
    accept();
}
