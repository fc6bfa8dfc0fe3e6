#pragma once
// TKD::Rest::TkdRESTName: a full name split into first and last name.
#include <QString>

namespace TKD::Rest {

struct TkdRESTName {
    QString firstName;
    QString lastName;

    // The first word, and the trimmed rest after the first white space.
    static TkdRESTName split(const QString& fullName);
    bool operator==(const TkdRESTName&) const = default;
};

} // namespace TKD::Rest
