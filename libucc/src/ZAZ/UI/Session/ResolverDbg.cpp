#include "ZAZ/UI/Session/ResolverDbg.h"

#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <string>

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

ZAZ::DbgChatInfo* ResolverDbg::findChatInfo(const ZAZ::UserChatID& key)
{
    m_found.info = m_resolver.findChatInfo(key);
    return m_found.info ? &m_found : nullptr;
}

void ResolverDbg::invalidateChat(ZAZ::DbgChatInfo* chat)
{
    if (chat == &m_found && m_found.info) m_resolver.invalidateChat(m_found.info);
}

void ResolverDbg::describe(const AChatInfo& info, std::string& text)
{
    info.dumpDetails(text);
}

void ResolverDbg::FoundChat::describe(std::string& text) const
{
    if (info) ResolverDbg::describe(*info, text);
}

void ResolverDbg::reset()
{
    m_resolver.reset();
}

} // namespace ZAZ::UI
