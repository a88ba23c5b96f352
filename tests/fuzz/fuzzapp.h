#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

class DevIo;
class MainDialog;
class Par;
class QWidget;

// What the fuzz targets of the program's own code share: one application per process,
// headless and quiet, a scratch folder for the files they read, and for the targets that
// need it the one main window.
namespace fuzz {

// Creates the application once (offscreen, debug output dropped); later calls do nothing.
void startApplication();

// True inside the private network namespace of tests/harness/netns-exec.
bool inPrivateNetwork();
// Stops the process (status 77, a skip) outside such a namespace.
void requirePrivateNetwork();
// Returns once the datagrams this thread sent over loopback are in their sockets' queues.
// They nearly always are when the send returns, but a busy kernel may hand them on later.
void settleLoopback();

// The main window, made once. Its own links are gone before they could scan, and link
// stands in as the current link. It opens sockets while it is made, so the process must
// run in a private network namespace; outside one it stops.
MainDialog *startWindow(DevIo *link);

// Writes bytes to a file of this name in the process's scratch folder; returns its path.
QString writeFile(const QString &name, const QByteArray &bytes);
QString writeFile(const QString &name, const uint8_t *data, size_t size);
QByteArray readFile(const QString &path);

// Every editor below widget, in creation order.
QList<Par *> editorsOf(const QWidget *widget);
// Reloads every editor from its memory, as the window does after a read or a load.
void syncAll(const QList<Par *> &editors);

} // namespace fuzz
