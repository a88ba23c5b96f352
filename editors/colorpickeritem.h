#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

// One colour cell of the picker's popup; its name is also its tool tip.
class ColorPickerItem : public QFrame
{
    Q_OBJECT

public:
    explicit ColorPickerItem(const QColor &color = Qt::white, const QString &text = QString(),
                             QWidget *parent = nullptr);

    QColor color() const;
    QString text() const;
    void setSelected(bool selected);
    bool isSelected() const;

signals:
    void selected();

public slots:
    void setColor(const QColor &color, const QString &name);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

public:
    QColor cellColor;
    QString cellName;
    bool selectedFlag = false;
};
