/*
 * Walks a layout depth first through its items and logs each; a widget is logged by class, but the
 * layout set on it is not entered.
 */
#include "layoutdebug.h"

#include <QByteArray>
#include <QLayout>
#include <QWidget>
#include <QtGlobal>

void layoutDebug(QLayout *layout, int depth)
{
    if (!layout)
        return;
    const int n = layout->count();
    const QByteArray indent(qMax(depth, 0), ' ');
    qDebug("%slayout %d %d %s", indent.constData(), depth, n, layout->metaObject()->className());
    for (int i = 0; i < n; ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item ? item->widget() : nullptr) {
            qDebug("%swdg %d/%d %s", indent.constData(), i, n, widget->metaObject()->className());
        } else if (QLayout *inner = item ? item->layout() : nullptr) {
            qDebug("%slyt %d/%d %s", indent.constData(), i, n, inner->metaObject()->className());
            // A nested layout gets two lines: its place in the parent above, then its own item
            // count one space deeper.
            layoutDebug(inner, depth + 1);
        } else {
            qDebug("%sunkwn %d/%d %s", indent.constData(), i, n, "");
        }
    }
}
