#include "devvqcontrolerrobo1_0.h"

namespace {

const DevVqFixed::Layout familyLayout{
    {0x0100, 0x0100, 0x0400}, // triple
    DevVqFixed::Layout::Marker::Qword, // marker
    0x1FF8, // markerOffset
    0x2000, // checksumOffset
    0x2008, // zeroedOffset
    false, // checksumInFile
    false, // systemFlag
    7042, // relayWord
    0, // poolStart
    6864, // poolCapacity
    true, // poolReversed
    "help_robo_bg", // helpFile
    "help_cnt20_bg" // helpSaveFile
};

} // namespace

DevVqControlerRobo1_0::DevVqControlerRobo1_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

QString DevVqControlerRobo1_0::name()
{
    return tr("vqControler - Robo");
}

QString DevVqControlerRobo1_0::label(unsigned int id)
{
    return tr("Parameter %1").arg(id);
}

void DevVqControlerRobo1_0::buildSections(QWidget *, QVBoxLayout *)
{
}
