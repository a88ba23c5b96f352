#include "fuzzapp.h"

#include "devio.h"
#include "maindialog.h"
#include "par.h"
#include "tcpio.h"
#include "usbio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// In memory where the system offers it: a file truncated and written again on disk can
// cost a flush per input.
QTemporaryDir *scratch()
{
    static QTemporaryDir *dir = new QTemporaryDir(
        (QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
        + "/vqfuzz.XXXXXX");
    return dir;
}

} // namespace

void startApplication()
{
    if (qApp)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static int argc = 1;
    static char name[] = "vqfuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

bool inPrivateNetwork()
{
    if (qgetenv("VQ_NETNS") != "1")
        return false;
    const QSet<QString> allowed{"lo", "v0", "v1"};
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        if (!allowed.contains(iface.name()))
            return false;
    }
    return true;
}

void requirePrivateNetwork()
{
    if (!inPrivateNetwork()) {
        fprintf(stderr, "this fuzz target needs a private network namespace "
                        "(tests/harness/vqtest --net)\n");
        exit(77);
    }
}

MainDialog *startWindow(DevIo *link)
{
    static MainDialog *window = nullptr;
    if (!window) {
        requirePrivateNetwork();
        startApplication();
        window = new MainDialog;
        // Gone before any event is handled, so they never scan.
        delete window->usb;
        window->usb = nullptr;
        delete window->tcp;
        window->tcp = nullptr;
        DevIo::scanEnabled = false;
    }
    window->io = link;
    return window;
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = scratch()->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        fprintf(stderr, "cannot write %s\n", qPrintable(path));
        abort();
    }
    return path;
}

QString writeFile(const QString &name, const uint8_t *data, size_t size)
{
    return writeFile(name, QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                   int(size)));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(path));
        abort();
    }
    return file.readAll();
}

QList<Par *> editorsOf(const QWidget *widget)
{
    return widget->findChildren<Par *>();
}

void syncAll(const QList<Par *> &editors)
{
    for (Par *editor : editors)
        editor->sync();
}

} // namespace fuzz

// The window, the models and the parameters live until the process ends, as in the
// program; only what an input makes is freed with it.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
