#include "partext.h"

#include "colorcode.h"
#include "editorinput.h"
#include "modelwindow.h"
#include "ui_partext.h"

#include <QSignalBlocker>

ParText::ParText(QWidget *parent, ViewText *vt, void *base, QString const &defText,
                 unsigned int defColRgb, unsigned int defYpos, unsigned int defFont,
                 ParText::Align defAlign)
    : Par(parent)
    , ui(new Ui_ParText)
    , textSlot(&vt->textWord)
    , vt(vt)
{
    ui->setupUi(this);
    ui->butMinus->setObjectName("Sqr");
    ui->butPlus->setObjectName("Sqr");
    id = int(reinterpret_cast<unsigned char *>(vt) - static_cast<unsigned char *>(base));

    if (vt->textWord == 0xFFFF) {
        // Erased line: its defaults; the repack sends nothing while the layout is built.
        ui->lineEdit->setText(defText);
        textSlot.setText(ui->lineEdit);
        vt->color = ColorCode::fromRgb(defColRgb);
        vt->ypos = static_cast<unsigned short>(defYpos);
        vt->font = static_cast<unsigned char>(defFont);
        vt->align = static_cast<unsigned char>(defAlign);
    } else {
        textSlot.getText(ui->lineEdit);
    }
    connect(ui->lineEdit, &QLineEdit::editingFinished, this, &ParText::textChange);

    ui->col->setStandardColors();
    ui->col->setCurrentColor(ColorCode::toColor(vt->color));
    connect(ui->col, &QtColorPicker::colorChanged, this, &ParText::colChange);

    ui->font->addItem(tr("Size 1/16"));
    ui->font->addItem(tr("Size 1/8"));
    ui->font->addItem(tr("Size 1/4"));
    ui->font->setCurrentIndex(vt->font);
    connect(ui->font, qOverload<int>(&QComboBox::currentIndexChanged), this, &ParText::fontChange);

    ui->yposSpin->setRange(0, 320);
    ui->yposSpin->setValue(vt->ypos);
    connect(ui->yposSpin, qOverload<int>(&QSpinBox::valueChanged), this, &ParText::yposChange);
    connect(ui->butMinus, &QAbstractButton::clicked, ui->yposSpin, &QAbstractSpinBox::stepDown);
    connect(ui->butPlus, &QAbstractButton::clicked, ui->yposSpin, &QAbstractSpinBox::stepUp);

    updateLineItems();
    connect(ui->yposCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ParText::lineChange);

    ui->align->addItem(tr("Align left"), 1);
    ui->align->addItem(tr("Align center"), 2);
    ui->align->addItem(tr("Align right"), 3);
    ui->align->setCurrentIndex(ui->align->findData(int(vt->align)));
    connect(ui->align, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ParText::alignChange);

    setupTitle(ui->label, unsigned(id));
    EditorInput::guard(this);
}

ParText::ParText(QWidget *parent, unsigned short *textWord, void *base,
                 QString const &defText)
    : Par(parent)
    , ui(new Ui_ParText)
    , textSlot(textWord)
{
    ui->setupUi(this);
    id = int(reinterpret_cast<unsigned char *>(textWord) - static_cast<unsigned char *>(base));

    if (*textWord == 0xFFFF) {
        ui->lineEdit->setText(defText);
        textSlot.setText(ui->lineEdit);
    } else {
        textSlot.getText(ui->lineEdit);
    }
    connect(ui->lineEdit, &QLineEdit::editingFinished, this, &ParText::textChange);

    for (QWidget *w : {static_cast<QWidget *>(ui->col), static_cast<QWidget *>(ui->font),
                       static_cast<QWidget *>(ui->yposSpin),
                       static_cast<QWidget *>(ui->butMinus),
                       static_cast<QWidget *>(ui->butPlus),
                       static_cast<QWidget *>(ui->yposCombo),
                       static_cast<QWidget *>(ui->align), static_cast<QWidget *>(ui->label_2)})
        w->hide();

    const bool hidden = titleHidden(parent);
    setupTitle(ui->label, unsigned(id), hidden);
    if (hidden)
        ui->lineEdit->setObjectName("pgName");
    EditorInput::guard(this);
}

ParText::~ParText()
{
    delete ui;
}

int ParText::lineHeight(int font)
{
    // The steps divide the 320-pixel range evenly: 320 / 80 = 4 lines, 320 / 40 = 8 and 320 / 20 =
    // 16. Any other index, including -1 for no selection, gets 20.
    return font == 2 ? 80 : font == 1 ? 40 : 20;
}

void ParText::updateLineItems()
{
    showLineChoice(ui->yposCombo, lineHeight(ui->font->currentIndex()), ui->yposSpin->value(),
                   tr("Line %1"));
}

void ParText::sync()
{
    textSlot.getText(ui->lineEdit);
    if (!vt)
        return;
    // Shown only: a position, font or alignment the widgets cannot show keeps its bytes.
    const QSignalBlocker quietCol(ui->col);
    const QSignalBlocker quietFont(ui->font);
    const QSignalBlocker quietPos(ui->yposSpin);
    const QSignalBlocker quietLine(ui->yposCombo);
    const QSignalBlocker quietAlign(ui->align);
    ui->col->setCurrentColor(ColorCode::toColor(vt->color));
    ui->font->setCurrentIndex(vt->font);
    ui->yposSpin->setValue(vt->ypos);
    updateLineItems();
    ui->align->setCurrentIndex(ui->align->findData(int(vt->align)));
}

void ParText::textChange()
{
    if (!ui->lineEdit->isModified())
        return;
    // The repack may show a box, under which the interface can be replaced.
    const ModelWindow::Opened opened;
    textSlot.setText(ui->lineEdit);
    ui->lineEdit->setModified(false);
}

void ParText::colChange(QColor const &c)
{
    // id is the offset of the record, and the added number is the field's place in ViewText:
    // colour at 2, ypos at 4, font at 6, align at 7.
    vt->color = ColorCode::fromColor(c);
    memoryChange(id + 2, 2);
}

void ParText::yposChange(int v)
{
    vt->ypos = static_cast<unsigned short>(v);
    memoryChange(id + 4, 2);
}

void ParText::fontChange(int i)
{
    vt->font = static_cast<unsigned char>(i & 0xFF);
    updateLineItems();
    // The font and the alignment byte travel together.
    memoryChange(id + 6, 2);
}

void ParText::alignChange()
{
    const QVariant data = ui->align->currentData();
    // Without a selection there is no item data, and 0 is stored.
    vt->align = static_cast<unsigned char>(data.isValid() ? data.toInt() : 0);
    memoryChange(id + 7, 1);
}

void ParText::lineChange(int k)
{
    if (k < 0)
        return;
    // The spin box does the storing: its valueChanged signal leads to yposChange. With font index
    // 1, k = 3 moves it to 3 * 40 = 120.
    ui->yposSpin->setValue(k * lineHeight(ui->font->currentIndex()));
}
