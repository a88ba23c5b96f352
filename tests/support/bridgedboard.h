#pragma once

#include "simboard.h"
#include "simbridge.h"

#include <QHostAddress>
#include <QString>

#include <memory>

// A network bridge on address in front of board, which answers under its controller name
// and, when given, the bridge board's own name; null when the address cannot be had.
inline std::unique_ptr<SimBridge> startBridgeFor(SimBoard *board, const QString &address,
                                                 const QString &name,
                                                 const QString &bridgeName = QString(),
                                                 const QString &password = "s3cret",
                                                 const QString &version = "2.3 bridge")
{
    board->controllerName = name;
    board->bridgeName = bridgeName;
    board->bridgePassword = password;
    board->bridgeVersion = version;
    auto bridge = std::make_unique<SimBridge>(board);
    if (!bridge->start(QHostAddress(address)))
        return nullptr;
    return bridge;
}
