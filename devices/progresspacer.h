#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QProgressBar;

// While a transfer advances a progress bar frame by frame, lets the bar repaint at most at
// the display's rate: every value is still set, and what shows in between is the bar as it
// was last painted. A bar repaints and flushes its window at once on each visible step,
// and that cost a frame more than the frame's exchange.
class ProgressPacer : public QObject
{
    Q_OBJECT

public:
    explicit ProgressPacer(QProgressBar *bar);
    ~ProgressPacer() override;

private:
    void valueChanged();
    void allowPaint();

    QPointer<QProgressBar> bar;
    QElapsedTimer sincePaint;
    QTimer later;
    // Whether the bar's updates were on before the pacer held them.
    bool updatesWereEnabled = true;
};
