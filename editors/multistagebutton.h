#pragma once

#include <QPushButton>

// A push button that cycles through a fixed number of stages; the style sheet colours
// it by its "stage" property.
class MultiStageButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int stage MEMBER stage WRITE setStage NOTIFY stageChanged STORED true
                   DESIGNABLE true SCRIPTABLE true)

public:
    MultiStageButton(int stages, QWidget *parent);

signals:
    void stageChanged(int stage);

public slots:
    void setStage(int s);
    void toggleStage();

public:
    int stage = 0;
    int stages;
};
