#include "TKD/UxDeviceSessionList.h"

#include "Log/Log.h"

namespace TKD {

UxDeviceSessionList::UxDeviceSessionList()
{
    LOG_MA1("TKD::UxDeviceSessionList[%p]::UxDeviceSessionList()", static_cast<void*>(this));
}

UxDeviceSessionList::~UxDeviceSessionList()
{
    LOG_MA1("TKD::UxDeviceSessionList[%p]::~UxDeviceSessionList()", static_cast<void*>(this));
}

void UxDeviceSessionList::onSessionRemoved(uint32_t id)
{
    if (m_link.onDeviceSessionRevoked) m_link.onDeviceSessionRevoked(id);
}

void UxDeviceSessionList::onChanged()
{
    if (m_link.onDeviceSessionsChanged) m_link.onDeviceSessionsChanged();
}

} // namespace TKD
