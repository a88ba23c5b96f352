#include "multistagebutton.h"

MultiStageButton::MultiStageButton(int stages, QWidget *parent)
    : QPushButton(parent)
    , stages(stages)
{
    connect(this, &QAbstractButton::clicked, this, &MultiStageButton::toggleStage);
}

void MultiStageButton::setStage(int s)
{
    if (s == stage)
        return;
    stage = s;
    emit stageChanged(s);
}

void MultiStageButton::toggleStage()
{
    stage = stage + 1 < stages ? stage + 1 : 0;
    emit stageChanged(stage);
    // Re-applies the application's sheet, whose rules select on the stage.
    setStyleSheet(QString());
}
