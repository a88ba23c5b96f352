#pragma once

#include <QString>

class QWidget;

// The information box that tells why a board was not taken. Its text carries what the
// board sent (a product string, a version), so it is shown as plain text: markup in it is
// shown as it stands and loads nothing. Boards answer by themselves, so the links show
// one such box at a time.
class RefusalBox
{
public:
    // Shows the box with one OK button until it is closed: over parent, or without one
    // for a board that answered by itself.
    static void show(const QString &title, const QString &text, QWidget *parent = nullptr);
    // A refusal box is open; its event loop runs the links meanwhile.
    static bool isOpen();

private:
    static int open;
};
