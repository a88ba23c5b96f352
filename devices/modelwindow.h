#pragma once

#include "boardio.h"

#include <QList>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

// What the editors and the device models use of the main window, which implements it:
// the link of the board, the progress bar of transfers, the folder of the file dialogs,
// the settings, the help display, the scrolling to a section and the text pool's writes.
class ModelWindow
{
public:
    // The window while it exists; null without one.
    static ModelWindow *current;

    // The current window's link, or null without a window.
    static BoardIo *link();
    // A file of this name in the authoring folder if one exists, else the resource.
    static QString filePath(const QString &name);
    // Where help texts are saved and resources are looked for first.
    static const char authoringFolder[];
    // Takes a widget out of the window at once; it is deleted once its events are over.
    static void discard(QWidget *widget);

    // The link of the connected board, or the one that waits for a board.
    virtual BoardIo *boardIo() const = 0;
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
