#pragma once

#include "textpoolowner.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QFile;
class QFileDevice;
class QLabel;
class QLayout;
class QProgressBar;
class QWidget;

// The model of one kind of board. Every model registers itself on creation; a board's
// identification triple picks one, which becomes `current` for the rest of the run.
class DeviceCfg : public QObject, public TextPoolOwner
{
    Q_OBJECT

public:
    explicit DeviceCfg(QObject *parent);
    ~DeviceCfg() override;

    virtual bool isCompatible(quint16 a, quint16 b, quint16 c);
    virtual QString name() = 0;
    unsigned char *textBase() override = 0;
    virtual bool readFile(QFile &file) = 0;
    // The dump goes to a file written whole before it replaces the one named (QSaveFile).
    virtual bool writeFile(QFileDevice &file) = 0;
    virtual void hexDump(QString &text) = 0;
    // The three transfers; a read returns true when a transfer failed. The USB-only
    // edition names them after its only link, and they run a model's own devRead,
    // devWrite and devWriteText.
#ifdef VQ_USB_EDITION
    virtual bool usbRead(QProgressBar *bar) { return devRead(bar); }
    virtual void usbWrite(QProgressBar *bar) { devWrite(bar); }
    virtual void usbWriteText(QProgressBar *bar, int count) { devWriteText(bar, count); }

protected:
    // A model without transfers of its own has nothing it could read.
    virtual bool devRead(QProgressBar *) { return true; }
    virtual void devWrite(QProgressBar *) {}
    virtual void devWriteText(QProgressBar *, int) {}

public:
#else
    virtual bool devRead(QProgressBar *bar) = 0;
    virtual void devWrite(QProgressBar *bar) = 0;
    virtual void devWriteText(QProgressBar *bar, int count) = 0;
#endif
    virtual void createInterface(QWidget *parent) = 0;
    virtual QString label(unsigned int id) = 0;
    virtual QVariant parHelper(const QString &key, unsigned int id);
    virtual QString help(unsigned int id);
    virtual void saveHelp() = 0;
    virtual void memoryChange(int id, int size) = 0;
    virtual void clearNvm() = 0;
    virtual void relayTest(quint16 mask) = 0;
    // The relay test is over: the board gets the user's relay setting back.
    virtual void relayTestDone();
    virtual unsigned int getFlags();
    virtual void setFlags(unsigned int flags);
    // What of the triple the interface follows: boards of equal keys share one
    // interface, a board of another key needs it built anew. 0 for a model whose
    // interface does not follow the triple.
    virtual quint32 layoutKey();
    // False for a model without a configuration to save or to store on the board.
    virtual bool hasConfiguration();
    // The text pool's writes go through the main window.
    void textsPacked(int used, const QList<int> &moved) override;

    static bool isVerCompatible(quint16 a, quint16 b, quint16 c);

    static QString info(unsigned int id);
    // Gives a label showing info() the icon decoded once for all of them.
    static void shareInfoIcon(QLabel *label);
    void setHelp(unsigned int id, const QString &text);
    void loadHelp(const QString &path);
    void saveHelp(const QString &path);
    QWidget *newTab(QWidget *parent, QLayout *layout, const QString &title);
    // Drops the polish requests of the widgets just built, so that the editors of closed
    // sections and areas are styled when they are first shown, not all at the next event
    // processing; what is shown is polished when it shows.
    static void polishWhenShown();

    quint16 ver[3];
    DeviceCfg *nextModel;

    static DeviceCfg *first;
    static DeviceCfg *current;
    static QMap<unsigned int, QString> helpText;
};
