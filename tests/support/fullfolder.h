#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

// A folder where writes really fail for want of room: a small tmpfs mounted in a mount
// namespace of the test's own, filled up by fill(). Where no file system can be mounted,
// the folder is a plain one and fill() limits the size of every file the process writes
// to what it holds (with SIGXFSZ ignored), until the folder goes.
class FullFolder
{
public:
    explicit FullFolder(const QString &folder)
        : path(folder)
    {
        QDir().mkpath(path);
        // The namespace keeps the mount away from everyone else, and ends it with the test.
        if (unshare(CLONE_NEWNS) == 0
            && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0) {
            mounted = mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0,
                            "size=64k")
                      == 0;
        }
    }

    ~FullFolder()
    {
        if (limited) {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        if (mounted)
            umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }

    FullFolder(const FullFolder &) = delete;
    FullFolder &operator=(const FullFolder &) = delete;

    // Takes the room that is left; the files written before stay as they are.
    bool fill()
    {
        if (mounted) {
            QFile filler(path + "/filler");
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return false;
            const QByteArray page(4096, 'f');
            while (filler.write(page) == page.size()) {
            }
            // No room even for one byte.
            return filler.write("f", 1) != 1;
        }
        if (getrlimit(RLIMIT_FSIZE, &before) != 0)
            return false;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = before;
        none.rlim_cur = 0;
        limited = setrlimit(RLIMIT_FSIZE, &none) == 0;
        return limited;
    }

    const QString path;
    bool mounted = false;

private:
    bool limited = false;
    rlimit before{};
};
