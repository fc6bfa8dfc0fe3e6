#pragma once
// ZAZ::UxPersona2: a persona of the conference window's second client: only a users list and a
// contacts list fed by the main client's mirrored replies, both with the second client's id.
// Counted; the conference window's UI thread.
#include "ZAZ/UI/Session/BasePersona.h"

namespace ZAZ {

class UxPersona2 : public ZAZ::UI::BasePersona {
public:
    UxPersona2(ZAZ::UI::NetClient* client, uint64_t uid, uint32_t clientId);
    ~UxPersona2() override;

    ZAZ::UI::AUsersList* createUsersList() override;
    ZAZ::UI::AContactsList* createContactsList() override;
};

} // namespace ZAZ
