#pragma once
// Tallik::Login::SignupInfo: what the sign-up form hands over: the name as typed, the bio, the
// chosen picture file and whether others may find the account by name (always).
#include <QString>

#include <optional>

namespace Tallik::Login {

struct SignupInfo {
    QString name;
    QString bio;
    std::optional<QString> picture;
    bool searchable = true;
};

} // namespace Tallik::Login
