#include "boardsession.h"
#include "recordinglink.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Use = BoardSession::Use;

// A session with two boards to connect and the link that waits for one. Every edit
// writes one byte through the link it is given, as a model's edit does.
struct Bench
{
    BoardSession session;
    RecordingLink board;
    RecordingLink other;
    RecordingLink idle;
    // Each edit sent, with the link it had: "name@board", "name@null", ...
    QStringList sent;

    quint64 id() const { return session.id(); }
    void connect(RecordingLink *link) { session.boardConnected(link); }
    void connect() { connect(&board); }
    // A read as the window runs it: its use ends before the read is over.
    void read(bool failed = false)
    {
        const quint64 reading = id();
        session.readStarted();
        session.beginUse(reading, Use::Read);
        session.endUse();
        session.readEnded(failed);
    }
    void startRead()
    {
        session.readStarted();
        session.beginUse(id(), Use::Read);
    }
    void hold(Use use = Use::Command) { session.beginUse(id(), use); }
    QString where()
    {
        const BoardIo *link = session.useLink(&idle);
        if (link == &board)
            return "board";
        if (link == &other)
            return "other";
        if (link == &idle)
            return "idle";
        return link ? "unknown" : "null";
    }
    void edit(quint64 key, const QString &name)
    {
        session.deliver(key, Use::Edit, [this, name] {
            sent << name + "@" + where();
            unsigned char byte = 1;
            if (BoardIo *link = session.useLink(&idle))
                link->writeCfg(&byte, 0, 1);
        });
    }
    // The next exchange on link fails.
    static void failNext(RecordingLink &link) { link.failingCalls << link.calls.size(); }
};

using Events = std::function<void(Bench &)>;

QString offered(const BoardSession::Commands &c)
{
    QStringList names;
    const std::pair<bool, const char *> fields[] = {
        {c.edit, "edit"}, {c.holdEdits, "holdEdits"}, {c.load, "load"},
        {c.save, "save"}, {c.store, "store"},         {c.read, "read"}};
    for (const auto &field : fields) {
        if (field.first)
            names << field.second;
    }
    return names.join(' ');
}

QString stateName(BoardSession::State state)
{
    switch (state) {
    case BoardSession::State::None:
        return "None";
    case BoardSession::State::Reading:
        return "Reading";
    case BoardSession::State::Read:
        return "Read";
    case BoardSession::State::Unread:
        return "Unread";
    }
    return "?";
}

} // namespace

Q_DECLARE_METATYPE(Events)

class TestBoardSession : public QObject
{
    Q_OBJECT

private slots:
    void commandsFollowTheBoard_data();
    void commandsFollowTheBoard();
    void linkGoesOnlyToItsUse_data();
    void linkGoesOnlyToItsUse();
    void editsWaitForTheHolder_data();
    void editsWaitForTheHolder();
    void unsavedWork_data();
    void unsavedWork();
    void readWaitsForJobs_data();
    void readWaitsForJobs();
    void readDueOnceTheLastJobEnds();
};

void TestBoardSession::commandsFollowTheBoard_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QString>("state");
    // Names of the commands offered, in the order edit holdEdits load save store read.
    QTest::addColumn<QString>("commands");

    const auto built = [](Bench &b) { b.session.setInterface(true, true); };

    QTest::newRow("nothing built, no board") << Events([](Bench &) {}) << "None" << "edit";
    QTest::newRow("built offline, no configuration")
        << Events([](Bench &b) { b.session.setInterface(true, false); }) << "None"
        << "edit load";
    QTest::newRow("built offline") << Events(built) << "None" << "edit load save";
    QTest::newRow("board connects") << Events([=](Bench &b) {
        built(b);
        b.connect();
    }) << "Unread" << "holdEdits save read";
    QTest::newRow("board connects, nothing built")
        << Events([](Bench &b) { b.connect(); }) << "Unread" << "holdEdits read";
    QTest::newRow("read runs") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.startRead();
    }) << "Reading" << "holdEdits";
    QTest::newRow("read ends") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read();
    }) << "Read" << "edit load save store";
    QTest::newRow("read ends, no configuration") << Events([](Bench &b) {
        b.session.setInterface(true, false);
        b.connect();
        b.read();
    }) << "Read" << "edit load";
    QTest::newRow("read fails") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read(true);
    }) << "Unread" << "holdEdits save read";
    QTest::newRow("read fails, its box open") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.startRead();
        b.session.endUse();
        b.session.beginJob();
        b.session.readEnded(true);
    }) << "Unread" << "holdEdits";
    QTest::newRow("board leaves mid-read") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.startRead();
        b.session.boardLeft();
    }) << "None" << "holdEdits";
    QTest::newRow("board leaves mid-read, then the read ends") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.startRead();
        b.session.boardLeft();
        b.session.endUse();
        b.session.readEnded(true);
    }) << "None" << "edit load save";
    QTest::newRow("board replaced mid-read, its read ends well") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.startRead();
        b.connect(&b.other);
        b.session.endUse();
        b.session.readEnded(false);
    }) << "Unread" << "holdEdits save read";
    QTest::newRow("read board leaves") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read();
        b.session.boardLeft();
    }) << "None" << "edit load save";
    QTest::newRow("read board replaced") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read();
        b.connect(&b.other);
    }) << "Unread" << "holdEdits save read";
    QTest::newRow("read started without a board") << Events([=](Bench &b) {
        built(b);
        b.session.readStarted();
    }) << "None" << "edit load save";
    QTest::newRow("write of a read board") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read();
        b.hold(Use::Write);
    }) << "Read" << "";
    QTest::newRow("write offline") << Events([=](Bench &b) {
        built(b);
        b.hold(Use::Write);
    }) << "None" << "";
    QTest::newRow("write ended") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read();
        b.hold(Use::Write);
        b.session.endUse();
    }) << "Read" << "edit load save store";
    QTest::newRow("text write of a read board") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read();
        b.hold(Use::Text);
    }) << "Read" << "edit";
    QTest::newRow("command of a read board") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read();
        b.hold(Use::Command);
    }) << "Read" << "edit load save store";
    QTest::newRow("box of a read open, board unread") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.session.beginJob();
    }) << "Unread" << "holdEdits";
    QTest::newRow("box of a read open, board read") << Events([=](Bench &b) {
        built(b);
        b.connect();
        b.read();
        b.session.beginJob();
    }) << "Read" << "edit";
}

void TestBoardSession::commandsFollowTheBoard()
{
    QFETCH(Events, events);
    QFETCH(QString, state);
    QFETCH(QString, commands);

    Bench b;
    // The window offers what it was last told of.
    QString told = offered(b.session.commands());
    connect(&b.session, &BoardSession::changed, this,
            [&] { told = offered(b.session.commands()); });
    events(b);
    QCOMPARE(stateName(b.session.state()), state);
    QCOMPARE(offered(b.session.commands()), commands);
    QCOMPARE(told, commands);
}

void TestBoardSession::linkGoesOnlyToItsUse_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QString>("link");

    QTest::newRow("outside uses, no board") << Events([](Bench &) {}) << "idle";
    QTest::newRow("outside uses, board unread")
        << Events([](Bench &b) { b.connect(); }) << "null";
    QTest::newRow("outside uses, board being read") << Events([](Bench &b) {
        b.connect();
        b.session.readStarted();
    }) << "null";
    QTest::newRow("outside uses, board read") << Events([](Bench &b) {
        b.connect();
        b.read();
    }) << "null";
    QTest::newRow("outside uses, board left") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.session.boardLeft();
    }) << "idle";

    QTest::newRow("offline use") << Events([](Bench &b) { b.hold(Use::Edit); }) << "idle";
    QTest::newRow("offline use of an ended session") << Events([](Bench &b) {
        const quint64 before = b.id();
        b.connect();
        b.session.boardLeft();
        b.session.beginUse(before, Use::Edit);
    }) << "null";

    QTest::newRow("read use while reading") << Events([](Bench &b) {
        b.connect();
        b.startRead();
    }) << "board";
    QTest::newRow("read use before the read started") << Events([](Bench &b) {
        b.connect();
        b.hold(Use::Read);
    }) << "null";
    QTest::newRow("read use once the read failed") << Events([](Bench &b) {
        b.connect();
        b.startRead();
        b.session.readEnded(true);
    }) << "null";
    QTest::newRow("read use of a read board") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Read);
    }) << "null";

    const QList<std::pair<const char *, Use>> afterRead = {
        {"edit", Use::Edit}, {"command", Use::Command}, {"write", Use::Write},
        {"text", Use::Text}};
    for (const auto &use : afterRead) {
        const Use kind = use.second;
        QTest::addRow("%s use of a read board", use.first) << Events([=](Bench &b) {
            b.connect();
            b.read();
            b.hold(kind);
        }) << "board";
        QTest::addRow("%s use of an unread board", use.first) << Events([=](Bench &b) {
            b.connect();
            b.hold(kind);
        }) << "null";
        QTest::addRow("%s use while reading", use.first) << Events([=](Bench &b) {
            b.connect();
            b.session.readStarted();
            b.hold(kind);
        }) << "null";
    }

    QTest::newRow("use of a board replaced") << Events([](Bench &b) {
        b.connect();
        b.read();
        const quint64 before = b.id();
        b.connect(&b.other);
        b.read();
        b.session.beginUse(before, Use::Edit);
    }) << "null";
    // The session decides, not the link.
    QTest::newRow("use of a board that left and came back") << Events([](Bench &b) {
        b.connect();
        b.read();
        const quint64 before = b.id();
        b.session.boardLeft();
        b.connect();
        b.read();
        b.session.beginUse(before, Use::Edit);
    }) << "null";
    QTest::newRow("holder after its board left") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Edit);
        b.session.boardLeft();
    }) << "null";
    QTest::newRow("offline holder after a board connected") << Events([](Bench &b) {
        b.hold(Use::Edit);
        b.connect();
        b.read();
    }) << "null";

    QTest::newRow("nested use of the holder's session") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Edit);
        b.hold(Use::Command);
    }) << "null";
    QTest::newRow("nested offline use") << Events([](Bench &b) {
        b.hold(Use::Edit);
        b.hold(Use::Edit);
    }) << "null";
    QTest::newRow("holder once the nested use ended") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Edit);
        b.hold(Use::Command);
        b.session.endUse();
    }) << "board";
    QTest::newRow("new use once the holder ended") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Edit);
        b.session.endUse();
        b.hold(Use::Command);
    }) << "board";
    QTest::newRow("holder of an ended session does not block") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Edit);
        b.connect(&b.other);
        b.read();
        b.hold(Use::Edit);
    }) << "other";
    QTest::newRow("holder of an ended session does not block offline") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Edit);
        b.session.boardLeft();
        b.hold(Use::Edit);
    }) << "idle";
}

void TestBoardSession::linkGoesOnlyToItsUse()
{
    QFETCH(Events, events);
    QFETCH(QString, link);

    Bench b;
    events(b);
    QCOMPARE(b.where(), link);
}

void TestBoardSession::editsWaitForTheHolder_data()
{
    QTest::addColumn<Events>("events");
    // What was sent, and unsaved work, while the use that the events left open runs...
    QTest::addColumn<QStringList>("sentWhileHeld");
    QTest::addColumn<bool>("unsavedWhileHeld");
    // ... and once it ended.
    QTest::addColumn<QStringList>("sentAfter");
    QTest::addColumn<bool>("unsavedAfter");

    const QStringList none;
    const auto readAndHold = [](Bench &b, Use use) {
        b.connect();
        b.read();
        b.hold(use);
    };

    QTest::newRow("sent in order once the holder ends") << Events([=](Bench &b) {
        readAndHold(b, Use::Command);
        b.edit(1, "a");
        b.edit(2, "b");
        b.edit(3, "c");
    }) << none << false << QStringList{"a@board", "b@board", "c@board"} << false;
    QTest::newRow("one key waits as one, with its last send") << Events([=](Bench &b) {
        readAndHold(b, Use::Command);
        b.edit(1, "a");
        b.edit(1, "b");
    }) << none << false << QStringList{"b@board"} << false;
    QTest::newRow("a write holds edits too") << Events([=](Bench &b) {
        readAndHold(b, Use::Write);
        b.edit(1, "a");
    }) << none << false << QStringList{"a@board"} << false;
    QTest::newRow("a nested use's end does not release them") << Events([=](Bench &b) {
        readAndHold(b, Use::Command);
        b.edit(1, "a");
        b.hold(Use::Edit);
        b.session.endUse();
    }) << none << false << QStringList{"a@board"} << false;
    QTest::newRow("without a holder sent at once") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.edit(1, "a");
    }) << QStringList{"a@board"} << false << QStringList{"a@board"} << false;
    QTest::newRow("a holder of a board that left holds none") << Events([=](Bench &b) {
        readAndHold(b, Use::Command);
        b.connect(&b.other);
        b.read();
        b.edit(1, "a");
    }) << QStringList{"a@other"} << false << QStringList{"a@other"} << false;
    // Edits that will never be sent are unsaved work as soon as their board is gone:
    // the next board's read asks for them.
    QTest::newRow("dropped when their board left") << Events([=](Bench &b) {
        readAndHold(b, Use::Command);
        b.edit(1, "a");
        b.session.boardLeft();
    }) << none << true << none << true;
    QTest::newRow("dropped when another board connected") << Events([=](Bench &b) {
        readAndHold(b, Use::Command);
        b.edit(1, "a");
        b.connect(&b.other);
    }) << none << true << none << true;
    QTest::newRow("not sent to the board read after theirs") << Events([=](Bench &b) {
        readAndHold(b, Use::Command);
        b.edit(1, "a");
        b.connect(&b.other);
        b.read();
        b.hold(Use::Edit);
        b.session.endUse();
    }) << none << false << none << false;
}

void TestBoardSession::editsWaitForTheHolder()
{
    QFETCH(Events, events);
    QFETCH(QStringList, sentWhileHeld);
    QFETCH(bool, unsavedWhileHeld);
    QFETCH(QStringList, sentAfter);
    QFETCH(bool, unsavedAfter);

    Bench b;
    events(b);
    QCOMPARE(b.sent, sentWhileHeld);
    QCOMPARE(b.session.unsavedWork(), unsavedWhileHeld);
    b.session.endUse();
    QCOMPARE(b.sent, sentAfter);
    QCOMPARE(b.session.unsavedWork(), unsavedAfter);
    // A board other than the one read never got an exchange of an edit.
    if (!sentAfter.join(' ').contains("@other"))
        QVERIFY(b.other.calls.isEmpty());
}

void TestBoardSession::unsavedWork_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<bool>("unsaved");

    QTest::newRow("edit reaches the read board") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.edit(1, "a");
    }) << false;
    QTest::newRow("edit fails on the read board") << Events([](Bench &b) {
        b.connect();
        b.read();
        Bench::failNext(b.board);
        b.edit(1, "a");
    }) << true;
    QTest::newRow("a failed edit stays unsaved after a good one") << Events([](Bench &b) {
        b.connect();
        b.read();
        Bench::failNext(b.board);
        b.edit(1, "a");
        b.edit(2, "b");
    }) << true;
    QTest::newRow("waiting edit fails once sent") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold();
        b.edit(1, "a");
        Bench::failNext(b.board);
        b.session.endUse();
    }) << true;
    QTest::newRow("edit without a board") << Events([](Bench &b) { b.edit(1, "a"); }) << true;
    QTest::newRow("edit on an unread board") << Events([](Bench &b) {
        b.connect();
        b.edit(1, "a");
    }) << true;
    QTest::newRow("edit during the read") << Events([](Bench &b) {
        b.connect();
        b.startRead();
        b.edit(1, "a");
    }) << true;
    QTest::newRow("board leaves during the edit") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.session.deliver(1, Use::Edit, [&b] {
            unsigned char byte = 1;
            b.session.useLink(&b.idle)->writeCfg(&byte, 0, 1);
            b.session.boardLeft();
        });
    }) << true;
    QTest::newRow("board replaced during the edit") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.session.deliver(1, Use::Edit, [&b] {
            unsigned char byte = 1;
            b.session.useLink(&b.idle)->writeCfg(&byte, 0, 1);
            b.connect(&b.other);
            b.read();
        });
    }) << true;

    QTest::newRow("work kept") << Events([](Bench &b) {
        b.edit(1, "a");
        b.session.workKept();
    }) << false;
    QTest::newRow("board connects") << Events([](Bench &b) {
        b.edit(1, "a");
        b.connect();
    }) << true;
    QTest::newRow("board read") << Events([](Bench &b) {
        b.edit(1, "a");
        b.connect();
        b.read();
    }) << false;
    QTest::newRow("board read failed") << Events([](Bench &b) {
        b.edit(1, "a");
        b.connect();
        b.read(true);
    }) << true;
}

void TestBoardSession::unsavedWork()
{
    QFETCH(Events, events);
    QFETCH(bool, unsaved);

    Bench b;
    events(b);
    QCOMPARE(b.session.unsavedWork(), unsaved);
}

void TestBoardSession::readWaitsForJobs_data()
{
    QTest::addColumn<Events>("before");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<Events>("end");
    QTest::addColumn<int>("due");

    const auto writeOffline = [](Bench &b) {
        b.hold(Use::Write);
        b.connect();
    };
    const auto endUse = [](Bench &b) { b.session.endUse(); };

    QTest::newRow("offline write") << Events(writeOffline) << true << Events(endUse) << 1;
    QTest::newRow("text write of a board replaced") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Text);
        b.connect(&b.other);
    }) << true << Events(endUse) << 1;
    QTest::newRow("read of a board that left") << Events([](Bench &b) {
        b.connect();
        b.startRead();
        b.session.boardLeft();
        b.connect(&b.other);
    }) << true << Events([](Bench &b) {
        b.session.endUse();
        b.session.readEnded(true);
    }) << 1;
    QTest::newRow("box of a failed read") << Events([](Bench &b) {
        b.connect();
        b.startRead();
        b.session.endUse();
        b.session.beginJob();
        b.session.readEnded(true);
        b.connect(&b.other);
    }) << true << Events([](Bench &b) { b.session.endJob(); }) << 1;
    QTest::newRow("a command is no job") << Events([](Bench &b) {
        b.connect();
        b.read();
        b.hold(Use::Command);
        b.connect(&b.other);
    }) << false << Events(endUse) << 0;
    QTest::newRow("no job") << Events([](Bench &b) { b.connect(); }) << false
                            << Events([](Bench &) {}) << 0;
    QTest::newRow("board left meanwhile") << Events(writeOffline) << true << Events([](Bench &b) {
        b.session.boardLeft();
        b.session.endUse();
    }) << 0;
    QTest::newRow("another board connected meanwhile") << Events(writeOffline) << true
                                                       << Events([](Bench &b) {
        b.connect(&b.other);
        b.session.endUse();
    }) << 0;
    QTest::newRow("another board connected meanwhile and waits") << Events(writeOffline)
                                                                 << true << Events([](Bench &b) {
        b.connect(&b.other);
        b.session.waitForJobs();
        b.session.endUse();
    }) << 1;
    QTest::newRow("board left once the job ended") << Events(writeOffline) << true
                                                   << Events([](Bench &b) {
        b.session.endUse();
        b.session.boardLeft();
    }) << 0;
}

void TestBoardSession::readWaitsForJobs()
{
    QFETCH(Events, before);
    QFETCH(bool, waits);
    QFETCH(Events, end);
    QFETCH(int, due);

    Bench b;
    QSignalSpy read(&b.session, &BoardSession::readDue);
    before(b);
    QCOMPARE(b.session.busy(), waits);
    QCOMPARE(b.session.waitForJobs(), waits);
    end(b);
    QVERIFY(!b.session.busy());
    // Queued: what the job's caller still does comes first.
    QCOMPARE(read.count(), 0);
    QTest::qWait(20);
    QCOMPARE(read.count(), due);
}

void TestBoardSession::readDueOnceTheLastJobEnds()
{
    Bench b;
    QSignalSpy read(&b.session, &BoardSession::readDue);
    b.session.beginJob();
    b.hold(Use::Write);
    b.connect();
    QVERIFY(b.session.waitForJobs());

    b.session.endUse();
    QTest::qWait(20);
    QCOMPARE(read.count(), 0);

    b.session.endJob();
    QVERIFY(read.wait(1000));
    QCOMPARE(read.count(), 1);

    // Later jobs of the same board do not read it again.
    b.session.beginJob();
    b.session.endJob();
    QTest::qWait(20);
    QCOMPARE(read.count(), 1);
}

QTEST_GUILESS_MAIN(TestBoardSession)
#include "tst_boardsession.moc"
