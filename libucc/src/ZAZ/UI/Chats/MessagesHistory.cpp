/*
 * Keeps messages in ascending sentTS order in a doubly linked list that runs through their own
 * prev and next. Insertion and lookup by stamp both rest on newestNotAfter(), which relies on that
 * order. No reference is added on linking or given back on unlinking; clear(), which the
 * destructor runs, releases what is still linked.
 */
#include "ZAZ/UI/Chats/MessagesHistory.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Calls/MRXCallMessage.h"
#include "ZAZ/UI/Chats/MessageInfo.h"

namespace ZAZ::UI {

using LogValues::hi;
using LogValues::lo;

MessagesHistory::~MessagesHistory()
{
    clear();
}

void MessagesHistory::insert(AMessage* message)
{
    insertAfter(message, count != 0 ? findPlace(message->sentTS) : nullptr, true);
}

void MessagesHistory::insertAfter(AMessage* message, AMessage* place, bool counted)
{
    if (place) {
        message->prev = place;
        message->next = place->next;
        if (place->next)
            place->next->prev = message;
        else
            last = message;
        place->next = message;
    } else {
        message->prev = nullptr;
        message->next = first;
        if (first)
            first->prev = message;
        else
            last = message;
        first = message;
        firstTS = message->sentTS;
    }
    if (counted) ++count;
}

AMessage* MessagesHistory::newestNotAfter(uint64_t ts) const
{
    // Walks in from both ends at once, so a page of older messages costs as little as live ones.
    const AMessage* fromOld = first;
    AMessage* fromNew = last;
    // With the oldest message not after ts, the walk from last stops there at the latest and does
    // not meet null.
    if (!fromOld || fromOld->sentTS > ts) return nullptr;
    // Stamps 10, 20, 30, 40 and ts 25: fromNew steps to 30 and fromOld to 20, then the stamp after
    // 20 exceeds 25 and 20 is returned. Of equal stamps the one nearest last is found, so insert()
    // keeps their order of arrival.
    for (;;) {
        if (fromNew->sentTS <= ts) return fromNew;
        fromNew = fromNew->prev;
        AMessage* next = fromOld->next;
        if (!next || next->sentTS > ts) return const_cast<AMessage*>(fromOld);
        fromOld = next;
    }
}

AMessage* MessagesHistory::findPlace(uint64_t ts) const
{
    // unlink() does not update firstTS, so it serves as a short cut only; newestNotAfter() tests
    // the first message itself.
    return ts < firstTS ? nullptr : newestNotAfter(ts);
}

AMessage* MessagesHistory::findByTS(uint64_t ts) const
{
    AMessage* m = newestNotAfter(ts);
    return m && m->sentTS == ts ? m : nullptr;
}

AMessage* MessagesHistory::firstPending() const
{
    if (!last || !last->isPending()) return nullptr;
    AMessage* m = last;
    while (m->prev && m->prev->isPending()) m = m->prev;
    return m;
}

AMessage* MessagesHistory::lastApproved() const
{
    AMessage* m = last;
    while (m && m->isPending()) m = m->prev;
    return m;
}

void MessagesHistory::unlink(AMessage* message)
{
    if (message->prev)
        message->prev->next = message->next;
    else if (first == message)
        first = message->next;
    if (message->next)
        message->next->prev = message->prev;
    else if (last == message)
        last = message->prev;
    message->prev = message->next = nullptr;
}

void MessagesHistory::remove(AMessage* message)
{
    unlink(message);
    // Messages linked with counted false are not in count, so it may be 0 here and must not wrap.
    if (count) --count;
}

bool MessagesHistory::removeIfPresent(AMessage* message)
{
    // Stamps ascend, so the walk can stop at the first older one; the pointer decides, not an
    // equal stamp.
    for (AMessage* m = last; m && m->sentTS >= message->sentTS; m = m->prev) {
        if (m != message) continue;
        remove(message);
        return true;
    }
    return false;
}

void MessagesHistory::clear()
{
    while (AMessage* m = first) {
        // Steps on before release(), which may destroy the message.
        first = m->next;
        m->prev = m->next = nullptr;
        m->release();
    }
    last = nullptr;
    count = 0;
}

AMessage* MessagesHistory::createEndCallMessage(AMessage* message, AChat& chat)
{
    if (!message) return nullptr;
    // message may be the call record or the message right after it.
    AMessage* record = message->metaType == MRXCallMessage::MetaType ? message : message->prev;
    if (!record || record->metaType != MRXCallMessage::MetaType) return nullptr;
    AMessage* newer = record->next;
    // An end is created only if an approved message follows the record no later than editTS:
    // record 100, editTS 200 and newer 150 give an end at 200, newer 250 gives none.
    if (!newer || newer->isPending() || newer->sentTS > record->editTS) return nullptr;
    if (record->linkedMessage) return nullptr;
    MRXCallMessage call;
    if (!call.parse(record, std::string(), std::string()) || call.status != MRXCallMessage::Finished) return nullptr;
    LOG_DBG("ZAZ::UI create EndCall message for %u.%u - %u.%u - %u.%u", hi(record->sentTS), lo(record->sentTS),
            hi(newer->sentTS), lo(newer->sentTS), hi(record->editTS), lo(record->editTS));
    MessageInfo info(&chat, AMessage::EndOfCall, 0, record->editTS);
    info.callRecord = record;
    AMessage* end = chat.createMessage(info);
    if (!end) return nullptr;
    if (end->linkedMessage != record) {
        end->linkedMessage = record;
        record->linkedMessage = end;
    }
    insert(end);
    return end;
}

} // namespace ZAZ::UI
