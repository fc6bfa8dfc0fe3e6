/*
 * Asks the service for an invitation with a GET query and reads the JSON answer into a plain
 * struct. The answer goes to read, which takes the nested objects one by one through helpers that
 * give an empty or null result for a missing key or a value of another type, so the matching field
 * keeps its default.
 */
#include "Tallik/Notifications/TeamInviteInfo.h"

#include "TallikRest/ApiRequest.h"
#include "TallikRest/HttpClient.h"

namespace Tallik::Notifications {

namespace {

QString textOf(const TallikRest::Json& o, const char* key)
{
    if (!o.is_object()) return {};
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The result points into o, so it is good for as long as that JSON value lives unchanged.
const TallikRest::Json* objectOf(const TallikRest::Json& o, const char* key)
{
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it != o.end() && it->is_object() ? &*it : nullptr;
}

QString avatarUrl(const TallikRest::Json& o)
{
    const auto* avatar = objectOf(o, "avatar");
    return avatar ? textOf(*avatar, "url") : QString();
}

} // namespace

QString TeamInviteInfo::makeName(const TallikRest::Json& person)
{
    // With both parts empty the first check returns the empty first name, so a lone space cannot
    // come out.
    const QString first = textOf(person, "first_name"), last = textOf(person, "last_name");
    if (last.isEmpty()) return first;
    if (first.isEmpty()) return last;
    return first + " " + last;
}

TeamInviteInfo TeamInviteInfo::read(const TallikRest::Json& answer)
{
    TeamInviteInfo info;
    if (const auto* user = objectOf(answer, "user")) info.inviterName = makeName(*user);
    if (const auto* group = objectOf(answer, "group")) {
        info.groupAvatarUrl = avatarUrl(*group);
        info.groupDescription = textOf(*group, "description");
    }
    if (answer.is_object()) {
        auto avatars = answer.find("avatars");
        // Entries without a url are skipped, so the list can be shorter than membersTotal, which
        // is read from its own key.
        if (avatars != answer.end() && avatars->is_array())
            for (const auto& a : *avatars)
                if (const QString url = textOf(a, "url"); !url.isEmpty()) info.memberAvatarUrls << url;
        auto total = answer.find("subscriptions_total");
        // A total of another type, such as "12" in quotes, leaves membersTotal at 0.
        if (total != answer.end() && total->is_number_integer()) info.membersTotal = total->get<int64_t>();
    }
    if (const auto* persona = objectOf(answer, "subscription")) {
        info.personaName = makeName(*persona);
        info.personaAvatarUrl = avatarUrl(*persona);
    }
    return info;
}

TallikRest::Completion<TeamInviteInfo>::Ptr fetchTeamInviteInfo(TKD::UiContext& ctx, const QString& token)
{
    auto r = TallikRest::ApiRequest::createRequest(ctx, "invitations/by_token", TallikRest::AccessToken{});
    auto p = r->params();
    p.params["token"] = token.toStdString();
    return r->call(std::move(p), TallikRest::Performs::getWithQuery(ctx),
                   [](const TallikRest::Json& answer) { return TeamInviteInfo::read(answer); });
}

} // namespace Tallik::Notifications
