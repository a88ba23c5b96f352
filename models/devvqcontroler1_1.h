#pragma once

#include "devvqfixed.h"

#include <QList>

class QGroupBox;

// The first-generation car-wash controller.
class DevVqControler1_1 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControler1_1(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    QString label(unsigned int id) override;
    QString help(unsigned int id) override;

protected:
    void buildSections(QWidget *parent, QVBoxLayout *top) override;

private:
    void coinValidator(QWidget *section);
    void buttonsAndRelays(QWidget *section);
    void view(QWidget *section, int background, unsigned int col0, const QString &firstLine);
    void coinsView(QWidget *section);
    void activeView(QWidget *section);

    unsigned short *u16(int offset) const;
    void slider(QWidget *parent, int offset, int min, int max, int def);
    void mask(QWidget *parent, int offset, const QList<unsigned short> &bits, int def,
              const QStringList &names = QStringList());
    void colours(QWidget *parent, int offset0, int offset1, unsigned int col0,
                 unsigned int col1);
    QGroupBox *group(QWidget *section, const QString &title);

    QList<unsigned short> coinLines;
    QList<unsigned short> buttonInputs;
    QList<unsigned short> relays;
};
