#pragma once
// TallikRest::Contacts::ContactMessenger: one messenger entry of a contact; only its kind is kept.
#include "TallikRest/Json.h"

#include <optional>

namespace TallikRest::Contacts {

enum class ContactMessengerType { home, work, other };

struct ContactMessenger {
    std::optional<ContactMessengerType> type;

    // "type" is "home", "work" or "other" (else none); "identifier", "label" and "protocol" are
    // type-checked texts. Throws JsonTypeError for a wrong type.
    static ContactMessenger fromJson(const Json& map);
};

} // namespace TallikRest::Contacts
