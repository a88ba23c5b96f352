#include "paru16a16.h"

#include "editorinput.h"
#include "ui_paru16a16.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

ParU16A16::ParU16A16(QWidget *parent, CfgParValArr<unsigned short, 16, 0x8000000> *par)
    : Par(parent)
    , form(new Ui_ParU16A16)
    , par(par)
{
    form->setupUi(this);
    for (int i = 0; i < 16; ++i) {
        auto *number = new QLabel(QString::number(i + 1), this);
        number->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        form->gridLayout->addWidget(number, i, 0);

        auto *minus = new QPushButton("-", this);
        minus->setObjectName("Sqr");
        form->gridLayout->addWidget(minus, i, 1);

        auto *slider = new QSlider(this);
        slider->setProperty("id", i);
        slider->setRange(par->min(), par->max());
        slider->setValue((*par)[i]);
        connect(slider, &QAbstractSlider::valueChanged, this, &ParU16A16::setValue);
        form->gridLayout->addWidget(slider, i, 2);

        auto *spin = new QSpinBox(this);
        spin->setProperty("id", i);
        spin->setRange(par->min(), par->max());
        spin->setValue((*par)[i]);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &ParU16A16::setValue);
        form->gridLayout->addWidget(spin, i, 3);

        auto *plus = new QPushButton("+", this);
        plus->setObjectName("Sqr");
        form->gridLayout->addWidget(plus, i, 4);

        connect(minus, &QAbstractButton::clicked, spin, &QAbstractSpinBox::stepDown);
        connect(plus, &QAbstractButton::clicked, spin, &QAbstractSpinBox::stepUp);
    }
    setupParTitle(form->label, par->uid);
    EditorInput::guard(this);
}

ParU16A16::~ParU16A16()
{
    delete form;
}

void ParU16A16::setValue(int x)
{
    // The row is known only from the sender, so a direct call does nothing.
    if (!sender())
        return;
    const int row = sender()->property("id").toInt();
    // This test ends the recursion. A step from 100 to 101 in row 2 stores 101 and moves the
    // slider, whose signal calls this slot again; that inner call finds 101 already stored and
    // returns, leaving one report.
    if (row < 0 || row >= 16 || (*par)[row] == x)
        return;
    (*par)[row] = static_cast<unsigned short>(x);
    const QList<QSlider *> sliders = findChildren<QSlider *>();
    for (QSlider *slider : sliders) {
        if (slider->property("id").toInt() == row)
            slider->setValue(x);
    }
    const QList<QSpinBox *> spins = findChildren<QSpinBox *>();
    for (QSpinBox *spin : spins) {
        if (spin->property("id").toInt() == row)
            spin->setValue(x);
    }
    memoryChange(int(par->uid), 0);
}

// A value out of range stays in the parameter until the user changes its row.
void ParU16A16::sync()
{
    // As in ParU16: the range of a later read, and nothing stored that is only shown.
    const QList<QSlider *> sliders = findChildren<QSlider *>();
    for (QSlider *slider : sliders) {
        const int row = slider->property("id").toInt();
        const QSignalBlocker quiet(slider);
        slider->setRange(par->min(), par->max());
        if (row >= 0 && row < 16)
            slider->setValue((*par)[row]);
    }
    const QList<QSpinBox *> spins = findChildren<QSpinBox *>();
    for (QSpinBox *spin : spins) {
        const int row = spin->property("id").toInt();
        const QSignalBlocker quiet(spin);
        spin->setRange(par->min(), par->max());
        if (row >= 0 && row < 16)
            spin->setValue((*par)[row]);
    }
}
