#include "boardsession.h"

#include <QTimer>

BoardSession::BoardSession(QObject *parent)
    : QObject(parent)
{
}

BoardSession::Commands BoardSession::commands() const
{
    const bool unread = boardState == State::Reading || boardState == State::Unread;
    Commands c;
    // A read that lost its board still runs until it ends: nothing is taken meanwhile.
    c.holdEdits = unread || reads > 0;
    c.edit = !c.holdEdits && writes == 0;
    c.load = built && !c.holdEdits && jobs == 0;
    c.save = built && configuration && boardState != State::Reading && jobs == 0;
    c.store = boardState == State::Read && configuration && jobs == 0;
    c.read = boardState == State::Unread && jobs == 0;
    return c;
}

void BoardSession::setInterface(bool hasInterface, bool hasConfiguration)
{
    built = hasInterface;
    configuration = hasConfiguration;
    emit changed();
}

void BoardSession::boardConnected(BoardIo *boardLink)
{
    if (boardState != State::None)
        boardLeft();
    ++session;
    boardState = State::Unread;
    link = boardLink;
    readWaiting = false;
    emit changed();
}

void BoardSession::boardLeft()
{
    if (boardState == State::None)
        return;
    ++session;
    boardState = State::None;
    link = nullptr;
    readWaiting = false;
    // Edits that waited for the link never reach this board, nor the next one.
    if (!waiting.isEmpty()) {
        waiting.clear();
        unsaved = true;
    }
    emit changed();
}

void BoardSession::readStarted()
{
    if (boardState != State::Unread)
        return;
    boardState = State::Reading;
    emit changed();
}

void BoardSession::readEnded(bool failed)
{
    // A board that left, or was replaced, in the middle keeps its own state.
    if (boardState != State::Reading)
        return;
    boardState = failed ? State::Unread : State::Read;
    if (!failed)
        unsaved = false;
    emit changed();
}

void BoardSession::workKept()
{
    unsaved = false;
}

bool BoardSession::boardAllows(quint64 useSession, Use use) const
{
    if (useSession != session || !link)
        return false;
    return use == Use::Read ? boardState == State::Reading : boardState == State::Read;
}

bool BoardSession::linkHeld() const
{
    for (const Grant &grant : uses) {
        if (grant.holds && grant.session == session)
            return true;
    }
    return false;
}

void BoardSession::beginUse(quint64 useSession, Use use)
{
    // Without a board an action acts offline: its session has to be current all the same.
    const bool allowed = boardState == State::None ? useSession == session
                                                   : boardAllows(useSession, use);
    const bool holds = allowed && !linkHeld();
    uses.append({useSession, use, holds});
    if (!isTransfer(use))
        return;
    ++jobs;
    reads += use == Use::Read;
    writes += use == Use::Write;
    emit changed();
}

void BoardSession::endUse()
{
    if (uses.isEmpty())
        return;
    const Grant grant = uses.takeLast();
    if (isTransfer(grant.use)) {
        reads -= grant.use == Use::Read;
        writes -= grant.use == Use::Write;
        endJob();
    }
    // What waited for the link goes now.
    if (grant.holds && !linkHeld())
        flush();
}

BoardIo *BoardSession::useLink(BoardIo *idle) const
{
    // Without a board the link that waits for one is all there is; nothing reaches a
    // board through it.
    if (uses.isEmpty())
        return boardState == State::None ? idle : nullptr;
    const Grant &grant = uses.last();
    // A use that held the link loses it once its session is over.
    if (!grant.holds || grant.session != session)
        return nullptr;
    if (boardState == State::None)
        return idle;
    return boardAllows(grant.session, grant.use) ? link : nullptr;
}

void BoardSession::deliver(quint64 key, Use use, const std::function<void()> &send)
{
    if (linkHeld() && boardState == State::Read) {
        for (Waiting &w : waiting) {
            if (w.key == key && w.session == session) {
                w.send = send;
                return;
            }
        }
        waiting.append({session, key, use, send});
        return;
    }
    const quint64 at = session;
    const bool read = boardState == State::Read;
    beginUse(at, use);
    BoardIo *to = read ? useLink(nullptr) : nullptr;
    const quint64 failuresBefore = to ? to->failures : 0;
    // Also without a board: the model keeps the value, only nothing reaches a board.
    send();
    const bool delivered = to && session == at && link == to && to->failures == failuresBefore;
    endUse();
    if (!delivered)
        unsaved = true;
}

void BoardSession::flush()
{
    if (flushing)
        return;
    flushing = true;
    while (!waiting.isEmpty() && !linkHeld()) {
        const Waiting w = waiting.takeFirst();
        // Edits of a board that left never reach the one that came.
        if (w.session != session) {
            unsaved = true;
            continue;
        }
        deliver(w.key, w.use, w.send);
    }
    flushing = false;
}

void BoardSession::beginJob()
{
    ++jobs;
    emit changed();
}

void BoardSession::endJob()
{
    if (jobs > 0)
        --jobs;
    emit changed();
    if (jobs > 0 || !readWaiting)
        return;
    readWaiting = false;
    // Queued, so that what the job's caller still does comes first; a board that left or
    // was replaced meanwhile is not read for it.
    const quint64 waitingFor = session;
    QTimer::singleShot(0, this, [this, waitingFor] {
        if (session == waitingFor)
            emit readDue();
    });
}

bool BoardSession::waitForJobs()
{
    if (jobs == 0)
        return false;
    readWaiting = true;
    return true;
}
