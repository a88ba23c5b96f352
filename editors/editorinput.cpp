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

void EditorInput::holdString(QLineEdit *edit)
{
    // The line edit's own limit is 32767 characters; a string has up to maxLen bytes,
    // and so at most as many characters.
    edit->setMaxLength(String::maxLen);
    connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        const QByteArray utf8 = edit->text().toUtf8();
        if (utf8.size() <= String::maxLen)
            return;
        String kept;
        kept.add(utf8.constData());
        const bool modified = edit->isModified();
        edit->setText(QString::fromUtf8(kept.constData()));
        edit->setModified(modified);
    });
}

QLineEdit *EditorInput::textLine(const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // Before the text, which the default limit would cut.
    holdString(edit);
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
