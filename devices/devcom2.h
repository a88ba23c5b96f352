#pragma once

#include "boardio.h"
#include "cfgparhost.h"
#include "devicecfg.h"

#include <QHash>
#include <QMap>
#include <QSet>

class CfgPar;
class DevTab;
class Par;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The dynamic device: the board describes its parameters itself, in three groups; the
// areas, labels and editor hints are derived from the UIDs.
class DevCom2 : public DeviceCfg
{
    Q_OBJECT

public:
    explicit DevCom2(QObject *parent);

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

    // The area of a UID's area key, made on first use.
    DevTab *devTab(unsigned int uid);

    static constexpr quint16 deviceClass = 0x0200;
    static constexpr int setupWords = 16;
    // The dump file's header: "DevCom2" and a NUL.
    static const char fileHeader[8];
    // The records of a dump, at most one per parameter held: the store's whole bound with
    // texts of a few hundred bytes each takes a few megabytes; a file beyond this is no
    // dump of a board.
    static constexpr int maxDump = 64 * 1024 * 1024;

    // Erased until the board's block has been read.
    quint16 machineSetup[setupWords];
    QWidget *container = nullptr;
    QVBoxLayout *tabColumn = nullptr;
    QScrollArea *areaView = nullptr;
    QMap<unsigned int, DevTab *> tabs;
    QPushButton *activeButton = nullptr;

public slots:
    void changeMachineSetup();
    void setAreaWidget(QWidget *area, QPushButton *button);

private:
    // The editor of a parameter's type, null for a type without one.
    Par *createEditor(CfgPar *par);
    // Reads the three groups of the board's description; false when the read broke off.
    // err: a block carried the error flag.
    bool readDescription(BoardIo *io, QSet<CfgPar *> *described, bool *err);
    // Unlists the parameters that the last read did not describe, with their editors
    // and the areas left empty.
    void dropUndescribed(const QSet<CfgPar *> &described);
    // After a read that stopped: the groups list again only what they listed before it
    // (counts), the retired parameters it took back are retired again and the ones it
    // made are freed, as nothing else has seen them.
    static void undoListing(const int (&listed)[4], const QSet<CfgPar *> &retiredBefore);
    // Puts every tab button into the column in area-key order, the stretch last.
    void fillTabColumn();
    // The hidden set's dump is told by its file's name, not by the folders above it.
    static bool hsetFile(const QFileDevice &file);

    // Editors built by earlier reads; a later read finds its parameters here.
    QHash<CfgPar *, Par *> editors;
};
