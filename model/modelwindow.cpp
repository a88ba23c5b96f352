#include "modelwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// Editors' dialogs and popups running on the stack, and what waits for them to return.
int openedNow = 0;
QList<QPointer<QWidget>> discardedMeanwhile;

bool opensFrom(const QWidget *window, const QWidget *widget)
{
    for (const QWidget *up = window->parentWidget(); up; up = up->parentWidget()) {
        if (up == widget)
            return true;
    }
    return false;
}

// What widget opened, a dialog of a dialog too, is closed: a dialog as if cancelled, so
// that its event loop returns and its action does nothing.
void closeOpenedBy(QWidget *widget)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible() || !opensFrom(window, widget))
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else if (auto *combo = qobject_cast<QComboBox *>(window->parentWidget()))
            combo->hidePopup();
        else
            window->close();
    }
}

} // namespace

ModelWindow *ModelWindow::current = nullptr;

const char ModelWindow::authoringFolder[] = "../vqConfigurator/";

BoardIo *ModelWindow::link()
{
    return current ? current->boardIo() : nullptr;
}

quint64 ModelWindow::session()
{
    return current ? current->boardSession() : 0;
}

bool ModelWindow::stillFor(quint64 session, QWidget *parent, const QString &notDone)
{
    if (session == ModelWindow::session())
        return true;
    const QString text = notDone.isEmpty()
                             ? QCoreApplication::translate(
                                 "ModelWindow",
                                 "The device connected changed while this was open, so "
                                 "nothing was done.")
                             : notDone;
    QMessageBox::information(parent, QCoreApplication::translate("ModelWindow", "Device changed"),
                             text);
    return false;
}

bool ModelWindow::openRegularFile(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    // Not blocking, so that a FIFO without a writer does not hold the open; the check and
    // the reading are of the file opened, whatever the path names by then.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
    file.setFileName(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
#endif
}

void ModelWindow::letEventsRun()
{
    // Session 0 is never current: nothing that runs meanwhile without an action of its
    // own gets the link.
    Acting outside(0, Use::Edit);
    QCoreApplication::processEvents();
}

ModelWindow::Acting::Acting(quint64 session, Use use)
    : window(current)
{
    if (window)
        window->beginUse(session, use);
}

ModelWindow::Acting::~Acting()
{
    // A window that went meanwhile took its actions with it.
    if (window && window == current)
        window->endUse();
}

void ModelWindow::discard(QWidget *widget)
{
    closeOpenedBy(widget);
    widget->hide();
    LeavingFilter filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    widget->setParent(nullptr);
    QCoreApplication::instance()->removeEventFilter(&filter);
    // A dialog's event loop returns into the editor that opened it.
    if (openedNow > 0)
        discardedMeanwhile << widget;
    else
        widget->deleteLater();
}

ModelWindow::Opened::Opened()
{
    ++openedNow;
}

ModelWindow::Opened::~Opened()
{
    if (--openedNow > 0)
        return;
    // Posted from here, deleted once the editor's code has returned to an event loop.
    const QList<QPointer<QWidget>> waiting = std::exchange(discardedMeanwhile, {});
    for (const QPointer<QWidget> &widget : waiting) {
        if (widget)
            widget->deleteLater();
    }
}

QString ModelWindow::filePath(const QString &name)
{
    const QString authored = authoringFolder + name;
    if (QFile::exists(authored))
        return authored;
    return ":/" + name;
}
