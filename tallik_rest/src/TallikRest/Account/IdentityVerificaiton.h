#pragma once
// TallikRest::Account::IdentityVerificaiton: one identity verification of the user (the name is
// spelt so), as the web API's "verifications" list holds it.
#include "TallikRest/Json.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace TallikRest::Account {

struct IdentityVerificaiton {
    int64_t id = -1;
    QString fullName;
    bool isAutomatic = false;
    bool isVerified = false;

    // Throws JsonTypeError when the element or its "document" is no object or a key has the
    // wrong type.
    static IdentityVerificaiton fromJson(const Json& element);
    // The answer's "verifications" (absent: none); one element that does not fit fails the list.
    static std::vector<IdentityVerificaiton> listFromJson(const Json& answer);
};

} // namespace TallikRest::Account
