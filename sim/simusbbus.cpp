// umockdev first: its GLib headers use names that Qt's keywords take.
#include <umockdev.h>

#include "simusbbus.h"

#include "simusbdevice.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>

namespace {

// Ties one device node to the device now behind it. The signal handlers get its address as their
// data, so it lives on the heap and stays put until the bus is destroyed. mutex guards device,
// which route may swap while umockdev's worker thread is in a handler.
struct NodeRoute
{
    UMockdevIoctlBase *handler = nullptr;
    QMutex mutex;
    SimUsbDevice *device = nullptr;
};

// Holds the mutex through handleIoctl, so the device cannot be swapped out while it works.
// handleIoctl must therefore not call route for its own node, which would wait for the same mutex.
gboolean onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
{
    auto *route = static_cast<NodeRoute *>(data);
    QMutexLocker lock(&route->mutex);
    if (!route->device) {
        // With no device behind it the node fails as an unplugged one does; TRUE marks the call as
        // handled.
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return TRUE;
    }
    return route->device->handleIoctl(client) ? TRUE : FALSE;
}

void onClientGone(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
{
    auto *route = static_cast<NodeRoute *>(data);
    QMutexLocker lock(&route->mutex);
    if (route->device)
        route->device->clientGone(client);
}

} // namespace

struct SimUsbBus::Private
{
    UMockdevTestbed *testbed = nullptr;
    QHash<QString, NodeRoute *> routes;
};

SimUsbBus::SimUsbBus()
    : d(new Private)
{
    d->testbed = umockdev_testbed_new();
}

SimUsbBus::~SimUsbBus()
{
    g_object_unref(d->testbed);
    // Each route is freed after its handler's reference is given up, because the handler's signals
    // point at it.
    for (NodeRoute *route : qAsConst(d->routes)) {
        g_object_unref(route->handler);
        delete route;
    }
    delete d;
}

bool SimUsbBus::inMockEnvironment() const
{
    // Asked only once a testbed exists; before, the answer is always no.
    return umockdev_in_mock_environment();
}

QString SimUsbBus::rootDir() const
{
    gchar *root = umockdev_testbed_get_root_dir(d->testbed);
    const QString dir = QString::fromUtf8(root);
    g_free(root);
    return dir;
}

// The first device given for a node attaches a handler, and later calls only change the device. A
// null device leaves the handler in place, answering ENODEV.
bool SimUsbBus::route(const QString &node, SimUsbDevice *device)
{
    NodeRoute *route = d->routes.value(node);
    if (!route) {
        if (!device)
            return true;
        route = new NodeRoute;
        route->handler = umockdev_ioctl_base_new();
        g_signal_connect(route->handler, "handle-ioctl", G_CALLBACK(onIoctl), route);
        g_signal_connect(route->handler, "client-vanished", G_CALLBACK(onClientGone), route);
        GError *error = nullptr;
        if (!umockdev_testbed_attach_ioctl(d->testbed, node.toUtf8().constData(),
                                           route->handler, &error)) {
            qWarning("cannot attach to %s: %s", qPrintable(node),
                     error ? error->message : "?");
            g_clear_error(&error);
            // This route is not in routes yet, so the destructor would not free it.
            g_object_unref(route->handler);
            delete route;
            return false;
        }
        d->routes.insert(node, route);
    }
    // Waits for an ioctl in progress, so once route returns the handlers no longer use the
    // previous device.
    QMutexLocker lock(&route->mutex);
    route->device = device;
    return true;
}

bool SimUsbBus::addDevice(const QString &description)
{
    GError *error = nullptr;
    if (!umockdev_testbed_add_from_string(d->testbed, description.toUtf8().constData(),
                                          &error)) {
        qWarning("cannot add device: %s", error ? error->message : "?");
        g_clear_error(&error);
        return false;
    }
    return true;
}

void SimUsbBus::uevent(const QString &sysPath, const QString &action)
{
    umockdev_testbed_uevent(d->testbed, sysPath.toUtf8().constData(),
                            action.toUtf8().constData());
}

// Leaves routes alone: taking the device off its node is a separate call to route with null.
void SimUsbBus::removeDevice(const QString &sysPath)
{
    umockdev_testbed_remove_device(d->testbed, sysPath.toUtf8().constData());
}
