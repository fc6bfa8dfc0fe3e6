#pragma once
// TallikRest::Contacts::Contact: one entry of a contact list of the web API, with its avatar,
// phone numbers and the embedded account subscription. A plain value, not changed once read.
#include "TallikRest/Contacts/AccountAvatar.h"
#include "TallikRest/Contacts/AccountSubscription.h"
#include "TallikRest/Contacts/ContactPhoneNumber.h"
#include "TallikRest/Contacts/ServerApiPaginalResponse.h"
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace TallikRest::Contacts {

struct Contact {
    // User ids from 2^56 on are bare telephone numbers.
    static constexpr int64_t kNumberUserIds = int64_t(1) << 56;

    QString id;
    AccountAvatar avatar;
    std::optional<QString> displayName;
    std::vector<ContactPhoneNumber> phoneNumbers;
    std::optional<AccountSubscription> subscription;

    // Throws JsonTypeError when "id" or "avatar" is missing or a key has the wrong type. A
    // messenger or phone number that does not parse is logged to log and left out.
    static Contact fromJson(const Json& map, const ElementLog& log = {});

    // The subscription's id in decimal; 0 without a subscription or for an id that does not parse.
    int64_t userId() const;
    // A service user, not a bare telephone number.
    bool isTallik() const;
    // The subscription's name, else displayName, else the first phone number given, else "".
    QString getDisplayName() const;
};

} // namespace TallikRest::Contacts
