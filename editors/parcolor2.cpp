#include "parcolor2.h"

#include "colorcode.h"
#include "ui_parcolor2.h"

#include <QSignalBlocker>

ParColor2::ParColor2(QWidget *parent, unsigned short *code0, unsigned short *code1,
                     void *base, unsigned int, unsigned int)
    : Par(parent)
    , ui(new Ui_ParColor2)
    , code0(code0)
    , code1(code1)
{
    // Erased codes are shown and kept: FF FF is also the code of white.
    ui->setupUi(this);
    auto *start = static_cast<unsigned char *>(base);
    id0 = int(reinterpret_cast<unsigned char *>(code0) - start);
    const bool hidden = titleHidden(parent);

    ui->col0->setStandardColors();
    ui->col0->setCurrentColor(ColorCode::toColor(*code0));
    connect(ui->col0, &QtColorPicker::colorChanged, this, &ParColor2::col0Change);
    setupTitle(ui->label0, unsigned(id0), hidden);

    if (code1) {
        id1 = int(reinterpret_cast<unsigned char *>(code1) - start);
        ui->col1->setStandardColors();
        ui->col1->setCurrentColor(ColorCode::toColor(*code1));
        connect(ui->col1, &QtColorPicker::colorChanged, this, &ParColor2::col1Change);
        setupTitle(ui->label1, unsigned(id1), hidden);
    } else {
        ui->col1->hide();
        ui->label1->hide();
    }
}

ParColor2::~ParColor2()
{
    delete ui;
}

void ParColor2::col0Change(QColor const &c)
{
    *code0 = ColorCode::fromColor(c);
    memoryChange(id0, 2);
}

void ParColor2::col1Change(QColor const &c)
{
    // id1 is assigned only when code1 is given, so without it there is nothing to store or report.
    if (!code1)
        return;
    *code1 = ColorCode::fromColor(c);
    memoryChange(id1, 2);
}

void ParColor2::sync()
{
    const QSignalBlocker quiet0(ui->col0);
    const QSignalBlocker quiet1(ui->col1);
    ui->col0->setCurrentColor(ColorCode::toColor(*code0));
    if (code1)
        ui->col1->setCurrentColor(ColorCode::toColor(*code1));
}
