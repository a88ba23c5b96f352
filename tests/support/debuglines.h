#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Collects the debug lines written while it exists (also from the emulated USB bus's
// worker thread); other messages go on as before. Header-only, so that the USB-only
// edition's tests can use it too.
class DebugLines
{
public:
    DebugLines()
    {
        active = this;
        previous = qInstallMessageHandler(&DebugLines::handler);
    }
    ~DebugLines()
    {
        qInstallMessageHandler(previous);
        active = nullptr;
    }
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;

    int count(const QString &line) const
    {
        QMutexLocker lock(&mutex);
        return int(lines.count(line));
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (active && type == QtDebugMsg) {
            QMutexLocker lock(&active->mutex);
            active->lines << text;
        } else if (active && active->previous) {
            active->previous(type, context, text);
        }
    }

    mutable QMutex mutex;
    QStringList lines;
    QtMessageHandler previous = nullptr;
    static inline DebugLines *active = nullptr;
};
