#include "ZAZ/ContactStatus.h"

#include "Utils/Format.h"

namespace ZAZ {

namespace {

struct TypeInfo {
    const char* name;
    uint32_t priority;
};

const TypeInfo kTypes[] = {{"", 50}, {"chat", 70}, {"away", 30}, {"xa", 20}, {"dnd", 90}};

bool known(uint32_t type)
{
    return type >= ContactStatus::Online && type <= ContactStatus::DoNotDisturb;
}

} // namespace

ContactStatus::ContactStatus(uint32_t statusType, std::string statusText) : text(std::move(statusText))
{
    setType(statusType);
    priority = known(statusType) ? kTypes[statusType - 1].priority : 50;
}

void ContactStatus::setType(uint32_t statusType)
{
    type = statusType;
    if (known(statusType)) {
        typeName = kTypes[statusType - 1].name;
    } else {
        typeName = Utils::format("S%i", static_cast<int>(statusType));
        priority = 50;
    }
}

ContactStatus& ContactStatus::offline()
{
    // Never destroyed: statuses handed out by reference may outlive static destruction.
    static ContactStatus* status = new ContactStatus();
    return *status;
}

namespace {
// Built at start-up, before any session runs.
[[maybe_unused]] ContactStatus& s_offline = ContactStatus::offline();
} // namespace

} // namespace ZAZ
