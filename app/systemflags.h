#pragma once

#include <QDialog>

class Ui_SystemFlags;

// Shows the model's system flag and writes it back on Close.
class SystemFlags : public QDialog
{
    Q_OBJECT

public:
    explicit SystemFlags(QWidget *parent);
    ~SystemFlags() override;

public slots:
    void setFlags();

private:
    Ui_SystemFlags *form;
    // The flag shown is that of the board of this session, and goes to no other.
    const quint64 session;
};
