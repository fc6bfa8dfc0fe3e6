#pragma once
// TKD::Zaz::ZazPhoneHistory: the model of one persona's native call history: its groups as recent
// items, group change events for the recent-calls screens, and alert changes for the notification
// centre. Made by the persona through create(); never removed. Thread: its UI thread only.
#include "TKD/TkdRecentItem.h"
#include "tkd_api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

struct ZazPHListener {
    // The group's handle; true for a group just added.
    std::function<void(tkd_zaz_phg* group, bool flag)> onGroupChanged;
};

class ZazPhoneHistory {
public:
    // Registers with the native history unless handle is null.
    static std::shared_ptr<ZazPhoneHistory> create(UiContext& ctx, tkd_zaz_ph* handle);
    // The context's history over the null handle, for screens without a persona.
    static std::shared_ptr<ZazPhoneHistory> dummy(UiContext& ctx);
    ZazPhoneHistory(UiContext& ctx, tkd_zaz_ph* handle) : m_ctx(ctx), m_handle(handle) {}

    tkd_zaz_ph* handle() const { return m_handle; }
    uint32_t size() const;
    TkdRecentItem group(uint32_t index) const;
    uint64_t ownerUID() const;
    // Asks the native history to clear the missed-call alert of every group that has one.
    void clearAlerts() const;

    std::shared_ptr<ZazPHListener> createListener(std::function<void(tkd_zaz_phg* group, bool flag)> callback);
    void removeListener(const std::shared_ptr<ZazPHListener>& listener);

    static void __onGroupChanged(UiContext& ctx, int32_t index, tkd_zaz_phg* group, int32_t flag);
    static void __onAlertAdded(UiContext& ctx, int32_t index, tkd_zaz_phg* group);
    static void __onAlertRemoved(UiContext& ctx, int32_t index, tkd_zaz_phg* group);

private:
    static std::shared_ptr<ZazPhoneHistory> byIndex(UiContext& ctx, int32_t index);

    UiContext& m_ctx;
    tkd_zaz_ph* m_handle;
    std::vector<std::shared_ptr<ZazPHListener>> m_listeners;
};

} // namespace TKD::Zaz
