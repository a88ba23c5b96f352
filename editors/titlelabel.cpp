#include "titlelabel.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCache>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QtMath>

namespace {

// The built-in images of the titles (the info icon) decoded once for all of them; the
// program's resources are few, other images are not kept.
class TitleDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        const QString address = name.toString();
        if (name.scheme() != QLatin1String("qrc") && !address.startsWith(QLatin1Char(':')))
            return QTextDocument::loadResource(type, name);
        static QHash<QPair<int, QString>, QVariant> loaded;
        const auto key = qMakePair(type, address);
        auto it = loaded.constFind(key);
        if (it == loaded.constEnd())
            it = loaded.insert(key, QTextDocument::loadResource(type, name));
        return *it;
    }
};

// The titles painted last, each laid out at the width it was painted at.
struct Laid
{
    TitleDocument document;
    qreal width = -2;
};

QCache<QString, Laid> &laidOut()
{
    static QCache<QString, Laid> titles(TitleLabel::keptLayouts);
    return titles;
}

// A title is named by its text without markup, as a label's rich text is.
class TitleAccessible : public QAccessibleWidget
{
public:
    explicit TitleAccessible(QWidget *w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        QString str = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !str.isEmpty())
            return str;
        QTextDocument doc;
        doc.setHtml(static_cast<QLabel *>(widget())->text());
        return doc.toPlainText();
    }
};

QAccessibleInterface *titleAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TitleLabel") && object && object->isWidgetType())
        return new TitleAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

TitleLabel::TitleLabel(QWidget *parent)
    : QLabel(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(titleAccessible);
        return true;
    }();
    Q_UNUSED(accessible)
    // Shown as plain text, a label makes no text control of its own.
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
}

bool TitleLabel::rich() const
{
    return Qt::mightBeRichText(text());
}

int TitleLabel::indentWidth(int frameIndent) const
{
    // A framed label without an indent of its own keeps the frame off its text.
    if (indent() >= 0 || frameWidth() == 0)
        return indent();
    return frameIndent;
}

Qt::Alignment TitleLabel::visualAlignment() const
{
    return QStyle::visualAlignment(layoutDirection(), alignment());
}

QRect TitleLabel::textRect() const
{
    const int m = margin();
    QRect cr = contentsRect().adjusted(m, m, -m, -m);
    const int in = indentWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m);
    if (in > 0) {
        const Qt::Alignment align = visualAlignment();
        if (align & Qt::AlignLeft)
            cr.setLeft(cr.left() + in);
        if (align & Qt::AlignRight)
            cr.setRight(cr.right() - in);
        if (align & Qt::AlignTop)
            cr.setTop(cr.top() + in);
        if (align & Qt::AlignBottom)
            cr.setBottom(cr.bottom() - in);
    }
    return cr;
}

QTextDocument *TitleLabel::document(qreal width) const
{
    // Titles of the same text and font look the same: they share their document.
    const QString key = QString::number(int(alignment())) + QLatin1Char(' ') + font().key()
                        + QLatin1Char(' ') + text();
    Laid *laid = laidOut().object(key);
    if (!laid) {
        laid = new Laid;
        // Set up as QLabel sets up its own; laid out once, when its layout is first asked.
        QTextDocument &doc = laid->document;
        doc.setUndoRedoEnabled(false);
        doc.setDefaultFont(font());
        doc.setHtml(text());
        QTextOption option = doc.defaultTextOption();
        option.setAlignment(alignment());
        option.setWrapMode(QTextOption::ManualWrap);
        doc.setDefaultTextOption(option);
        QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        frame.setMargin(0);
        doc.rootFrame()->setFrameFormat(frame);
        laidOut().insert(key, laid);
    }
    if (laid->width != width) {
        laid->document.setTextWidth(width);
        laid->width = width;
    }
    return &laid->document;
}

QSize TitleLabel::minimumSizeHint() const
{
    if (!rich())
        return QLabel::minimumSizeHint();
    ensurePolished();
    const QString shown = text();
    const QFont shownFont = font();
    const int shownAlignment = int(alignment());
    if (!sized.isValid() || shown != sizedText || shownFont != sizedFont
        || shownAlignment != sizedAlignment) {
        const QSizeF size = document(-1)->documentLayout()->documentSize();
        sizedText = shown;
        sizedFont = shownFont;
        sizedAlignment = shownAlignment;
        sized = QSize(qCeil(size.width()), qCeil(size.height()));
    }
    const QMargins edges = contentsMargins();
    int across = 2 * margin() + edges.left() + edges.right();
    int down = 2 * margin() + edges.top() + edges.bottom();
    const int in = indentWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin());
    if (in > 0) {
        const Qt::Alignment align = visualAlignment();
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            across += in;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            down += in;
    }
    return QSize(sized.width() + across, sized.height() + down).expandedTo(minimumSize());
}

QSize TitleLabel::sizeHint() const
{
    // Unwrapped, a title's preferred size is its smallest.
    return rich() ? minimumSizeHint() : QLabel::sizeHint();
}

void TitleLabel::paintEvent(QPaintEvent *event)
{
    if (!rich()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect cr = textRect();
    QTextDocument *doc = document(cr.width());
    const qreal height = doc->documentLayout()->documentSize().height();
    qreal top = 0;
    if (alignment() & Qt::AlignVCenter)
        top = qMax((cr.height() - height) / 2, qreal(0));
    else if (alignment() & Qt::AlignBottom)
        top = qMax(cr.height() - height, qreal(0));
    const QRect shown = QRectF(cr.x(), cr.y() + top, cr.width(), cr.height()).toAlignedRect();

    QStyleOption option;
    option.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    painter.translate(shown.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), shown.size()));
    doc->documentLayout()->draw(&painter, context);
}

QString TitleLabel::anchorAt(const QPoint &pos) const
{
    if (!rich())
        return QString();
    const QRect cr = textRect();
    QTextDocument *doc = document(cr.width());
    const qreal height = doc->documentLayout()->documentSize().height();
    qreal top = 0;
    if (alignment() & Qt::AlignVCenter)
        top = qMax((cr.height() - height) / 2, qreal(0));
    else if (alignment() & Qt::AlignBottom)
        top = qMax(cr.height() - height, qreal(0));
    const QPointF at = QPointF(pos) - QPointF(cr.x(), cr.y() + top);
    return doc->documentLayout()->anchorAt(at);
}

void TitleLabel::hover(const QString &anchor)
{
    if (anchor == hoveredAnchor)
        return;
    hoveredAnchor = anchor;
    if (anchor.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    emit linkHovered(anchor);
}

void TitleLabel::mousePressEvent(QMouseEvent *event)
{
    // As a label's text control: the link is remembered, the press left to the parent.
    if (event->button() == Qt::LeftButton)
        pressedAnchor = anchorAt(event->pos());
    event->ignore();
}

void TitleLabel::mouseMoveEvent(QMouseEvent *event)
{
    hover(anchorAt(event->pos()));
    event->ignore();
}

void TitleLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // As a label's text control: released over a link, the one pressed on is followed, or
    // the one under the mouse if none was.
    event->ignore();
    if (event->button() != Qt::LeftButton)
        return;
    const QString pressed = pressedAnchor;
    pressedAnchor.clear();
    const QString under = anchorAt(event->pos());
    if (!under.isEmpty())
        emit linkActivated(pressed.isEmpty() ? under : pressed);
}

void TitleLabel::contextMenuEvent(QContextMenuEvent *event)
{
    const QString anchor = anchorAt(event->pos());
    if (anchor.isEmpty()) {
        QLabel::contextMenuEvent(event);
        return;
    }
    // A label's text control's menu over a link: its address to copy, in Qt's own words.
    const char *const context = "QWidgetTextControl";
    auto *menu = new QMenu(this);
    QAction *copy = menu->addAction(QCoreApplication::translate(context, "Copy &Link Location"));
    copy->setObjectName(QStringLiteral("link-copy"));
    connect(copy, &QAction::triggered, menu, [anchor] {
        auto *data = new QMimeData;
        data->setText(anchor);
        QGuiApplication::clipboard()->setMimeData(data);
    });
    event->accept();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
