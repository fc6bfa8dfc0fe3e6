#include "TKE/UI/DeviceSessionList.h"

#include "Log/Log.h"
#include "TKE/REST/DeviceSessionsLoader.h"

namespace TKE::UI {

void DeviceSessionList::load()
{
    Ptr self(this);
    auto loader = makeRef<REST::DeviceSessionsLoader>([self](const REST::ErrorInfo* error,
                                                             const std::vector<REST::DeviceSession>* received) {
        self->onLoaded(error, received);
    });
    loader->load();
}

void DeviceSessionList::onLoaded(const REST::ErrorInfo* error, const std::vector<REST::DeviceSession>* received)
{
    if (error || !received) {
        LOG_FLT("TKE::DeviceSessionList failed to load sessions");
        return;
    }
    LOG_EVT("TKE::DeviceSessionList received %u sessions", static_cast<uint32_t>(received->size()));
    sessions = *received;
    onChanged();
}

int32_t DeviceSessionList::findPos(uint32_t id) const
{
    for (size_t i = 0; i < sessions.size(); ++i)
        if (sessions[i].id == id) return static_cast<int32_t>(i);
    return -1;
}

int32_t DeviceSessionList::findDevicePos(std::string_view deviceId) const
{
    for (size_t i = 0; i < sessions.size(); ++i)
        if (sessions[i].deviceId == deviceId) return static_cast<int32_t>(i);
    return -1;
}

void DeviceSessionList::removeSession(uint32_t id)
{
    int32_t pos = findPos(id);
    if (pos < 0) {
        LOG_WRN("Device session %u not found (%i)", id, pos);
        return;
    }
    sessions.erase(sessions.begin() + pos);
    onSessionRemoved(id);
    onChanged();
}

} // namespace TKE::UI
