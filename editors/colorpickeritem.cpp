#include "colorpickeritem.h"

#include "scale.h"

#include <QPainter>

ColorPickerItem::ColorPickerItem(const QColor &color, const QString &text, QWidget *parent)
    : QFrame(parent)
    , cellColor(color)
    , cellName(text)
{
    setToolTip(cellName);
    setFixedWidth(scale(24));
    setFixedHeight(scale(21));
}

QColor ColorPickerItem::color() const
{
    return cellColor;
}

QString ColorPickerItem::text() const
{
    return cellName;
}

bool ColorPickerItem::isSelected() const
{
    return selectedFlag;
}

void ColorPickerItem::setSelected(bool selected)
{
    selectedFlag = selected;
    update();
}

void ColorPickerItem::setColor(const QColor &color, const QString &name)
{
    cellColor = color;
    cellName = name;
    setToolTip(name);
    update();
}

void ColorPickerItem::mouseMoveEvent(QMouseEvent *)
{
    setFocus();
    update();
}

void ColorPickerItem::mousePressEvent(QMouseEvent *)
{
    setFocus();
    update();
}

void ColorPickerItem::mouseReleaseEvent(QMouseEvent *)
{
    selectedFlag = true;
    emit selected();
}

void ColorPickerItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.setPen(QPen(Qt::gray, 0, Qt::SolidLine));
    if (selectedFlag)
        p.drawRect(1, 1, w - 3, h - 3);
    p.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    p.drawRect(3, 3, w - 7, h - 7);
    p.fillRect(QRect(4, 4, w - 8, h - 8), QBrush(cellColor));
    if (hasFocus())
        p.drawRect(0, 0, w - 1, h - 1);
}
