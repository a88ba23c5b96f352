#pragma once

#include "cfgpararr.h"
#include "ctviewtext.h"
#include "par.h"

#include <QColor>

class Ui_ParViewText16;

// The sixteen display lines of a view parameter: text, colour, font size, position and
// alignment of each line. Every per-line widget carries its line in the property "id".
class ParViewText16 : public Par
{
    Q_OBJECT

public:
    ParViewText16(QWidget *parent, CfgParArr<CtViewText, 16, 0xB000000> *par);
    ~ParViewText16() override;

    void sync() override;
    // Refills the line chooser of a line from its stored size code and position.
    void updateLineItems(int line);

public slots:
    void textChange();
    void colChange(QColor const &c);
    void fontChange(int i);
    void yposChange(int v);
    void lineChange(int k);
    void alignChange();

public:
    Ui_ParViewText16 *ui;
    CfgParArr<CtViewText, 16, 0xB000000> *par;
};
