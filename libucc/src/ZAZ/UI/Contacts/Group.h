#pragma once
// ZAZ::UI::Group: one roster group of a persona: its id, its owner and the contact that stands for
// it (its user-info record carries the group id), with the info-request marks the users list keeps.
// Counted; the persona's UI thread.
#include "RefObj.h"
#include "ZAZ/UI/Contacts/AContact.h"

#include <cstdint>

namespace ZAZ::UI {

class BasePersona;
class NetClient;

class Group : public RefObj {
public:
    using Ptr = RefObj::Ptr<Group>;

    // The contact comes from the persona's contact list, else a plain contact of the persona.
    Group(uint64_t id, NetClient* client, BasePersona* persona);
    ~Group() override;

    const uint64_t id;
    uint64_t owner = 0;
    AContact::Ptr contact;
    bool infoLoaded = false;
    bool infoAllowed = false;
    bool requested = false;
    uint32_t retryAt = 0;
};

} // namespace ZAZ::UI
