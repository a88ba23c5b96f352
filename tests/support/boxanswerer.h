#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers every message box that opens while it exists by pressing its OK button, and
// records each box as "title|text", with its text format. whileOpen runs once, with the
// next box open, inside its event loop; the box is answered when it returns.
class BoxAnswerer
{
public:
    BoxAnswerer()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] { answer(); });
        poll.start(5);
    }

    QStringList boxes;
    QList<Qt::TextFormat> formats;
    std::function<void()> whileOpen;

private:
    void answer()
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

    static void press(QMessageBox *box)
    {
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer poll;
};
