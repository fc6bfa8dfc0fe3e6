/*
 * Answers debug console queries by forwarding them to the client behind an atomic pointer, which
 * detach() can set to null at any moment. Every method here loads that pointer once into a local
 * and tests the local, so a link cut halfway through cannot turn a passed test into a null
 * dereference. Once the link is cut, numbers come back as 0, lookups as null, false or an empty
 * list, and posts and dumps do nothing.
 */
#include "ZAZ/UI/Session/NetClientDbg.h"

#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/CntUserPriorityManager.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"
#include "ZAZ/UI/Session/ResolverDbg.h"

namespace ZAZ::UI {

uint32_t NetClientDbg::id() const
{
    NetClient* nc = netClient();
    return nc ? nc->seq() : 0;
}

uint64_t NetClientDbg::signedInUser() const
{
    NetClient* nc = netClient();
    return nc ? nc->ownUid() : 0;
}

void NetClientDbg::postToNetwork(std::function<void()> task)
{
    // Without a client the task is dropped and the caller is not told, so nothing may depend on
    // the task having run.
    if (NetClient* nc = netClient()) nc->postToIO(std::move(task));
}

uint32_t NetClientDbg::cupEntryCount()
{
    NetClient* nc = netClient();
    // A result of 0 can mean no client, no priority manager or an empty manager; the caller cannot
    // tell them apart.
    return nc && nc->priorityManager() ? static_cast<uint32_t>(nc->priorityManager()->size()) : 0;
}

void NetClientDbg::cupDump(std::string& text)
{
    NetClient* nc = netClient();
    if (nc && nc->priorityManager()) nc->priorityManager()->dump(text);
}

void NetClientDbg::dump(std::string& text)
{
    if (NetClient* nc = netClient()) nc->dump(text);
}

bool NetClientDbg::hasUIClient() const
{
    NetClient* nc = netClient();
    return nc && nc->isAlive();
}

std::vector<ZAZ::DbgResolver*> NetClientDbg::resolvers()
{
    std::vector<ZAZ::DbgResolver*> out;
    if (NetClient* nc = netClient())
        for (Resolver* r : nc->resolverList()) out.push_back(&r->dbg());
    return out;
}

ZAZ::DbgResolver* NetClientDbg::needResolver(uint64_t persona)
{
    NetClient* nc = netClient();
    Resolver* r = nc ? nc->needResolver(persona) : nullptr;
    return r ? &r->dbg() : nullptr;
}

void NetClientDbg::forceTokenRefresh()
{
    if (NetClient* nc = netClient()) nc->forceTokenRefresh();
}

void NetClientDbg::postToUI(std::function<void()> task)
{
    if (NetClient* nc = netClient()) nc->postToUI(0, std::move(task));
}

bool NetClientDbg::dumpUIClient(std::string& text)
{
    NetClient* nc = netClient();
    AClient* client = nc ? nc->client() : nullptr;
    // False means nothing was appended to text, so the caller can tell a missing client from an
    // empty dump.
    if (!client) return false;
    client->dump(text);
    return true;
}

bool NetClientDbg::dumpPersona(uint64_t persona, std::string& text)
{
    NetClient* nc = netClient();
    AClient* client = nc ? nc->client() : nullptr;
    APersona* p = client ? client->findPersona(persona) : nullptr;
    if (!p) return false;
    p->dump(text);
    return true;
}

bool NetClientDbg::describeUIChat(const ZAZ::UserChatID& key, std::string& text)
{
    NetClient* nc = netClient();
    AClient* client = nc ? nc->client() : nullptr;
    AChat* chat = client ? client->findChat(key) : nullptr;
    AChatInfo* info = chat ? chat->chatInfo() : nullptr;
    // Any broken link in the chain from client to chat info ends here, with text left as it was.
    if (!info) return false;
    ResolverDbg::describe(*info, text);
    return true;
}

} // namespace ZAZ::UI
