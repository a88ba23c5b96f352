#pragma once

#include "devvqfixed.h"

// The totalizer controller for laundries: sixteen programs with a name, price, time,
// button and relays, a coin validator, fiscal signals, costs by time bought, views and
// WiFi settings.
class DevVqControler3_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControler3_0(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    QString label(unsigned int id) override;
    quint32 layoutKey() override;

    // The host part of the default server URL, unless the settings name another one.
    static const char remoteServerKey[];
    static const char remoteServerDefault[];

protected:
    quint32 features() override;
    void describe(Table &t) override;
    void customRow(QWidget *parent, const Row &row, int index) override;

private:
    // The edition decides which credit flags each version has.
    void creditFlags(QWidget *section, int offset);

    // Costs by time bought replace the first fourteen program prices and times.
    bool hasCosts() const { return ver[0] >= 0x0302; }
    QString costLabel(const QString &sentence, int step);
};
