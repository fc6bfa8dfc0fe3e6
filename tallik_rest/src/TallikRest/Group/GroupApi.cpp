#include "TallikRest/Group/GroupApi.h"

#include "TKD/UiContext.h"
#include "TallikRest/Chain.h"
#include "TallikRest/Group/ServerRequestCreateTeam.h"
#include "TallikRest/Group/ServerRequestGroupInviteAction.h"
#include "TallikRest/Group/ServerRequestInviteMembers.h"
#include "TallikRest/Group/ServerRequestLeaveGroup.h"
#include "TallikRest/Group/ServerRequestPullInvites.h"
#include "TallikRest/Group/ServerRequestPullMyInvites.h"
#include "TallikRest/Group/ServerRequestRemoveMember.h"
#include "TallikRest/Group/ServerRequestSetInviteStatus.h"
#include "TallikRest/Group/ServerRequestToJoin.h"
#include "TallikRest/Group/ServerRequestsetGroupInfo.h"
#include "TallikRest/RestApi.h"

namespace TallikRest::Group {

GroupApi& GroupApi::shared(TKD::UiContext& ctx)
{
    return RestApi::get(ctx).group;
}

namespace {

using Invites = GroupApi::Invites;
using InviteList = Contacts::ServerApiPaginalResponse<GroupInvite>;

QString failedLine(const char* operation, std::exception_ptr error)
{
    return QString("GroupApi::%1 Request failed with error: %2").arg(operation, errorText(error));
}

Completion<Invites>::Ptr itemsOf(const Completion<InviteList>::Ptr& c)
{
    return mapped<Invites, InviteList>(c, [](const InviteList& list) { return list.items(); });
}

template <class T>
typename Completion<std::optional<T>>::Ptr optionalOf(const typename Completion<T>::Ptr& c)
{
    return mapped<std::optional<T>, T>(c, [](const T& value) { return std::optional<T>(value); });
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

Completion<std::optional<Group>>::Ptr GroupApi::createGroup(const AccessToken& token,
                                                            const std::optional<QString>& avatarUrl,
                                                            const QString& description, const QString& name,
                                                            OnError onError, PersonaId personaId,
                                                            const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds)
{
    auto c = ServerRequestCreateTeam::createRequest(m_ctx, token, personaId)
                 ->create(avatarUrl, description, name, socialIds);
    return logged<std::optional<Group>>(optionalOf<Group>(c), "createGroup", std::nullopt, std::move(onError));
}

Completion<bool>::Ptr GroupApi::inviteUsers(const AccessToken& token, const QString& groupId, PersonaId personaId,
                                            const std::vector<QString>& subscriptionIds)
{
    auto c = ServerRequestInviteMembers::createRequest(m_ctx, token, groupId, personaId)->invite(subscriptionIds);
    return logged<bool>(c, "inviteUsers", false);
}

Completion<Invites>::Ptr GroupApi::pendingInvites(const AccessToken& token, const QString& groupId, PersonaId personaId)
{
    auto c = ServerRequestPullInvites::createRequest(m_ctx, token, groupId, personaId)->pullPendingInvites();
    return logged<Invites>(itemsOf(c), "pendingInvites", {});
}

Completion<Invites>::Ptr GroupApi::myRequests(const AccessToken& token, PersonaId personaId,
                                              const QString& ownSubscriptionId)
{
    auto c = ServerRequestPullMyInvites::createRequest(m_ctx, token, personaId)
                 ->pull(ServerRequestPullMyInvites::kRequest, ownSubscriptionId);
    return logged<Invites>(itemsOf(c), "myRequests", {});
}

Completion<Invites>::Ptr GroupApi::myInvites(const AccessToken& token, PersonaId personaId,
                                             const QString& ownSubscriptionId)
{
    auto c = ServerRequestPullMyInvites::createRequest(m_ctx, token, personaId)
                 ->pull(ServerRequestPullMyInvites::kInvitation, ownSubscriptionId);
    return logged<Invites>(itemsOf(c), "myInvites", {});
}

Completion<bool>::Ptr GroupApi::acceptMyInvite(const AccessToken& token, const QString& inviteId, PersonaId personaId)
{
    auto c =
        ServerRequestGroupInviteAction::createRequest(m_ctx, token, inviteId, personaId)->push(GroupInvite::Confirmed);
    return logged<bool>(c, "acceptMyInvite", false);
}

Completion<bool>::Ptr GroupApi::declineMyInvite(const AccessToken& token, const QString& inviteId, PersonaId personaId)
{
    auto c =
        ServerRequestGroupInviteAction::createRequest(m_ctx, token, inviteId, personaId)->push(GroupInvite::Rejected);
    return logged<bool>(c, "declineMyInvite", false);
}

Completion<std::optional<GroupInvite>>::Ptr GroupApi::setInviteStatus(const AccessToken& token, const QString& inviteId,
                                                                      PersonaId personaId, int status)
{
    auto c = ServerRequestSetInviteStatus::createRequest(m_ctx, token, inviteId, personaId)->push(status);
    return logged<std::optional<GroupInvite>>(optionalOf<GroupInvite>(c), "setInviteStatus", std::nullopt);
}

Completion<std::optional<bool>>::Ptr GroupApi::deleteInvite(const AccessToken& token, const QString& inviteId,
                                                            PersonaId personaId)
{
    auto c = ServerRequestSetInviteStatus::createRequest(m_ctx, token, inviteId, personaId)->delete_();
    return logged<std::optional<bool>>(optionalOf<bool>(c), "deleteInvite", std::nullopt);
}

Completion<bool>::Ptr GroupApi::deleteMember(const AccessToken& token, const QString& groupId,
                                             const QString& subscriptionId, PersonaId personaId)
{
    auto c = ServerRequestRemoveMember::createRequest(m_ctx, token, groupId, subscriptionId, personaId)->delete_();
    return logged<bool>(c, "deleteMember", false);
}

Completion<bool>::Ptr GroupApi::leaveGroup(const AccessToken& token, const QString& groupId, PersonaId personaId)
{
    auto c = ServerRequestLeaveGroup::createRequest(m_ctx, token, groupId, personaId)->leave();
    return logged<bool>(c, "leaveGroup", false);
}

Completion<bool>::Ptr GroupApi::removeGroup(const AccessToken& token, PersonaId personaId,
                                            const QString& groupSubscriptionId)
{
    auto c = ServerRequestsetGroupInfo::createRequest(m_ctx, token, groupSubscriptionId, personaId)->remove();
    return logged<bool>(c, "removeGroup", false);
}

Completion<bool>::Ptr GroupApi::request2join(const AccessToken& token, const QString& groupId, PersonaId personaId)
{
    auto out = Completion<bool>::make();
    TKD::UiContext& ctx = m_ctx;
    ServerRequestToJoin::createRequest(m_ctx, token, groupId, personaId)
        ->send()
        ->then([&ctx, out](const bool* v, std::exception_ptr error) {
            if (v) return out->complete(*v);
            ctx.log.error(failedLine("request2join", error));
            out->fail(error);
        });
    return out;
}

} // namespace TallikRest::Group
