#pragma once

#include <QLabel>
#include <QSize>

class QTextDocument;

// An editor's title: rich text only for its help link. A label keeps a text control and a
// document of its own and lays it out nine times for its size hints; this one looks and
// acts the same from documents kept for the titles painted last, and keeps its size for
// its text and font.
class TitleLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TitleLabel(QWidget *parent = nullptr);

    // Titles whose laid-out text is kept; others are laid out again when painted.
    static constexpr int keptLayouts = 16;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Rich text, painted from the shared document; other texts are QLabel's own.
    bool rich() const;
    // The indent a label keeps its text at; frameIndent where a frame alone gives one.
    int indentWidth(int frameIndent) const;
    Qt::Alignment visualAlignment() const;
    QRect textRect() const;
    // A document holding this title, laid out at the given width (-1: unbounded).
    QTextDocument *document(qreal width) const;
    // How far below the top of the text rectangle the laid-out doc begins.
    qreal textTop(const QRect &cr, QTextDocument *doc) const;
    // The label's size for a width, as QLabel gives it; -1: the width it prefers.
    QSize sizeFor(int width) const;
    // A text width: the one the document adjusts itself to.
    static constexpr qreal adjusted = -3;
    static constexpr int wrapped = 0x100000;
    QString anchorAt(const QPoint &pos) const;
    void hover(const QString &anchor);

    mutable QString sizedText;
    mutable QFont sizedFont;
    mutable int sizedAlignment = 0;
    mutable qreal sizedWidth = -2;
    mutable QSize sized;
    QString pressedAnchor;
    QString hoveredAnchor;
};
