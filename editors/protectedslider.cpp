/*
 * Lets the widget style decide which part a press hit, and leaves presses off the handle to the
 * parent widget.
 */
#include "protectedslider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

ProtectedSlider::ProtectedSlider(QWidget *parent)
    : QSlider(parent)
{
}

void ProtectedSlider::mousePressEvent(QMouseEvent *e)
{
    QStyleOptionSlider opt;
    // The hit test locates the handle from the range and position copied here.
    initStyleOption(&opt);
    const QStyle::SubControl hit
        = style()->hitTestComplexControl(QStyle::CC_Slider, &opt, e->pos(), this);
    if (hit == QStyle::SC_SliderHandle)
        QSlider::mousePressEvent(e);
    else
        e->ignore();
}
