#include "devvqcontroler2_0.h"

namespace {

const DevVqFixed::Layout familyLayout{
    {0xFFFF, 0x0100, 0x9F0F}, // triple
    DevVqFixed::Layout::Marker::FlagWord, // marker
    0x1FF4, // markerOffset
    0x1FF8, // checksumOffset
    -1, // zeroedOffset
    true, // checksumInFile
    false, // systemFlag
    7166, // relayWord
    0, // poolStart
    6540, // poolCapacity
    true, // poolReversed
    "help_bg", // helpFile
    "help_cnt20_bg" // helpSaveFile
};

} // namespace

DevVqControler2_0::DevVqControler2_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

bool DevVqControler2_0::isCompatible(quint16 a, quint16 b, quint16 c)
{
    // The third word carries the board's option bits, which the layout reads.
    ver[0] = a;
    ver[2] = c;
    const int version = c & 0x0FFF;
    return (a == 0x0200 || a == 0x0201 || a == 0x0242) && b == ver[1]
           && (version == 0x0201 || version == 0x0202);
}

QString DevVqControler2_0::name()
{
    return tr("vqControler ccTalk");
}

QString DevVqControler2_0::label(unsigned int id)
{
    return tr("Parameter %1").arg(id);
}

void DevVqControler2_0::buildSections(QWidget *, QVBoxLayout *)
{
}
