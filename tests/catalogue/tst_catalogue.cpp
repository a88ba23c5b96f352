#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message
{
    QString translation;
    // Set from the type attribute of the translation element; such an entry may already hold a
    // text.
    bool unfinished = false;
};

using Catalogue = QMap<QPair<QString, QString>, Message>;

// Reads a .ts file in one pass and relies on its element order: a context's name comes before its
// messages, and a source before its translation. A file that cannot be opened gives an empty map,
// so callers check for emptiness. If a key occurs twice, the later message wins.
Catalogue readTs(const QString &path)
{
    Catalogue messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context, source;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute must be read first, because readElementText moves the reader on to the
            // end element.
            message.unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            message.translation = xml.readElementText();
            messages.insert({context, source}, message);
        }
    }
    return messages;
}

// Each entry is a context, a tab and the source text; empty lines and lines starting with # are
// skipped. The pairs have the same form as the catalogue keys.
QSet<QPair<QString, QString>> readUntranslated()
{
    QSet<QPair<QString, QString>> texts;
    QFile file(VQ_SOURCE_DIR "/res/untranslated.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return texts;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int tab = line.indexOf('\t');
        texts.insert({line.left(tab), line.mid(tab + 1)});
    }
    return texts;
}

// Returns the markers sorted with duplicates kept, so a translation may reorder them but not drop
// or repeat one: "%2 of %1" gives %1, %2. "%p%" is the percentage marker of QProgressBar.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker("%[0-9]+|%p%");
    QStringList found;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

QString describe(const QPair<QString, QString> &key)
{
    return key.first + ": \"" + key.second + "\"";
}

} // namespace

// The built-in Bulgarian catalogue stays complete and well-formed as texts are added.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextOfTheSourcesIsTranslated();
    void translationsKeepTheirPlaceholders();
    void fixedFamiliesShareTheirTranslations();
    void builtInCatalogueLoads();

private:
    Catalogue catalogue;
    QSet<QPair<QString, QString>> untranslated;
};

void TestCatalogue::initTestCase()
{
    catalogue = readTs(VQ_SOURCE_DIR "/res/vqConfigurator_bg.ts");
    untranslated = readUntranslated();
    // Without this check, a file that could not be read would let the loops over the catalogue
    // pass with nothing to test.
    QVERIFY(!catalogue.isEmpty());
}

void TestCatalogue::everyTextOfTheSourcesIsTranslated()
{
    QTemporaryDir dir;
    const QString scanned = dir.filePath("scanned.ts");
    QStringList args;
    for (const char *folder : {"store", "link", "model", "editors", "devices", "models", "app",
                               "usbedition"})
        args << QString(VQ_SOURCE_DIR "/") + folder;
    args << "-silent" << "-locations" << "none" << "-ts" << scanned;
    QProcess lupdate;
    lupdate.start(VQ_LUPDATE, args);
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);

    QStringList missing;
    const Catalogue sources = readTs(scanned);
    QVERIFY(!sources.isEmpty());
    for (auto it = sources.keyBegin(); it != sources.keyEnd(); ++it) {
        if (untranslated.contains(*it))
            continue;
        const auto entry = catalogue.constFind(*it);
        if (entry == catalogue.constEnd() || entry->translation.isEmpty())
            missing << describe(*it);
    }
    QVERIFY2(missing.isEmpty(), qPrintable("untranslated: " + missing.join("; ")));
}

void TestCatalogue::translationsKeepTheirPlaceholders()
{
    QStringList broken;
    for (auto it = catalogue.constBegin(); it != catalogue.constEnd(); ++it) {
        // The two files must agree: a text listed as English may stand in the catalogue only with
        // an empty translation.
        if (untranslated.contains(it.key())) {
            if (!it->translation.isEmpty())
                broken << "translated although listed as English: " + describe(it.key());
            continue;
        }
        if (it->translation.isEmpty() || it->unfinished)
            broken << "empty or unfinished: " + describe(it.key());
        else if (placeholders(it.key().second) != placeholders(it->translation))
            broken << "placeholders differ: " + describe(it.key());
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join("; ")));
}

void TestCatalogue::fixedFamiliesShareTheirTranslations()
{
    // A text that several controller layouts show means one thing and reads one way, but
    // for "Washing": laundry in the totalizer's machines, a car wash in the Robo's.
    const QSet<QString> ownMeaning{"Washing"};
    const QSet<QString> families{"DevVqControler1_1", "DevVqControler2_0", "DevVqControler3_0",
                                 "DevVqControlerRobo1_0", "DevVqExchange1_0"};
    // Grouping by source text first puts the translations of all contexts side by side.
    QMap<QString, QMap<QString, QString>> bySource;   // source -> context -> translation
    for (auto it = catalogue.constBegin(); it != catalogue.constEnd(); ++it) {
        if (families.contains(it.key().first) && !ownMeaning.contains(it.key().second))
            bySource[it.key().second].insert(it.key().first, it->translation);
    }
    QStringList differing;
    for (auto it = bySource.constBegin(); it != bySource.constEnd(); ++it) {
        const QStringList translations = it->values();
        // The set removes equal translations, so a size above 1 means that at least two contexts
        // differ. A text used by a single context always passes.
        if (QSet<QString>(translations.begin(), translations.end()).size() > 1)
            differing << "\"" + it.key() + "\"";
    }
    QVERIFY2(differing.isEmpty(), qPrintable("translated differently: " + differing.join(", ")));
}

void TestCatalogue::builtInCatalogueLoads()
{
    QTranslator translator;
    QVERIFY(translator.load(":/vqConfigurator_bg.qm"));
    QCOMPARE(translator.translate("MainDialog", "vqConfigurator"),
             QString::fromUtf8("VQ Настройки"));
    // A text without a translation comes back empty from the translator.
    QVERIFY(translator.translate("MainDialog", "Disconnected").isEmpty());
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
