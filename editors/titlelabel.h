#pragma once

#include <QLabel>
#include <QSize>

class QTextDocument;

// An editor's title: rich text only for its help link. A label asks its document for the
// size three times, laying it out twice each time; this one lays a copy out once per text
// and font and keeps the size, so the label's own document is laid out only to paint.
class TitleLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TitleLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // Whether the hints follow from the text's size alone; otherwise QLabel answers.
    bool plainLayout() const;
    QSize textSize() const;

    mutable QString sizedText;
    mutable QFont sizedFont;
    mutable int sizedAlignment = 0;
    mutable QSize sized;
};
