#pragma once
// TKE::UI::UserSessionBase: what the engine core needs of the signed-in user session. The user
// session derives from it. Reference-counted; lives on the main window's UI thread.
#include "RefObj.h"
#include "Utils/StrSlice.h"

#include <string>

namespace TKE::UI {

class UserSessionBase : public RefObj {
public:
    using Ptr = RefObj::Ptr<UserSessionBase>;

    // Whether the session's UC client exists (UI thread).
    virtual bool hasClient() const = 0;
    // Opens the chat with the given user chat identifier (48 hex digits), UI thread.
    virtual void openChatByUCID(Utils::StrSlice ucid) = 0;
    // The own user's display name and e-mail address (empty when unknown).
    virtual std::string ownDisplayName() const = 0;
    virtual std::string ownEmail() const = 0;
};

} // namespace TKE::UI
