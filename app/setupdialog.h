#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class Ui_SetupDialog;

// The language choice behind the settings button.
class SetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SetupDialog(QWidget *parent);
    ~SetupDialog() override;

    void setLangButton(QPushButton *button, const QString &code);

    // The chosen language code; empty until a language button is pressed.
    QString lang;

public slots:
    void changeLang();

private:
    Ui_SetupDialog *form;
};
