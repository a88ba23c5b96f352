#pragma once

#include "par.h"
#include "textslot.h"

#include <QColor>
#include <QString>

class Ui_ParText;

// Display-line record of a view in a configuration image, 8 bytes, little-endian.
struct ViewText
{
    unsigned short textWord; // text offset word; 0 or 0xFFFF: no text, 0xFFFF erased
    unsigned short color;    // colour code
    unsigned short ypos;     // 0 to 320
    unsigned char font;      // 0 "Size 1/16", 1 "Size 1/8", 2 "Size 1/4"
    unsigned char align;     // 1 left, 2 center, 3 right
};

// One display line of a view: its text through the image's text pool, and its colour,
// position, font size and alignment. The text-only variant edits a bare text word.
class ParText : public Par
{
    Q_OBJECT

public:
    enum Align { Left = 1, Center = 2, Right = 3 };

    ParText(QWidget *parent, ViewText *vt, void *base, QString const &defText,
            unsigned int defColRgb, unsigned int defYpos, unsigned int defFont,
            ParText::Align defAlign);
    ParText(QWidget *parent, unsigned short *textWord, void *base, QString const &defText);
    ~ParText() override;

    void sync() override;
    void updateLineItems();

public slots:
    void textChange();
    void colChange(QColor const &c);
    void fontChange(int i);
    void yposChange(int v);
    void lineChange(int k);
    void alignChange();

public:
    Ui_ParText *ui;
    TextSlot textSlot;
    ViewText *vt = nullptr;
    int id;

private:
    // Pixels between the lines of a font size index.
    static int lineHeight(int font);
};
