#include "simboard.h"
#include "testbytes.h"

#include <QtTest>

namespace {

// Sends data as a USB frame and returns the full answer, with the delay and the flag that tells
// whether a reply is due.
SimBoard::Answer serve(SimBoard &board, const QByteArray &data)
{
    SimBoard::Frame frame;
    frame.via = SimBoard::Frame::Usb;
    frame.data = data;
    return board.serve(frame);
}

QByteArray reply(SimBoard &board, const QByteArray &data)
{
    return serve(board, data).reply;
}

} // namespace

// The simulated board itself: its answers, its parameter stream and its faults.
class TestSimBoard : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void memoryStaysInBounds_data();
    void memoryStaysInBounds();
    void dynamicStreamComesInBlocks();
    void dynamicWriteRestartsWithSequenceOne();
    void faultsMatchCommandAddressAndShots();
    void everyFrameIsRecorded();
};

// An empty expected reply means that the board must stay silent. The last four rows cover this: an
// unanswered command, a frame whose second byte marks a reply, a frame cut short and a serial one
// byte under 16.
void TestSimBoard::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("probe") << bytes({0, 0}) << bytes({0x00, 0x0A});
    // The reply carries the default triple as low byte first words: 0x0103, 0x0100, 0x0201.
    QTest::newRow("identification") << bytes({1, 0})
                                    << bytes({1, 2, 0x03, 0x01, 0x00, 0x01, 0x01, 0x02});
    // Address 0x0010 and count 3, both low byte first. The reply repeats the address before the
    // data that answers() puts there.
    QTest::newRow("readCfg") << bytes({3, 0, 0x10, 0, 3, 0}) << bytes({3, 2, 0x10, 0, 1, 2, 3});
    QTest::newRow("writeCfg") << bytes({4, 0, 0x20, 0, 9}) << bytes({4, 2});
    QTest::newRow("saveCfg") << bytes({5, 0}) << bytes({5, 2});
    // Address 0xFE with count 2 covers the last two bytes, which hold 0xFF on a fresh board.
    QTest::newRow("readNvMem") << bytes({6, 0, 0xFE, 0, 2, 0})
                               << bytes({6, 2, 0xFE, 0, 0xFF, 0xFF});
    QTest::newRow("writeSerial") << bytes({8, 0}) + QByteArray(16, 'x') << bytes({8, 2, 1, 0});
    QTest::newRow("readMachineSetup") << bytes({9, 0})
                                      << bytes({9, 2}) + QByteArray(32, char(0xFF));
    QTest::newRow("writeMachineSetup") << bytes({10, 0, 1, 2}) << bytes({10, 2});
    QTest::newRow("command 2") << bytes({2, 0}) << QByteArray();
    QTest::newRow("a reply, not a request") << bytes({1, 2}) << QByteArray();
    QTest::newRow("one byte") << bytes({1}) << QByteArray();
    QTest::newRow("serial of 15 bytes") << bytes({8, 0}) + QByteArray(15, 'x') << QByteArray();
}

void TestSimBoard::answers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    SimBoard board;
    board.cfg.replace(0x10, 3, bytes({1, 2, 3}));
    const SimBoard::Answer answer = serve(board, request);
    QCOMPARE(answer.reply.toHex(), reply.toHex());
    // The flag must agree with the reply bytes, so silence is told by both.
    QCOMPARE(answer.replies, !reply.isEmpty());
}

// Each request oversteps a limit by one byte. The first reads 17 bytes from 0x1FF0 and would end
// at 0x2001, where the memory ends at 0x2000.
void TestSimBoard::memoryStaysInBounds_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("read past the end") << bytes({3, 0, 0xF0, 0x1F, 17, 0});
    QTest::newRow("read of 61") << bytes({3, 0, 0, 0, 61, 0});
    QTest::newRow("write past the end") << bytes({4, 0, 0xFF, 0x1F, 1, 2});
    QTest::newRow("non-volatile read past the end") << bytes({6, 0, 0xFF, 0, 2, 0});
    QTest::newRow("non-volatile write past the end") << bytes({7, 0, 0xFF, 0, 1, 2});
    QTest::newRow("machine setup of 33") << bytes({10, 0}) + QByteArray(33, 'x');
}

void TestSimBoard::memoryStaysInBounds()
{
    QFETCH(QByteArray, request);
    SimBoard board;
    QCOMPARE(reply(board, request), QByteArray());
    // The whole memory is compared, so a write that is cut at the end instead of refused fails
    // here as well.
    QCOMPARE(board.cfg, QByteArray(SimBoard::cfgSize, char(0xFF)));
    QCOMPARE(board.nvm, QByteArray(SimBoard::nvmSize, char(0xFF)));
    QCOMPARE(board.machineSetup.size(), SimBoard::setupSize);
    // The last bytes are still in reach.
    QCOMPARE(reply(board, bytes({4, 0, 0xFE, 0x1F, 7, 8})), bytes({4, 2}));
    QCOMPARE(board.cfg.right(2), bytes({7, 8}));
}

void TestSimBoard::dynamicStreamComesInBlocks()
{
    SimBoard board;
    // This class makes the board answer reads as a parameter stream instead of plain memory.
    board.triple[1] = SimBoard::dynamicClass;
    // Records of 10, 70 and 20 bytes: 100 bytes in blocks of 60 and 40.
    board.groups[1] = {counting(0, 10), counting(10, 70), counting(80, 20)};
    // The last word steers the stream: 0x8000 starts the group filled above, 0 asks for the next
    // block.
    const QByteArray first = reply(board, bytes({3, 0, 0, 0, 0, 0x80}));
    QCOMPARE(first.left(4).toHex(), bytes({3, 2, 0x00, 10}).toHex());
    QCOMPARE(first.mid(4), counting(0, 60));
    // The second block continues at byte 60, inside the 70-byte record, so blocks ignore record
    // borders. The third reply byte turns from 0 to 1 on the last block.
    const QByteArray second = reply(board, bytes({3, 0, 0, 0, 0, 0}));
    QCOMPARE(second.left(4).toHex(), bytes({3, 2, 0x01, 40}).toHex());
    QCOMPARE(second.mid(4), counting(60, 40));
    // An empty group is one last block without data; a start word restarts a group.
    QCOMPARE(reply(board, bytes({3, 0, 0, 0, 0, 0x40})).toHex(),
             bytes({3, 2, 0x01, 0}).toHex());
    QCOMPARE(reply(board, bytes({3, 0, 0, 0, 0, 0x80})).mid(4), counting(0, 60));
    // With 1 instead of 0 in the address word the board does not answer.
    QCOMPARE(reply(board, bytes({3, 0, 1, 0, 0, 0x80})), QByteArray());
}

// The third byte is the sequence number and the data starts at the fifth. Numbers 1 and 2 join
// into 1, 2, 3; a new 1 drops what was gathered, here leaving nothing.
void TestSimBoard::dynamicWriteRestartsWithSequenceOne()
{
    SimBoard board;
    board.triple[1] = SimBoard::dynamicClass;
    QCOMPARE(reply(board, bytes({4, 0, 1, 0, 1, 2})), bytes({4, 2}));
    QCOMPARE(reply(board, bytes({4, 0, 2, 3, 3})), bytes({4, 2}));
    QCOMPARE(board.dynWritten, bytes({1, 2, 3}));
    QCOMPARE(reply(board, bytes({4, 0, 1, 0})), bytes({4, 2}));
    QCOMPARE(board.dynWritten, QByteArray());
    // The counter goes on across the restart, so it holds all three writes.
    QCOMPARE(board.dynWrites, 3);
}

void TestSimBoard::faultsMatchCommandAddressAndShots()
{
    SimBoard board;
    using Fault = SimBoard::Fault;
    // The values are kind, command, address, shots, status and delay. A -1 for the address matches
    // any address, and -1 shots never run out.
    board.addFault({Fault::NoReply, 3, 0x20, 1, 0, 0});
    board.addFault({Fault::StatusByte, 5, -1, -1, 0x06, 0});
    board.addFault({Fault::Delay, 1, -1, 2, 0, 700});

    // Address 0x10 does not match, so this read passes and leaves the single shot for the next
    // one.
    QVERIFY(serve(board, bytes({3, 0, 0x10, 0, 1, 0})).replies);
    QVERIFY(!serve(board, bytes({3, 0, 0x20, 0, 1, 0})).replies);
    QVERIFY(serve(board, bytes({3, 0, 0x20, 0, 1, 0})).replies);
    // The replaced status shows on each of three saves, as this fault has no shot limit.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(reply(board, bytes({5, 0})), bytes({5, 6}));
    QCOMPARE(serve(board, bytes({1, 0})).delayMs, 700);
    QCOMPARE(serve(board, bytes({1, 0})).delayMs, 700);
    QCOMPARE(serve(board, bytes({1, 0})).delayMs, 0);
    board.clearFaults();
    QCOMPARE(reply(board, bytes({5, 0})), bytes({5, 2}));
}

void TestSimBoard::everyFrameIsRecorded()
{
    SimBoard board;
    // This fault silences every command, which shows that recording does not depend on a reply.
    board.addFault({SimBoard::Fault::NoReply, -1, -1, -1, 0, 0});
    serve(board, bytes({1, 0}));
    serve(board, bytes({7, 7, 7}));
    SimBoard::Frame udp;
    udp.data = bytes({0, 0});
    board.serve(udp);
    // Frames are kept apart by transport and in order of arrival, including the one with the
    // unknown command 7. The frame above with no via set counts as UDP.
    QCOMPARE(board.received(SimBoard::Frame::Usb), (QList<QByteArray>{bytes({1, 0}),
                                                                     bytes({7, 7, 7})}));
    QCOMPARE(board.received(SimBoard::Frame::Udp), QList<QByteArray>{bytes({0, 0})});
    board.clearFrames();
    QCOMPARE(board.frames().size(), 0);
}

QTEST_GUILESS_MAIN(TestSimBoard)
#include "tst_simboard.moc"
