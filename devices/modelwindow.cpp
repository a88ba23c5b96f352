#include "modelwindow.h"

#include <QFile>

ModelWindow *ModelWindow::current = nullptr;

const char ModelWindow::authoringFolder[] = "../vqConfigurator/";

BoardIo *ModelWindow::link()
{
    return current ? current->boardIo() : nullptr;
}

QString ModelWindow::filePath(const QString &name)
{
    const QString authored = authoringFolder + name;
    if (QFile::exists(authored))
        return authored;
    return ":/" + name;
}
