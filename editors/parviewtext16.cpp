#include "parviewtext16.h"

#include "colorcode.h"
#include "editorinput.h"
#include "lazycombobox.h"
#include "qtcolorpicker.h"
#include "ui_parviewtext16.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <vector>

namespace {

// Font size and alignment share the fontAlign word. For example, 0x32 is size code 0x30 with
// alignment 2, centred.
const unsigned short sizeBits = 0x70;
const unsigned short alignBits = 0x03;

// Pixels between the lines of a size code; the display is 320 pixels high.
int lineHeight(unsigned short fontAlign)
{
    // Code 0x20 fits 320 / 80 = 4 lines and 0x30 fits 8; any other code gets the 20-pixel step,
    // which fits 16.
    const int size = fontAlign & sizeBits;
    return size == 0x20 ? 80 : size == 0x30 ? 40 : 20;
}

int lineOf(QObject *sender)
{
    // The -1 for a missing sender is turned away by isLine. An object without an id property reads
    // as 0, the first line, so each connected control needs its id.
    return sender ? sender->property("id").toInt() : -1;
}

bool isLine(int i)
{
    return i >= 0 && i < 16;
}

QString shown(String &text)
{
    return QString::fromUtf8(text.constData());
}

void storeText(String &text, const QLineEdit *edit)
{
    // Setting the length to 0 discards the old text, so that add starts from an empty string.
    text.len = 0;
    text.add(edit->text().toUtf8().constData());
}

template<typename W>
W *widgetAt(QGridLayout *grid, int row, int column)
{
    // An empty cell or a widget of another type gives null, so callers have to test the result.
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<W *>(item->widget()) : nullptr;
}

unsigned short dataBits(const QComboBox *combo)
{
    // No selection means no data and gives 0, which clears the field in the slots that use it.
    const QVariant data = combo->currentData();
    return static_cast<unsigned short>(data.isValid() ? data.toInt() : 0);
}

} // namespace

ParViewText16::ParViewText16(QWidget *parent, CfgParArr<CtViewText, 16, 0xB000000> *par)
    : Par(parent)
    , ui(new Ui_ParViewText16)
    , par(par)
{
    ui->setupUi(this);
    QGridLayout *grid = ui->gridLayout;
    for (int i = 0; i < 16; ++i) {
        CtViewText &line = (*par)[i];
        const int row = 2 * i;

        grid->addWidget(new QLabel(QString::number(i + 1), this), row, 0);

        auto *edit = EditorInput::textLine(shown(line.lineText), this);
        edit->setProperty("id", i);
        grid->addWidget(edit, row, 1, 1, 4);
        connect(edit, &QLineEdit::editingFinished, this, &ParViewText16::textChange);

        auto *col = new QtColorPicker(this, -1, true);
        col->setProperty("id", i);
        col->setStandardColors();
        col->setCurrentColor(ColorCode::toColor(line.color));
        grid->addWidget(col, row, 5);
        connect(col, &QtColorPicker::colorChanged, this, &ParViewText16::colChange);

        auto *font = new LazyComboBox(this);
        font->setObjectName("font");
        font->setProperty("id", i);
        font->addItem(tr("Size 1/4"), 0x20);
        font->addItem(tr("Size 1/8"), 0x30);
        font->addItem(tr("Size 1/16"), 0x40);
        font->setCurrentIndex(font->findData(int(line.fontAlign & sizeBits)));
        grid->addWidget(font, row + 1, 0);
        connect(font, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ParViewText16::fontChange);

        auto *minus = new QPushButton("-", this);
        minus->setObjectName("Sqr");
        grid->addWidget(minus, row + 1, 1);
        auto *spin = new QSpinBox(this);
        spin->setProperty("id", i);
        spin->setRange(0, 320);
        spin->setValue(line.ypos);
        grid->addWidget(spin, row + 1, 2);
        auto *plus = new QPushButton("+", this);
        plus->setObjectName("Sqr");
        grid->addWidget(plus, row + 1, 3);
        connect(minus, &QAbstractButton::clicked, spin, &QAbstractSpinBox::stepDown);
        connect(plus, &QAbstractButton::clicked, spin, &QAbstractSpinBox::stepUp);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &ParViewText16::yposChange);

        auto *chooser = new LazyComboBox(this);
        chooser->setObjectName("line");
        chooser->setProperty("id", i);
        grid->addWidget(chooser, row + 1, 4);
        updateLineItems(i);
        connect(chooser, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ParViewText16::lineChange);

        auto *align = new LazyComboBox(this);
        align->setObjectName("align");
        align->setProperty("id", i);
        align->addItem(tr("Align left"), 1);
        align->addItem(tr("Align center"), 2);
        align->addItem(tr("Align right"), 3);
        align->setCurrentIndex(align->findData(int(line.fontAlign & alignBits)));
        grid->addWidget(align, row + 1, 5);
        connect(align, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &ParViewText16::alignChange);
    }

    setupParTitle(ui->label, par->uid);
    EditorInput::guard(this);
}

ParViewText16::~ParViewText16()
{
    delete ui;
}

void ParViewText16::updateLineItems(int line)
{
    auto *chooser = isLine(line) ? widgetAt<QComboBox>(ui->gridLayout, 2 * line + 1, 4) : nullptr;
    if (!chooser)
        return;
    // Step and position come from the stored line and not from the controls, so a slot has to
    // store its change before calling this.
    const CtViewText &stored = (*par)[line];
    showLineChoice(chooser, lineHeight(stored.fontAlign), stored.ypos, tr("Line %1"));
}

void ParViewText16::sync()
{
    // Shown only: a word, a position or a text that no widget can show stays the board's,
    // as in a freshly built editor, so an edit of one line sends the others as they were.
    std::vector<QSignalBlocker> quiet;
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->property("id").isValid())
            quiet.emplace_back(w);
    }
    QGridLayout *grid = ui->gridLayout;
    for (int i = 0; i < 16; ++i) {
        if (auto *edit = widgetAt<QLineEdit>(grid, 2 * i, 1))
            edit->setText(shown((*par)[i].lineText));
    }
    for (int i = 0; i < 16; ++i) {
        if (auto *col = widgetAt<QtColorPicker>(grid, 2 * i, 5))
            col->setCurrentColor(ColorCode::toColor((*par)[i].color));
    }
    for (int i = 0; i < 16; ++i) {
        if (auto *spin = widgetAt<QSpinBox>(grid, 2 * i + 1, 2))
            spin->setValue((*par)[i].ypos);
    }
    for (int i = 0; i < 16; ++i)
        updateLineItems(i);
    for (int i = 0; i < 16; ++i) {
        const unsigned short word = (*par)[i].fontAlign;
        if (auto *font = widgetAt<QComboBox>(grid, 2 * i + 1, 0))
            font->setCurrentIndex(font->findData(int(word & sizeBits)));
        if (auto *align = widgetAt<QComboBox>(grid, 2 * i + 1, 5))
            align->setCurrentIndex(align->findData(int(word & alignBits)));
    }
}

void ParViewText16::textChange()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    const int i = lineOf(edit);
    // editingFinished also arrives when nothing was typed; the modified flag lets only real edits
    // through, and clearing it after the store prevents a second one.
    if (!edit || !isLine(i) || !edit->isModified())
        return;
    storeText((*par)[i].lineText, edit);
    edit->setModified(false);
    memoryChange(int(par->uid), 0);
}

void ParViewText16::colChange(QColor const &c)
{
    const int i = lineOf(sender());
    if (!isLine(i))
        return;
    (*par)[i].color = ColorCode::fromColor(c);
    memoryChange(int(par->uid), 0);
}

void ParViewText16::fontChange(int)
{
    auto *font = qobject_cast<QComboBox *>(sender());
    const int i = lineOf(font);
    if (!font || !isLine(i))
        return;
    unsigned short &word = (*par)[i].fontAlign;
    // Only the size bits are replaced. Choosing 0x20 when the word is 0x32 gives 0x02 | 0x20 =
    // 0x22, still centred.
    word = static_cast<unsigned short>((word & ~sizeBits) | (dataBits(font) & sizeBits));
    // The new size changes the pixel step, so the line list has to be rebuilt from the word just
    // stored.
    updateLineItems(i);
    memoryChange(int(par->uid), 0);
}

void ParViewText16::yposChange(int v)
{
    const int i = lineOf(sender());
    if (!isLine(i))
        return;
    (*par)[i].ypos = static_cast<unsigned short>(v);
    memoryChange(int(par->uid), 0);
}

void ParViewText16::alignChange()
{
    auto *align = qobject_cast<QComboBox *>(sender());
    const int i = lineOf(align);
    if (!align || !isLine(i))
        return;
    unsigned short &word = (*par)[i].fontAlign;
    // The size bits survive here: choosing 3 when the word is 0x32 gives 0x30 | 0x03 = 0x33.
    word = static_cast<unsigned short>((word & ~alignBits) | (dataBits(align) & alignBits));
    memoryChange(int(par->uid), 0);
}

void ParViewText16::lineChange(int k)
{
    const int i = lineOf(sender());
    // A chooser without a selection sends -1, which names no line to move to.
    if (k < 0 || !isLine(i))
        return;
    // The position is stored by yposChange, which the spin box triggers when its value changes.
    // With size code 0x20, k = 2 gives 2 * 80 = 160.
    if (auto *spin = widgetAt<QSpinBox>(ui->gridLayout, 2 * i + 1, 2))
        spin->setValue(k * lineHeight((*par)[i].fontAlign));
}
