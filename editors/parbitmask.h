#pragma once

#include "par.h"

#include <QList>
#include <QStringList>

class Ui_ParBitmask;

// The offered bits of a 16-bit or 8-bit value in a configuration image, one checkable
// button each, in rows of eight or as a vertical list.
class ParBitmask : public Par
{
    Q_OBJECT

public:
    ParBitmask(QWidget *parent, unsigned short *value, void *base,
               QList<unsigned short> const &bits, unsigned short def,
               QStringList const &names, int mode);
    ParBitmask(QWidget *parent, unsigned char *value, void *base,
               QList<unsigned char> const &bits, unsigned char def, QStringList const &names,
               int mode);
    ~ParBitmask() override;

    void sync() override;

public slots:
    void itemCheck(bool on);

public:
    Ui_ParBitmask *form;
    unsigned short *value16 = nullptr;
    unsigned char *value8 = nullptr;
    int id;
    unsigned short allMask = 0;

private:
    void build(bool hidden, QList<unsigned short> const &bits, QStringList const &names,
               int mode);
    unsigned current() const;
};
