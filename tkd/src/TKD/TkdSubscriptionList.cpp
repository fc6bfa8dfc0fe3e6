/*
 * Reads subscriptions from the native list on each call and caches none of them, so a returned
 * record is a snapshot. Lookups by id or meeting URL first get a position from the native list and
 * then read that position. Change events come back through a static callback, which reaches
 * listeners by way of the window's current list. A list with a null handle acts as an empty one.
 */
#include "TKD/TkdSubscriptionList.h"

#include "TKD/CurrentModel.h"
#include "TKD/UiContext.h"

namespace TKD {

TkdSubscriptionList::TkdSubscriptionList(UiContext& ctx, tkd_sl* handle, uint64_t mainSubscriptionId)
    : m_ctx(ctx), m_handle(handle), m_mainSubscriptionId(mainSubscriptionId)
{
    // Without a native list there is nothing to register with, and the other methods check the
    // handle themselves.
    if (!m_handle) return;
    tkd_sl_Link link{};
    // The callback is static and carries no list pointer; __onSubscriptionChanged looks the list
    // up when the event arrives.
    link.onSubscriptionChanged = ctx.callables.get<&TkdSubscriptionList::__onSubscriptionChanged>();
    ctx.us.sl_setLink(m_handle, &link);
}

std::shared_ptr<TkdSubscriptionList> TkdSubscriptionList::create(UiContext& ctx, tkd_sl* handle,
                                                                 uint64_t mainSubscriptionId)
{
    auto list = std::make_shared<TkdSubscriptionList>(ctx, handle, mainSubscriptionId);
    // Making the list current is what lets change events reach its listeners. A list built with
    // the constructor alone does not get this step.
    CurrentModel<TkdSubscriptionList>::set(ctx, list);
    return list;
}

std::shared_ptr<TkdSubscriptionList> TkdSubscriptionList::current(UiContext& ctx)
{
    return CurrentModel<TkdSubscriptionList>::get(ctx);
}

tkd_sl* TkdSubscriptionList::currentHandle(UiContext& ctx)
{
    return CurrentModel<TkdSubscriptionList>::handle(ctx);
}

int32_t TkdSubscriptionList::listSize() const
{
    return m_handle ? m_ctx.us.sl_listSize(m_handle) : 0;
}

TkdSubscription TkdSubscriptionList::at(int32_t index) const
{
    if (!m_handle) return TkdSubscription::dummy();
    const tkd_SubscriptionInfo r = m_ctx.us.sl_at(m_handle, index);
    TkdSubscription s = TkdSubscription::fromNative(r);
    // The record carries only counts; each number and social id is fetched by the subscription's
    // index and its own, from 0 to count - 1.
    for (uint32_t j = 0; j < r.numbersCount; ++j)
        s.phoneNumbers.push_back(TkdSubscription::createPhoneNumberInfo(m_ctx.us.sl_atNumber(m_handle, index,
                                                                                             static_cast<int32_t>(j))));
    for (uint32_t j = 0; j < r.socialIdsCount; ++j) {
        const tkd_SocialIdInfo id = m_ctx.us.sl_atSocialId(m_handle, index, static_cast<int32_t>(j));
        s.socialIds.push_back({2, Tkd::str(id.protocol), Tkd::str(id.label), Tkd::str(id.value)});
    }
    return s;
}

TkdSubscription TkdSubscriptionList::find(uint64_t subscriptionId) const
{
    // A negative position means not found, and a missing handle is mapped to -1 to take the same
    // path. Callers get the empty record, whose subscriptionId is 0.
    const int32_t i = m_handle ? m_ctx.us.sl_findPos(m_handle, subscriptionId) : -1;
    return i < 0 ? TkdSubscription::dummy() : at(i);
}

TkdSubscription TkdSubscriptionList::findMeetingUrl(const QString& url) const
{
    // The URL is handed over through the context's shared temporary string 1, so it holds only
    // until that string is next set.
    const int32_t i = m_handle ? m_ctx.us.sl_findPosByMeetingUrl(m_handle, m_ctx.tkd.tmpStr1(url)) : -1;
    return i < 0 ? TkdSubscription::dummy() : at(i);
}

QString TkdSubscriptionList::configurationFor(uint64_t subscriptionId) const
{
    const int32_t i = m_handle ? m_ctx.us.sl_findPos(m_handle, subscriptionId) : -1;
    return i < 0 ? QString() : Tkd::str(m_ctx.us.sl_configuration(m_handle, i));
}

void TkdSubscriptionList::refreshSubscription(uint64_t subscriptionId)
{
    // Returns no result; listeners learn of the reload through __onSubscriptionChanged.
    if (m_handle) m_ctx.us.sl_refreshSubscription(m_handle, subscriptionId);
}

void TkdSubscriptionList::__onSubscriptionChanged(UiContext& ctx, uint64_t subscriptionId)
{
    // The local shared pointer keeps the list alive while its listeners run, even if one of them
    // makes another list current. Without a current list the event is dropped.
    if (const auto list = current(ctx)) list->m_listeners.notify(subscriptionId);
}

} // namespace TKD
