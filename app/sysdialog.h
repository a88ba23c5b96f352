#pragma once

#include <QDialog>

class Ui_SysDialog;

// The service menu: clear the non-volatile memory, write the serial number, relay test,
// system flag. Its texts are short tokens for the service technician.
class SysDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SysDialog(QWidget *parent);
    ~SysDialog() override;

public slots:
    void clearNvm();
    void setSetrial();
    void relayTest();
    void setFlags();

private:
    // The board's session the menu was opened in: its functions act on that board only.
    bool stillForItsBoard();

    Ui_SysDialog *form;
    const quint64 session;
};
