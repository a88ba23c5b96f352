#include "lazycombobox.h"

#include <QEvent>

LazyComboBox::LazyComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

QSize LazyComboBox::sizeHint() const
{
    catchUp();
    return QComboBox::sizeHint();
}

QSize LazyComboBox::minimumSizeHint() const
{
    catchUp();
    return QComboBox::minimumSizeHint();
}

bool LazyComboBox::hasPopup(const QComboBox *combo)
{
    for (const QObject *child : combo->children()) {
        if (child->inherits("QComboBoxPrivateContainer"))
            return true;
    }
    return false;
}

void LazyComboBox::catchUp() const
{
    measured = true;
    auto *self = const_cast<LazyComboBox *>(this);
    // Each as QComboBox takes it: a style change clears both cached sizes, a font change
    // only the size hint.
    if (styleKept) {
        styleKept = false;
        QEvent change(QEvent::StyleChange);
        self->QComboBox::changeEvent(&change);
    }
    if (fontKept) {
        fontKept = false;
        QEvent change(QEvent::FontChange);
        self->QComboBox::changeEvent(&change);
    }
}

void LazyComboBox::changeEvent(QEvent *event)
{
    const bool restyled =
        event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange;
    // Told, QComboBox would make the popup to hand it the new style and font, and clear the
    // sizes it cached. Without a popup or a line edit only the sizes matter: a box never
    // measured has none, and one measured before is told when they are next asked for (the
    // editors of a section closed and moved out of the window make no popup).
    if (restyled && !isEditable() && !hasPopup(this)) {
        if (measured)
            (event->type() == QEvent::StyleChange ? styleKept : fontKept) = true;
        QWidget::changeEvent(event);
        return;
    }
    if (restyled)
        catchUp();
    QComboBox::changeEvent(event);
}
