/*
 * Passes the call record to the base class, which stores a copy, and logs the object's creation
 * and destruction with its address.
 */
#include "ZAZ/UI/Calls/ACallHistoryItem.h"

#include "Log/Log.h"

namespace ZAZ::UI {

ACallHistoryItem::ACallHistoryItem(const CallPeerInfo& record) : ACallHistoryObject(record)
{
    LOG_MA1("ZAZ::UI::ACallHistoryItem[%p]::ACallHistoryItem()", static_cast<void*>(this));
}

ACallHistoryItem::~ACallHistoryItem()
{
    LOG_MA1("ZAZ::UI::ACallHistoryItem[%p]::~ACallHistoryItem()", static_cast<void*>(this));
}

} // namespace ZAZ::UI
