#pragma once
// ZAZ::UI::ResolverDbg: what the debug console sees of one resolver; owned by the resolver.
// Thread: the network loop.
#include "ZAZ/DbgClient.h"

namespace ZAZ::UI {

class AChatInfo;
class Resolver;

class ResolverDbg : public ZAZ::DbgResolver {
public:
    explicit ResolverDbg(Resolver& resolver) noexcept : m_resolver(resolver) {}

    uint64_t ownerId() const override;
    void dump(std::string& text) override;
    void dumpSummary(std::string& text) override;
    void dumpUser(uint64_t user, std::string& text) override;
    void dumpGroup(uint64_t group, std::string& text) override;
    // The chat information of the key, valid until the next lookup on this resolver.
    ZAZ::DbgChatInfo* findChatInfo(const ZAZ::UserChatID& key) override;
    // Only a chat information this resolver found.
    void invalidateChat(ZAZ::DbgChatInfo* chat) override;
    void reset() override;

    // The chat information's description: its line, then its details.
    static void describe(const AChatInfo& info, std::string& text);

private:
    class FoundChat : public ZAZ::DbgChatInfo {
    public:
        void describe(std::string& text) const override;
        AChatInfo* info = nullptr;
    };

    Resolver& m_resolver;
    FoundChat m_found;
};

} // namespace ZAZ::UI
