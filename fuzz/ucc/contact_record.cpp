// Arbitrary entry bytes through the contact-record reader (with its phone-number and social-id
// groups) and the group-info reply reader. Exceptions are the expected refusals of malformed
// entries; anything else (a crash, a read past the bytes) is a fault.
#include "FuzzLog.h"
#include "Exception.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/ObjectInfo.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Contacts/ZAZGroupInfoRequest.h"

#include <cstdint>
#include <cstring>

namespace {
volatile uint64_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size > 1 << 16) return 0;
    const auto n = static_cast<uint32_t>(size);
    try {
        UCP::PKT::KVCursor c(data, n);
        auto record = ZAZ::UI::ContactInfo::Ptr::adopt(new ZAZ::UI::ContactInfo());
        record->read(c, true);
        g_sink = g_sink + record->phoneNumbers.size() + record->socialIds.size() + record->userId;
    } catch (const Exception&) {}
    try {
        // The same bytes as a group-info reply body.
        const uint32_t length = n + 48;
        const uint32_t type = UCP::PKT::ObjectInfo::kType;
        uint8_t header[16] = {};
        std::memcpy(header, &length, 4);
        std::memcpy(header + 8, &type, 4);
        auto packet = UCP::PKT::Ptr<UCP::PKT::BasePacket>::adopt(UCP::PKT::ObjectInfo::create(header));
        std::memcpy(packet->data() + 48, data, n);
        ZAZ::UI::ContactInfo record;
        uint64_t owner = 0;
        bool hasOwner = false;
        ZAZ::UI::ZAZGroupInfoRequest::readReply(static_cast<const UCP::PKT::KVPacket&>(*packet), record, owner,
                                                hasOwner);
        g_sink = g_sink + owner + record.userId;
    } catch (const Exception&) {}
    return 0;
}
