#pragma once

#include <QtGlobal>

// What the two programs of this tree do differently by a value: vqConfigurator and the
// older USB-only edition vqConfiguratorUsb, which is built with VQ_USB_EDITION. What the
// edition does differently by code lies beside this header, in usbedition/.
namespace Edition {

// Version words from `from` to `to`, both included.
struct VersionRange
{
    quint16 from;
    quint16 to;
};

#ifdef VQ_USB_EDITION

constexpr int versionMajor = 1;
constexpr int versionMinor = 9;
constexpr int versionPatch = 0;

// The link schedules its first scan itself; in the edition the window does.
constexpr bool linkStartsScanning = false;
// The model registry writes the triple it is asked about to the debug log.
constexpr bool logsModelChoice = false;
// A dynamic device's 32-bit masks have an editor; without one they are not shown.
constexpr bool mask32Editor = false;
// Item 0x800 of the dynamic device's validators has its label and its mask order.
constexpr bool validatorProtection = false;

// The longest "Discharge active period [ms]" of the ccTalk controller.
constexpr int dischargePeriodMax = 10000;

// The newest version word of the totalizer controller that is known: the model is made
// with it and accepts boards from 0x0300 up to it.
constexpr quint16 totalizerVersion = 0x0303;
// The totalizer's credit flags from bit 0x0001 up: the version words that offer each.
constexpr VersionRange totalizerCreditFlags[] = {
    {0x0000, 0xFFFF}, {0x0000, 0xFFFF}, {0x0000, 0xFFFF}, {0x0000, 0xFFFF},
    {0x0000, 0xFFFF}, {0x0301, 0xFFFF}, {0x0301, 0xFFFF}, {0x0303, 0xFFFF},
};

// The box after a read of the board's configuration failed.
constexpr char readFailed[] =
    QT_TRANSLATE_NOOP("QObject", "USB error! Load is incomplete and current configuration "
                                 "corrupted.");

#else

constexpr int versionMajor = 1;
constexpr int versionMinor = 10;
constexpr int versionPatch = 0;

constexpr bool linkStartsScanning = true;
constexpr bool logsModelChoice = true;
constexpr bool mask32Editor = true;
constexpr bool validatorProtection = true;

constexpr int dischargePeriodMax = 60000;

constexpr quint16 totalizerVersion = 0x0304;
constexpr VersionRange totalizerCreditFlags[] = {
    {0x0000, 0xFFFF}, {0x0000, 0xFFFF}, {0x0000, 0xFFFF}, {0x0000, 0xFFFF},
    {0x0000, 0xFFFF}, {0x0301, 0x0302}, {0x0301, 0x0302}, {0x0303, 0x0303},
    {0x0304, 0xFFFF},
};

constexpr char readFailed[] =
    QT_TRANSLATE_NOOP("QObject", "Device error! Load is incomplete and current configuration "
                                 "corrupted.");

#endif

} // namespace Edition
