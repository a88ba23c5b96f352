/*
 * Swaps in a Qt message handler that keeps debug lines in a list and passes other types on to the
 * handler before it. The static handler finds its object through active, so one capture at a time
 * can collect.
 */
#include "logcapture.h"

#include <QMutexLocker>

LogCapture *LogCapture::active = nullptr;

LogCapture::LogCapture()
{
    active = this;
    previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
    active = nullptr;
}

QStringList LogCapture::lines() const
{
    // The copy is made under the lock, as other threads may be appending.
    QMutexLocker lock(&mutex);
    return collected;
}

int LogCapture::count(const QString &line) const
{
    QMutexLocker lock(&mutex);
    return int(collected.count(line));
}

void LogCapture::clear()
{
    QMutexLocker lock(&mutex);
    collected.clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    LogCapture *self = active;
    if (self && type == QtDebugMsg) {
        QMutexLocker lock(&self->mutex);
        self->collected.append(text);
        return;
    }
    if (self && self->previous)
        self->previous(type, context, text);
}
