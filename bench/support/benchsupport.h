#pragma once

#include "netguard.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>

// Waits for a datagram on socket as the link waits for its reply: in an event loop that
// ends on readyRead or after timeoutMs. True when one is pending.
inline bool waitForDatagram(QUdpSocket &socket, int timeoutMs = 500)
{
    QElapsedTimer clock;
    clock.start();
    while (!socket.hasPendingDatagrams() && clock.elapsed() < timeoutMs) {
        QEventLoop wait;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
        QObject::connect(&socket, &QUdpSocket::readyRead, &wait, &QEventLoop::quit);
        timer.start(int(timeoutMs - clock.elapsed()));
        wait.exec();
    }
    return socket.hasPendingDatagrams();
}

// Benchmarks open sockets: they run only in a private network namespace, and quietly.
inline bool benchEnvironmentReady()
{
    if (!vqInPrivateNetwork()) {
        std::fprintf(stderr, "run inside a private network namespace (vqtest --net)\n");
        return false;
    }
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return true;
}
