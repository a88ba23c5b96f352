// Every source of the two programs includes only what lies at or below its own layer:
// app/ on top, store/ at the bottom, so that each layer can be read and tested with
// only those below it. The layers' libraries take symbols only from those below them,
// so that they link in one pass from the top down, without a cycle.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

const char *const folders[] = {"store", "link", "model", "editors", "devices", "models",
                               "app", "usbedition"};

// Layers from the bottom up. A file takes the first entry that its path starts with.
struct Layer
{
    const char *path;
    int rank;
};
const Layer layers[] = {
    {"usbedition/edition.h", 0},  // values of the two programs, for every layer
    {"store/", 0},
    {"link/", 1},
    {"usbedition/usbioscan.cpp", 1},  // the edition's part of the USB link
    {"model/", 2},  // the device model interface, the window's interface, the scale factor
    {"editors/", 3},
    {"devices/", 4},
    {"models/", 5},
    {"app/", 6},
    {"usbedition/", 6},
};

int rankOf(const QString &path)
{
    for (const Layer &layer : layers) {
        if (path.startsWith(QLatin1String(layer.path)))
            return layer.rank;
    }
    return -1;
}

// The global symbols that a static library defines, and those its objects use that none
// of them defines.
struct Symbols
{
    QSet<QByteArray> defined;
    QSet<QByteArray> needed;
};

bool readSymbols(const QString &library, Symbols *symbols)
{
    QProcess nm;
    nm.start(VQ_NM, {"-P", library});
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0)
        return false;
    // "name type [value size]"; a member's heading ends with a colon and has no type.
    const QList<QByteArray> lines = nm.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || fields[1].size() != 1)
            continue;
        const char type = fields[1][0];
        if (type == 'U')
            symbols->needed.insert(fields[0]);
        else if ((type >= 'A' && type <= 'Z') || type == 'u')
            symbols->defined.insert(fields[0]);
    }
    symbols->needed.subtract(symbols->defined);
    return true;
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void includesLieBelow_data();
    void includesLieBelow();
    void librariesNeedOnlyThoseBelow_data();
    void librariesNeedOnlyThoseBelow();

private:
    // Every source by its path below the tree, and where each file name is found.
    QStringList sources;
    QMap<QString, QString> byName;
};

void TestLayers::initTestCase()
{
    const QDir top(VQ_SOURCE_DIR);
    for (const char *folder : folders) {
        QDirIterator it(top.filePath(folder), {"*.h", "*.cpp", "*.ui"}, QDir::Files);
        while (it.hasNext()) {
            const QString path = top.relativeFilePath(it.next());
            const QString name = QFileInfo(path).fileName();
            QVERIFY2(!byName.contains(name), qPrintable("two files named " + name));
            byName.insert(name, path);
            if (!path.endsWith(QLatin1String(".ui")))
                sources << path;
        }
    }
    QVERIFY(sources.size() > 100);
    for (const QString &path : qAsConst(sources))
        QVERIFY2(rankOf(path) >= 0, qPrintable("no layer for " + path));
}

void TestLayers::includesLieBelow_data()
{
    QTest::addColumn<QString>("folder");
    for (const char *folder : folders)
        QTest::newRow(folder) << QString(folder);
}

void TestLayers::includesLieBelow()
{
    QFETCH(QString, folder);
    static const QRegularExpression include("^\\s*#\\s*include\\s*\"([^\"]+)\"",
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression form("\\Aui_(.+)\\.h\\z");
    QStringList upward;
    for (const QString &path : qAsConst(sources)) {
        if (!path.startsWith(folder + '/'))
            continue;
        QFile file(QDir(VQ_SOURCE_DIR).filePath(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        auto it = include.globalMatch(text);
        while (it.hasNext()) {
            QString name = it.next().captured(1);
            // A generated form stands where its form lies.
            const QRegularExpressionMatch generated = form.match(name);
            if (generated.hasMatch())
                name = generated.captured(1) + ".ui";
            const QString target = byName.value(name);
            QVERIFY2(!target.isEmpty(), qPrintable(path + " includes " + name +
                                                   ", which is no source of the tree"));
            if (rankOf(target) > rankOf(path))
                upward << path + " -> " + target;
        }
    }
    QVERIFY2(upward.isEmpty(), qPrintable("upward includes: " + upward.join("; ")));
}

void TestLayers::librariesNeedOnlyThoseBelow_data()
{
    QTest::addColumn<int>("program");
    QTest::newRow("vqConfigurator") << 1;
    QTest::newRow("vqConfiguratorUsb") << 2;
}

void TestLayers::librariesNeedOnlyThoseBelow()
{
    QFETCH(int, program);
    QFile list(VQ_LIBRARIES);
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    struct Library
    {
        QString folder;
        int rank;
        Symbols symbols;
    };
    QList<Library> libraries;
    QStringList folderList;
    // The edition's own sources join the libraries of their layers.
    QStringList expected;
    for (const char *folder : folders) {
        if (qstrcmp(folder, "usbedition") != 0)
            expected << folder;
    }
    while (!list.atEnd()) {
        const QStringList fields = QString::fromUtf8(list.readLine()).trimmed().split(' ');
        QCOMPARE(fields.size(), 3);
        Library library{fields[0], rankOf(fields[0] + '/'), {}};
        QVERIFY2(library.rank >= 0, qPrintable("no layer for the library of " + fields[0]));
        QVERIFY2(readSymbols(fields[program], &library.symbols),
                 qPrintable(QString(VQ_NM) + " cannot read " + fields[program]));
        QVERIFY(!library.symbols.defined.isEmpty());
        libraries << library;
        folderList << library.folder;
    }
    // Every layer's folder has its library, in the order of the layers.
    QCOMPARE(folderList, expected);

    QStringList upward;
    for (const Library &user : qAsConst(libraries)) {
        QMap<QString, QByteArray> fromAbove;  // a symbol of each library above it
        for (const QByteArray &symbol : user.symbols.needed) {
            bool below = false;
            QString above;
            for (const Library &other : qAsConst(libraries)) {
                if (!other.symbols.defined.contains(symbol))
                    continue;
                if (other.rank <= user.rank)
                    below = true;
                else
                    above = other.folder;
            }
            if (!below && !above.isEmpty())
                fromAbove.insert(above, symbol);
        }
        for (auto it = fromAbove.cbegin(); it != fromAbove.cend(); ++it)
            upward << user.folder + " -> " + it.key() + " (" + it.value() + ")";
    }
    QVERIFY2(upward.isEmpty(), qPrintable("symbols from above: " + upward.join("; ")));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
