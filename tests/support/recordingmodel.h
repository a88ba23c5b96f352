#pragma once

#include "devicecfg.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <functional>

// A test double of a device model: accepts the triples its predicate accepts, labels
// every id "Label <id>" and records what it is asked and told.
class RecordingModel : public DeviceCfg
{
    Q_OBJECT

public:
    using Accept = std::function<bool(RecordingModel *, quint16, quint16, quint16)>;

    explicit RecordingModel(const QString &name, QObject *parent = nullptr,
                            Accept accept = Accept());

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
    using DeviceCfg::saveHelp;
    void saveHelp() override;
    void memoryChange(int id, int size) override;
    void clearNvm() override;
    void relayTest(quint16 mask) override;
    void relayTestDone() override;
    // Answers from hints; without an entry, as the base model does.
    QVariant parHelper(const QString &key, unsigned int id) override;

    // Forgets every registered model, so a test starts from an empty registry.
    static void clearRegistry();

    QString modelName;
    Accept accept;
    int asked = 0;
    QList<QPair<int, int>> changes;
    QStringList calls;
    // Editor layout hints by key and parameter UID.
    QMap<QPair<QString, unsigned int>, QVariant> hints;
};
