#pragma once
// TallikRest::Contacts::ContactMessenger: one messenger entry of a contact; only its kind is kept.
#include "TKD/Zaz/ZazContactInfo.h"
#include "TallikRest/Json.h"

#include <optional>
#include <vector>

namespace TallikRest::Contacts {

enum class ContactMessengerType { home, work, other };

struct ContactMessenger {
    std::optional<ContactMessengerType> type;

    // "type" is "home", "work" or "other" (else none); "identifier", "label" and "protocol" are
    // type-checked texts. Throws JsonTypeError for a wrong type.
    static ContactMessenger fromJson(const Json& map);
    // The "messengers" list a request sends for social ids, in order: {"protocol", "type": "home",
    // "label": "", "identifier"} each.
    static Json listOf(const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds);
};

} // namespace TallikRest::Contacts
