#pragma once
// ZAZ::UI::ResolverDbg: what the debug console sees of one resolver; owned by the resolver.
// Thread: the network loop.
#include "ZAZ/DbgClient.h"

namespace ZAZ::UI {

class Resolver;

class ResolverDbg : public ZAZ::DbgResolver {
public:
    explicit ResolverDbg(Resolver& resolver) noexcept : m_resolver(resolver) {}

    uint64_t ownerId() const override;
    void dump(std::string& text) override;
    void dumpSummary(std::string& text) override;
    void dumpUser(uint64_t user, std::string& text) override;
    void dumpGroup(uint64_t group, std::string& text) override;
    // Chat infos describe themselves with the chats stage; none until then.
    ZAZ::DbgChatInfo* findChatInfo(const ZAZ::UserChatID& key) override;
    void invalidateChat(ZAZ::DbgChatInfo* chat) override;
    void reset() override;

private:
    Resolver& m_resolver;
};

} // namespace ZAZ::UI
