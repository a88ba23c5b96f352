#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QProgressBar;

// While a transfer advances a progress bar frame by frame, paints the bar at most at the
// display's rate: every value is still set, and what shows in between is the bar as it
// was last painted. A bar repaints itself at once on each visible step, and that painting
// cost a frame more than the frame's exchange.
class ProgressPacer : public QObject
{
    Q_OBJECT

public:
    explicit ProgressPacer(QProgressBar *bar);
    ~ProgressPacer() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void valueChanged();
    void paintCopy();

    QPointer<QProgressBar> bar;
    QPixmap copy;
    QElapsedTimer sincePaint;
    QTimer later;
};
