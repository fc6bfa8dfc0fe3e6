#pragma once
// ZAZ::UI::ZAZLoadContactsRequest ("LoadContacts"): loads the contacts of a roster group (contact
// command 3 with the group id) for a group contact source. The records of every reply are collected;
// the last reply hands them to the source on its UI side while it is attached. Holds the source.
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Session/ZAZRequest.h"

#include <memory>
#include <vector>

namespace UCP::PKT {
class ContactCmd;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

class GroupContactsSource;

class ZAZLoadContactsRequest : public ZAZRequest {
public:
    using Records = std::vector<RefObj::Ptr<ContactInfo>>;

    // The header's top byte carries the protocol channel of the source's persona, when it has one.
    explicit ZAZLoadContactsRequest(GroupContactsSource* source);
    ~ZAZLoadContactsRequest() override;

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    // An error reply is only logged; a request the session refused ("Command aborted") ends silently.
    void onErrorPacket(UCP::PKT::KVPacket* packet) override;

    // protocolChannel: none above 0xFF.
    static UCP::PKT::ContactCmd* makePacket(uint64_t groupId, uint32_t protocolChannel);
    // The key 93 records of a reply, appended; other entries are logged with skipText (one %08X).
    // Throws on a malformed entry.
    static void readRecords(const UCP::PKT::KVPacket& packet, Records& out, const char* skipText);

private:
    RefObj::Ptr<GroupContactsSource> m_source;
    std::shared_ptr<Records> m_records;
};

} // namespace ZAZ::UI
