#pragma once

#include "devvqfixed.h"

#include <QList>
#include <QStringList>

class QGroupBox;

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
    void buildSections(QWidget *parent, QVBoxLayout *top) override;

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
    void lineView(QWidget *section, int background, unsigned int bgrCol0, unsigned int bgrCol1,
                  int lines, int count, const QString &firstLine);

    unsigned short *u16(int offset) const;
    void slider(QWidget *parent, int offset, int min, int max, int def);
    void mask(QWidget *parent, int offset, const QList<unsigned short> &bits, int def,
              const QStringList &names = QStringList());
    // offset1 < 0: a single colour.
    void colours(QWidget *parent, int offset0, int offset1, unsigned int col0,
                 unsigned int col1);
    void background(QWidget *parent, int offset, unsigned int col0, unsigned int col1);
    QGroupBox *group(QWidget *section, const QString &title);

    QList<unsigned short> channels;
    QList<unsigned short> buttonInputs;
    QList<unsigned short> relays;
};
