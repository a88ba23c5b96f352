#include "modelwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

namespace {

// Swallows what a widget on its way out is told of leaving the window's style sheet, font,
// palette and disabled state. Told, every combo box below it would build its popup and
// every widget work its sizes out again, for widgets that are never shown again.
class LeavingFilter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

ModelWindow *ModelWindow::current = nullptr;

const char ModelWindow::authoringFolder[] = "../vqConfigurator/";

BoardIo *ModelWindow::link()
{
    return current ? current->boardIo() : nullptr;
}

void ModelWindow::discard(QWidget *widget)
{
    widget->hide();
    LeavingFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    widget->setParent(nullptr);
    QCoreApplication::instance()->removeEventFilter(&filter);
    widget->deleteLater();
}

QString ModelWindow::filePath(const QString &name)
{
    const QString authored = authoringFolder + name;
    if (QFile::exists(authored))
        return authored;
    return ":/" + name;
}
