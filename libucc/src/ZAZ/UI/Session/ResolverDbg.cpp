#include "ZAZ/UI/Session/ResolverDbg.h"

#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

uint64_t ResolverDbg::ownerId() const
{
    return m_resolver.ownerId();
}

void ResolverDbg::dump(std::string& text)
{
    m_resolver.dump(text);
}

void ResolverDbg::dumpSummary(std::string& text)
{
    m_resolver.dumpSummary(text);
}

void ResolverDbg::dumpUser(uint64_t user, std::string& text)
{
    m_resolver.dumpUser(text, user);
}

void ResolverDbg::dumpGroup(uint64_t group, std::string& text)
{
    m_resolver.dumpGroup(text, group);
}

ZAZ::DbgChatInfo* ResolverDbg::findChatInfo(const ZAZ::UserChatID&)
{
    return nullptr;
}

void ResolverDbg::invalidateChat(ZAZ::DbgChatInfo*) {}

void ResolverDbg::reset()
{
    m_resolver.reset();
}

} // namespace ZAZ::UI
