#pragma once
// Tallik::Groups::GroupInviteController: the window's one store of the selected persona's group
// invitations and join requests (the user's invitations, the user's own requests, and per managed
// group its sent invitations and received requests), reloaded when the assistant chat announces a
// change, and the one path through which the group screens change a membership. Each load kind
// has at most one request in flight (per group for a group's list); a load asked for meanwhile is
// not sent, and its onDone runs when the running one ends. A change reports its outcome: the
// listeners hear of a group left or removed only when the service agreed, and a refused change
// shows the error under its action's title. Thread: its UI thread.
#include "Tallik/Groups/GroupInvitesListenerMixin.h"
#include "TKD/TkdOrderedSet.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "TallikRest/Completion.h"
#include "TallikRest/Contacts/AccountSubscription.h"
#include "TallikRest/Group/GroupInvite.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazMessage;
}

namespace Tallik::Groups {

class GroupInviteController {
public:
    using GroupInvite = TallikRest::Group::GroupInvite;
    using Invites = std::vector<GroupInvite>;
    using PersonaId = std::optional<int64_t>;
    using Done = TallikRest::Completion<bool>::Ptr;
    // The user the views are of: the selected persona's user id (decimal text) and the persona
    // argument of every request (none for the main persona).
    struct Identity {
        QString userId;
        PersonaId persona;
    };
    // Invites in insertion order under a text key; the first of equal keys wins.
    class InviteMap {
    public:
        const GroupInvite* find(const QString& key) const;
        bool insert(const QString& key, const GroupInvite& invite);
        bool erase(const QString& key);
        void clear() { m_items.clear(); }
        size_t size() const { return m_items.size(); }
        const std::vector<std::pair<QString, GroupInvite>>& items() const { return m_items; }
        void removeIf(const std::function<bool(const GroupInvite&)>& pred);

    private:
        std::vector<std::pair<QString, GroupInvite>> m_items;
    };

    explicit GroupInviteController(TKD::UiContext& ctx);
    static GroupInviteController& of(TKD::UiContext& ctx);

    // Replaces where the user and persona come from (the client's selected persona by default).
    void setIdentitySource(std::function<Identity()> source) { m_identity = std::move(source); }

    void addListener(GroupInvitesListenerMixin* listener) { m_listeners.add(listener); }
    void delListener(GroupInvitesListenerMixin* listener) { m_listeners.remove(listener); }

    void personaChanged();
    void clear();
    // Walks the assistant chat's loaded history, newest first, then reloads the user's requests.
    void load();
    void newAssistantMessage(void* nativeMessage);
    void _onNewMessage(const TKD::Zaz::ZazMessage& message);

    void loadPendingInvites(const QString& groupId, std::function<void(const QString&)> onDone = nullptr);
    void loadMyPendingInvites();
    void loadMyPendingRequests(std::function<void()> onDone = nullptr);

    // The group's stored list, or an empty one.
    Invites getGroupInvitations(const QString& groupId) const;
    Invites getGroupRequests(const QString& groupId) const;
    Invites findGroupInvitationsByMemberName(const QString& groupId, const QString& text) const;
    Invites findGroupRequestsByMemberName(const QString& groupId, const QString& text) const;
    Invites findMyRequests(const QString& text) const;
    // list itself for an empty text; else the invites whose member's display name holds text.
    Invites _findInvitesByMemberName(const Invites& list, const QString& text) const;
    static Invites _findInvitesByGroupName(const InviteMap& map, const QString& text);

    // Each change's completion ends true on success; a failure has been shown already.
    void createGroup(const QString& name, const std::optional<QString>& avatar, const QString& bio,
                     const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds);
    Done inviteUsers(const QString& groupId, const std::vector<QString>& subscriptionIds);
    void deleteInvite(const QString& inviteId);
    void setInviteStatus(const QString& inviteId, int status);
    Done deleteMember(const QString& groupId, const QString& subscriptionId);
    // Ends with the request's failure passed on (the caller reports it), else true.
    TallikRest::Completion<bool>::Ptr request2join(const QString& groupId);
    TallikRest::Completion<bool>::Ptr withdrawRequest(const QString& inviteId);
    Done leaveGroup(const QString& groupId);
    Done removeGroup(const QString& subscriptionId);
    void acceptMyInvite(const QString& inviteId);
    void declineMyInvite(const QString& inviteId);
    // The group's profile by its subscription id; callback gets none after a failure.
    void loadGroupProfile(
        const QString& subscriptionId,
        std::function<void(const std::optional<TallikRest::Contacts::AccountSubscription>&)> callback);
    // On success the listeners hear onGroupProfileUpdated, then onDone gets the subscription id.
    void updateGroupProfile(const QString& subscriptionId, const std::optional<QString>& avatar,
                            const std::optional<QString>& bio, const std::optional<bool>& denySearchByName,
                            const std::optional<QString>& name, std::function<void(const QString&)> onDone,
                            const std::optional<std::vector<TKD::Zaz::ZazSocialIdInfo>>& socialIds);

    const InviteMap& myPendingInvites() const { return m_myInvites; }
    const InviteMap& groupPendingInvites() const { return m_groupInvites; }
    const InviteMap& myPendingRequests() const { return m_myRequests; }
    const std::map<QString, Invites>& groupInvitations() const { return m_groupInvitations; }
    const std::map<QString, Invites>& groupRequests() const { return m_groupRequests; }
    bool isLoading(const QString& groupId) const { return m_loadingGroupIds.count(groupId) > 0; }

private:
    Identity identity() const;
    void answerMyInvite(const QString& inviteId, bool accept);
    void _removeInvite(const QString& inviteId);
    // Once change ends: reloads the group's list, then hides the progress.
    void reloadAfter(const QString& groupId, const TallikRest::Completion<bool>::Ptr& change);
    // Once change ends: reloads the user's requests, hides the progress, then ends as change did.
    TallikRest::Completion<bool>::Ptr afterMyRequests(const TallikRest::Completion<bool>::Ptr& change);
    Done reported(const Done& change, const QString& failureTitle, std::function<void()> onSuccess);
    template <class Fn>
    void tell(Fn fn)
    {
        m_listeners.forEach(fn);
    }

    TKD::UiContext& m_ctx;
    std::function<Identity()> m_identity;
    InviteMap m_myInvites;
    InviteMap m_groupInvites;
    InviteMap m_myRequests;
    std::map<QString, Invites> m_groupInvitations;
    std::map<QString, Invites> m_groupRequests;
    std::set<QString> m_loadingGroupIds;
    bool m_loadingMyInvites = false;
    bool m_loadingMyRequests = false;
    // The onDone of loads asked for while the same load ran: called when it ends.
    std::map<QString, std::vector<std::function<void(const QString&)>>> m_groupWaiters;
    std::vector<std::function<void()>> m_requestWaiters;
    TKD::TkdOrderedSet<GroupInvitesListenerMixin*> m_listeners;
};

} // namespace Tallik::Groups
