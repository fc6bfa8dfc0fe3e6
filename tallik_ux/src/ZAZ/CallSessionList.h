#pragma once
// ZAZ::CallSessionList: what the users list needs of the call-session list of the calls bridge: it
// hands every changed user on to its call sessions, so that peers shown in calls follow the user's
// data. Counted; called on the main window's UI thread.
#include "RefObj.h"

namespace ZAZ::UI {
class AUser;
}

namespace ZAZ {

class CallSessionList : public RefObj {
public:
    using Ptr = RefObj::Ptr<CallSessionList>;

    virtual void updateUser(ZAZ::UI::AUser* user) = 0;
};

} // namespace ZAZ
