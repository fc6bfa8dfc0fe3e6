#pragma once
// TKL::AccessControl::AccessControlSummary: who may reach a subscription by which means, as ten
// policy words kept as given ("allow", "deny", "contacts", …).
#include "TallikRest/Json.h"

#include <QString>

namespace TKL::AccessControl {

struct AccessControlSummary {
    QString bioAndIm = "deny";
    QString phonenumber = "deny";
    QString audio = "deny";
    QString video = "deny";
    QString message = "deny";
    QString meeting = "deny";
    QString group = "deny";
    QString spamLikely = "allow";
    QString restriction = "allow";
    QString findByName = "deny";

    static AccessControlSummary fromJson(const TallikRest::Json& json);
    TallikRest::Json toJson() const;
    AccessControlSummary clone() const { return *this; }
    bool equals(const AccessControlSummary& other) const { return *this == other; }
    bool operator==(const AccessControlSummary&) const = default;
};

} // namespace TKL::AccessControl
