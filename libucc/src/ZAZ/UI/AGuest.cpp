#include "ZAZ/UI/AGuest.h"

#include "ZAZ/UI/AGuestInfo.h"

namespace ZAZ::UI {

AGuest::AGuest(AGuestInfo* info) : m_info(info) {}

AGuest::~AGuest() = default;

void AGuest::setInfo(AGuestInfo* info)
{
    m_info = RefObj::Ptr<AGuestInfo>(info);
}

uint32_t AGuest::guestNumberOf(const std::string&) noexcept
{
    return 0;
}

uint64_t AGuest::userId() const
{
    return m_info ? m_info->userId : 0;
}

} // namespace ZAZ::UI
