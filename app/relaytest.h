#pragma once

#include <QDialog>

class Ui_RelayTest;

// Switches the board's relays on one at a time, round and round, until Finish.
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

public:
    int cycles;
    int step;
};
