#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// A FIFO that tells whether anything opened it to read. Such a reader would wait in its
// open until a writer came, for good; so a thread keeps coming as the writer: a reader is
// let through at once (it reads an empty file) and noted, and the fault shows as a failed
// check instead of a hung test. The writer calls the kernel directly: under umockdev the
// C library's open is wrapped, and a reader waiting inside the wrapper would hold up the
// writer's own call. Header-only, for the tests of both programs.
class FifoWatch
{
public:
    explicit FifoWatch(const QString &path)
        : path(path)
        , name(QFile::encodeName(path))
    {
        made = ::mkfifo(name.constData(), 0600) == 0;
        if (made)
            writer = std::thread([this] { run(); });
    }
    ~FifoWatch()
    {
        stop = true;
        if (writer.joinable())
            writer.join();
        if (made)
            ::unlink(name.constData());
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    bool isMade() const { return made; }
    bool wasOpened() const { return opened; }

    const QString path;

private:
    void run()
    {
        while (!stop) {
            // Without a reader this fails at once (ENXIO); with one it lets it go.
            const long fd =
                ::syscall(SYS_openat, AT_FDCWD, name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::syscall(SYS_close, fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const QByteArray name;
    bool made = false;
    std::atomic<bool> opened{false};
    std::atomic<bool> stop{false};
    std::thread writer;
};
