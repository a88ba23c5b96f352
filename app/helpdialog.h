#pragma once

#include <QDialog>
#include <QString>

class Ui_HelpDialog;

// A page of rich text that scrolls by dragging, with a Back button.
class HelpDialog : public QDialog
{
    Q_OBJECT

public:
    HelpDialog(QWidget *parent, const QString &text);
    ~HelpDialog() override;

private:
    Ui_HelpDialog *form;
};
