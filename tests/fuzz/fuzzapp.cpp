#include "fuzzapp.h"

#include "devio.h"
#include "maindialog.h"
#include "par.h"
#include "privatenetwork.h"
#include "tcpio.h"
#include "usbio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>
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
    return vqInPrivateNetwork();
}

// Loopback hands datagrams on in the order they were sent, so one sent last to a socket
// of our own arrives after all the others.
void settleLoopback()
{
    static QUdpSocket *witness = nullptr;
    if (!witness) {
        witness = new QUdpSocket;
        witness->bind(QHostAddress(QHostAddress::LocalHost), 0);
    }
    witness->writeDatagram("w", 1, QHostAddress::LocalHost, witness->localPort());
    while (!witness->hasPendingDatagrams() && witness->waitForReadyRead(1000)) {
    }
    char byte;
    while (witness->hasPendingDatagrams())
        witness->readDatagram(&byte, 1);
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
