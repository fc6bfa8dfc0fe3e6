/*
 * Turns a directory answer into a list sorted once, on reading, so that filtering is a plain scan
 * that keeps the order.
 */
#include "TKL/Ivr/IvrDiscoverTeam.h"

#include "TKL/Ivr/IvrJson.h"

#include <algorithm>

namespace TKL::Ivr {

using TallikRest::Json;

IvrDiscoverTeam IvrDiscoverTeam::fromJson(const Json& answer)
{
    IvrDiscoverTeam team;
    if (const Json* list = IvrJson::array(answer, "subscriptions"))
        for (const Json& s : *list) {
            if (!s.is_object()) throw TallikRest::JsonTypeError("a directory entry is not an object");
            DiscoveredAttendee a;
            a.id = IvrJson::requiredText(s, "id");
            a.avatarUrl = TallikRest::JsonRead::text(s, "avatar_url");
            // A missing first or last name reads as empty text but the space stays, so "Ann" alone
            // becomes "Ann " and is sorted and matched with it.
            a.fullName = IvrJson::text(s, "first_name") + ' ' + IvrJson::text(s, "last_name");
            team.attendees.push_back(std::move(a));
        }
    // Stable, so people with equal names keep the answer's order; upper case sorts before lower
    // case, "Zoe" before "adam".
    std::stable_sort(team.attendees.begin(), team.attendees.end(),
                     [](const DiscoveredAttendee& a, const DiscoveredAttendee& b) {
                         return QString::compare(a.fullName, b.fullName, Qt::CaseSensitive) < 0;
                     });
    return team;
}

std::vector<DiscoveredAttendee> IvrDiscoverTeam::filter(const QString& text) const
{
    if (text.isEmpty()) return attendees;
    const QString needle = text.toLower();
    std::vector<DiscoveredAttendee> out;
    for (const DiscoveredAttendee& a : attendees)
        if (a.fullName.toLower().contains(needle)) out.push_back(a);
    return out;
}

} // namespace TKL::Ivr
