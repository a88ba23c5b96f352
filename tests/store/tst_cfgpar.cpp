/*
 * Checks how a parameter UID is taken apart, how the four group lists in CfgPar::host create,
 * find, append and unlink parameters, and how a typed init() registers one. The top two bits of a
 * UID choose the list and the next six are the type code that decides the class, so most tests
 * build a UID by hand and compare list links, count and class with it. These lists are static and
 * shared by the whole process, which is why init() and cleanup() empty them around each test row.
 * One rule can only be seen by letting the process die, so that test starts this program again as
 * a child.
 */
#include "cfgpar.h"
#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"
#include "storetesthelpers.h"

#include <QProcess>
#include <QtTest>
#include <typeinfo>

using Num = CfgParN<unsigned short, 0x2000000>;
using Mask16 = CfgParM<unsigned short, 0x5000000>;
using Mask32 = CfgParM<unsigned long, 0x6000000>;
using Values = CfgParValArr<unsigned short, 16, 0x8000000>;
using Background = CfgParArr<unsigned short, 3, 0x9000000>;
using Colour = CfgParM<unsigned short, 0xA000000>;
using View = CfgParArr<CtViewText, 16, 0xB000000>;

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
