#include "refusalbox.h"

#include <QMessageBox>

int RefusalBox::open = 0;

void RefusalBox::show(const QString &title, const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    ++open;
    box.exec();
    --open;
}

bool RefusalBox::isOpen()
{
    return open > 0;
}
