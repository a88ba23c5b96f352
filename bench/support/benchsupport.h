#pragma once

#include "netguard.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>

#include <cstdio>
#include <ctime>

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

inline double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Run
{
    double wallUs = 0;
    double cpuUs = 0;
    int failures = 0;
};

// Runs the exchanges in rounds, alternating between the two kinds, so that a machine
// busy with other work slows both alike.
template<typename First, typename Second>
void measurePair(int exchanges, First first, Second second, Run *a, Run *b)
{
    for (int i = 0; i < 50; ++i) {
        first(i);
        second(i);
    }
    const int rounds = 10;
    qint64 wall[2] = {0, 0};
    double cpu[2] = {0, 0};
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            Run *run = k == 0 ? a : b;
            QElapsedTimer clock;
            const double cpu0 = cpuSeconds();
            clock.start();
            for (int i = r * exchanges / rounds; i < (r + 1) * exchanges / rounds; ++i) {
                if (!(k == 0 ? first(i) : second(i)))
                    ++run->failures;
            }
            wall[k] += clock.nsecsElapsed();
            cpu[k] += cpuSeconds() - cpu0;
        }
    }
    a->wallUs = double(wall[0]) / 1e3 / exchanges;
    a->cpuUs = cpu[0] * 1e6 / exchanges;
    b->wallUs = double(wall[1]) / 1e3 / exchanges;
    b->cpuUs = cpu[1] * 1e6 / exchanges;
}

template<typename Exchange>
inline Run measure(int exchanges, Exchange exchange)
{
    Run run;
    Run none;
    measurePair(exchanges, exchange, [](int) { return true; }, &run, &none);
    return run;
}

inline void report(const char *name, const Run &run)
{
    std::printf("%-28s %9.1f us wall %9.1f us cpu per exchange%s\n", name, run.wallUs,
                run.cpuUs, run.failures ? " (failures!)" : "");
}

