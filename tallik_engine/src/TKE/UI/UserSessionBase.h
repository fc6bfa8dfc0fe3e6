#pragma once
// TKE::UI::UserSessionBase: what the engine core needs of the signed-in user session. The user
// session derives from it. Reference-counted; lives on the main window's UI thread.
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>

namespace TKE::UI {

class UserSessionBase : public RefObj {
public:
    using Ptr = RefObj::Ptr<UserSessionBase>;

    // The own user as a call's caller: user id, own number and avatar (empty when unknown).
    struct OwnProfile {
        uint64_t uid = 0;
        std::string number;
        std::string avatar;
    };

    // Whether the session's UC client exists (UI thread).
    virtual bool hasClient() const = 0;
    // Opens the chat with the given user chat identifier, UI thread.
    virtual void openChatByUCID(const ZAZ::UserChatID& ucid) = 0;
    // Opens a persona's chat, made on demand when onDemand is set (UI thread); the base does nothing.
    virtual void openChat(const ZAZ::UserChatID& /*chat*/, bool /*onDemand*/) {}
    // Opens the private chat with a peer (UI thread); the base does nothing.
    virtual void openPrivateChat(uint64_t /*peerId*/) {}
    // The own user's display name and e-mail address (empty when unknown).
    virtual std::string ownDisplayName() const = 0;
    virtual std::string ownEmail() const = 0;
    // UI thread; the base knows nothing of the user.
    virtual OwnProfile ownProfile() const { return {}; }
    // The signed-in subscription's id, fixed at the session's start (0 before it).
    virtual uint64_t uid() const noexcept { return 0; }
};

} // namespace TKE::UI
