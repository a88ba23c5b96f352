#include "helpdocument.h"

#include <QFile>
#include <QImage>
#include <QUrl>
#include <QWidget>

HelpDocument::HelpDocument(QWidget *view)
    : QTextDocument(view)
{
    // The widget's own document would take its font, which is resolved for its screen.
    setDefaultFont(view->font());
}

QVariant HelpDocument::loadResource(int type, const QUrl &name)
{
    // A built-in ":/res/info.png" comes here as qrc:/res/info.png. A path that begins
    // with ':' names the resources compiled into the program, never a file.
    QString path;
    if (name.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + name.path();
    else if (name.scheme().isEmpty() && name.path().startsWith(QLatin1String(":/")))
        path = name.path();

    QVariant found;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        QImage image;
        if (type != ImageResource)
            found = bytes;
        else if (image.loadFromData(bytes))
            found = image;
    }
    // Given no image, the layout would read the file itself.
    if (!found.isValid() && type == ImageResource) {
        QImage empty(1, 1, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        found = empty;
    }
    if (found.isValid())
        addResource(type, name, found);
    return found;
}
