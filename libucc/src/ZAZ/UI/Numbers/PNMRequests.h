#pragma once
// ZAZ::UI phone-number manager requests: one class per request code, named as the client names
// the request, with the packet of its command. PNMRequest::create makes the one of a code.
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Numbers/PNMRequest.h"

#include <cstdint>
#include <string>

namespace ZAZ::UI {

// The request of code Code, named as nameOf gives it.
template <uint32_t Code>
class PNMCodeRequest : public PNMRequest {
public:
    static constexpr uint32_t kCode = Code;

    // Takes the packet.
    PNMCodeRequest(NetClient* netClient, uint32_t channel, UCP::PKT::PNMPacket* packet)
        : PNMRequest(nameOf(Code), netClient, channel, Code, packet)
    {}
};

// Command 1, no entries.
class PNMLoadRequest final : public PNMCodeRequest<APhoneNumberManager::Load> {
public:
    using PNMCodeRequest::PNMCodeRequest;
    static UCP::PKT::PNMPacket* makePacket();
};

// Command 2: 26 id, 65 owner id, 3 name.
class PNMNumberUpdateRequest final : public PNMCodeRequest<APhoneNumberManager::NumberUpdate> {
public:
    using PNMCodeRequest::PNMCodeRequest;
    static UCP::PKT::PNMPacket* makePacket(uint64_t id, uint64_t ownerId, const std::string& name);
};

// Command 3: 26 id.
class PNMNumberReleaseRequest final : public PNMCodeRequest<APhoneNumberManager::NumberRelease> {
public:
    using PNMCodeRequest::PNMCodeRequest;
    static UCP::PKT::PNMPacket* makePacket(uint64_t id);
};

// Command 4, no entries: the service rebuilds the list.
class PNMForceUpdateRequest final : public PNMCodeRequest<APhoneNumberManager::ForceUpdate> {
public:
    using PNMCodeRequest::PNMCodeRequest;
    static UCP::PKT::PNMPacket* makePacket();
};

// Command 6: 71 the number, 65 the owner (the own user id, or 0).
class PNMAddNumberRequest final : public PNMCodeRequest<APhoneNumberManager::AddNumber> {
public:
    using PNMCodeRequest::PNMCodeRequest;
    static UCP::PKT::PNMPacket* makePacket(const std::string& number, uint64_t ownerId);
};

// Command 7: 26 id.
class PNMNumberRestoreRequest final : public PNMCodeRequest<APhoneNumberManager::NumberRestore> {
public:
    using PNMCodeRequest::PNMCodeRequest;
    static UCP::PKT::PNMPacket* makePacket(uint64_t id);
};

} // namespace ZAZ::UI
