#pragma once

#include <QObject>
#include <QString>

class QTimer;

// Answers every modal dialog that opens while it lives, from inside the dialog's own
// event loop: an input dialog is accepted with the text it offers, a message box is
// closed with its default button. A fuzz target never waits for a person.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    ModalAnswerer();
    ~ModalAnswerer() override;

    int boxes = 0;
    QString lastTitle;
    QString lastText;

private:
    void answer();

    QTimer *timer;
};
