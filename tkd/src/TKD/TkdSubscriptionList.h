#pragma once
// TKD::TkdSubscriptionList: the account's subscriptions (personas and call flows), read on demand
// from the user session's native list; forwards the list's change events. The one made last is
// the window's current list. Thread: its UI thread only.
#include "TKD/ListenerObjects.h"
#include "TKD/TkdSubscription.h"
#include "tkd_api.h"

#include <memory>

namespace TKD {

// Told the id of a subscription that changed.
using TkdSubscriptionListener = ListenerObject<uint64_t>;

class TkdSubscriptionList {
public:
    // Registers with the native list and becomes the current list.
    static std::shared_ptr<TkdSubscriptionList> create(UiContext& ctx, tkd_sl* handle, uint64_t mainSubscriptionId);
    static std::shared_ptr<TkdSubscriptionList> current(UiContext& ctx);
    // The current list's native handle, null without one.
    static tkd_sl* currentHandle(UiContext& ctx);

    TkdSubscriptionList(UiContext& ctx, tkd_sl* handle, uint64_t mainSubscriptionId);
    TkdSubscriptionList(const TkdSubscriptionList&) = delete;
    TkdSubscriptionList& operator=(const TkdSubscriptionList&) = delete;

    tkd_sl* handle() const { return m_handle; }
    uint64_t mainSubscriptionId() const { return m_mainSubscriptionId; }

    int32_t listSize() const;
    // The empty record for an index outside the list.
    TkdSubscription at(int32_t index) const;
    TkdSubscription mainSubscription() const { return at(0); }
    TkdSubscription find(uint64_t subscriptionId) const;
    TkdSubscription findMeetingUrl(const QString& url) const;
    // The call-flow configuration as JSON text; "" for an unknown id.
    QString configurationFor(uint64_t subscriptionId) const;
    // The native list reloads it and reports the change.
    void refreshSubscription(uint64_t subscriptionId);

    std::shared_ptr<TkdSubscriptionListener> createListener(std::function<void(uint64_t)> callback)
    {
        return m_listeners.create(std::move(callback));
    }
    void removeListener(const std::shared_ptr<TkdSubscriptionListener>& listener) { m_listeners.remove(listener); }

    static void __onSubscriptionChanged(UiContext& ctx, uint64_t subscriptionId);

private:
    UiContext& m_ctx;
    tkd_sl* m_handle;
    uint64_t m_mainSubscriptionId;
    ListenerObjects<uint64_t> m_listeners;
};

} // namespace TKD
