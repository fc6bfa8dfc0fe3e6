#include "TKD/Zaz/ZazPhoneHistory.h"

#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"

#include <algorithm>

namespace TKD::Zaz {

namespace {

struct PhoneHistoryState {
    explicit PhoneHistoryState(UiContext&) {}
    FFIInstances<ZazPhoneHistory> instances;
    std::shared_ptr<ZazPhoneHistory> dummy;
};

} // namespace

std::shared_ptr<ZazPhoneHistory> ZazPhoneHistory::create(UiContext& ctx, tkd_zaz_ph* handle)
{
    auto history = std::make_shared<ZazPhoneHistory>(ctx, handle);
    if (!handle) return history;
    tkd_zaz_PhoneHistoryLink link{};
    link.index = ctx.single<PhoneHistoryState>().instances.add(history);
    link.onGroupChanged = ctx.callables.get<&ZazPhoneHistory::__onGroupChanged>();
    link.onAlertAdded = ctx.callables.get<&ZazPhoneHistory::__onAlertAdded>();
    link.onAlertRemoved = ctx.callables.get<&ZazPhoneHistory::__onAlertRemoved>();
    ctx.zaz.ph_setLink(handle, &link);
    return history;
}

std::shared_ptr<ZazPhoneHistory> ZazPhoneHistory::dummy(UiContext& ctx)
{
    auto& state = ctx.single<PhoneHistoryState>();
    if (!state.dummy) state.dummy = std::make_shared<ZazPhoneHistory>(ctx, nullptr);
    return state.dummy;
}

uint32_t ZazPhoneHistory::size() const
{
    return m_handle ? m_ctx.zaz.ph_size(m_handle) : 0;
}

void ZazPhoneHistory::clearAlerts() const
{
    for (uint32_t i = 0, n = size(); i < n; ++i) {
        const TkdRecentItem item = group(i);
        if (item.isAlert()) m_ctx.zaz.ph_clearAlert(m_handle, item.handle());
    }
}

TkdRecentItem ZazPhoneHistory::group(uint32_t index) const
{
    if (!m_handle) return TkdRecentItem::dummy();
    TkdRecentItem item(m_ctx, m_ctx.zaz.ph_group(m_handle, index));
    item.loadZAZInfo();
    return item;
}

uint64_t ZazPhoneHistory::ownerUID() const
{
    return m_handle ? m_ctx.zaz.ph_ownerUID(m_handle) : 0;
}

std::shared_ptr<ZazPHListener> ZazPhoneHistory::createListener(std::function<void(tkd_zaz_phg*, bool)> callback)
{
    auto listener = std::make_shared<ZazPHListener>(ZazPHListener{std::move(callback)});
    m_listeners.push_back(listener);
    return listener;
}

void ZazPhoneHistory::removeListener(const std::shared_ptr<ZazPHListener>& listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

std::shared_ptr<ZazPhoneHistory> ZazPhoneHistory::byIndex(UiContext& ctx, int32_t index)
{
    std::shared_ptr<ZazPhoneHistory> self = ctx.single<PhoneHistoryState>().instances.tryByRef(index);
    if (!self) ctx.log.panic(QString("Phone history %1 not found").arg(index));
    return self;
}

void ZazPhoneHistory::__onGroupChanged(UiContext& ctx, int32_t index, tkd_zaz_phg* group, int32_t flag)
{
    std::shared_ptr<ZazPhoneHistory> self = byIndex(ctx, index);
    if (!self) return;
    const auto listeners = self->m_listeners;
    // A listener removed by an earlier one's call (its screen closed) hears nothing more.
    for (const auto& l : listeners) {
        const auto& now = self->m_listeners;
        if (std::find(now.begin(), now.end(), l) == now.end()) continue;
        if (l->onGroupChanged) l->onGroupChanged(group, flag != 0);
    }
}

void ZazPhoneHistory::__onAlertAdded(UiContext& ctx, int32_t index, tkd_zaz_phg*)
{
    std::shared_ptr<ZazPhoneHistory> self = byIndex(ctx, index);
    auto& tell = ctx.single<ZazMeetingsHooks>().onNewPhoneHistoryAlert;
    if (self && tell) tell(self->ownerUID());
}

void ZazPhoneHistory::__onAlertRemoved(UiContext& ctx, int32_t index, tkd_zaz_phg*)
{
    std::shared_ptr<ZazPhoneHistory> self = byIndex(ctx, index);
    auto& tell = ctx.single<ZazMeetingsHooks>().onPhoneHistoryAlertRemoved;
    if (self && tell) tell(self->ownerUID());
}

} // namespace TKD::Zaz
