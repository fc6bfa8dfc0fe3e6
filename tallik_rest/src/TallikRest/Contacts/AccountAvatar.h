#pragma once
// TallikRest::Contacts::AccountAvatar: the avatar of an account or contact; every key optional.
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace TallikRest::Contacts {

struct AccountAvatar {
    std::optional<QString> background;
    std::optional<QString> displayName;
    std::optional<int64_t> halignment;
    std::optional<QString> url;
    std::optional<int64_t> valignment;

    // Throws JsonTypeError for a value of the wrong type.
    static AccountAvatar fromJson(const Json& map);
    // Exactly the set fields: background, display_name, halignment, url, valignment.
    Json toJson() const;

    bool operator==(const AccountAvatar&) const = default;
};

} // namespace TallikRest::Contacts
