#pragma once
// TKE::UI::DeviceSessionList: the device sessions of the signed-in account, in the service's
// order; loaded from GET "/sessions" and kept in step with removals. Reference-counted; lives on
// the main window's UI thread (the load result and the removals arrive on the main UI queue).
#include "RefObj.h"
#include "TKE/REST/DeviceSessions.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace TKE::UI {

class DeviceSessionList : public RefObj {
public:
    using Ptr = RefObj::Ptr<DeviceSessionList>;
    DeviceSessionList() = default;
    ~DeviceSessionList() override = default;

    virtual void onSessionRemoved(uint32_t /*id*/) {}
    virtual void onChanged() {}

    // Starts a load (bearer GET "/sessions", 3 retries); the result arrives on the main UI queue.
    void load();
    // The load result: error null and the received sessions, or an error (the list stays).
    void onLoaded(const REST::ErrorInfo* error, const std::vector<REST::DeviceSession>* received);
    int32_t findPos(uint32_t id) const;
    int32_t findDevicePos(std::string_view deviceId) const;
    void removeSession(uint32_t id);

    std::vector<REST::DeviceSession> sessions;
};

} // namespace TKE::UI
