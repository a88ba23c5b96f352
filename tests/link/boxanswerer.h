#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers every message box that opens while it exists by pressing its default button,
// and records each box as "title|text", with its text format. whileOpen runs once, with
// the next box open, inside its event loop; the box is answered when it returns.
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    BoxAnswerer();

    QStringList boxes;
    QList<Qt::TextFormat> formats;
    std::function<void()> whileOpen;

private slots:
    void answer();

private:
    QTimer poll;
};
