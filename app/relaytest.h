#pragma once

#include <QDialog>

class QTimer;
class Ui_RelayTest;

// Switches the board's relays on one at a time, round and round, until Finish or until
// the board leaves.
class RelayTest : public QDialog
{
    Q_OBJECT

public:
    explicit RelayTest(QWidget *parent);
    ~RelayTest() override;

public slots:
    void timeout();
    void finishTest();

private:
    Ui_RelayTest *form;
    QTimer *ticks;
    // The test runs on the board of this session, and stops once that board has gone.
    const quint64 session;

public:
    int cycles;
    int step;
};
