#pragma once

#include "devicecfg.h"

class QVBoxLayout;

// What the five fixed-layout controller families share: an 8192-byte configuration
// image with a format marker and an XOR checksum, the image of the board's non-volatile
// memory, the transfers, the live write of an edit and the frame of the interface.
class DevVqFixed : public DeviceCfg
{
    Q_OBJECT

public:
    static constexpr int imageSize = 8192;
    static constexpr int bufferSize = 16384;
    static constexpr int nvmSize = 256;
    // The part of the non-volatile memory that is read from and cleared on the board.
    static constexpr int nvmReadSize = 128;
    // Image bytes 8184 to 8191 are never written to the board.
    static constexpr int imageWriteSize = 8184;

    // Where a family keeps its header, pool and relay word.
    struct Layout
    {
        enum class Marker { FlagWord, Qword };
        quint16 triple[3];      // what the model is created with
        Marker marker;
        int markerOffset;
        int checksumOffset;
        int zeroedOffset;       // a u64 cleared with the checksum, or -1
        bool checksumInFile;    // false: the checksum lies beyond the image
        // The board's system flag (bit 15 of the marker word) can be set from the service
        // menu, and a loaded file does not change it.
        bool systemFlag;
        int relayWord;          // "Relay signal invert", or -1
        int poolStart;          // image offset of the text pool
        int poolCapacity;
        bool poolReversed;
        const char *helpFile;   // loaded when the interface is built
        const char *helpSaveFile;
    };

    DevVqFixed(QObject *parent, const Layout &layout);
    ~DevVqFixed() override;

    unsigned char *textBase() override;
    bool readFile(QFile &file) override;
    bool writeFile(QFile &file) override;
    void hexDump(QString &text) override;
    bool devRead(QProgressBar *bar) override;
    void devWrite(QProgressBar *bar) override;
    void devWriteText(QProgressBar *bar, int count) override;
    void createInterface(QWidget *parent) override;
    using DeviceCfg::saveHelp;
    void saveHelp() override;
    void memoryChange(int id, int size) override;
    void clearNvm() override;
    void relayTest(quint16 mask) override;
    unsigned int getFlags() override;
    void setFlags(unsigned int flags) override;

    void setChecksum();
    bool checkChecksum() const;

    unsigned char *cfgImage;
    unsigned char *nvmImage;

protected:
    // Builds the family's bit lists and sections inside the frame, while reporting is
    // off; each section comes from newTab() on `top`.
    virtual void buildSections(QWidget *parent, QVBoxLayout *top) = 0;

    quint16 word(int offset) const;
    void setWord(int offset, quint16 value);

private:
    void stampHeader();
    quint64 imageXor() const;
    quint64 qword(int offset) const;
    void setQword(int offset, quint64 value);
    bool markerValid() const;

    const Layout layout;
};
