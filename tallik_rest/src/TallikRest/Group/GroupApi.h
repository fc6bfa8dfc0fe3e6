#pragma once
// TallikRest::Group::GroupApi: the group requests of the group screens: create and remove groups,
// invite, list and answer invitations and join requests, remove a member, leave, ask to join.
// Every operation may act for a persona ("X-Persona-Id"). Only request2join passes a failure on;
// the others log "GroupApi::<operation> Request failed with error: …" and give false, none or an
// empty list. Reached as RestApi::get(ctx).group; holds no state. Thread: its UI thread.
#include "TKD/Zaz/ZazContactInfo.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/Completion.h"
#include "TallikRest/Group/GroupInvite.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TallikRest::Group {

class GroupApi {
public:
    using PersonaId = std::optional<int64_t>;
    using OnError = std::function<void(std::exception_ptr)>;
    using Invites = std::vector<GroupInvite>;

    explicit GroupApi(TKD::UiContext& ctx) : m_ctx(ctx) {}
    // The window's one instance, RestApi's group member.
    static GroupApi& shared(TKD::UiContext& ctx);

    // The new group; a failure calls onError with it and gives none.
    Completion<std::optional<Group>>::Ptr createGroup(const AccessToken& token, const std::optional<QString>& avatarUrl,
                                                      const QString& description, const QString& name, OnError onError,
                                                      PersonaId personaId,
                                                      const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds);
    Completion<bool>::Ptr inviteUsers(const AccessToken& token, const QString& groupId, PersonaId personaId,
                                      const std::vector<QString>& subscriptionIds);
    // The group's first 10 pending invitations and requests, in the server's order.
    Completion<Invites>::Ptr pendingInvites(const AccessToken& token, const QString& groupId, PersonaId personaId);
    // The user's pending join requests (those to community groups left out).
    Completion<Invites>::Ptr myRequests(const AccessToken& token, PersonaId personaId,
                                        const QString& ownSubscriptionId);
    // The pending invitations sent to the user (those the user sent left out).
    Completion<Invites>::Ptr myInvites(const AccessToken& token, PersonaId personaId, const QString& ownSubscriptionId);
    Completion<bool>::Ptr acceptMyInvite(const AccessToken& token, const QString& inviteId, PersonaId personaId);
    Completion<bool>::Ptr declineMyInvite(const AccessToken& token, const QString& inviteId, PersonaId personaId);
    // The updated invitation; none after a failure. An unknown status code sends the empty word.
    Completion<std::optional<GroupInvite>>::Ptr setInviteStatus(const AccessToken& token, const QString& inviteId,
                                                                PersonaId personaId, int status);
    // true once deleted; none after a failure.
    Completion<std::optional<bool>>::Ptr deleteInvite(const AccessToken& token, const QString& inviteId,
                                                      PersonaId personaId);
    Completion<bool>::Ptr deleteMember(const AccessToken& token, const QString& groupId, const QString& subscriptionId,
                                       PersonaId personaId);
    Completion<bool>::Ptr leaveGroup(const AccessToken& token, const QString& groupId, PersonaId personaId);
    Completion<bool>::Ptr removeGroup(const AccessToken& token, PersonaId personaId,
                                      const QString& groupSubscriptionId);
    // true once asked; a failure is logged and passed on.
    Completion<bool>::Ptr request2join(const AccessToken& token, const QString& groupId, PersonaId personaId);

private:
    // c's value, or after a failure the log line and fallback.
    template <class T>
    typename Completion<T>::Ptr logged(const typename Completion<T>::Ptr& c, const char* operation, T fallback,
                                       OnError onError = {});

    TKD::UiContext& m_ctx;
};

} // namespace TallikRest::Group
