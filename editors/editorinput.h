#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QString;
class QWidget;

// How the editors' widgets take input: a slider, spin box or combo box takes the wheel
// only while it has the keyboard focus, otherwise the wheel scrolls the page under it;
// digits typed into a spin box count once committed (Return, leaving it, the arrows); a
// text field of a byte string holds the whole string.
class EditorInput : public QObject
{
    Q_OBJECT

public:
    // Sets up every slider, spin box and combo box inside editor.
    static void guard(QWidget *editor);
    // One widget, for those an editor makes after its constructor.
    static void guardWidget(QWidget *widget);
    // Makes edit hold a whole byte string; an entry whose UTF-8 passes the string's bound
    // is cut before the first character that does not fit, and shown so. Call it before
    // connecting the editor's own editingFinished slot, which then stores what is shown.
    static void holdString(QLineEdit *edit);
    // A new line edit, set up by holdString, that shows text.
    static QLineEdit *textLine(const QString &text, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EditorInput(QObject *parent);
    static EditorInput *filter();

    static QPointer<EditorInput> shared;
};
