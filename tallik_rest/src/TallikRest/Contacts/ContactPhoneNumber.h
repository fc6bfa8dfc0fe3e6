#pragma once
// TallikRest::Contacts::ContactPhoneNumber: one phone number of a contact; every key optional.
#include "TallikRest/Json.h"

#include <QString>

#include <optional>

namespace TallikRest::Contacts {

struct ContactPhoneNumber {
    std::optional<QString> e164PhoneNumber;
    std::optional<QString> phoneNumber;
    std::optional<QString> type;

    // Also type-checks the keys it does not keep; throws JsonTypeError for a wrong type.
    static ContactPhoneNumber fromJson(const Json& map);
};

} // namespace TallikRest::Contacts
