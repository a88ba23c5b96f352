#pragma once

#include <QHostAddress>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A loopback port where a connection is never taken: a listening socket whose one-place
// queue is filled at once, so that the SYN of the next connection is dropped, as at an
// address where nobody answers.
class SilentListener
{
public:
    SilentListener() = default;
    ~SilentListener()
    {
        if (fd >= 0)
            ::close(fd);
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    bool start(quint16 listenPort)
    {
        port = listenPort;
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(fd, 0) != 0)
            return false;
        filler.connectToHost(QHostAddress::LocalHost, port);
        return filler.waitForConnected(2000);
    }

    quint16 port = 0;

private:
    int fd = -1;
    QTcpSocket filler;
};
