#include "helpdialog.h"
#include "ui_helpdialog.h"

#include <QScroller>

HelpDialog::HelpDialog(QWidget *parent, const QString &text)
    : QDialog(parent)
    , form(new Ui_HelpDialog)
{
    form->setupUi(this);
    QScroller::grabGesture(form->scrollArea, QScroller::LeftMouseButtonGesture);
    form->label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->label->setTextFormat(Qt::RichText);
    form->label->setWordWrap(true);
    form->label->setText(text);
    connect(form->closeButton, &QAbstractButton::clicked, this, &QDialog::accept);
}

HelpDialog::~HelpDialog()
{
    delete form;
}
