#include "devtab.h"

#include "par.h"

#include <QPushButton>
#include <QVBoxLayout>

DevTab::DevTab(const QString &name, const QString &shortName, QWidget *parent)
    : QObject(parent)
    , name(name)
    , shortName(shortName)
{
    content = new QWidget(parent);
    content->setObjectName("tab2Content");
    button = new QPushButton(name, parent);
    button->setObjectName("tab2Button");
    button->setCheckable(true);
    connect(button, &QAbstractButton::toggled, this, &DevTab::activateTab);
    layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void DevTab::addWidget(QWidget *widget)
{
    if (stretched)
        layout->insertWidget(layout->count() - 1, widget);
    else
        layout->addWidget(widget);
}

void DevTab::addStretch()
{
    if (stretched)
        return;
    layout->addStretch();
    stretched = true;
}

void DevTab::setShort(bool s)
{
    button->setText(s ? shortName : name);
}

void DevTab::showAll()
{
    const auto editors = content->findChildren<Par *>();
    for (Par *editor : editors)
        editor->show();
}

void DevTab::activateTab()
{
    emit slectedArea(content, button);
}
