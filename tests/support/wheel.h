#pragma once

#include <QApplication>
#include <QPoint>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

// Turns the mouse wheel by notches (positive: away from the user, up the page) with the
// pointer at pos of widget, delivered as the window system delivers it: to the widget
// under the pointer, marked spontaneous, so that a turn it ignores goes on to its parents
// and so to the scroll area around them. Returns the widget that was under the pointer.
inline QWidget *turnWheel(QWidget *widget, QPoint pos, int notches)
{
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, pos);
    QWidget *target = window->childAt(inWindow);
    if (!target)
        target = window;
    QWheelEvent turn(QPointF(target->mapFrom(window, inWindow)),
                     QPointF(window->mapToGlobal(inWindow)), QPoint(),
                     QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    qApp->notify(target, &turn);
    return target;
}

inline QWidget *turnWheel(QWidget *widget, int notches)
{
    return turnWheel(widget, widget->rect().center(), notches);
}
