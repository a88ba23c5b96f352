#include "recordingmodel.h"

RecordingModel::RecordingModel(const QString &name, QObject *parent, Accept accept)
    : DeviceCfg(parent)
    , modelName(name)
    , accept(std::move(accept))
{
}

bool RecordingModel::isCompatible(quint16 a, quint16 b, quint16 c)
{
    // Counted before the predicate runs, so a predicate that reads asked sees its own call
    // included.
    ++asked;
    return accept ? accept(this, a, b, c) : DeviceCfg::isCompatible(a, b, c);
}

QString RecordingModel::name()
{
    return modelName;
}

unsigned char *RecordingModel::textBase()
{
    return nullptr;
}

bool RecordingModel::readFile(QFile &)
{
    calls << "readFile";
    return false;
}

bool RecordingModel::writeFile(QFileDevice &)
{
    calls << "writeFile";
    return false;
}

void RecordingModel::hexDump(QString &text)
{
    text = "dump of " + modelName;
}

bool RecordingModel::devRead(QProgressBar *)
{
    calls << "devRead";
    return false;
}

void RecordingModel::devWrite(QProgressBar *)
{
    calls << "devWrite";
}

void RecordingModel::devWriteText(QProgressBar *, int count)
{
    calls << QString("devWriteText %1").arg(count);
}

void RecordingModel::createInterface(QWidget *)
{
    calls << "createInterface";
}

QString RecordingModel::label(unsigned int id)
{
    return QString("Label %1").arg(id);
}

void RecordingModel::saveHelp()
{
    calls << "saveHelp";
}

void RecordingModel::memoryChange(int id, int size)
{
    changes.append({id, size});
}

void RecordingModel::clearNvm()
{
    calls << "clearNvm";
}

void RecordingModel::relayTest(quint16 mask)
{
    calls << QString("relayTest %1").arg(mask);
}

void RecordingModel::relayTestDone()
{
    calls << "relayTestDone";
}

QVariant RecordingModel::parHelper(const QString &key, unsigned int id)
{
    // A stored hint wins even when it is an invalid QVariant, since the lookup tests for the key.
    const auto it = hints.constFind(qMakePair(key, id));
    return it != hints.constEnd() ? *it : DeviceCfg::parHelper(key, id);
}

void RecordingModel::clearRegistry()
{
    // Drops the pointers without deleting the models they led to.
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}
