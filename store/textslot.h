#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>

class QLineEdit;
class TextPoolOwner;

// A display text of a fixed configuration image: a u16 offset word that points, relative
// to the word itself, at a NUL-terminated UTF-8 text in the image's text pool. Every edit
// packs all texts again, in slot order, and writes the pool and the words that moved;
// a text whose line edit was not edited keeps the bytes it had.
class TextSlot
{
public:
    explicit TextSlot(unsigned short *word);
    ~TextSlot();
    TextSlot(const TextSlot &) = delete;
    TextSlot &operator=(const TextSlot &) = delete;

    // Shows the slot's text in edit; changes nothing.
    void getText(QLineEdit *edit);
    // Packs the pool from the line edits and writes it, unless reporting is off.
    void setText(QLineEdit *edit);

    // Forward pool of capacity bytes at start: the texts lie above their words.
    static void init(unsigned char *start, int capacity);
    // Reversed pool: the texts lie below their words.
    static void initRev(unsigned char *start, int capacity);

    // Size of a fixed family's configuration image; texts are read only inside it.
    static constexpr int imageSize = 8192;

    unsigned short *offsetWord;
    QPointer<QLineEdit> editor;

    static unsigned char *textMem;
    static int capacity;
    static bool reversed;
    static QList<TextSlot *> texts;
    // Names the model in use, whose image holds the pool; the device models set it.
    static TextPoolOwner *(*owner)();

private:
    // The bytes of the text the word points at, without its NUL; empty for no text.
    QByteArray storedBytes() const;
    unsigned short word() const;
    void setWord(unsigned short value);
};
