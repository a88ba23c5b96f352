#include "progresspacer.h"

#include <QEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace {

// About one display refresh.
constexpr int intervalMs = 16;

// The bar's own style option, as its paintEvent fills it.
struct BarOption : QProgressBar
{
    using QProgressBar::initStyleOption;
};

} // namespace

ProgressPacer::ProgressPacer(QProgressBar *bar)
    : bar(bar)
{
    later.setSingleShot(true);
    connect(&later, &QTimer::timeout, this, [this] {
        paintCopy();
        if (this->bar)
            this->bar->update();
    });
    if (!bar)
        return;
    // Runs inside setValue, before the bar decides whether to repaint.
    connect(bar, &QProgressBar::valueChanged, this, &ProgressPacer::valueChanged);
    bar->installEventFilter(this);
}

ProgressPacer::~ProgressPacer()
{
    if (!bar)
        return;
    bar->removeEventFilter(this);
    // The last value shows as the bar itself paints it.
    bar->update();
}

void ProgressPacer::valueChanged()
{
    if (!sincePaint.isValid() || sincePaint.elapsed() >= intervalMs)
        paintCopy();
    else if (!later.isActive())
        later.start(int(intervalMs - sincePaint.elapsed()));
}

void ProgressPacer::paintCopy()
{
    if (!bar || !bar->isVisible())
        return;
    const qreal ratio = bar->devicePixelRatioF();
    copy = QPixmap(bar->size() * ratio);
    copy.setDevicePixelRatio(ratio);
    copy.fill(Qt::transparent);
    // Painted as the bar paints itself; rendering the widget would lay out its window.
    void (QProgressBar::*init)(QStyleOptionProgressBar *) const = &BarOption::initStyleOption;
    QStyleOptionProgressBar option;
    (bar->*init)(&option);
    QPainter painter(&copy);
    painter.setFont(bar->font());
    painter.setPen(bar->palette().color(bar->foregroundRole()));
    bar->style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, bar);
    sincePaint.start();
}

bool ProgressPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bar && event->type() == QEvent::Paint && !copy.isNull()
        && copy.size() == bar->size() * copy.devicePixelRatio()) {
        QPainter painter(bar);
        painter.drawPixmap(0, 0, copy);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
