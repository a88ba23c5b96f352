#pragma once

#include <QObject>
#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

// One area of the dynamic device: a checkable tab button and the widget that holds the
// editors of one area key.
class DevTab : public QObject
{
    Q_OBJECT

public:
    DevTab(const QString &name, const QString &shortName, QWidget *parent);

    // Appends an editor; after the closing stretch it goes in front of the stretch, so a
    // later read can still add to the area.
    void addWidget(QWidget *widget);
    // Closes the area's layout with a stretch, once.
    void addStretch();
    // The button shows the short name (an area is open) or the full name.
    void setShort(bool s);
    // Shows every editor of the area, the hidden set included.
    void showAll();

    QString name;
    QString shortName;
    QPushButton *button;
    QWidget *content;

signals:
    void slectedArea(QWidget *area, QPushButton *button);

public slots:
    void activateTab();

private:
    QVBoxLayout *layout;
    bool stretched = false;
};
