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
    QString help(unsigned int id) override;
    quint32 layoutKey() override;

    // The host part of the default server URL, unless the settings name another one.
    static const char remoteServerKey[];
    static const char remoteServerDefault[];

protected:
    void buildSections() override;

private:
    void coinValidator(QWidget *section);
    void buttonsAndPrograms(QWidget *section);
    void costs(QWidget *section);
    void fiscalSignals(QWidget *section);
    // timeout < 0: a view without a display timeout.
    void view(QWidget *section, int timeout, int bgr, int firstLine,
              unsigned int col0, const QString &firstText);
    void creditView(QWidget *section);
    void timerView(QWidget *section);
    void wifi(QWidget *section);

    // Costs by time bought replace the first fourteen program prices and times.
    bool hasCosts() const { return ver[0] >= 0x0302; }
    QString costLabel(const QString &sentence, int step);
};
