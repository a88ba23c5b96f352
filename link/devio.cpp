#include "devio.h"

bool DevIo::scanEnabled = true;

DevIo::DevIo(QObject *parent)
    : QObject(parent)
    , ver{0, 0, 0}
{
}

void DevIo::checkBoard()
{
}

bool DevIo::reset()
{
    return false;
}

bool DevIo::frmData(unsigned short, const QByteArray &)
{
    return false;
}

