#pragma once
// TKD::TkdDeviceSessionList: the devices on which the account is signed in, read on demand from
// the user session's native list; forwards the list's change events and ends sessions through
// device-session remove requests. The one made last is the window's current list. Thread: its
// UI thread only.
#include "TKD/ListenerObjects.h"
#include "TKD/Rest/TkdRESTError.h"
#include "TKD/TkdDeviceSession.h"
#include "tkd_api.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {

class UiContext;

// Told that the list changed.
using TkdDeviceSessionListener = ListenerObject<>;

class TkdDeviceSessionList {
public:
    // The error, or nothing on success.
    using Done = std::function<void(const std::optional<Rest::TkdRESTError>&)>;

    // Registers with the native list and becomes the current list.
    static std::shared_ptr<TkdDeviceSessionList> create(UiContext& ctx, tkd_dsl* handle);
    static std::shared_ptr<TkdDeviceSessionList> current(UiContext& ctx);
    static tkd_dsl* currentHandle(UiContext& ctx);

    TkdDeviceSessionList(UiContext& ctx, tkd_dsl* handle);
    TkdDeviceSessionList(const TkdDeviceSessionList&) = delete;
    TkdDeviceSessionList& operator=(const TkdDeviceSessionList&) = delete;

    tkd_dsl* handle() const { return m_handle; }

    // The native list loads the sessions from the service and reports the change.
    void load();
    int32_t listSize() const;
    TkdDeviceSession at(int32_t index) const;
    // This device's session (by the configuration's device id).
    TkdDeviceSession currentDevice() const;
    TkdDeviceSession findDevice(const QString& deviceId) const;
    // Every other device's session, in list order.
    std::vector<TkdDeviceSession> deviceList() const;

    void revoke(uint32_t sessionId, Done onCompleted = nullptr);
    // Ends every other device's session; failures are ignored.
    void revokeAll();
    // A device the list does not hold reports type 2, code 0 at once, without a request.
    void revokeDevice(const QString& deviceId, Done callback);

    std::shared_ptr<TkdDeviceSessionListener> createListener(std::function<void()> callback)
    {
        return m_listeners.create(std::move(callback));
    }
    void removeListener(const std::shared_ptr<TkdDeviceSessionListener>& listener) { m_listeners.remove(listener); }

    static void __onDeviceSessionRevoked(UiContext& ctx, uint32_t sessionId);
    static void __onDeviceSessionsChanged(UiContext& ctx);

private:
    QString thisDeviceId() const;

    UiContext& m_ctx;
    tkd_dsl* m_handle;
    ListenerObjects<> m_listeners;
};

} // namespace TKD
