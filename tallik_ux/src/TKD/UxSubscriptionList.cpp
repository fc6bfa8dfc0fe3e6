/*
 * Passes the id of a changed subscription to the link's callback; before setLink and after
 * resetLink the callback is null and the change is dropped.
 */
#include "TKD/UxSubscriptionList.h"

#include "Log/Log.h"

namespace TKD {

UxSubscriptionList::UxSubscriptionList()
{
    LOG_MA1("TKD::UxSubscriptionList[%p]::UxSubscriptionList()", static_cast<void*>(this));
}

UxSubscriptionList::~UxSubscriptionList()
{
    LOG_MA1("TKD::UxSubscriptionList[%p]::~UxSubscriptionList()", static_cast<void*>(this));
}

void UxSubscriptionList::onChanged(uint64_t id)
{
    if (m_link.onSubscriptionChanged) m_link.onSubscriptionChanged(id);
}

} // namespace TKD
