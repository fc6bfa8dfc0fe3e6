#pragma once
// ZAZ::UI::UCPResolveRequest: the one request with which a resolver asks for the users and chats it
// does not know yet; reads the reply into user and chat entries and tells the resolver. Its readers
// also serve profile pushes. Thread: the network loop.
#include "RefObj.h"
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/ChatEntry.h"
#include "ZAZ/UI/Contacts/UserEntry.h"
#include "ZAZ/UI/Session/ZAZRequest.h"

#include <cstdint>
#include <optional>

namespace UCP::PKT {
class KVCursor;
}

namespace ZAZ::UI {

class DefaultResolver;

class UCPResolveRequest : public ZAZRequest {
public:
    explicit UCPResolveRequest(DefaultResolver* resolver);
    ~UCPResolveRequest() override;

    void addUser(uint64_t uid);
    void addChat(const ZAZ::UserChatID& chat);
    // Entries added so far.
    uint32_t count() const noexcept { return m_count; }

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onError(ZAZ::ProgressStatus* result) override;

    // Read one group up to (and past) its closing key. Throw Exception on malformed input.
    static UserEntry readUser(UCP::PKT::KVCursor& cursor);
    struct ChatRead {
        ChatEntry entry;
        uint64_t activity = 0;
    };
    // Nothing for a group without chat id. Guests need the resolver (none: they are skipped).
    static std::optional<ChatRead> readChat(UCP::PKT::KVCursor& cursor, uint64_t defaultOwner,
                                            DefaultResolver* resolver);
    // A strict unsigned decimal without overflow; nothing otherwise.
    static std::optional<uint64_t> parseHubId(const uint8_t* bytes, uint32_t size);

private:
    RefObj::Ptr<DefaultResolver> m_resolver;
    uint32_t m_count = 0;
};

} // namespace ZAZ::UI
