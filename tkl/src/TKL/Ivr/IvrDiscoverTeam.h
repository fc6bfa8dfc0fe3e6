#pragma once
// TKL::Ivr::IvrDiscoverTeam: a group's company directory, sorted by full name (code-unit order).
#include "TKL/Ivr/DiscoveredAttendee.h"
#include "TallikRest/Json.h"

#include <vector>

namespace TKL::Ivr {

struct IvrDiscoverTeam {
    std::vector<DiscoveredAttendee> attendees;

    // "subscriptions" (optional): each with a text "id" (required), "avatar_url", "first_name",
    // "last_name"; throws for a missing id or a member of another type.
    static IvrDiscoverTeam fromJson(const TallikRest::Json& answer);
    // The attendees whose lower-case full name contains the lower-case text, in directory order;
    // the whole list for an empty text.
    std::vector<DiscoveredAttendee> filter(const QString& text) const;
};

} // namespace TKL::Ivr
