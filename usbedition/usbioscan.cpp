// How the USB-only edition's link finds boards: no announcements, each scan opens the
// first acceptable USB board itself. The main program's counterpart is
// link/usbioannounce.cpp.
#include "usbio.h"

#include <QList>
#include <QPair>

#include <libusb.h>

void UsbIo::scan()
{
    libusb_device **list = nullptr;
    const int n = startScan(openId == -1 && udpPeer.isNull(), &list);
    if (n < 0)
        return;
    QList<QPair<int, libusb_device *>> candidates;
    for (int i = 0; i < n; ++i) {
        libusb_device *dev = list[i];
        if (!isBoard(dev))
            continue;
        const int id = libusb_get_bus_number(dev) << 16 | libusb_get_device_address(dev);
        if (id == openId) {
            // The open board is still there.
            libusb_free_device_list(list, 1);
            return;
        }
        if (!refused.contains(id))
            candidates.append({id, dev});
    }
    // The open board was not listed: it has left. (A board still being identified, by a
    // scan below this one, is not open yet.)
    if (handle && openId != -1) {
        udpPeer.clear();
        closeUsb();
    }
    // A connected UDP board keeps the link: no USB board is opened beside it.
    for (const auto &candidate : qAsConst(candidates)) {
        // A scan run inside a refusal box may have opened a board meanwhile, or tried
        // this one already.
        if (handle || udpConnected)
            break;
        if (refused.contains(candidate.first))
            continue;
        // Listed before the attempt, so that a scan inside one of its boxes skips it; an
        // unanswered identification takes it off again.
        refused.insert(candidate.first);
        if (open(candidate.first, candidate.second))
            break;
    }
    libusb_free_device_list(list, 1);
}

bool UsbIo::open(int id, libusb_device *dev)
{
    if (handle) {
        qDebug("already open");
        return false;
    }
    if (!openHandle(id, dev, refused) || takeProduct(id, dev, handle, refused).isEmpty())
        return false;
    return identify(id, refused);
}

// Without a scan flag, a board that answers the UDP probe is opened whenever it answers.
bool UsbIo::mayOpen() const
{
    return true;
}

// The edition keeps no reference to a board: each scan frees its device list.
void UsbIo::forgetBoards()
{
}
