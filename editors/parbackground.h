#pragma once

#include "par.h"

#include <QColor>

class Ui_ParBackground;

// Background record of a view in a configuration image, 6 bytes, little-endian.
struct ViewBgr
{
    unsigned short mode; // 1 solid, 2 waves, 4 timer; 0xFFFF erased
    unsigned short color1;
    unsigned short color2; // used by waves only
};

// The background of a view in a configuration image: mode and two colours.
class ParBackground : public Par
{
    Q_OBJECT

public:
    enum BgrModes { Solid = 1, Waves = 2, Timer = 4 };

    ParBackground(QWidget *parent, ViewBgr *bgr, void *base, int offered,
                  ParBackground::BgrModes def, unsigned int defCol0, unsigned int defCol1);
    ~ParBackground() override;

    void sync() override;

public slots:
    void modeChange();
    void col0Change(QColor const &c);
    void col1Change(QColor const &c);

public:
    Ui_ParBackground *ui;
    ViewBgr *bgr;
    int id;
};
