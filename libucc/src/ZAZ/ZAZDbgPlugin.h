#pragma once
// ZAZ::ZAZDbgPlugin: the debug console's "zaz_" commands: list and select a chat client, and
// print the state of its network side, resolvers, personas, users, groups, chats and contact
// priority table; invalidate a chat, reset the main resolver, force a token refresh.
// Thread: help and onCommand on the console connection's thread (plug-in lock held); the client
// set has its own lock; posted command tasks run on the client's network loop and UI thread.
#include "Protocols/AppDebug.h"
#include "RefObj.h"
#include "UCP/ChatID.h"
#include "ZAZ/DbgClient.h"

#include <functional>
#include <mutex>
#include <set>

namespace ZAZ {

class ZAZDbgPlugin : public Protocols::AppDebug::IPlugin {
public:
    using Args = Protocols::CmdlProtocol::Args;

    ZAZDbgPlugin();
    ~ZAZDbgPlugin() override;

    void help(ASIO::IOStream* stream) override;
    bool onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command, const Args& args) override;

    // Clients register while they exist, ordered by their address; the set holds no reference.
    void addClient(DbgClient* client);
    void removeClient(DbgClient* client);

    // The process's plug-in (its singleton slot), or null.
    static ZAZDbgPlugin* instance;
    // The client the commands act on (changed only by "zaz_select").
    static RefObj::Ptr<DbgClient>& selected();

    // The chat id forms of the commands: "P:hex:hex" and "G:hex:hex", "p:uid:uid" (a '+' part is
    // a phone number), 32 hex digits, or the 8-4-4-4-12 form; anything else gives zero.
    static UCP::ChatID parseChatId(Utils::StrSlice text);

private:
    void list(ASIO::IOStream* stream);
    void select(ASIO::IOStream* stream, const Args& args);
    void cupInfo(ASIO::IOStream* stream);
    // Posts task(client, text) to the selected client's network loop; the task ends the command
    // with end(text), from the network or the UI thread.
    using End = std::function<void(const std::string&)>;
    void runAsync(ASIO::IOStream* stream, std::function<void(DbgClient&, std::string&, const End&)> task);

    struct ByAddress {
        bool operator()(const DbgClient* a, const DbgClient* b) const
        {
            return std::less<const void*>()(a->address(), b->address());
        }
    };
    std::set<DbgClient*, ByAddress> m_clients;
    std::mutex m_lock;
};

} // namespace ZAZ
