#pragma once

#include "devicecfg.h"

class QWidget;

// The network bridge board itself: no configuration, only its version text and a
// firmware update sent in frames through the bridge link.
class DevEspRelay : public DeviceCfg
{
    Q_OBJECT

public:
    explicit DevEspRelay(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    unsigned char *textBase() override;
    bool readFile(QFile &file) override;
    bool writeFile(QFileDevice &file) override;
    void hexDump(QString &text) override;
    bool devRead(QProgressBar *bar) override;
    void devWrite(QProgressBar *bar) override;
    void devWriteText(QProgressBar *bar, int count) override;
    void createInterface(QWidget *parent) override;
    QString label(unsigned int id) override;
    QVariant parHelper(const QString &key, unsigned int id) override;
    QString help(unsigned int id) override;
    void saveHelp() override;
    void memoryChange(int id, int size) override;
    void clearNvm() override;
    void relayTest(quint16 mask) override;
    bool hasConfiguration() override;

    // Sends the firmware file at path to the board, then resets it.
    void upload(const QString &path);

    static constexpr quint16 deviceClass = 0xE000;
    // The first frame carries the file's size and its last bytes, up to this many.
    static constexpr int headerTail = 32;
    // Larger than the flash of any bridge board: a larger file is refused unread.
    static constexpr int maxImage = 16 * 1024 * 1024;

    QWidget *container = nullptr;

public slots:
    void firmwareUpdate();

private:
    // The frames of the image and the reset, as one transfer; false once one fails.
    bool sendImage(const QByteArray &image);
    void uploadFailed();
};
