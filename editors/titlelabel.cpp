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
    const QString key = QString::number(int(alignment())) + (wordWrap() ? " w " : " ")
                        + font().key() + QLatin1Char(' ') + text();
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
        option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        doc.setDefaultTextOption(option);
        QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        frame.setMargin(0);
        doc.rootFrame()->setFrameFormat(frame);
        laidOut().insert(key, laid);
    }
    if (laid->width != width) {
        if (width == adjusted)
            laid->document.adjustSize();
        else
            laid->document.setTextWidth(width);
        laid->width = width;
    }
    return &laid->document;
}

QSize TitleLabel::sizeFor(int width) const
{
    // As QLabel works its sizes out: the text's size at the width left for it, unbounded
    // when not wrapped, and a width of the document's choosing for none given.
    if (minimumWidth() > 0)
        width = qMax(width, minimumWidth());
    const QMargins edges = contentsMargins();
    int across = 2 * margin();
    int down = 2 * margin();
    const int in = indentWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin());
    if (in > 0) {
        const Qt::Alignment align = visualAlignment();
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            across += in;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            down += in;
    }
    qreal textWidth = -1;
    if (wordWrap())
        textWidth = width >= 0 ? qMax(width - across - edges.left() - edges.right(), 0) : adjusted;
    const QString shown = text();
    const QFont shownFont = font();
    const int shownAlignment = int(alignment()) | (wordWrap() ? wrapped : 0);
    if (!sized.isValid() || textWidth != sizedWidth || shown != sizedText
        || shownFont != sizedFont || shownAlignment != sizedAlignment) {
        const QSizeF size = document(textWidth)->documentLayout()->documentSize();
        sizedText = shown;
        sizedFont = shownFont;
        sizedAlignment = shownAlignment;
        sizedWidth = textWidth;
        sized = QSize(qCeil(size.width()), qCeil(size.height()));
    }
    return QSize(sized.width() + across + edges.left() + edges.right(),
                 sized.height() + down + edges.top() + edges.bottom())
        .expandedTo(minimumSize());
}

QSize TitleLabel::minimumSizeHint() const
{
    if (!rich())
        return QLabel::minimumSizeHint();
    ensurePolished();
    const QSize preferred = sizeFor(-1);
    if (!wordWrap())
        return preferred;
    // Wrapped: as narrow as its longest word, as low as one line.
    return QSize(sizeFor(0).width(), qMin(sizeFor(QWIDGETSIZE_MAX).height(), preferred.height()));
}

QSize TitleLabel::sizeHint() const
{
    if (!rich())
        return QLabel::sizeHint();
    ensurePolished();
    return sizeFor(-1);
}

int TitleLabel::heightForWidth(int width) const
{
    return rich() ? sizeFor(width).height() : QLabel::heightForWidth(width);
}

qreal TitleLabel::textTop(const QRect &cr, QTextDocument *doc) const
{
    const qreal height = doc->documentLayout()->documentSize().height();
    if (alignment() & Qt::AlignVCenter)
        return qMax((cr.height() - height) / 2, qreal(0));
    if (alignment() & Qt::AlignBottom)
        return qMax(cr.height() - height, qreal(0));
    return 0;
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
    const qreal top = textTop(cr, doc);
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
    const qreal top = textTop(cr, doc);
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
