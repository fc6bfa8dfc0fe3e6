#include "ZAZ/UI/AMember.h"

#include "ZAZ/UI/AUser.h"

namespace ZAZ::UI {

AMember::AMember(AUser* user) : m_user(user) {}

AMember::~AMember() = default;

bool AMember::setTyping(uint32_t deadline)
{
    const bool was = typingDeadline != 0;
    typingDeadline = deadline;
    return !was;
}

bool AMember::stopTypingIfExpired(uint32_t)
{
    return false;
}

bool AMember::takeLRM(AMessage*, AChat&)
{
    return false;
}

void AMember::placeLRM(AChat&) {}
void AMember::tryMoveLRMDown(AChat&) {}
void AMember::moveLRMFrom(AMessage*, AChat&) {}

bool AMember::updateUpload(const UploadInfo&)
{
    return false;
}

void AMember::removeUpload(size_t) {}

uint64_t AMember::userId() const
{
    return 0;
}

void AMember::UploadInfo::read(const JSON::Object&, uint32_t) {}

int32_t AMember::UploadInfo::statusOf(const std::string&) noexcept
{
    return Unknown;
}

} // namespace ZAZ::UI
