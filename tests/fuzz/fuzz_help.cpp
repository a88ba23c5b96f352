// Loads the input as a help text file. What the format promises: the file replaces
// every text held before; each text is trimmed and holds no empty line; saving and
// loading again gives the same texts, unless a text holds a carriage return or a first
// or last line that reads "---", which the file cannot carry.
#include "fuzzapp.h"
#include "fuzzsupport.h"

#include "devesprelay.h"

#include <QStringList>

namespace {

// Loading and saving are the model interface's own; any model serves.
DeviceCfg *model = nullptr;

// A text the file carries unchanged.
bool keepable(const QString &text)
{
    if (text.contains(QLatin1Char('\r')))
        return false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    return lines.first() != QLatin1String("---") && lines.last() != QLatin1String("---");
}

// Every text as a load leaves it; true when the file can carry them all unchanged.
bool checkTexts(const QMap<unsigned int, QString> &texts)
{
    bool allKeepable = true;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        FUZZ_CHECK(it.key() <= 0x7FFFFFFFu);
        FUZZ_CHECK(it.value() == it.value().trimmed());
        FUZZ_CHECK(!it.value().contains(QLatin1String("\n\n")));
        allKeepable &= keepable(it.value());
    }
    return allKeepable;
}

QMap<unsigned int, QString> saveAndLoad(const QString &name)
{
    const QString path = fuzz::writeFile(name, QByteArray());
    model->saveHelp(path);
    model->loadHelp(path);
    return DeviceCfg::helpText;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    model = new DevEspRelay(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DeviceCfg::helpText.clear();
    DeviceCfg::helpText.insert(0xFFFFFFFFu, QStringLiteral("held before"));
    model->loadHelp(fuzz::writeFile("help_bg", data, size));
    const QMap<unsigned int, QString> loaded = DeviceCfg::helpText;
    const bool allKeepable = checkTexts(loaded);
    const QMap<unsigned int, QString> again = saveAndLoad("saved");
    checkTexts(again);
    if (allKeepable)
        FUZZ_CHECK(again == loaded);
    DeviceCfg::helpText.clear();
    return 0;
}
