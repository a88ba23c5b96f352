#pragma once

#include "devvqfixed.h"

#include <QList>
#include <QStringList>

class QGroupBox;

// The token exchange machine: takes coins and banknotes, pays tokens and change from
// hoppers and emits fiscal pulses.
class DevVqExchange1_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqExchange1_0(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    QString label(unsigned int id) override;
    QString help(unsigned int id) override;

protected:
    void buildSections(QWidget *parent, QVBoxLayout *top) override;

private:
    void coinValidator(QWidget *section);
    void banknoteValidator(QWidget *section, bool tokenMode, bool floats);
    void hoppers(QWidget *section);
    void fiscalSignals(QWidget *section);
    void buttons(QWidget *section);
    void startupView(QWidget *section);
    void view(QWidget *section, int background, unsigned int col0, unsigned int col1,
              int lines, const QString &firstLine);
    void creditView(QWidget *section);

    unsigned short *u16(int offset) const;
    void slider(QWidget *parent, int offset, int min, int max, int def);
    void slider8(QWidget *parent, int offset, int min, int max, int def);
    void mask(QWidget *parent, int offset, const QList<unsigned short> &bits, int def,
              const QStringList &names = QStringList());
    void colours(QWidget *parent, int offset0, int offset1, unsigned int col0,
                 unsigned int col1);
    void background(QWidget *parent, int offset, unsigned int col0, unsigned int col1);
    QGroupBox *group(QWidget *section, const QString &title);

    QList<unsigned short> channels;
    QList<unsigned short> twoButtons;
};
