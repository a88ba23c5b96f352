#pragma once

#include <QList>

// What the text pool asks of the model whose configuration image holds it.
class TextPoolOwner
{
public:
    // Start of the image, against which the text offset words are written; null for none.
    virtual unsigned char *textBase() = 0;
    // The pool was packed anew: its first used bytes and the offset words at the image
    // offsets in moved are to reach the board.
    virtual void textsPacked(int used, const QList<int> &moved) = 0;

protected:
    ~TextPoolOwner() = default;
};
