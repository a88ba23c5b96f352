#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QString;
class QWidget;

// How the editors' widgets take input: a slider, spin box or combo box takes the wheel
// only while it has the keyboard focus, otherwise the wheel scrolls the page under it;
// digits typed into a spin box count once committed (Return, leaving it, the arrows).
class EditorInput : public QObject
{
    Q_OBJECT

public:
    // Sets up every slider, spin box and combo box inside editor.
    static void guard(QWidget *editor);
    // One widget, for those an editor makes after its constructor.
    static void guardWidget(QWidget *widget);
    // A line edit for a byte string: it holds as many characters as the string bytes.
    static QLineEdit *textLine(const QString &text, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EditorInput(QObject *parent);
    static EditorInput *filter();

    static QPointer<EditorInput> shared;
};
