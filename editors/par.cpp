#include "par.h"

#include "cfgpar.h"
#include "devicecfg.h"
#include "modelwindow.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QVariant>

int Par::disableUpdates = 0;

Par::Par(QWidget *parent)
    : QWidget(parent)
{
}

void Par::memoryChange(int id, int size)
{
    if (disableUpdates == 0 && DeviceCfg::current) {
        // The window sends it when the link is free, and knows whether it arrived.
        if (ModelWindow::current)
            ModelWindow::current->deliverEdit(id, size);
        else
            DeviceCfg::current->memoryChange(id, size);
    }
}

bool Par::titleHidden(const QWidget *container)
{
    return container && container->property("hideTitle").toBool();
}

void Par::setupTitle(QLabel *label, unsigned int id, bool hidden)
{
    if (hidden) {
        label->clear();
        label->hide();
        return;
    }
    label->setText(DeviceCfg::current->label(id) + DeviceCfg::info(id));
    DeviceCfg::shareInfoIcon(label);
    if (ModelWindow::current)
        ModelWindow::current->offerHelp(label);
}

void Par::setupParTitle(QLabel *label, unsigned long uid)
{
    setupTitle(label, unsigned(uid));
    if (uid & CfgPar::hsetBit)
        hide();
}

bool Par::isErased(const unsigned char *value, int size)
{
    for (int i = 0; i < size; ++i) {
        if (value[i] != 0xFF)
            return false;
    }
    return true;
}

void Par::showLineChoice(QComboBox *chooser, int height, int ypos, const QString &itemText)
{
    // Selecting a line here must not look like a user's choice. The earlier blocking state is
    // restored at the end, so a chooser the caller had blocked stays blocked.
    const bool blocked = chooser->blockSignals(true);
    const int lines = 320 / height;
    if (chooser->count() != lines) {
        chooser->clear();
        for (int k = 0; k < lines; ++k)
            chooser->addItem(itemText.arg(k + 1));
    }
    // With height 40 there are 8 lines: ypos 80 gives index 2, while 90 lies between lines and 320
    // is past the last, so both select index 0.
    const int k = ypos % height == 0 ? ypos / height : -1;
    chooser->setCurrentIndex(k >= 0 && k < lines ? k : 0);
    chooser->blockSignals(blocked);
}

void Par::connectSteps(QAbstractButton *minus, QAbstractButton *plus, QSpinBox *spin)
{
    if (minus)
        connect(minus, &QAbstractButton::clicked, spin, &QAbstractSpinBox::stepDown);
    if (plus)
        connect(plus, &QAbstractButton::clicked, spin, &QAbstractSpinBox::stepUp);
}
