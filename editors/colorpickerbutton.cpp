#include "colorpickerbutton.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left
           || key == Qt::Key_Right;
}

bool isActivation(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

ColorPickerButton::ColorPickerButton(QWidget *parent)
    : QFrame(parent)
{
}

void ColorPickerButton::mousePressEvent(QMouseEvent *)
{
    setFrameShadow(Sunken);
    update();
}

void ColorPickerButton::mouseMoveEvent(QMouseEvent *)
{
    setFocus();
    update();
}

void ColorPickerButton::mouseReleaseEvent(QMouseEvent *)
{
    setFrameShadow(Raised);
    repaint();
    emit clicked();
}

void ColorPickerButton::keyPressEvent(QKeyEvent *e)
{
    if (isArrow(e->key())) {
        // The popup moves the focus between its cells.
        e->ignore();
    } else if (isActivation(e->key())) {
        setFrameShadow(Sunken);
        update();
    } else {
        QFrame::keyPressEvent(e);
    }
}

void ColorPickerButton::keyReleaseEvent(QKeyEvent *e)
{
    if (isArrow(e->key())) {
        e->ignore();
    } else if (isActivation(e->key())) {
        setFrameShadow(Raised);
        repaint();
        emit clicked();
    } else {
        QFrame::keyReleaseEvent(e);
    }
}

void ColorPickerButton::focusInEvent(QFocusEvent *e)
{
    setFrameShadow(Raised);
    update();
    QFrame::focusInEvent(e);
}

void ColorPickerButton::focusOutEvent(QFocusEvent *e)
{
    setFrameShadow(Raised);
    update();
    QFrame::focusOutEvent(e);
}

void ColorPickerButton::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);

    QPainter p(this);
    p.fillRect(contentsRect(), palette().button());

    const QRect r = rect();
    const int offset = frameShadow() == Sunken ? 1 : 0;
    p.setPen(QPen(palette().buttonText(), 1));
    const int x = r.center().x() + offset;
    const int y = r.center().y() + offset;
    p.drawRect(x - 4, y, 1, 1);
    p.drawRect(x, y, 1, 1);
    p.drawRect(x + 4, y, 1, 1);
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 0, Qt::SolidLine));
        p.drawRect(0, 0, r.width() - 1, r.height() - 1);
    }
}
