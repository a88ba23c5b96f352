#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers every message box that opens while it exists by pressing its default button,
// and records each box as "title|text".
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    BoxAnswerer();

    QStringList boxes;

private slots:
    void answer();

private:
    QTimer poll;
};
