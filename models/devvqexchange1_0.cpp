#include "devvqexchange1_0.h"

namespace {

const DevVqFixed::Layout familyLayout{
    {0x0300, 0x0100, 0x0300}, // triple
    DevVqFixed::Layout::Marker::Qword, // marker
    0x1FC8, // markerOffset
    0x1FD0, // checksumOffset
    0x1FD8, // zeroedOffset
    true, // checksumInFile
    false, // systemFlag
    -1, // relayWord
    922, // poolStart
    7166, // poolCapacity
    false, // poolReversed
    "help_vqe_bg", // helpFile
    "help_vqe_bg" // helpSaveFile
};

} // namespace

DevVqExchange1_0::DevVqExchange1_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

bool DevVqExchange1_0::isCompatible(quint16 a, quint16 b, quint16 c)
{
    ver[0] = a;
    const bool known =
        (a >= 0x0100 && a <= 0x0102) || (a >= 0x0200 && a <= 0x0201) || a == 0x0300;
    return known && b == ver[1] && c == ver[2];
}

QString DevVqExchange1_0::name()
{
    return tr("vqExchange");
}

QString DevVqExchange1_0::label(unsigned int id)
{
    return tr("Parameter %1").arg(id);
}

void DevVqExchange1_0::buildSections(QWidget *, QVBoxLayout *)
{
}
