/*
 * Builds the packet for each manager operation; the caller owns it until a request takes it.
 * Command numbers are not request codes: AddNumber has code 5 but goes out as command 6, and
 * NumberRestore has code 6 but goes out as command 7.
 */
#include "ZAZ/UI/Numbers/PNMRequests.h"

#include "UCP/PKT/PNMPacket.h"

namespace ZAZ::UI {

namespace {

// Packet commands; 5 is the available-numbers API request's.
enum Command : uint16_t { CmdLoad = 1, CmdUpdate = 2, CmdRelease = 3, CmdForce = 4, CmdAdd = 6, CmdRestore = 7 };

} // namespace

UCP::PKT::PNMPacket* PNMLoadRequest::makePacket()
{
    return new UCP::PKT::PNMPacket(CmdLoad, 0);
}

// Carries owner and name together, so a caller that changes just one has to pass the current value
// of the other.
UCP::PKT::PNMPacket* PNMNumberUpdateRequest::makePacket(uint64_t id, uint64_t ownerId, const std::string& name)
{
    auto* p = withId(CmdUpdate, id);
    p->addU64(KeyOwner, ownerId);
    p->addString(KeyName, Utils::StrSlice(name));
    return p;
}

UCP::PKT::PNMPacket* PNMNumberReleaseRequest::makePacket(uint64_t id)
{
    return withId(CmdRelease, id);
}

UCP::PKT::PNMPacket* PNMForceUpdateRequest::makePacket()
{
    return new UCP::PKT::PNMPacket(CmdForce, 0);
}

UCP::PKT::PNMPacket* PNMAddNumberRequest::makePacket(const std::string& number, uint64_t ownerId)
{
    auto* p = new UCP::PKT::PNMPacket(CmdAdd, static_cast<uint32_t>(number.size()) + 20);
    // Here the number entry is plain text, while in a reply the same key opens a group.
    p->addString(KeyNumber, Utils::StrSlice(number));
    p->addU64(KeyOwner, ownerId);
    return p;
}

UCP::PKT::PNMPacket* PNMNumberRestoreRequest::makePacket(uint64_t id)
{
    return withId(CmdRestore, id);
}

} // namespace ZAZ::UI
