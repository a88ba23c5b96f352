#include "devvqcontroler1_1.h"

namespace {

const DevVqFixed::Layout familyLayout{
    DevVqFixed::Layout::Marker::FlagWord, // marker
    0x1FF4, // markerOffset
    0x1FF8, // checksumOffset
    -1, // zeroedOffset
    true, // checksumInFile
    true, // keepFlagOnLoad
    170, // relayWord
    834, // poolStart
    7196, // poolCapacity
    false, // poolReversed
    "help_bg", // helpFile
    "help_bg" // helpSaveFile
};

} // namespace

DevVqControler1_1::DevVqControler1_1(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
    ver[0] = 0xFFFF;
    ver[1] = 0x0100;
    ver[2] = 0xFFFF;
}

bool DevVqControler1_1::isCompatible(quint16 a, quint16 b, quint16 c)
{
    ver[0] = a;
    return a >= 0x0101 && a <= 0x0103 && b == ver[1] && c >= 0x0200 && c <= 0x0202;
}

QString DevVqControler1_1::name()
{
    return tr("vqControler");
}

QString DevVqControler1_1::label(unsigned int id)
{
    return tr("Parameter %1").arg(id);
}

unsigned int DevVqControler1_1::getFlags()
{
    return markerFlag();
}

void DevVqControler1_1::setFlags(unsigned int flags)
{
    setMarkerFlag(flags);
}

void DevVqControler1_1::buildSections(QWidget *, QVBoxLayout *)
{
}
