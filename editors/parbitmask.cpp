#include "parbitmask.h"

#include "ui_parbitmask.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>

ParBitmask::ParBitmask(QWidget *parent, unsigned short *value, void *base,
                       QList<unsigned short> const &bits, unsigned short def,
                       QStringList const &names, int mode)
    : Par(parent)
    , form(new Ui_ParBitmask)
{
    const bool hidden = titleHidden(parent);
    form->setupUi(this);
    value16 = value;
    id = int(reinterpret_cast<unsigned char *>(value) - static_cast<unsigned char *>(base));
    // Done before build(), which reads the value to set the buttons' first state.
    if (*value16 == 0xFFFF)
        *value16 = def;
    build(hidden, bits, names, mode);
}

ParBitmask::ParBitmask(QWidget *parent, unsigned char *value, void *base,
                       QList<unsigned char> const &bits, unsigned char def,
                       QStringList const &names, int mode)
    : Par(parent)
    , form(new Ui_ParBitmask)
{
    const bool hidden = titleHidden(parent);
    form->setupUi(this);
    value8 = value;
    id = int(value - static_cast<unsigned char *>(base));
    if (*value8 == 0xFF)
        *value8 = def;
    // The 8-bit masks are widened so that one build() serves both widths.
    QList<unsigned short> wide;
    for (unsigned char b : bits)
        wide << b;
    build(hidden, wide, names, mode);
}

ParBitmask::~ParBitmask()
{
    delete form;
}

void ParBitmask::build(bool hidden, QList<unsigned short> const &bits,
                       QStringList const &names, int mode)
{
    if (mode == -1)
        mode = names.isEmpty() ? 0 : 1;
    const bool rows = mode == 0;

    allMask = 0;
    const QString squareName = hidden ? "Msq" : "Sqr";
    if (rows) {
        form->gridLayout->addItem(
            new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    }
    for (int i = 0; i < bits.size(); ++i) {
        auto *button = new QPushButton(i < names.size() ? names[i] : QString::number(i + 1),
                                       this);
        if (rows) {
            button->setObjectName(squareName);
            form->gridLayout->addWidget(button, i / 8, 1 + i % 8);
        } else {
            form->gridLayout->addWidget(button, i, 0);
        }
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setChecked((bits[i] & current()) != 0);
        button->setProperty("id", int(bits[i]));
        allMask |= bits[i];
        connect(button, &QAbstractButton::toggled, this, &ParBitmask::itemCheck);
    }
    if (rows) {
        form->gridLayout->addItem(
            new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 9);
    }

    setupTitle(form->label, unsigned(id), hidden);
    if (hidden)
        form->gridLayout->setHorizontalSpacing(1);
}

unsigned ParBitmask::current() const
{
    return value16 ? unsigned(*value16) : unsigned(*value8);
}

void ParBitmask::itemCheck(bool on)
{
    // A direct call has no sender, and so no mask to apply.
    if (!sender())
        return;
    const unsigned m = unsigned(sender()->property("id").toInt());
    // With masks 0x01 and 0x04 and the value 0x13, switching on 0x04 gives 0x17, and the masking
    // below leaves 0x05.
    unsigned v = on ? current() | m : current() & ~m;
    // Every click also clears the bits that no button offers.
    v &= allMask;
    if (value16) {
        *value16 = static_cast<unsigned short>(v);
        memoryChange(id, 2);
    } else {
        *value8 = static_cast<unsigned char>(v);
        memoryChange(id, 1);
    }
}

// Bits that no button offers stay in memory until the user changes a bit.
void ParBitmask::sync()
{
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        const QSignalBlocker quiet(button);
        button->setChecked((unsigned(button->property("id").toInt()) & current()) != 0);
    }
}
