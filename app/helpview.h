#pragma once

#include <QTextBrowser>

// The help window's view: a help text shown as a word-wrapped rich-text label shows it
// (the same margins, colours and links, nothing to select or edit), with a scroll bar
// when it is longer than the window. Its document loads only built-in resources.
class HelpView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpView(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows text as HTML.
    void setText(const QString &text);
    QString text() const;

signals:
    // A link of the text was clicked.
    void linkActivated(const QString &link);

private:
    QString shown;
};
