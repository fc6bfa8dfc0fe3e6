/*
 * Holds no messages: insertions and removals have no effect, and lookups find nothing.
 */
#include "ZAZ/UI/MessagesHistory.h"

#include "ZAZ/UI/AMessage.h"

namespace ZAZ::UI {

MessagesHistory::~MessagesHistory()
{
    // A call made from a destructor does not reach an override in a derived class, whose part is
    // already destroyed.
    clear();
}

void MessagesHistory::insert(AMessage*) {}
void MessagesHistory::insertAfter(AMessage*, AMessage*, bool) {}

AMessage* MessagesHistory::findPlace(uint64_t) const
{
    return nullptr;
}

AMessage* MessagesHistory::findByTS(uint64_t) const
{
    return nullptr;
}

AMessage* MessagesHistory::firstPending() const
{
    return nullptr;
}

AMessage* MessagesHistory::lastApproved() const
{
    return nullptr;
}

void MessagesHistory::remove(AMessage*) {}
void MessagesHistory::unlink(AMessage*) {}

bool MessagesHistory::removeIfPresent(AMessage*)
{
    return false;
}

void MessagesHistory::clear() {}

// The result is null, so a caller must test it before use.
AMessage* MessagesHistory::createEndCallMessage(AMessage*, AChat&)
{
    return nullptr;
}

} // namespace ZAZ::UI
