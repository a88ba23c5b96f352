// Every source of the two programs includes only what lies at or below its own layer:
// app/ on top, store/ at the bottom, so that each layer can be read and tested with
// only those below it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace {

const char *const folders[] = {"store", "link", "editors", "devices", "models", "app",
                               "usbedition"};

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
    {"devices/devicecfg.", 2},        // the device model interface and registry,
    {"devices/modelwindow.", 2},      // the window interface beside it,
    {"devices/scale.", 2},            // and the scale factor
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

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void includesLieBelow_data();
    void includesLieBelow();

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

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
