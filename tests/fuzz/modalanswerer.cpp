/*
 * Polls for the active modal widget and closes it, noting its title and counting it. A message box
 * is tested for first because it is a QDialog too.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

ModalAnswerer::ModalAnswerer()
    : timer(new QTimer(this))
{
    // A zero interval fires on each pass of the event loop, including the nested loop of an open
    // dialog.
    timer->setInterval(0);
    connect(timer, &QTimer::timeout, this, &ModalAnswerer::answer);
    timer->start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        ++boxes;
        lastTitle = box->windowTitle();
        lastText = box->text();
        if (QAbstractButton *button = box->defaultButton())
            button->click();
        else
            box->reject();
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        ++boxes;
        lastTitle = dialog->windowTitle();
        lastText.clear();
        dialog->accept();
    }
}
