/*
 * Checks every 5 ms for a visible modal message box, records it and presses OK, or rejects a box
 * that has no OK button.
 */
#include "boxanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

BoxAnswerer::BoxAnswerer()
{
    connect(&poll, &QTimer::timeout, this, &BoxAnswerer::answer);
    poll.start(5);
}

void BoxAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    boxes << box->windowTitle() + "|" + box->text();
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    if (ok)
        ok->click();
    else
        box->reject();
}
