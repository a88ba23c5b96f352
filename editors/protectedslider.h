#pragma once

#include <QSlider>

// A slider that reacts to presses on its handle only: a press on the groove neither
// jumps nor pages, so a touch that scrolls the window cannot change a value.
class ProtectedSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ProtectedSlider(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *e) override;
};
