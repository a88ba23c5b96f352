#include "editorinput.h"

#include "bytestring.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>

QPointer<EditorInput> EditorInput::shared;

EditorInput::EditorInput(QObject *parent)
    : QObject(parent)
{
}

EditorInput *EditorInput::filter()
{
    if (!shared)
        shared = new EditorInput(QCoreApplication::instance());
    return shared;
}

void EditorInput::guard(QWidget *editor)
{
    for (QWidget *widget : editor->findChildren<QWidget *>())
        guardWidget(widget);
}

void EditorInput::guardWidget(QWidget *widget)
{
    const bool slider = qobject_cast<QAbstractSlider *>(widget)
                        && !qobject_cast<QScrollBar *>(widget);
    auto *spin = qobject_cast<QAbstractSpinBox *>(widget);
    if (!slider && !spin && !qobject_cast<QComboBox *>(widget))
        return;
    // A widget with wheel focus would take the focus, and so the wheel, from the first
    // notch that passes over it.
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    if (spin)
        spin->setKeyboardTracking(false);
    widget->installEventFilter(filter());
}

QLineEdit *EditorInput::textLine(const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // Set before the text, which a shorter limit would cut.
    edit->setMaxLength(String::maxLen);
    edit->setText(text);
    return edit;
}

bool EditorInput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->hasFocus())
        return false;
    // Ignored, the wheel goes on to the parents and so to the scroll area.
    event->ignore();
    return true;
}
