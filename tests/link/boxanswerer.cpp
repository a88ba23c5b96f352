#include "boxanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

void press(QMessageBox *box)
{
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    if (ok)
        ok->click();
    else
        box->reject();
}

} // namespace

BoxAnswerer::BoxAnswerer()
{
    connect(&poll, &QTimer::timeout, this, &BoxAnswerer::answer);
    poll.start(5);
}

void BoxAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("vqAnswered").toBool())
        return;
    box->setProperty("vqAnswered", true);
    boxes << box->windowTitle() + "|" + box->text();
    formats << box->textFormat();
    const std::function<void()> hook = std::move(whileOpen);
    whileOpen = nullptr;
    if (!hook) {
        press(box);
        return;
    }
    // Outside this timer's slot, so that boxes the hook brings are answered too.
    const QPointer<QMessageBox> open(box);
    QTimer::singleShot(0, box, [hook, open] {
        hook();
        if (open)
            press(open);
    });
}
