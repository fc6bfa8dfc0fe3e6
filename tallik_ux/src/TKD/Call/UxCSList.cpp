/*
 * Turns the call-list events of one window into calls of the UI's callbacks. createBridge makes
 * the bridges; onNewCall and onCallFinished pass them to the UI as opaque handles, with the list's
 * own index first.
 */
#include "TKD/Call/UxCSList.h"

#include "Log/Log.h"
#include "TKD/Call/UxCSBridge.h"
#include "ZAZ/UI/Contacts/AUser.h"

namespace TKD::Call {

namespace {
tkd_csb* bridgeHandle(TKE::Conf::CSBridge* bridge)
{
    // The downcast is unchecked, so the bridge must be a UxCSBridge. It comes before the step to
    // void because that class has two bases and the handle must be the address of the UxCSBridge
    // itself.
    return static_cast<tkd_csb*>(static_cast<void*>(static_cast<UxCSBridge*>(bridge)));
}
} // namespace

TKE::Conf::CSBridge::Ptr UxCSList::createBridge()
{
    return TKE::Conf::CSBridge::Ptr::adopt(new UxCSBridge(queue()));
}

void UxCSList::onNewCall(uint32_t n, TKE::Conf::CSBridge* bridge)
{
    if (!m_link.onNewCall) return;
    LOG_EVT("TKD::UxCSList[%p] on new call %p for session %u", static_cast<void*>(this), static_cast<void*>(bridge), n);
    m_link.onNewCall(static_cast<int32_t>(m_link.index), n, bridgeHandle(bridge));
}

void UxCSList::onCallFinished(uint32_t n, TKE::Conf::CSBridge* bridge)
{
    if (!m_link.onCallFinished) return;
    LOG_EVT("TKD::UxCSList[%p] on call %p for session %u finished", static_cast<void*>(this),
            static_cast<void*>(bridge), n);
    m_link.onCallFinished(static_cast<int32_t>(m_link.index), n, bridgeHandle(bridge));
}

void UxCSList::onUserChanged(ZAZ::UI::AUser* user)
{
    LOG_DBG("TKD::UxCSList[%p] user %llu changed", static_cast<void*>(this),
            static_cast<unsigned long long>(user ? user->userId() : 0));
}

} // namespace TKD::Call
