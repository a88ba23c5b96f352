#pragma once

#include "devvqfixed.h"

// The controller of an automatic car wash with coin and banknote validators, a change
// hopper and sixteen programs.
class DevVqControlerRobo1_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControlerRobo1_0(QObject *parent);

    QString name() override;
    QString label(unsigned int id) override;
    QString help(unsigned int id) override;

protected:
    void buildSections() override;

private:
    void coinValidator(QWidget *section);
    void banknoteValidator(QWidget *section);
    void hoppers(QWidget *section);
    void programs(QWidget *section);
    void timeouts(QWidget *section);
    void fiscalSignals(QWidget *section);
    void startupView(QWidget *section);
    void creditView(QWidget *section);
    void cardView(QWidget *section);
    // bgr < 0: no background.
    void lineView(QWidget *section, int bgr, unsigned int bgrCol0, unsigned int bgrCol1,
                  int firstLine, int count, const QString &firstText);
};
