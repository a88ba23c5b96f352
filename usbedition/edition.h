#pragma once

#include <QtGlobal>

// What the two programs of this tree do differently by a value: vqConfigurator and the
// older USB-only edition vqConfiguratorUsb, which is built with VQ_USB_EDITION. Each
// value is given for both, the edition's first. What the edition does differently by
// code lies beside this header, in usbedition/.
namespace Edition {

#ifdef VQ_USB_EDITION
constexpr bool usbOnly = true;
#else
constexpr bool usbOnly = false;
#endif

constexpr int versionMajor = 1;
constexpr int versionMinor = usbOnly ? 9 : 10;
constexpr int versionPatch = 0;

// The link schedules its first scan itself; in the edition the window does.
constexpr bool linkStartsScanning = !usbOnly;
// The model registry writes the triple it is asked about to the debug log.
constexpr bool logsModelChoice = !usbOnly;
// A dynamic device's 32-bit masks have an editor; without one they are not shown.
constexpr bool mask32Editor = !usbOnly;
// Item 0x800 of the dynamic device's validators has its label and its mask order.
constexpr bool validatorProtection = !usbOnly;

// The longest "Discharge active period [ms]" of the ccTalk controller.
constexpr int dischargePeriodMax = usbOnly ? 10000 : 60000;

// The newest version word of the totalizer controller that is known: the model is made
// with it and accepts boards from 0x0300 up to it.
constexpr quint16 totalizerVersion = usbOnly ? 0x0303 : 0x0304;

// Version words from `from` to `to`, both included; none when from lies above to.
struct VersionRange
{
    quint16 from;
    quint16 to;
};
// The totalizer's credit flags from bit 0x0001 up: the version words that offer each.
constexpr VersionRange totalizerCreditFlags[] = {
    {0x0000, 0xFFFF},
    {0x0000, 0xFFFF},
    {0x0000, 0xFFFF},
    {0x0000, 0xFFFF},
    {0x0000, 0xFFFF},
    {0x0301, usbOnly ? 0xFFFF : 0x0302},
    {0x0301, usbOnly ? 0xFFFF : 0x0302},
    {0x0303, usbOnly ? 0xFFFF : 0x0303},
    {0x0304, usbOnly ? 0x0000 : 0xFFFF},
};

// The box after a read of the board's configuration failed.
constexpr const char *readFailed =
    usbOnly ? QT_TRANSLATE_NOOP("QObject", "USB error! Load is incomplete and current "
                                           "configuration corrupted.")
            : QT_TRANSLATE_NOOP("QObject", "Device error! Load is incomplete and current "
                                           "configuration corrupted.");

} // namespace Edition
