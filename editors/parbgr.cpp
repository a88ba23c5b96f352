#include "parbgr.h"

#include "colorcode.h"
#include "devicecfg.h"
#include "editorinput.h"
#include "ui_parbgr.h"

#include <QSignalBlocker>

ParBgr::ParBgr(QWidget *parent, CfgParArr<unsigned short, 3, 0x9000000> *par)
    : Par(parent)
    , ui(new Ui_ParBgr)
    , par(par)
{
    ui->setupUi(this);
    const unsigned uid = unsigned(par->uid);
    const unsigned offered = DeviceCfg::current->parHelper("BgrModes", uid).toUInt();
    if (offered & 0x1)
        ui->mode->addItem(tr("Solid"), 1u);
    if (offered & 0x2)
        ui->mode->addItem(tr("Waves"), 2u);
    if (offered & 0x4)
        ui->mode->addItem(tr("Timer"), 4u);

    ui->mode->setCurrentIndex(ui->mode->findData(unsigned((*par)[0])));
    connect(ui->mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &ParBgr::modeChange);

    ui->col0->setStandardColors();
    ui->col0->setCurrentColor(ColorCode::toColor((*par)[1]));
    connect(ui->col0, &QtColorPicker::colorChanged, this, &ParBgr::col0Change);

    ui->col1->setStandardColors();
    ui->col1->setCurrentColor(ColorCode::toColor((*par)[2]));
    ui->col1->setVisible((*par)[0] == 2);
    connect(ui->col1, &QtColorPicker::colorChanged, this, &ParBgr::col1Change);

    setupParTitle(ui->label, uid);
    EditorInput::guard(this);
}

ParBgr::~ParBgr()
{
    delete ui;
}

void ParBgr::sync()
{
    // Shown only: a mode without an entry (erased, or not offered) stays the board's
    // until the user picks one, as in a freshly built editor.
    const QSignalBlocker quietMode(ui->mode);
    const QSignalBlocker quietCol0(ui->col0);
    const QSignalBlocker quietCol1(ui->col1);
    ui->mode->setCurrentIndex(ui->mode->findData(unsigned((*par)[0])));
    ui->col0->setCurrentColor(ColorCode::toColor((*par)[1]));
    ui->col1->setCurrentColor(ColorCode::toColor((*par)[2]));
    ui->col1->setVisible((*par)[0] == 2);
}

void ParBgr::modeChange()
{
    const QVariant data = ui->mode->currentData();
    (*par)[0] = static_cast<unsigned short>(data.isValid() ? data.toUInt() : 0u);
    ui->col1->setVisible((*par)[0] == 2);
    // The size is 0 because the uid, not a place in an image, identifies the value.
    memoryChange(int(par->uid), 0);
}

void ParBgr::col0Change(QColor const &c)
{
    (*par)[1] = ColorCode::fromColor(c);
    memoryChange(int(par->uid), 0);
}

void ParBgr::col1Change(QColor const &c)
{
    (*par)[2] = ColorCode::fromColor(c);
    memoryChange(int(par->uid), 0);
}
