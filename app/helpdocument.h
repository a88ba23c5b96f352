#pragma once

#include <QTextDocument>

class QWidget;

// The document of a help text. Help texts are HTML from files, so what they refer to
// must not reach the file system or the network (a FIFO would hang the window for good,
// /dev/zero fill the memory): only the program's built-in resources (":/...") are loaded,
// and any other image is an empty one.
class HelpDocument : public QTextDocument
{
    Q_OBJECT

public:
    // The document of view, in view's font.
    explicit HelpDocument(QWidget *view);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
