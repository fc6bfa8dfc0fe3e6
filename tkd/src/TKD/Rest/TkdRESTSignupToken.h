#pragma once
// TKD::Rest::TkdRESTSignupToken: the token a code verification of a new account yields; its text
// travels as the sign-up's signature.
#include <QString>

#include <cstdint>

namespace TKD::Rest {

struct TkdRESTSignupToken {
    QString token;
    uint64_t timestamp = 0;
    bool operator==(const TkdRESTSignupToken&) const = default;
};

} // namespace TKD::Rest
