#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

// Answers the next modal dialog from the event loop: tests never wait for a person.
// The answer runs once the dialog is the active modal widget (bounded by 5 s).
inline void answerModal(std::function<void(QWidget *)> answer, int triesLeft = 500)
{
    QTimer::singleShot(10, [answer, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && triesLeft > 0) {
            answerModal(answer, triesLeft - 1);
            return;
        }
        QVERIFY2(modal, "no modal dialog appeared");
        answer(modal);
    });
}

// Picks path in an open file dialog and accepts it. The dialog's selectFile leaves the
// name field alone once it has focus, which it may or may not have got by now, so the
// name is also typed in.
inline void chooseFile(QFileDialog *dialog, const QString &path)
{
    dialog->selectFile(path);
    if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit"))
        name->setText(QFileInfo(path).fileName());
    static_cast<QDialog *>(dialog)->accept();
}

// Picks a file in the next file dialog, or cancels it when path is empty.
inline void answerFileDialog(const QString &path)
{
    answerModal([path](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(dialog, "expected a file dialog");
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        chooseFile(dialog, path);
    });
}

// Presses a button of the next message box and records its title, text and text format.
inline void answerMessageBox(QMessageBox::StandardButton button, QString *title = nullptr,
                             QString *text = nullptr, Qt::TextFormat *format = nullptr)
{
    answerModal([button, title, text, format](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box, "expected a message box");
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        if (format)
            *format = box->textFormat();
        QAbstractButton *b = box->button(button);
        QVERIFY2(b, "the message box lacks the button");
        b->click();
    });
}
