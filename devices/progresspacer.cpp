#include "progresspacer.h"

#include <QProgressBar>

namespace {

// About one display refresh.
constexpr int intervalMs = 16;

} // namespace

ProgressPacer::ProgressPacer(QProgressBar *bar)
    : bar(bar)
{
    later.setSingleShot(true);
    connect(&later, &QTimer::timeout, this, &ProgressPacer::allowPaint);
    if (!bar)
        return;
    updatesWereEnabled = bar->updatesEnabled();
    // Runs inside setValue, before the bar repaints itself.
    connect(bar, &QProgressBar::valueChanged, this, &ProgressPacer::valueChanged);
}

ProgressPacer::~ProgressPacer()
{
    // The last value shows as soon as events run.
    if (bar && updatesWereEnabled)
        bar->setUpdatesEnabled(true);
}

void ProgressPacer::valueChanged()
{
    if (!bar || !updatesWereEnabled)
        return;
    if (!sincePaint.isValid() || sincePaint.elapsed() >= intervalMs) {
        // Due: the bar repaints itself in this setValue.
        later.stop();
        bar->setUpdatesEnabled(true);
        sincePaint.start();
        return;
    }
    // Held: repaint() does nothing while updates are off; what the window system asks
    // for is still painted.
    bar->setUpdatesEnabled(false);
    if (!later.isActive())
        later.start(int(intervalMs - sincePaint.elapsed()));
}

void ProgressPacer::allowPaint()
{
    if (!bar)
        return;
    // Turning updates on schedules the bar's paint with the next events.
    bar->setUpdatesEnabled(true);
    sincePaint.start();
}
