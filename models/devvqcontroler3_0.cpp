#include "devvqcontroler3_0.h"

namespace {

const DevVqFixed::Layout familyLayout{
    {0x0304, 0x0100, 0x0201}, // triple
    DevVqFixed::Layout::Marker::FlagWord, // marker
    0x1FF4, // markerOffset
    0x1FF8, // checksumOffset
    -1, // zeroedOffset
    true, // checksumInFile
    true, // systemFlag
    7172, // relayWord
    0, // poolStart
    6988, // poolCapacity
    true, // poolReversed
    "help_bg", // helpFile
    "help_cnt30_bg" // helpSaveFile
};

} // namespace

DevVqControler3_0::DevVqControler3_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

bool DevVqControler3_0::isCompatible(quint16 a, quint16 b, quint16 c)
{
    ver[0] = a;
    return a >= 0x0300 && a <= 0x0304 && b == ver[1] && c >= 201 && c <= 0x0202;
}

QString DevVqControler3_0::name()
{
    return tr("vqControler Totalizer");
}

QString DevVqControler3_0::label(unsigned int id)
{
    return tr("Parameter %1").arg(id);
}

void DevVqControler3_0::buildSections(QWidget *, QVBoxLayout *)
{
}
