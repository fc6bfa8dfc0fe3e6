#pragma once
// TKD::Call::UxCSListUsers: what the main persona's users list holds of the call list the UI
// registered (tkd_zaz_cli_setCSList): each changed user goes to that list's onUserChanged. Holds
// the list counted; main window's UI thread.
#include "TKD/Call/UxCSList.h"
#include "ZAZ/CallSessionList.h"

namespace TKD::Call {

class UxCSListUsers : public ZAZ::CallSessionList {
public:
    explicit UxCSListUsers(UxCSList* list) : m_list(list) {}

    void updateUser(ZAZ::UI::AUser* user) override
    {
        if (m_list) m_list->onUserChanged(user);
    }

private:
    RefObj::Ptr<UxCSList> m_list;
};

} // namespace TKD::Call
