#include "boardsfixture.h"
#include "devcom2.h"
#include "parbgr.h"
#include "parcol.h"
#include "parm16.h"
#ifndef VQ_USB_EDITION
#include "parm32.h"
#endif
#include "parstr.h"
#include "paru16.h"
#include "paru16a16.h"
#include "parviewtext16.h"
#include "simdynamic.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

#include <algorithm>

using namespace boards;

// The simulator's ready-made dynamic devices, as a person trying the program gets them
// from vqboardsim --dynamic: each is read into the real window of either program, and
// the simulator program itself serves one to the window and takes its edit.
class TestSimDynamic : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup()
    {
        closeAll();
        if (simulator) {
            simulator->terminate();
            simulator->waitForFinished(5000);
        }
        simulator.reset();
    }

    void everySetIsReadIntoItsAreas_data();
    void everySetIsReadIntoItsAreas();
    void simulatorProgramServesASet();
    void unknownSetIsRefused();

private:
    QList<Par *> editors() const
    {
        return window->ui->scrollAreaWidgetContents->findChildren<Par *>();
    }

    // The UIDs of the parameters the editors show, in the window's order.
    QList<quint32> shownUids() const;

    int areas() const
    {
        return int(window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>("tab2Button")
                       .size());
    }

    std::unique_ptr<QProcess> simulator;
};

namespace {

quint32 uidOf(const QByteArray &record)
{
    return quint32(quint8(record[0])) | quint32(quint8(record[1])) << 8
           | quint32(quint8(record[2])) << 16 | quint32(quint8(record[3])) << 24;
}

// The parameters of group 1 that get an editor in this program: the older edition has
// none for 32-bit masks.
QList<quint32> shown(const SimBoard &board)
{
    QList<quint32> uids;
    for (const QByteArray &record : board.groups[0]) {
        const quint32 uid = uidOf(record);
#ifdef VQ_USB_EDITION
        if ((uid >> 24 & 0x3F) == 0x06)
            continue;
#endif
        uids << uid;
    }
    return uids;
}

QList<quint32> sorted(QList<quint32> uids)
{
    std::sort(uids.begin(), uids.end());
    return uids;
}

int areasOf(const QList<quint32> &uids)
{
    QSet<quint32> keys;
    for (quint32 uid : uids)
        keys.insert(uid & 0xFFF000);
    return int(keys.size());
}

// The UID of the parameter a dynamic device's editor shows, 0 for another editor.
template<typename... Editor>
quint32 parameterOf(Par *editor)
{
    quint32 uid = 0;
    const auto take = [&uid, editor](auto *typed) {
        if (typed)
            uid = quint32(typed->par->uid);
    };
    (take(qobject_cast<Editor *>(editor)), ...);
    return uid;
}

} // namespace

QList<quint32> TestSimDynamic::shownUids() const
{
    QList<quint32> uids;
    for (Par *editor : editors()) {
        uids << parameterOf<ParU16, ParM16, ParStr, ParU16A16, ParBgr, ParCol, ParViewText16
#ifndef VQ_USB_EDITION
                            ,
                            ParM32
#endif
                            >(editor);
    }
    return uids;
}

void TestSimDynamic::everySetIsReadIntoItsAreas_data()
{
    QTest::addColumn<QString>("set");
    for (const QString &name : SimDynamic::names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestSimDynamic::everySetIsReadIntoItsAreas()
{
    QFETCH(QString, set);
    SimBoard *board = newBoard({0x0101, 0x0100, 0x0001}, 3);
    QVERIFY(SimDynamic::describe(board, set));
    QCOMPARE(board->triple[1], SimBoard::dynamicClass);
    const QList<quint32> uids = shown(*board);
    QVERIFY(!uids.isEmpty());
    QVERIFY(serveUdp(board, "127.0.0.2"));
    Modals modals;
    startWindow();
    QVERIFY(waitConnectedAndRead(10000));
    QVERIFY(qobject_cast<DevCom2 *>(DeviceCfg::current));
    QCOMPARE(modals.boxes, QStringList());

    // Every parameter of the description has its editor, and each area of them its tab.
    // Parameters live on from the sets of earlier rows, in the order they came first.
    QCOMPARE(sorted(shownUids()), sorted(uids));
    QCOMPARE(areas(), areasOf(uids));
    // Reading writes nothing.
    QCOMPARE(board->dynWrites, 0);
}

void TestSimDynamic::simulatorProgramServesASet()
{
    simulator = std::make_unique<QProcess>();
    simulator->setProcessChannelMode(QProcess::SeparateChannels);
    simulator->start(VQ_BOARDSIM, {"--udp", "--dynamic", "small"});
    QVERIFY2(simulator->waitForStarted(), qPrintable(simulator->errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(simulator->canReadLine(), 5000);
    const QByteArray ready = simulator->readLine();
    QVERIFY2(ready.contains("board 0101 0200 0001 on UDP port 8964"), ready.constData());

    startWindow();
    QVERIFY(waitConnectedAndRead(10000));
    QVERIFY(qobject_cast<DevCom2 *>(DeviceCfg::current));
    SimBoard small;
    QVERIFY(SimDynamic::describe(&small, "small"));
    QCOMPARE(sorted(shownUids()), sorted(shown(small)));

    // An edit reaches the simulator as that parameter's record, and it says so.
    const quint32 uid = shownUids().first();
    Par::memoryChange(int(uid), 0);
    QByteArray record;
    for (int i = 0; i < 4; ++i)
        record += ' ' + QByteArray::number(uid >> (8 * i) & 0xFF, 16).rightJustified(2, '0');
    const auto written = [this, &record] {
        while (simulator->canReadLine()) {
            const QByteArray line = simulator->readLine();
            // The first chunk of a write, its limit, then the record.
            if (line.startsWith("udp > 04 00 01 ") && line.mid(17).startsWith(record))
                return true;
        }
        return false;
    };
    QVERIFY(QTest::qWaitFor(written, 5000));
}

void TestSimDynamic::unknownSetIsRefused()
{
    QProcess process;
    process.start(VQ_BOARDSIM, {"--udp", "--dynamic", "nope"});
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 2);
    const QByteArray said = process.readAllStandardError();
    QVERIFY2(said.contains(SimDynamic::names().join(", ").toLatin1()), said.constData());
}

QTEST_MAIN(TestSimDynamic)
#include "tst_simdynamic.moc"
