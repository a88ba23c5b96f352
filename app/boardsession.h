#pragma once

#include "boardio.h"
#include "modelwindow.h"

#include <QList>
#include <QObject>

#include <functional>

// The life of the board connected, apart from the window that shows it: which connection
// it is, where it stands, what uses its link, the read that waits, and whether the
// configuration shown holds edits that reached neither a board nor a file.
//
// Every action that reaches the board uses the link for the session it started in, and
// the session changes whenever a board connects or leaves. The link goes only to a use of
// the current session, one use at a time, and before the board was read only to its read:
// so a dialog opened for one board never writes to another, an edit never starts in the
// middle of another write, and while a board is read only the read reaches it.
class BoardSession : public QObject
{
    Q_OBJECT

public:
    enum class State { None, Reading, Read, Unread };
    using Use = ModelWindow::Use;

    // What the window offers where the board stands.
    struct Commands
    {
        bool edit = false;      // the interface takes input
        bool holdEdits = false; // edits are not even reported: the board is not read
        bool load = false;
        bool save = false;
        bool store = false;
        bool read = false;      // "Read device"
    };

    explicit BoardSession(QObject *parent = nullptr);

    quint64 id() const { return session; }
    State state() const { return boardState; }
    // The link of the board connected, read or not; null without one.
    BoardIo *boardLink() const { return link; }
    // A transfer runs, or a box of the board's read is open.
    bool busy() const { return jobs > 0; }
    // The configuration shown holds edits that reached neither a board nor a file.
    bool unsavedWork() const { return unsaved; }
    Commands commands() const;

    // What the commands follow of the window: an interface was built, and its model has a
    // configuration to save and store.
    void setInterface(bool built, bool configuration);

    // A board connected on link (one connected before leaves first), or the board left.
    void boardConnected(BoardIo *link);
    void boardLeft();
    // The read of the board connected; one that failed leaves it unread.
    void readStarted();
    void readEnded(bool failed);
    // The configuration shown was chosen offline, loaded from a file or saved to one.
    void workKept();

    // A use of the link by an action of session, until endUse(); uses nest. It gets the
    // link while session is current with a board connected and read (being read, for a
    // read) and no other use holds the link; the first one that gets it holds it.
    // Without a board connected, a use of the current session gets idle, the link that
    // waits for a board, and so does code outside any use.
    void beginUse(quint64 session, Use use);
    void endUse();
    // The link for the innermost use, or null when it may not have one.
    BoardIo *useLink(BoardIo *idle) const;

    // Delivers an edit as use: now, or once the use that holds the link ends (edits of one
    // key wait as one, the last one's send). An edit that did not reach the board read,
    // or failed on its way, is unsaved work.
    void deliver(quint64 key, Use use, const std::function<void()> &send);

    // A box of the board's read (its failure, the question before it) is open: a board
    // that connects meanwhile waits for it as for a transfer.
    void beginJob();
    void endJob();
    // While a transfer runs or such a box is open, the board connected is read afterwards:
    // true, and readDue() follows once they are over (unless the session changed).
    bool waitForJobs();

signals:
    // The state, the uses or the jobs changed: the commands offered may have.
    void changed();
    void readDue();

private:
    struct Grant
    {
        quint64 session;
        Use use;
        bool holds;
    };
    struct Waiting
    {
        quint64 session;
        quint64 key;
        Use use;
        std::function<void()> send;
    };

    // The use may have the link now, as far as the board is concerned.
    bool boardAllows(quint64 session, Use use) const;
    // A use of the current session holds the link.
    bool linkHeld() const;
    static bool isTransfer(Use use) { return use != Use::Edit && use != Use::Command; }
    void flush();

    quint64 session = 1;
    State boardState = State::None;
    BoardIo *link = nullptr;
    bool built = false;
    bool configuration = false;
    bool unsaved = false;
    // Open transfers and read boxes; reads and writes of the whole configuration.
    int jobs = 0;
    int reads = 0;
    int writes = 0;
    bool readWaiting = false;
    // Innermost last.
    QList<Grant> uses;
    QList<Waiting> waiting;
    bool flushing = false;
};
