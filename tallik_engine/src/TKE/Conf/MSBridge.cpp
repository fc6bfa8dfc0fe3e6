#include "TKE/Conf/MSBridge.h"

#include "Log/Log.h"

namespace TKE::Conf {

MSBridge::MSBridge(UIQueue* queue, bool passive) : m_queue(queue), m_passive(passive)
{
    LOG_MA1("TKE::UI::MSBridge[%p]::MSBridge()", static_cast<void*>(this));
}

MSBridge::~MSBridge()
{
    LOG_MA1("TKE::UI::MSBridge[%p]::~MSBridge()", static_cast<void*>(this));
}

void MSBridge::applyState(State state)
{
    m_state = std::move(state);
    onStateChanged();
}

const std::string* MSBridge::nameOf(const std::vector<DeviceEntry>& list, const std::string& id)
{
    for (const DeviceEntry& e : list)
        if (e.id == id) return &e.name;
    return nullptr;
}

} // namespace TKE::Conf
