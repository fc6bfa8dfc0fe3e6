#pragma once
// ZAZ::ContactStatus: the presence of one location (client) of a contact, or the own status:
// a type with its name, a priority for choosing among locations, a free text and a value carried
// through the ClientStatus packet. Immutable once handed to the listener.
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class ContactStatus : public RefObj {
public:
    enum Type : uint32_t { Online = 1, Chat = 2, Away = 3, ExtendedAway = 4, DoNotDisturb = 5 };

    // Type 0, priority 0, empty texts.
    ContactStatus() noexcept = default;
    // Type, its name and its default priority; extra value 0.
    ContactStatus(uint32_t type, std::string text);

    // The type and its name; the priority changes only for a type outside 1 to 5 (to 50).
    void setType(uint32_t type);

    // The status of a contact without any location (type 0, priority 0); never changed.
    static ContactStatus& offline();

    uint32_t priority = 0;
    uint32_t type = 0;
    std::string typeName;
    std::string text;
    uint32_t extraValue = 0;
};

} // namespace ZAZ
