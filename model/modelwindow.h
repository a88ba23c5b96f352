#pragma once

#include "boardio.h"

#include <QList>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QFile;
class QLabel;
class QProgressBar;
class QWidget;

// What the editors and the device models use of the main window, which implements it:
// the link of the board, the progress bar of transfers, the folder of the file dialogs,
// the settings, the help display, the scrolling to a section and the text pool's writes.
//
// The link goes only to an action of the board session it was started in (a number that
// changes whenever a board connects or leaves), one action at a time: an action opens an
// Acting for its session while it uses the link, and link() answers for the innermost one.
class ModelWindow
{
public:
    // What an action uses the link for. A read, a write of the whole configuration (or of
    // firmware) and a text write are transfers: a board that connects meanwhile waits.
    enum class Use { Edit, Command, Read, Write, Text };

    // While it exists, link() answers for an action of session using the link as use:
    // the link while that session's board is connected and read (being read, for a read)
    // and no other action holds the link, else null.
    class Acting
    {
    public:
        Acting(quint64 session, Use use);
        ~Acting();
        Acting(const Acting &) = delete;
        Acting &operator=(const Acting &) = delete;

    private:
        ModelWindow *const window;
    };

    // The window while it exists; null without one.
    static ModelWindow *current;

    // The link for the innermost Acting, or null without one (or without a window).
    static BoardIo *link();
    // The board session now; 0 without a window.
    static quint64 session();
    // Whether an action started in session may still act. If not (the device connected
    // changed since), a box over parent says so, with notDone or a general text.
    static bool stillFor(quint64 session, QWidget *parent, const QString &notDone = QString());
    // Processes pending events in the middle of an action: what runs meanwhile is not
    // taken for that action.
    static void letEventsRun();
    // Opens path for reading if it is a regular file (a link is followed); a FIFO, a
    // device or a socket is not opened, as opening or reading it may never end.
    static bool openRegularFile(QFile &file, const QString &path);
    // A file of this name in the authoring folder if one exists, else the resource.
    static QString filePath(const QString &name);
    // Where help texts are saved and resources are looked for first.
    static const char authoringFolder[];
    // Takes a widget out of the window at once: the dialogs and popups it opened are
    // closed as if cancelled, and it is deleted once its events are over and no editor's
    // dialog runs on the stack any more.
    static void discard(QWidget *widget);

    // While it exists, an editor's dialog or popup runs its event loop on the stack: what
    // the window discards meanwhile (that editor among it) goes once the last has returned.
    class Opened
    {
    public:
        Opened();
        ~Opened();
        Opened(const Opened &) = delete;
        Opened &operator=(const Opened &) = delete;
    };

    // The link for the innermost action, as link() explains.
    virtual BoardIo *boardIo() const = 0;
    // The link of the board connected, read or not, for what the link keeps of it (its
    // triple, a bridge board's version text); never for an exchange. Null without a board.
    virtual BoardIo *connectedLink() const = 0;
    virtual quint64 boardSession() const = 0;
    virtual void beginUse(quint64 session, Use use) = 0;
    virtual void endUse() = 0;
    // A transfer runs (or a box of a board's read is open): nothing else starts one.
    virtual bool transferRunning() const = 0;
    // An editor's edit goes to the current model, and through it to the board: now, or
    // once the action that holds the link is done.
    virtual void deliverEdit(int id, int size) = 0;
    virtual QProgressBar *progrssBar() = 0;
    // Start folder of the file dialogs: the folder of the file chosen last.
    virtual QString fileFolder() const = 0;
    virtual void setFileFolder(const QString &folder) = 0;
    virtual QVariant setting(const QString &key, const QVariant &fallback) const = 0;
    // The help links of a label open in the help display.
    virtual void offerHelp(QLabel *label) = 0;
    // A section's button, once toggled, is scrolled to the top of the window.
    virtual void followSection(QAbstractButton *button) = 0;
    // The text pool in image was packed anew: unless edits go unreported, its first used
    // bytes go to the board with a progress bar, then the offset words at the image
    // offsets in moved.
    virtual void writeTextPool(unsigned char *image, int used, const QList<int> &moved) = 0;

protected:
    ModelWindow() = default;
    ~ModelWindow() = default;
    ModelWindow(const ModelWindow &) = delete;
    ModelWindow &operator=(const ModelWindow &) = delete;
};
