#include "TallikRest/Group/GroupApi.h"

#include "TKD/UiContext.h"
#include "TallikRest/ApiRequest.h"
#include "TallikRest/Chain.h"
#include "TallikRest/Contacts/AccountAvatar.h"
#include "TallikRest/Contacts/ContactMessenger.h"
#include "TallikRest/Contacts/ServerApiPaginalResponse.h"

namespace TallikRest::Group {

namespace {

using Contacts::ElementLog;
using Invites = GroupApi::Invites;

QString failedLine(const char* operation, std::exception_ptr error)
{
    return QString("GroupApi::%1 Request failed with error: %2").arg(operation, errorText(error));
}

QString groupPath(const QString& groupId, const QString& tail = {})
{
    return "tallik/groups/" + ApiRequest::segment(groupId) + tail;
}

QString invitePath(const QString& inviteId)
{
    return "tallik/invites/" + ApiRequest::segment(inviteId);
}

// The invitations of a list answer: "invites" an array or absent; an element that does not read
// is logged with prefix and left out.
Invites readInvites(const Json& answer, const char* prefix, const ElementLog& log)
{
    if (const Json* meta = JsonRead::member(answer, "meta"); meta && meta->is_object())
        (void)JsonRead::integer(*meta, "total");
    const Json* list = JsonRead::member(answer, "invites");
    if (!list) return {};
    return Contacts::ServerApiPaginalResponse<GroupInvite>(
               Contacts::readElements<GroupInvite>(*list, prefix, log,
                                                   [&log](const Json& e) { return GroupInvite::fromJson(e, log); }))
        .items();
}

const Json& requiredObject(const Json& answer, const char* key)
{
    const Json* v = JsonRead::member(answer, key);
    if (!v || !v->is_object()) throw JsonTypeError(std::string("\"") + key + "\" is not an object");
    return *v;
}

} // namespace

template <class T>
typename Completion<T>::Ptr GroupApi::logged(const typename Completion<T>::Ptr& c, const char* operation, T fallback,
                                             OnError onError)
{
    TKD::UiContext& ctx = m_ctx;
    return orElse<T>(c, [&ctx, operation, fallback = std::move(fallback),
                         onError = std::move(onError)](std::exception_ptr error) {
        ctx.log.error(failedLine(operation, error));
        if (onError) onError(error);
        return fallback;
    });
}

Json GroupApi::createBody(const std::optional<QString>& avatarUrl, const QString& description, const QString& name,
                          const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    if (avatarUrl) body["avatar"] = {{"url", avatarUrl->toStdString()}};
    body["description"] = description.toStdString();
    body["deny_search_by_name"] = "off";
    if (!socialIds.empty()) body["messengers"] = Contacts::ContactMessenger::listOf(socialIds);
    return body;
}

Completion<std::optional<Group>>::Ptr GroupApi::createGroup(const AccessToken& token,
                                                            const std::optional<QString>& avatarUrl,
                                                            const QString& description, const QString& name,
                                                            OnError onError, PersonaId personaId,
                                                            const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds)
{
    auto r = ApiRequest::createRequest(m_ctx, "tallik/groups", token, personaId);
    ServerRequestParams p = r->params(true);
    p.body = createBody(avatarUrl, description, name, socialIds);
    auto c = r->call(std::move(p), Performs::postJson(m_ctx), [](const Json& answer) {
        return std::optional<Group>(Group::fromJson(requiredObject(answer, "group")));
    });
    return logged<std::optional<Group>>(c, "createGroup", std::nullopt, std::move(onError));
}

Completion<bool>::Ptr GroupApi::inviteUsers(const AccessToken& token, const QString& groupId, PersonaId personaId,
                                            const std::vector<QString>& subscriptionIds)
{
    auto r = ApiRequest::createRequest(m_ctx, groupPath(groupId, "/invites/bulk"), token, personaId);
    ServerRequestParams p = r->params(true);
    if (!subscriptionIds.empty()) {
        Json invites = Json::array();
        for (const QString& id : subscriptionIds) invites.push_back({{"subscription_id", id.toStdString()}});
        p.body["invites"] = std::move(invites);
    }
    auto c = r->call(std::move(p), Performs::postJson(m_ctx), [](const Json&) { return true; });
    return logged<bool>(c, "inviteUsers", false);
}

Completion<Invites>::Ptr GroupApi::pendingInvites(const AccessToken& token, const QString& groupId, PersonaId personaId)
{
    auto r = ApiRequest::createRequest(m_ctx, groupPath(groupId, "/invites"), token, personaId);
    ServerRequestParams p = r->params();
    p.params["offset"] = 0;
    p.params["limit"] = 10;
    p.params["confirmation_status"] = "pending";
    TKD::UiContext& ctx = m_ctx;
    auto c = r->call(std::move(p), Performs::getWithQuery(m_ctx), [&ctx](const Json& answer) {
        return readInvites(answer, "Failed to parse group invite: ", [&ctx](const QString& l) { ctx.log.error(l); });
    });
    return logged<Invites>(c, "pendingInvites", {});
}

Completion<Invites>::Ptr GroupApi::pullMine(const AccessToken& token, PersonaId personaId,
                                            const QString& ownSubscriptionId, Kind kind, const char* operation)
{
    auto r = ApiRequest::createRequest(m_ctx, "tallik/invites", token, personaId);
    ServerRequestParams p = r->params();
    p.params["offset"] = 0;
    p.params["limit"] = 1000;
    p.params["type"] = kind == Kind::Request ? "request" : "invitation";
    p.params["confirmation_status"] = "pending";
    TKD::UiContext& ctx = m_ctx;
    auto c = r->call(std::move(p), Performs::getWithQuery(m_ctx), [&ctx, kind, ownSubscriptionId](const Json& answer) {
        Invites kept;
        for (GroupInvite& i :
             readInvites(answer, "Failed to parse invite: ", [&ctx](const QString& l) { ctx.log.error(l); })) {
            const bool keep = kind == Kind::Invitation ? i.originatorSubscriptionId != ownSubscriptionId
                                                       : i.group.type != Group::Community;
            if (keep) kept.push_back(std::move(i));
        }
        return kept;
    });
    return logged<Invites>(c, operation, {});
}

Completion<Invites>::Ptr GroupApi::myRequests(const AccessToken& token, PersonaId personaId,
                                              const QString& ownSubscriptionId)
{
    return pullMine(token, personaId, ownSubscriptionId, Kind::Request, "myRequests");
}

Completion<Invites>::Ptr GroupApi::myInvites(const AccessToken& token, PersonaId personaId,
                                             const QString& ownSubscriptionId)
{
    return pullMine(token, personaId, ownSubscriptionId, Kind::Invitation, "myInvites");
}

Completion<bool>::Ptr GroupApi::answerInvite(const AccessToken& token, const QString& inviteId, PersonaId personaId,
                                             int status, const char* operation)
{
    auto r = ApiRequest::createRequest(m_ctx, invitePath(inviteId), token, personaId);
    ServerRequestParams p = r->params();
    p.body["confirmation_status"] = GroupInvite::statusWord(status).toStdString();
    auto c = r->call(std::move(p), Performs::putForm(m_ctx), [](const Json&) { return true; });
    return logged<bool>(c, operation, false);
}

Completion<bool>::Ptr GroupApi::acceptMyInvite(const AccessToken& token, const QString& inviteId, PersonaId personaId)
{
    return answerInvite(token, inviteId, personaId, GroupInvite::Confirmed, "acceptMyInvite");
}

Completion<bool>::Ptr GroupApi::declineMyInvite(const AccessToken& token, const QString& inviteId, PersonaId personaId)
{
    return answerInvite(token, inviteId, personaId, GroupInvite::Rejected, "declineMyInvite");
}

Completion<std::optional<GroupInvite>>::Ptr GroupApi::setInviteStatus(const AccessToken& token, const QString& inviteId,
                                                                      PersonaId personaId, int status)
{
    auto r = ApiRequest::createRequest(m_ctx, invitePath(inviteId), token, personaId);
    ServerRequestParams p = r->params();
    p.body["confirmation_status"] = GroupInvite::statusWord(status).toStdString();
    TKD::UiContext& ctx = m_ctx;
    auto c = r->call(std::move(p), Performs::putForm(m_ctx), [&ctx](const Json& answer) {
        return std::optional<GroupInvite>(GroupInvite::fromJson(requiredObject(answer, "invite"),
                                                                [&ctx](const QString& l) { ctx.log.error(l); }));
    });
    return logged<std::optional<GroupInvite>>(c, "setInviteStatus", std::nullopt);
}

Completion<std::optional<bool>>::Ptr GroupApi::deleteInvite(const AccessToken& token, const QString& inviteId,
                                                            PersonaId personaId)
{
    auto r = ApiRequest::createRequest(m_ctx, invitePath(inviteId), token, personaId);
    auto c = r->call(r->params(), Performs::del(m_ctx), [](const Json&) { return std::optional<bool>(true); });
    return logged<std::optional<bool>>(c, "deleteInvite", std::nullopt);
}

Completion<bool>::Ptr GroupApi::deleteMember(const AccessToken& token, const QString& groupId,
                                             const QString& subscriptionId, PersonaId personaId)
{
    auto r = ApiRequest::createRequest(m_ctx,
                                       groupPath(groupId, "/subscriptions/" + ApiRequest::segment(subscriptionId) +
                                                              "/group_member"),
                                       token, personaId);
    auto c = r->call(r->params(), Performs::del(m_ctx), [](const Json&) { return true; });
    return logged<bool>(c, "deleteMember", false);
}

Completion<bool>::Ptr GroupApi::leaveGroup(const AccessToken& token, const QString& groupId, PersonaId personaId)
{
    auto r = ApiRequest::createRequest(m_ctx, groupPath(groupId, "/group_member"), token, personaId);
    auto c = r->call(r->params(), Performs::del(m_ctx), [](const Json&) { return true; });
    return logged<bool>(c, "leaveGroup", false);
}

Completion<bool>::Ptr GroupApi::removeGroup(const AccessToken& token, PersonaId personaId,
                                            const QString& groupSubscriptionId)
{
    auto r =
        ApiRequest::createRequest(m_ctx, "tallik/subscriptions/" + ApiRequest::segment(groupSubscriptionId) + "/group",
                                  token, personaId);
    auto c = r->call(r->params(), Performs::del(m_ctx), [](const Json&) { return true; });
    return logged<bool>(c, "removeGroup", false);
}

Completion<bool>::Ptr GroupApi::request2join(const AccessToken& token, const QString& groupId, PersonaId personaId)
{
    auto r = ApiRequest::createRequest(m_ctx, groupPath(groupId, "/invites"), token, personaId);
    auto out = Completion<bool>::make();
    TKD::UiContext& ctx = m_ctx;
    r->call(r->params(), Performs::postForm(m_ctx), [](const Json&) {
         return true;
     })->then([&ctx, out](const bool* v, std::exception_ptr error) {
        if (v) return out->complete(*v);
        ctx.log.error(failedLine("request2join", error));
        out->fail(error);
    });
    return out;
}

} // namespace TallikRest::Group
