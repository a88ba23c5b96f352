#include "helpview.h"

#include "helpdocument.h"

#include <QUrl>

HelpView::HelpView(QWidget *parent, Qt::WindowFlags flags)
    : QTextBrowser(parent)
{
    if (flags)
        setWindowFlags(flags);
    auto *doc = new HelpDocument(this);
    // A label lays its text out without a margin of its own.
    doc->setDocumentMargin(0);
    setDocument(doc);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The links are the window's to follow; the view goes nowhere by itself.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    QPalette colours = palette();
    colours.setBrush(QPalette::Base, colours.window());
    colours.setBrush(QPalette::Text, colours.windowText());
    setPalette(colours);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { emit linkActivated(link.toString()); });
}

void HelpView::setText(const QString &text)
{
    shown = text;
    setHtml(text);
}

QString HelpView::text() const
{
    return shown;
}
