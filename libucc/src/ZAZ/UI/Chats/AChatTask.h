#pragma once
// ZAZ::UI::AChatTask: a resolver task bound to one chat. On the network loop it takes the chat's
// info from the resolver and waits until it is resolved; its UI step finds the chat through the
// client and runs ui_exec4Chat there. Subclasses set the chat id in their constructors.
// Thread: the network loop, except ui_exec / ui_exec4Chat (the client's UI thread).
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Session/ResolvTask.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace ZAZ::UI {

class AChat;

class AChatTask : public ResolvTask {
public:
    explicit AChatTask(const char* name) noexcept : ResolvTask(name) {}
    ~AChatTask() override;

    // The resolver's info of the chat (kept when already set, logged).
    void requestObjects(Resolver& resolver) override;
    // Re-checks and publishes an unresolved info; an info marked for the in-sync check is
    // invalidated. True when the info is resolved.
    bool isReady(Resolver& resolver) override;
    // Finds the chat and runs ui_exec4Chat; a missing chat is logged.
    void ui_exec(NetClient& netClient, uint64_t ownerId) override;
    // "<name> for chat P:..:..@owner".
    std::string taskName() const override;
    virtual void ui_exec4Chat(NetClient& netClient, AChat& chat);

    const ZAZ::UserChatID& chatId() const noexcept { return m_chat; }
    AChatInfo* chatInfo() const noexcept { return m_info.get(); }

protected:
    // Bit 0 of the network-side client's options: events resolve the users they name.
    static bool resolvesUsers(Resolver& resolver);
    // The user's info resolved, or users are not resolved by request.
    static bool userReady(Resolver& resolver, uint64_t uid);
    // The base step, the chat touched with time (when not 0), the users' infos asked for when
    // events resolve users.
    void requestWithUsers(Resolver& resolver, uint64_t time, std::initializer_list<uint64_t> users);
    // The base condition and every user ready.
    bool readyWithUsers(Resolver& resolver, std::initializer_list<uint64_t> users);

    ZAZ::UserChatID m_chat;
    AChatInfo::Ptr m_info;
};

} // namespace ZAZ::UI
