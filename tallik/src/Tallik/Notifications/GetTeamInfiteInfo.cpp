/*
 * Fetches the details of a team invitation by its token and spreads the JSON answer over the
 * public fields. send() starts the request, read() takes the answer apart, and the closing step
 * sets done and calls the update callback. Both steps hold the object weakly, so an answer that
 * arrives after its owner has let go is dropped.
 */
#include "Tallik/Notifications/GetTeamInfiteInfo.h"

#include "TallikRest/ApiRequest.h"
#include "TallikRest/HttpClient.h"

namespace Tallik::Notifications {

namespace {

using TallikRest::Json;
using TallikRest::JsonTypeError;
namespace JsonRead = TallikRest::JsonRead;

// Absent or null gives an empty text; another kind than text is refused.
QString textOf(const Json& o, const char* key)
{
    return JsonRead::text(o, key).value_or(QString());
}

// Absent or null gives none; another kind than object is refused.
const Json* objectOf(const Json& o, const char* key)
{
    const Json* v = JsonRead::member(o, key);
    // A null member is treated like an absent one; a text or array here throws and so fails the
    // whole answer.
    if (!v || v->is_null()) return nullptr;
    if (!v->is_object()) throw JsonTypeError(std::string("\"") + key + "\" is not an object");
    return v;
}

QString avatarUrl(const Json& o)
{
    const auto* avatar = objectOf(o, "avatar");
    return avatar ? textOf(*avatar, "url") : QString();
}

} // namespace

GetTeamInfiteInfo::GetTeamInfiteInfo(TKD::UiContext& ctx, QString token, Update update)
    : m_ctx(ctx), m_token(std::move(token)), m_update(std::move(update))
{}

QString GetTeamInfiteInfo::makeName(const Json& person)
{
    const QString first = textOf(person, "first_name"), last = textOf(person, "last_name");
    if (last.isEmpty()) return first;
    if (first.isEmpty()) return last;
    return first + " " + last;
}

void GetTeamInfiteInfo::read(const Json& answer)
{
    GetTeamInfiteInfo& info = *this;
    // Fields are filled as the answer is read. If a later member throws, the earlier ones keep
    // their new values, so retcode has to be looked at before the others are used.
    if (const auto* user = objectOf(answer, "user")) info.inviterName = makeName(*user);
    if (const auto* group = objectOf(answer, "group")) {
        info.groupAvatarUrl = avatarUrl(*group);
        info.groupDescription = textOf(*group, "description");
    }
    if (const Json* avatars = JsonRead::member(answer, "avatars"); avatars && !avatars->is_null()) {
        if (!avatars->is_array()) throw JsonTypeError("\"avatars\" is not an array");
        // Entries without a url are left out, so the list can be shorter than the array and than
        // membersTotal. Urls are appended: reading a second answer would add to the first one's.
        for (const auto& a : *avatars)
            if (const QString url = textOf(a, "url"); !url.isEmpty()) info.memberAvatarUrls << url;
    }
    info.membersTotal = JsonRead::integer(answer, "subscriptions_total", 0);
    if (const auto* persona = objectOf(answer, "subscription")) {
        info.personaName = makeName(*persona);
        info.personaAvatarUrl = avatarUrl(*persona);
    }
    // Read last; an answer without it is not the invitation's details.
    const Json* retcode = JsonRead::member(answer, "retcode");
    if (!retcode || !retcode->is_number_integer()) throw JsonTypeError("\"retcode\" is not an integer");
    info.retcode = retcode->get<int64_t>();
}

void GetTeamInfiteInfo::send()
{
    auto r = TallikRest::ApiRequest::createRequest(m_ctx, "invitations/by_token", TallikRest::AccessToken{});
    auto p = r->params();
    p.params["token"] = m_token.toStdString();
    // Needs the object to be held by a shared_ptr already; otherwise this pointer is empty and the
    // answer is thrown away.
    const std::weak_ptr<GetTeamInfiteInfo> weak = weak_from_this();
    r->call(std::move(p), TallikRest::Performs::getWithQuery(m_ctx),
            [weak](const Json& answer) {
                auto self = weak.lock();
                if (self) self->read(answer);
                return bool(self);
            })
        ->then([weak](const bool* read, std::exception_ptr) {
            auto self = weak.lock();
            if (!self) return;
            // read is null when the request failed or the answer did not parse. The code is reset
            // here because read() may have stopped before reaching it.
            if (!read || !*read) self->retcode = -1;
            // Set before the callback, which can then rely on done and retcode.
            self->done = true;
            if (self->m_update) self->m_update();
        });
}

} // namespace Tallik::Notifications
