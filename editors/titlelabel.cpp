#include "titlelabel.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QtMath>

TitleLabel::TitleLabel(QWidget *parent)
    : QLabel(parent)
{
}

bool TitleLabel::plainLayout() const
{
    // Wrapping, indents and frames change the hints in ways the text's size alone does not
    // give; those labels keep QLabel's answer.
    if (wordWrap() || frameWidth() != 0 || indent() > 0)
        return false;
    const Qt::TextFormat format = textFormat();
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text()));
}

QSize TitleLabel::textSize() const
{
    const QString shown = text();
    const QFont shownFont = font();
    const int shownAlignment = int(alignment());
    if (sized.isValid() && shown == sizedText && shownFont == sizedFont
        && shownAlignment == sizedAlignment)
        return sized;
    // Set up as QLabel sets up its own, and laid out once, when its layout is made.
    QTextDocument copy;
    copy.setUndoRedoEnabled(false);
    copy.setDefaultFont(shownFont);
    copy.setHtml(shown);
    QTextOption option = copy.defaultTextOption();
    option.setAlignment(alignment());
    option.setWrapMode(QTextOption::ManualWrap);
    copy.setDefaultTextOption(option);
    QTextFrameFormat frame = copy.rootFrame()->frameFormat();
    frame.setMargin(0);
    copy.rootFrame()->setFrameFormat(frame);
    copy.setTextWidth(-1);
    const QSizeF size = copy.documentLayout()->documentSize();
    sizedText = shown;
    sizedFont = shownFont;
    sizedAlignment = shownAlignment;
    sized = QSize(qCeil(size.width()), qCeil(size.height()));
    return sized;
}

QSize TitleLabel::minimumSizeHint() const
{
    ensurePolished();
    if (!plainLayout())
        return QLabel::minimumSizeHint();
    const QMargins edges = contentsMargins();
    const int extra = 2 * margin();
    const QSize text = textSize();
    return QSize(text.width() + extra + edges.left() + edges.right(),
                 text.height() + extra + edges.top() + edges.bottom())
        .expandedTo(minimumSize());
}

QSize TitleLabel::sizeHint() const
{
    // Unwrapped, a label's preferred size is its smallest.
    return plainLayout() ? minimumSizeHint() : QLabel::sizeHint();
}
