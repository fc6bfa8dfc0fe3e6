#include "ZAZ/UI/Chats/AGuest.h"

#include "Log/Log.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"

namespace ZAZ::UI {

AGuest::AGuest(AGuestInfo* info) : m_info(info), m_number(info ? guestNumberOf(info->guestId) : 0)
{
    s_live.fetch_add(1, std::memory_order_acq_rel);
    LOG_MA1("ZAZ::UI::AGuest[%p]::AGuest(%p)", static_cast<void*>(this), static_cast<void*>(info));
}

AGuest::~AGuest()
{
    LOG_MA1("ZAZ::UI::AGuest[%p]::~AGuest()", static_cast<void*>(this));
    s_live.fetch_sub(1, std::memory_order_acq_rel);
}

void AGuest::setInfo(AGuestInfo* info)
{
    m_info.reset(info);
}

uint32_t AGuest::guestNumberOf(const std::string& id) noexcept
{
    uint32_t v = 0;
    for (char c : id) v = v * 10u + static_cast<uint32_t>(static_cast<int32_t>(c) - '0');
    return v;
}

uint64_t AGuest::userId() const
{
    return m_info ? m_info->userId : 0;
}

} // namespace ZAZ::UI
