#include "parbackground.h"

#include "colorcode.h"
#include "editorinput.h"
#include "ui_parbackground.h"

#include <QSignalBlocker>

ParBackground::ParBackground(QWidget *parent, ViewBgr *bgr, void *base, int offered,
                             ParBackground::BgrModes def, unsigned int defCol0,
                             unsigned int defCol1)
    : Par(parent)
    , ui(new Ui_ParBackground)
    , bgr(bgr)
{
    ui->setupUi(this);
    id = int(reinterpret_cast<unsigned char *>(bgr) - static_cast<unsigned char *>(base));

    // Only the mode tells an erased record.
    if (bgr->mode == 0xFFFF) {
        bgr->mode = static_cast<unsigned short>(def);
        bgr->color1 = ColorCode::fromRgb(defCol0);
        bgr->color2 = ColorCode::fromRgb(defCol1);
    }

    if (offered & 0x1)
        ui->mode->addItem(tr("Solid"), 1);
    if (offered & 0x2)
        ui->mode->addItem(tr("Waves"), 2);
    if (offered & 0x4)
        ui->mode->addItem(tr("Timer"), 4);

    connect(ui->mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ParBackground::modeChange);
    ui->col0->setStandardColors();
    connect(ui->col0, &QtColorPicker::colorChanged, this, &ParBackground::col0Change);
    ui->col1->setStandardColors();
    connect(ui->col1, &QtColorPicker::colorChanged, this, &ParBackground::col1Change);

    sync();

    setupTitle(ui->label, unsigned(id));
    EditorInput::guard(this);
}

ParBackground::~ParBackground()
{
    delete ui;
}

// A mode that the editor does not offer shows no entry and stays in memory until the
// user picks one.
void ParBackground::sync()
{
    const QSignalBlocker quietMode(ui->mode);
    const QSignalBlocker quiet0(ui->col0);
    const QSignalBlocker quiet1(ui->col1);
    ui->mode->setCurrentIndex(ui->mode->findData(int(bgr->mode)));
    ui->col0->setCurrentColor(ColorCode::toColor(bgr->color1));
    ui->col1->setCurrentColor(ColorCode::toColor(bgr->color2));
    ui->col1->setVisible(ui->mode->currentData().toInt() == 2);
}

void ParBackground::modeChange()
{
    // With nothing selected currentData() is invalid, and the mode is stored as 0.
    const QVariant data = ui->mode->currentData();
    bgr->mode = static_cast<unsigned short>(data.isValid() ? data.toInt() : 0);
    ui->col1->setVisible(bgr->mode == 2);
    // The size is that of the whole record, three 16-bit fields, whichever field changed.
    memoryChange(id, 6);
}

void ParBackground::col0Change(QColor const &c)
{
    bgr->color1 = ColorCode::fromColor(c);
    memoryChange(id, 6);
}

void ParBackground::col1Change(QColor const &c)
{
    bgr->color2 = ColorCode::fromColor(c);
    memoryChange(id, 6);
}
