#pragma once

#include <QNetworkInterface>
#include <QSet>

// True only inside the private namespace of tests/harness/netns-exec: its marker is
// set and no interface but loopback and the veth pair exists.
inline bool vqInPrivateNetwork()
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
