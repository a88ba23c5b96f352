#pragma once

#include <QMutex>
#include <QStringList>

// Collects the debug lines written while it exists (from any thread); other messages
// still reach the test log.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    int count(const QString &line) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    mutable QMutex mutex;
    QStringList collected;
    QtMessageHandler previous;
    static LogCapture *active;
};
