#include "cfgpar.h"
#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"
#include "storetesthelpers.h"
#include "storetypes.h"

#include <QProcess>
#include <QtTest>
#include <functional>
#include <typeinfo>

namespace {

// Parameters for a group list of the test's own: a, b and c of three UIDs, d1 and d2 of
// one UID, e of a's UID with another type code.
struct Pool
{
    Pool()
    {
        a.uid = 0x45001001;
        b.uid = 0x45001002;
        c.uid = 0x45001003;
        d1.uid = d2.uid = 0x45001004;
        e.uid = 0x42001001;
    }
    QString nameOf(const CfgPar *par) const
    {
        const QList<const CfgPar *> pars{&a, &b, &c, &d1, &d2, &e};
        static const QStringList names{"a", "b", "c", "d1", "d2", "e"};
        const int i = pars.indexOf(par);
        return i < 0 ? QString("-") : names.at(i);
    }
    Mask16 a, b, c, d1, d2;
    Num e;
};

// What a row does to the list, with the pool's parameters.
using ListEdit = std::function<void(CfgParHost &, Pool &)>;

} // namespace

Q_DECLARE_METATYPE(ListEdit)

class TestCfgPar : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each data row, not just around each function, so no
    // row sees the parameters of the one before.
    void init();
    void cleanup();

    void uidFields_data();
    void uidFields();
    void createItemMakesTheClassOfItsCode_data();
    void createItemMakesTheClassOfItsCode();
    void createItemReturnsTheListedParameter();
    void createItemRefusesCodesWithoutClass_data();
    void createItemRefusesCodesWithoutClass();
    void findItemComparesTheWholeUid();
    void listOrderAfterRemovals_data();
    void listOrderAfterRemovals();
    void lookupFollowsAddsAndRemovals_data();
    void lookupFollowsAddsAndRemovals();
    void retiredParameterIsTakenBack();
    void storeHoldsAtMostMaxHeld();
    void destroyedRetiredParameterLeavesTheRetiredList();
    void typedInitOrsTheCodeAndRegisters();
    void destroyedParameterLeavesItsList();
    void secondRegistrationIsFatal();
};

void TestCfgPar::init()
{
    // Besides deleting leftovers this sets lastLink back to null. A list emptied by removals alone
    // keeps lastLink pointing at its own firstPar, and the tests that expect null on an untouched
    // list would then depend on the order of tests.
    clearGroups();
}

void TestCfgPar::cleanup()
{
    clearGroups();
}

void TestCfgPar::uidFields_data()
{
    QTest::addColumn<quint32>("uid");
    QTest::addColumn<unsigned>("group");
    QTest::addColumn<unsigned>("code");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<bool>("hasClass");
    // For example 0xC4000000 starts with the bits 11 000100, which gives group 3 and code 0x04.
    // Being in range is weaker than having a class: 0x03 and 0x04 lie within 0x02..0x0B, yet no
    // class belongs to them.
    QTest::newRow("0x00") << 0x40000001u << 1u << 0x00u << false << false;
    QTest::newRow("0x01") << 0x41000001u << 1u << 0x01u << false << false;
    QTest::newRow("0x02") << 0x42101001u << 1u << 0x02u << true << true;
    QTest::newRow("0x03") << 0x83000000u << 2u << 0x03u << true << false;
    QTest::newRow("0x04") << 0xC4000000u << 3u << 0x04u << true << false;
    QTest::newRow("0x05") << 0x05000000u << 0u << 0x05u << true << true;
    QTest::newRow("0x0B") << 0xCBFFFFFFu << 3u << 0x0Bu << true << true;
    QTest::newRow("0x0C") << 0x4C000001u << 1u << 0x0Cu << false << false;
    QTest::newRow("0x3F") << 0x7F000001u << 1u << 0x3Fu << false << false;
}

void TestCfgPar::uidFields()
{
    QFETCH(quint32, uid);
    QFETCH(unsigned, group);
    QFETCH(unsigned, code);
    QFETCH(bool, inRange);
    QFETCH(bool, hasClass);
    QCOMPARE(CfgPar::group(uid), group);
    QCOMPARE(CfgPar::typeCode(uid), code);
    QCOMPARE(CfgPar::typeCodeInRange(code), inRange);
    QCOMPARE(CfgPar::hasClass(code), hasClass);
}

void TestCfgPar::createItemMakesTheClassOfItsCode_data()
{
    QTest::addColumn<quint32>("uid");
    QTest::addColumn<QByteArray>("type");
    // Class names travel as text because a type_info cannot be copied into a data column.
    // QByteArray also makes the comparison one of contents, not of pointers.
    QTest::newRow("0x02 number") << 0x42101001u << QByteArray(typeid(Num).name());
    QTest::newRow("0x05 mask") << 0x45101002u << QByteArray(typeid(Mask16).name());
    QTest::newRow("0x06 mask") << 0x46101003u << QByteArray(typeid(Mask32).name());
    QTest::newRow("0x07 string") << 0x47101004u << QByteArray(typeid(CfgParStr).name());
    QTest::newRow("0x08 values") << 0x48101005u << QByteArray(typeid(Values).name());
    QTest::newRow("0x09 background") << 0x89000006u << QByteArray(typeid(Background).name());
    QTest::newRow("0x0A colour") << 0xCA000007u << QByteArray(typeid(Colour).name());
    QTest::newRow("0x0B view") << 0x4B101808u << QByteArray(typeid(View).name());
    QTest::newRow("group 0") << 0x02000009u << QByteArray(typeid(Num).name());
}

void TestCfgPar::createItemMakesTheClassOfItsCode()
{
    QFETCH(quint32, uid);
    QFETCH(QByteArray, type);
    CfgParHost &list = CfgPar::host[uid >> 30];
    // A number with the low bits 0xFFF goes in first, in the same group, so the item under test
    // has to be linked behind an existing one. None of the rows uses these low bits, so the two
    // UIDs cannot clash.
    CfgPar *before = CfgPar::host[uid >> 30].createItem((uid & 0xC0000000u) | 0x02000FFFu);
    QVERIFY(before);

    CfgPar *par = list.createItem(uid);
    QVERIFY(par);
    // typeid on the dereferenced pointer yields the class that was really created, not the CfgPar
    // base.
    QCOMPARE(QByteArray(typeid(*par).name()), type);
    QCOMPARE(par->uid, static_cast<unsigned long>(uid));
    QCOMPARE(par->next, nullptr);
    QCOMPARE(before->next, par);
    // lastLink holds the address of the next field to be filled, here the one inside the newest
    // parameter. Appending therefore needs no walk through the list.
    QCOMPARE(list.lastLink, &par->next);
    QCOMPARE(int(list.parCount), 2);
    QCOMPARE(list.findItem(uid), par);
    // The group bits alone pick the list, so the other three must still be empty.
    for (unsigned g = 0; g < 4; ++g) {
        if (g != uid >> 30)
            QCOMPARE(CfgPar::host[g].firstPar, nullptr);
    }
}

void TestCfgPar::createItemReturnsTheListedParameter()
{
    CfgParHost &list = CfgPar::host[1];
    CfgPar *first = list.createItem(0x42001001);
    CfgPar *second = list.createItem(0x47001002);
    // ignoreMessage does more than silence the text: QtTest fails the test if the message never
    // arrives. It has to be set up before the call that prints it.
    QTest::ignoreMessage(QtDebugMsg, "CfgPar UID 42001001 already exsist.");
    // A UID that is already listed gives back the same object; count and links stay as they were.
    QCOMPARE(list.createItem(0x42001001), first);
    QCOMPARE(int(list.parCount), 2);
    QCOMPARE(list.firstPar, first);
    QCOMPARE(first->next, second);
    QCOMPARE(second->next, nullptr);
}

void TestCfgPar::createItemRefusesCodesWithoutClass_data()
{
    QTest::addColumn<quint32>("uid");
    QTest::addColumn<QByteArray>("message");
    // The UID is passed a second time as text because the message prints it in lower-case hex
    // without a prefix, as in c4001001.
    const auto row = [](const char *name, quint32 uid, const char *hex) {
        QTest::newRow(name) << uid
                            << QByteArray("Cannot create UID ") + hex + ". Loading corrupted.";
    };
    row("0x00", 0x40001001u, "40001001");
    row("0x01", 0x81001001u, "81001001");
    row("0x03", 0x43001001u, "43001001");
    row("0x04", 0xC4001001u, "c4001001");
    row("0x0C", 0x4C000000u, "4c000000");
    row("0x3F", 0x3F000001u, "3f000001");
}

void TestCfgPar::createItemRefusesCodesWithoutClass()
{
    QFETCH(quint32, uid);
    QFETCH(QByteArray, message);
    CfgParHost &list = CfgPar::host[uid >> 30];
    QTest::ignoreMessage(QtDebugMsg, message.constData());
    // A refusal must happen before the list is touched: firstPar and lastLink stay null and the
    // count stays 0.
    QCOMPARE(list.createItem(uid), nullptr);
    QCOMPARE(list.firstPar, nullptr);
    QCOMPARE(list.lastLink, nullptr);
    QCOMPARE(int(list.parCount), 0);
}

void TestCfgPar::findItemComparesTheWholeUid()
{
    CfgParHost &list = CfgPar::host[1];
    CfgPar *num = list.createItem(0x42001001);
    // Each miss below differs from the listed UID in one respect: the type code, bit 0x800, the
    // lowest bit, and last the list that is searched.
    QCOMPARE(list.findItem(0x42001001), num);
    QCOMPARE(list.findItem(0x45001001), nullptr);
    QCOMPARE(list.findItem(0x42001801), nullptr);
    QCOMPARE(list.findItem(0x42001000), nullptr);
    QCOMPARE(CfgPar::host[2].findItem(0x42001001), nullptr);
    // A listed UID of another class is a parameter of its own.
    CfgPar *mask = list.createItem(0x45001001);
    QVERIFY(mask && mask != num);
    QCOMPARE(list.findItem(0x45001001), mask);
}

void TestCfgPar::listOrderAfterRemovals_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QList<int>>("order");
    // True for rows whose removals leave the list empty. lastLink must then be the address of
    // firstPar again, or the next append would write through the next field of a parameter that
    // has gone.
    QTest::addColumn<bool>("lastIsFirstPar");
    // Parameters 0..count-1 are appended, the removed ones unlinked, then one more (99)
    // appended.
    QTest::newRow("remove the last") << 3 << QList<int>{2} << QList<int>{0, 1, 99} << false;
    QTest::newRow("remove the only") << 1 << QList<int>{0} << QList<int>{99} << true;
    QTest::newRow("remove the first") << 3 << QList<int>{0} << QList<int>{1, 2, 99} << false;
    QTest::newRow("remove a middle") << 3 << QList<int>{1} << QList<int>{0, 2, 99} << false;
    QTest::newRow("remove all") << 3 << QList<int>{1, 2, 0} << QList<int>{99} << true;
    QTest::newRow("remove last twice") << 3 << QList<int>{2, 1} << QList<int>{0, 99} << false;
    // The index -1 stands for a parameter that was never added; removing it must change neither
    // the links nor the count.
    QTest::newRow("remove unlisted") << 2 << QList<int>{-1} << QList<int>{0, 1, 99} << false;
    // The second removal of parameter 1 must do nothing, otherwise the count would drop from 2 to
    // 0 although parameter 0 is still linked.
    QTest::newRow("remove twice") << 2 << QList<int>{1, 1} << QList<int>{0, 99} << false;
    QTest::newRow("nothing yet") << 0 << QList<int>{} << QList<int>{99} << true;
}

void TestCfgPar::listOrderAfterRemovals()
{
    QFETCH(int, count);
    QFETCH(QList<int>, removed);
    QFETCH(QList<int>, order);
    QFETCH(bool, lastIsFirstPar);
    // A list of its own, outside CfgPar::host, so clearGroups() never tries to delete the local
    // objects linked into it.
    CfgParHost list;
    QCOMPARE(list.lastLink, nullptr);
    // Four places are enough because the rows append at most three.
    Mask16 pars[4];
    Mask16 extra;
    Mask16 unlisted;
    for (int i = 0; i < count; ++i) {
        pars[i].val = quint16(i);
        list.addPar(&pars[i]);
    }
    QCOMPARE(int(list.parCount), count);
    for (int i : removed)
        list.removePar(i < 0 ? &unlisted : &pars[i]);
    // With count 0 nothing was ever appended, so lastLink is still null; after the last removal it
    // is the address of firstPar.
    if (lastIsFirstPar)
        QCOMPARE(list.lastLink, count ? &list.firstPar : nullptr);
    extra.val = 99;
    list.addPar(&extra);

    QList<int> seen;
    // The cast to Mask16 holds because this list is given nothing else.
    for (CfgPar *p = list.firstPar; p; p = p->next)
        seen << static_cast<Mask16 *>(p)->val;
    QCOMPARE(seen, order);
    QCOMPARE(int(list.parCount), order.size());
    QCOMPARE(list.lastLink, &extra.next);
}

void TestCfgPar::lookupFollowsAddsAndRemovals_data()
{
    QTest::addColumn<ListEdit>("edit");
    // The list afterwards, and what findItem gives for the UIDs of a, b, c, d and e.
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("found");
    const auto add = [](std::initializer_list<CfgPar *> pars, CfgParHost &list) {
        for (CfgPar *par : pars)
            list.addPar(par);
    };
    QTest::newRow("appended")
        << ListEdit([add](CfgParHost &l, Pool &p) { add({&p.a, &p.b, &p.c, &p.d1, &p.e}, l); })
        << QStringList{"a", "b", "c", "d1", "e"} << QStringList{"a", "b", "c", "d1", "e"};
    QTest::newRow("a middle one removed")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.a, &p.b, &p.c}, l);
               l.removePar(&p.b);
           })
        << QStringList{"a", "c"} << QStringList{"a", "-", "c", "-", "-"};
    QTest::newRow("the first removed and added again goes last")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.a, &p.b, &p.c}, l);
               l.removePar(&p.a);
               l.addPar(&p.a);
           })
        << QStringList{"b", "c", "a"} << QStringList{"a", "b", "c", "-", "-"};
    QTest::newRow("the last removed, then another added")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.a, &p.b}, l);
               l.removePar(&p.b);
               l.addPar(&p.c);
           })
        << QStringList{"a", "c"} << QStringList{"a", "-", "c", "-", "-"};
    QTest::newRow("all removed, then one added")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.a, &p.b}, l);
               l.removePar(&p.a);
               l.removePar(&p.b);
               l.addPar(&p.c);
           })
        << QStringList{"c"} << QStringList{"-", "-", "c", "-", "-"};
    QTest::newRow("one UID twice: the first listed is found")
        << ListEdit([add](CfgParHost &l, Pool &p) { add({&p.d1, &p.a, &p.d2}, l); })
        << QStringList{"d1", "a", "d2"} << QStringList{"a", "-", "-", "d1", "-"};
    QTest::newRow("one UID twice: the first removed, the second is found")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.d1, &p.a, &p.d2}, l);
               l.removePar(&p.d1);
           })
        << QStringList{"a", "d2"} << QStringList{"a", "-", "-", "d2", "-"};
    QTest::newRow("one UID twice: the second removed, the first stays")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.d1, &p.d2, &p.a}, l);
               l.removePar(&p.d2);
           })
        << QStringList{"d1", "a"} << QStringList{"a", "-", "-", "d1", "-"};
    QTest::newRow("one UID twice: both removed")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.d1, &p.d2, &p.a}, l);
               l.removePar(&p.d1);
               l.removePar(&p.d2);
           })
        << QStringList{"a"} << QStringList{"a", "-", "-", "-", "-"};
    QTest::newRow("one UID twice: the first removed and added behind the second")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.d1, &p.d2}, l);
               l.removePar(&p.d1);
               l.addPar(&p.d1);
           })
        << QStringList{"d2", "d1"} << QStringList{"-", "-", "-", "d2", "-"};
    QTest::newRow("an unlisted parameter of a listed UID removed")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.d1, &p.a}, l);
               l.removePar(&p.d2);
           })
        << QStringList{"d1", "a"} << QStringList{"a", "-", "-", "d1", "-"};
    QTest::newRow("the type code is part of the key")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.a, &p.e}, l);
               l.removePar(&p.a);
           })
        << QStringList{"e"} << QStringList{"-", "-", "-", "-", "e"};
    QTest::newRow("removed from another list")
        << ListEdit([add](CfgParHost &l, Pool &p) {
               add({&p.a, &p.b}, l);
               CfgParHost other;
               other.addPar(&p.c);
               other.removePar(&p.a);
               l.removePar(&p.c);
               other.removePar(&p.c);
           })
        << QStringList{"a", "b"} << QStringList{"a", "b", "-", "-", "-"};
}

void TestCfgPar::lookupFollowsAddsAndRemovals()
{
    QFETCH(ListEdit, edit);
    QFETCH(QStringList, order);
    QFETCH(QStringList, found);
    Pool pool;
    CfgParHost list;
    edit(list, pool);

    QStringList listed;
    CfgPar *last = nullptr;
    for (CfgPar *p = list.firstPar; p; p = p->next) {
        listed << pool.nameOf(p);
        last = p;
    }
    QCOMPARE(listed, order);
    QCOMPARE(int(list.parCount), order.size());
    QCOMPARE(list.lastLink, last ? &last->next : &list.firstPar);
    QStringList seen;
    for (const CfgPar *p : std::initializer_list<const CfgPar *>{&pool.a, &pool.b, &pool.c,
                                                                  &pool.d1, &pool.e})
        seen << pool.nameOf(list.findItem(p->uid));
    QCOMPARE(seen, found);
    // The store's own lists know nothing of this one.
    for (const CfgParHost &group : CfgPar::host)
        QCOMPARE(group.findItem(pool.a.uid), nullptr);
}

void TestCfgPar::retiredParameterIsTakenBack()
{
    CfgParHost &list = CfgPar::host[1];
    CfgPar *a = list.createItem(0x42001001);
    CfgPar *b = list.createItem(0x42001002);
    list.removePar(a);
    CfgParHost::retired.addPar(a);
    QCOMPARE(CfgParHost::held(), 2);
    QCOMPARE(list.findItem(0x42001001), nullptr);

    // Described again, the same parameter comes back, listed last; nothing is made.
    QCOMPARE(list.createItem(0x42001001), a);
    QCOMPARE(b->next, a);
    QCOMPARE(list.lastLink, &a->next);
    QCOMPARE(list.findItem(0x42001001), a);
    QCOMPARE(CfgParHost::retired.firstPar, nullptr);
    QCOMPARE(CfgParHost::retired.findItem(0x42001001), nullptr);
    QCOMPARE(CfgParHost::held(), 2);
    // Only the whole UID is taken back: another type code is another parameter.
    list.removePar(a);
    CfgParHost::retired.addPar(a);
    CfgPar *mask = list.createItem(0x45001001);
    QVERIFY(mask && mask != a);
    QCOMPARE(CfgParHost::retired.firstPar, a);
    QCOMPARE(CfgParHost::held(), 3);
}

void TestCfgPar::storeHoldsAtMostMaxHeld()
{
    // Spread over the groups and the retired list: they all count.
    for (int i = 0; i < CfgParHost::maxHeld; ++i) {
        const unsigned long uid = unsigned(i % 4) << 30 | 0x02000000u | unsigned(i);
        QVERIFY(CfgPar::host[i % 4].createItem(uid));
    }
    CfgPar *retired = CfgPar::host[1].findItem(0x42000001);
    CfgPar::host[1].removePar(retired);
    CfgParHost::retired.addPar(retired);
    QCOMPARE(CfgParHost::held(), CfgParHost::maxHeld);
    const int groupOne = CfgPar::host[1].parCount;

    QTest::ignoreMessage(QtDebugMsg, "Cannot create UID 47fff001: 4096 parameters are held "
                                     "already.");
    QCOMPARE(CfgPar::host[1].createItem(0x47FFF001), nullptr);
    QCOMPARE(CfgParHost::held(), CfgParHost::maxHeld);
    QCOMPARE(int(CfgPar::host[1].parCount), groupOne);
    // What is held is still found, listed or retired.
    QTest::ignoreMessage(QtDebugMsg, "CfgPar UID 42000005 already exsist.");
    QVERIFY(CfgPar::host[1].createItem(0x42000005));
    QCOMPARE(CfgPar::host[1].createItem(0x42000001), retired);
    QCOMPARE(CfgParHost::held(), CfgParHost::maxHeld);
    // A parameter freed makes room for one.
    delete CfgPar::host[2].firstPar;
    QVERIFY(CfgPar::host[1].createItem(0x47FFF001));
    QCOMPARE(CfgParHost::held(), CfgParHost::maxHeld);
}

void TestCfgPar::destroyedRetiredParameterLeavesTheRetiredList()
{
    CfgPar *a = CfgPar::host[1].createItem(0x42001001);
    CfgPar *b = CfgPar::host[1].createItem(0x42001002);
    for (CfgPar *par : {a, b}) {
        CfgPar::host[1].removePar(par);
        CfgParHost::retired.addPar(par);
    }
    delete a;
    QCOMPARE(CfgParHost::retired.firstPar, b);
    QCOMPARE(CfgParHost::retired.findItem(0x42001001), nullptr);
    QCOMPARE(int(CfgParHost::retired.parCount), 1);
    QCOMPARE(CfgParHost::held(), 1);
    // Its UID is new again.
    CfgPar *again = CfgPar::host[1].createItem(0x42001001);
    QVERIFY(again);
    QCOMPARE(CfgParHost::retired.firstPar, b);
}

void TestCfgPar::typedInitOrsTheCodeAndRegisters()
{
    // The parameters here are locals. Their destructors take them off the lists before cleanup()
    // runs, so clearGroups() does not try to delete objects on the stack.
    Num num;
    QCOMPARE(num.uid, 0ul);
    // init() puts the class's type code into the UID: 0x40101001 | 0x02000000 = 0x42101001. The
    // value 250 lies above the maximum of 200 and is kept, as init() does not clamp.
    num.init(0x40101001, 250, 10, 200);
    QCOMPARE(num.uid, 0x42101001ul);
    QCOMPARE(int(num.val), 250);
    QCOMPARE(int(num.min()), 10);
    QCOMPARE(int(num.max()), 200);

    Values values;
    // For an array the single start value goes to all sixteen elements.
    values.init(0x80000002, 7, 1, 9);
    QCOMPARE(values.uid, 0x88000002ul);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(int(values[i]), 7);

    String text;
    text.add("abc");
    CfgParStr str;
    str.init(0x40000003, text);
    // Changing the source after init() shows that the parameter holds its own copy of the text.
    text.chars[0] = 'x';
    // Zero-filled on purpose: copyTo() returns the length and writes no terminator, so the fourth
    // byte must already be 0 for the comparison below.
    char copied[4] = {};
    QCOMPARE(str.copyTo(copied), 3);
    QCOMPARE(QByteArray(copied), QByteArray("abc"));

    Mask32 mask;
    mask.init(0x40000004, 0x12345678);
    View view;
    view.init(0x40000005);
    QCOMPARE(view.uid, 0x4B000005ul);

    // Registration order is list order, and the group bits given to init() separate the values in
    // group 2 from the four parameters in group 1.
    QCOMPARE(CfgPar::host[1].firstPar, &num);
    QCOMPARE(num.next, &str);
    QCOMPARE(str.next, &mask);
    QCOMPARE(mask.next, &view);
    QCOMPARE(CfgPar::host[2].firstPar, &values);
    QCOMPARE(int(CfgPar::host[1].parCount), 4);
}

void TestCfgPar::destroyedParameterLeavesItsList()
{
    CfgParHost &list = CfgPar::host[1];
    CfgPar *a = list.createItem(0x42000001);
    CfgPar *b = list.createItem(0x42000002);
    // Removing the last parameter has to move lastLink back to a's next field; otherwise c would
    // be linked into freed memory and not behind a.
    delete b;
    QCOMPARE(int(list.parCount), 1);
    QCOMPARE(a->next, nullptr);
    CfgPar *c = list.createItem(0x42000003);
    QCOMPARE(a->next, c);
    // Removing the first parameter moves firstPar on to its successor.
    delete a;
    QCOMPARE(list.firstPar, c);
    // An unregistered parameter is in no list.
    delete new Num;
    QCOMPARE(int(list.parCount), 1);
}

// The fatal stop ends the process, so it runs in a child copy of this test.
void TestCfgPar::secondRegistrationIsFatal()
{
    // This branch runs in the child only. The second init() on the same object must end the
    // process; if it returns, the child passes with exit code 0 and the check in the parent fails.
    if (qEnvironmentVariableIsSet("VQ_REUSE_CHILD")) {
        Mask16 mask;
        mask.init(0x40000001, 1);
        mask.init(0x40000002, 2);
        return;
    }
    // Passing the function name limits the child to this one test, and the variable sends it into
    // the branch above instead of starting another child.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VQ_REUSE_CHILD", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"secondRegistrationIsFatal"});
    QVERIFY(child.waitForFinished(30000));
    // Both streams are joined so that the check does not depend on which of them carries the
    // message.
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    // A fatal stop may show as a crash or as a non-zero exit code, depending on the platform, so
    // either is accepted. The text check below then makes sure that it was this stop and no other.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0,
             output.constData());
    // Both UIDs appear with the type code 0x05 of Mask16 already included: the one held first,
    // then the one refused.
    QVERIFY2(output.contains("CfgPar::reused 45000001 45000002"), output.constData());
}

// Builds a main with a QCoreApplication, which applicationFilePath() needs to find the program for
// the child.
QTEST_GUILESS_MAIN(TestCfgPar)
#include "tst_cfgpar.moc"
