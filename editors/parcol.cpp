#include "parcol.h"

#include "colorcode.h"
#include "ui_parcol.h"

#include <QSignalBlocker>

ParCol::ParCol(QWidget *parent, CfgParM<unsigned short, 0xA000000> *par)
    : Par(parent)
    , ui(new Ui_ParCol)
    , par(par)
{
    ui->setupUi(this);
    ui->col->setStandardColors();
    ui->col->setCurrentColor(ColorCode::toColor(*par));
    connect(ui->col, &QtColorPicker::colorChanged, this, &ParCol::colChange);

    setupParTitle(ui->label, par->uid);
}

ParCol::~ParCol()
{
    delete ui;
}

void ParCol::colChange(QColor const &c)
{
    *par = ColorCode::fromColor(c);
    memoryChange(int(par->uid), 0);
}

void ParCol::sync()
{
    const QSignalBlocker quiet(ui->col);
    ui->col->setCurrentColor(ColorCode::toColor(*par));
}
