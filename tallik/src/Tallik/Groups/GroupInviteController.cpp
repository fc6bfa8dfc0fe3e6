/*
 * Keeps the persona's pending group invites and join requests in memory and sends changes to the
 * REST service. Messages from the assistant chat serve as cues: _onNewMessage() chooses which list
 * to load again, and a finished load replaces that list and tells the listeners. Changes to
 * invites and requests are followed by such a load too, so the lists come from the service's
 * answers. m_groupInvites and the two per-group lists hold copies of the same invites and must be
 * changed together.
 */
#include "Tallik/Groups/GroupInviteController.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazHubMeta.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Utils/RequestError.h"
#include "Tallik/Utils/SubscriptionController.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/RestApi.h"

#include <algorithm>

namespace Tallik::Groups {

using TallikRest::AccessToken;
using TallikRest::Completion;
using TKD::Zaz::ZazMsgType;
using Widgets::TallikProgressDialog;
using Widgets::TallikWarningDialog;

namespace {

bool containsFolded(const QString& hay, const QString& needle)
{
    return hay.toLower().contains(needle.toLower());
}

// A change's outcome as a completion of bool: true only for a value that says so.
template <class T>
Completion<bool>::Ptr asDone(const typename Completion<T>::Ptr& c, std::function<bool(const T&)> ok)
{
    // An error is passed on as a failure. A missing value, or one that ok rejects, completes with
    // false, so an empty optional from a deletion counts as not done.
    auto done = Completion<bool>::make();
    c->then([done, ok](const T* value, std::exception_ptr error) {
        if (error)
            done->fail(error);
        else
            done->complete(value && ok(*value));
    });
    return done;
}

} // namespace

// The pointer leads into the map's own storage. Copy what is needed from it before the map is
// changed or a load can replace its entries.
const GroupInviteController::GroupInvite* GroupInviteController::InviteMap::find(const QString& key) const
{
    for (const auto& [k, v] : m_items)
        if (k == key) return &v;
    return nullptr;
}

// The first invite under a key stays; a later one with the same key is refused, not merged.
bool GroupInviteController::InviteMap::insert(const QString& key, const GroupInvite& invite)
{
    if (find(key)) return false;
    m_items.emplace_back(key, invite);
    return true;
}

bool GroupInviteController::InviteMap::erase(const QString& key)
{
    const auto before = m_items.size();
    std::erase_if(m_items, [&](const auto& e) { return e.first == key; });
    return m_items.size() != before;
}

void GroupInviteController::InviteMap::removeIf(const std::function<bool(const GroupInvite&)>& pred)
{
    std::erase_if(m_items, [&](const auto& e) { return pred(e.second); });
}

GroupInviteController::GroupInviteController(TKD::UiContext& ctx) : m_ctx(ctx)
{
    // Worked out anew at each call, so a request carries the persona selected at that moment. With
    // uid 42 selected, userId is "42" in any case, while persona is set to 42 only if it isn't the
    // main persona. Without a client or a selected persona both stay at their defaults.
    m_identity = [&ctx]() {
        Identity id;
        auto* client = TKD::Zaz::ZazClient::single(ctx);
        if (!client || !client->selectedPersona()) return id;
        const auto user = client->selectedPersona()->user();
        const uint64_t uid = user ? user->userId() : client->selectedPersona()->uid();
        id.userId = QString::number(uid);
        if (!client->isMainPersonaSelected()) id.persona = static_cast<int64_t>(uid);
        return id;
    };
}

GroupInviteController& GroupInviteController::of(TKD::UiContext& ctx)
{
    return ctx.single<GroupInviteController>();
}

GroupInviteController::Identity GroupInviteController::identity() const
{
    return m_identity ? m_identity() : Identity{};
}

void GroupInviteController::personaChanged()
{
    // Clearing comes first because a load replaces only the list it asks for; the lists of other
    // groups would otherwise remain from the previous persona.
    clear();
    load();
}

void GroupInviteController::clear()
{
    m_myInvites.clear();
    m_groupInvites.clear();
    m_myRequests.clear();
    m_groupInvitations.clear();
    m_groupRequests.clear();
}

void GroupInviteController::load()
{
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    if (client && client->selectedPersona() && client->selectedPersona()->chatsList()) {
        if (auto chat = client->selectedPersona()->chatsList()->assistantChat()) {
            // Goes from the newest message back to the oldest and treats each one that has text or
            // metadata as if it had just arrived. Several messages about one group don't multiply
            // the requests, since loadPendingInvites() joins a load that is still running.
            for (auto m = chat->lastMessage(); m && m->isValid(); m = m->prev())
                if (m->isHaveText() || !std::holds_alternative<std::monostate>(m->meta)) _onNewMessage(*m);
        }
    }
    loadMyPendingRequests();
}

void GroupInviteController::newAssistantMessage(void* nativeMessage)
{
    // nativeMessage must point to a tkd_zaz_msg, as the cast checks nothing. A message that can't
    // be loaded is ignored.
    TKD::Zaz::ZazMessage m(m_ctx, static_cast<tkd_zaz_msg*>(nativeMessage));
    if (!m.load(false)) return;
    _onNewMessage(m);
}

void GroupInviteController::_onNewMessage(const TKD::Zaz::ZazMessage& message)
{
    // The message says only what to reload; apart from the group id nothing is taken from it. The
    // first four types concern a group's pending list, hubInvite the user's own invites, and the
    // answers to a join request the user's own requests.
    switch (message.type) {
    case ZazMsgType::connectRequest:
    case ZazMsgType::hubJoinRequest:
    case ZazMsgType::hubInviteReject:
    case ZazMsgType::hubInviteConfirm:
        // Without hub metadata, or with group id 0, there is no group to load.
        if (const auto* hub = message.metaAs<TKD::Zaz::ZazHubMeta>(); hub && hub->groupId != 0)
            loadPendingInvites(QString::number(hub->groupId));
        break;
    case ZazMsgType::hubInvite: loadMyPendingInvites(); break;
    case ZazMsgType::hubJoinRequestDecline:
    case ZazMsgType::hubJoinRequestConfirm: loadMyPendingRequests(); break;
    default: break;
    }
}

void GroupInviteController::loadPendingInvites(const QString& groupId, std::function<void(const QString&)> onDone)
{
    // One request per group at a time: a call made meanwhile leaves its onDone with the waiters
    // and is answered by the running load.
    if (m_loadingGroupIds.count(groupId)) {
        if (onDone) m_groupWaiters[groupId].push_back(std::move(onDone));
        return;
    }
    m_loadingGroupIds.insert(groupId);
    const Identity id = identity();
    TallikRest::RestApi::get(m_ctx)
        .group.pendingInvites(AccessToken::fromAppConfig(m_ctx), groupId, id.persona)
        ->then([this, groupId, onDone = std::move(onDone)](const Invites* value, std::exception_ptr) {
            // The old entries go whether or not the load succeeded, so after a failure the group's
            // lists are empty. Other groups' entries stay.
            m_groupInvites.removeIf([&](const GroupInvite& i) { return i.group.id == groupId; });
            if (auto it = m_groupInvitations.find(groupId); it != m_groupInvitations.end()) it->second.clear();
            if (auto it = m_groupRequests.find(groupId); it != m_groupRequests.end()) it->second.clear();
            if (value) {
                for (const GroupInvite& invite : *value) {
                    // Stored twice: by id, for the calls that get just an invite id, and under its
                    // group, split into join requests and invitations.
                    m_groupInvites.insert(invite.id, invite);
                    (invite.isJoinRequest() ? m_groupRequests : m_groupInvitations)[groupId].push_back(invite);
                }
            }
            // The loading mark and the waiters are taken away before anything is called, so that a
            // callback may load the same group again and gets a new request. If A started the load
            // and B and C joined it, the order is A, B, C, then the listeners. They are called
            // after a failed load too, so onDone means finished, not succeeded.
            m_loadingGroupIds.erase(groupId);
            auto waiters = std::move(m_groupWaiters[groupId]);
            m_groupWaiters.erase(groupId);
            if (onDone) onDone(groupId);
            for (auto& w : waiters) w(groupId);
            tell([&](GroupInvitesListenerMixin* l) { l->onGroupPendingInvitesLoaded(groupId); });
        });
}

void GroupInviteController::loadMyPendingInvites()
{
    // Takes no waiters: whoever needs the result hears of it through onMyPendingInvitesLoaded().
    if (m_loadingMyInvites) return;
    m_loadingMyInvites = true;
    const Identity id = identity();
    TallikRest::RestApi::get(m_ctx)
        .group.myInvites(AccessToken::fromAppConfig(m_ctx), id.persona, id.userId)
        ->then([this](const Invites* value, std::exception_ptr) {
            // The whole map is replaced. A failed load leaves it empty, and the listeners are told
            // all the same.
            m_myInvites.clear();
            if (value)
                for (const GroupInvite& invite : *value) m_myInvites.insert(invite.id, invite);
            m_loadingMyInvites = false;
            tell([](GroupInvitesListenerMixin* l) { l->onMyPendingInvitesLoaded(); });
        });
}

void GroupInviteController::loadMyPendingRequests(std::function<void()> onDone)
{
    // Works like loadPendingInvites(): a call during a load waits for that load and sends nothing
    // itself.
    if (m_loadingMyRequests) {
        if (onDone) m_requestWaiters.push_back(std::move(onDone));
        return;
    }
    m_loadingMyRequests = true;
    const Identity id = identity();
    TallikRest::RestApi::get(m_ctx)
        .group.myRequests(AccessToken::fromAppConfig(m_ctx), id.persona, id.userId)
        ->then([this, userId = id.userId, onDone = std::move(onDone)](const Invites* value, std::exception_ptr) {
            // Keeps just the invites that the user started, compared with the user id read when
            // the request was sent, not when it was answered. The key is the group's id, unlike in
            // the other maps, so of two requests for one group the first stays.
            m_myRequests.clear();
            if (value)
                for (const GroupInvite& invite : *value)
                    if (invite.originatorSubscriptionId == userId) m_myRequests.insert(invite.group.id, invite);
            m_loadingMyRequests = false;
            auto waiters = std::move(m_requestWaiters);
            // A moved-from vector has no promised content, so it is emptied explicitly before a
            // callback can add a new waiter.
            m_requestWaiters.clear();
            if (onDone) onDone();
            for (auto& w : waiters) w();
            tell([](GroupInvitesListenerMixin* l) { l->onMyPendingRequestsLoaded(); });
        });
}

// Returns a copy, empty for an unknown group, which the caller can keep across a reload.
GroupInviteController::Invites GroupInviteController::getGroupInvitations(const QString& groupId) const
{
    auto it = m_groupInvitations.find(groupId);
    return it == m_groupInvitations.end() ? Invites{} : it->second;
}

GroupInviteController::Invites GroupInviteController::getGroupRequests(const QString& groupId) const
{
    auto it = m_groupRequests.find(groupId);
    return it == m_groupRequests.end() ? Invites{} : it->second;
}

GroupInviteController::Invites GroupInviteController::findGroupInvitationsByMemberName(const QString& groupId,
                                                                                       const QString& text) const
{
    return _findInvitesByMemberName(getGroupInvitations(groupId), text);
}

GroupInviteController::Invites GroupInviteController::findGroupRequestsByMemberName(const QString& groupId,
                                                                                    const QString& text) const
{
    return _findInvitesByMemberName(getGroupRequests(groupId), text);
}

GroupInviteController::Invites GroupInviteController::_findInvitesByMemberName(const Invites& list,
                                                                               const QString& text) const
{
    // An empty search returns the whole list, including invites whose member isn't among the
    // persona's users. With a text those are left out, since there is no name to compare.
    if (text.isEmpty()) return list;
    auto* client = TKD::Zaz::ZazClient::single(m_ctx);
    const auto persona = client ? client->selectedPersona() : nullptr;
    const auto users = persona ? persona->usersList() : nullptr;
    Invites found;
    for (const GroupInvite& invite : list) {
        if (!users) continue;
        bool ok = false;
        // An id that isn't a decimal number is looked up as 0.
        const uint64_t sid = invite.member.subscriptionId.toULongLong(&ok);
        auto user = users->findUser(ok ? sid : 0);
        if (!user) continue;
        // The user is loaded before its display name is read.
        user->load();
        if (containsFolded(user->contactInfo().displayName(), text)) found.push_back(invite);
    }
    return found;
}

GroupInviteController::Invites GroupInviteController::findMyRequests(const QString& text) const
{
    return _findInvitesByGroupName(m_myRequests, text);
}

// Keeps the map's order, which is the order the service sent; an empty text finds everything.
GroupInviteController::Invites GroupInviteController::_findInvitesByGroupName(const InviteMap& map, const QString& text)
{
    Invites found;
    for (const auto& [key, invite] : map.items())
        if (text.isEmpty() || containsFolded(invite.group.name, text)) found.push_back(invite);
    return found;
}

// Turns a change that can fail into one that always completes with true or false, the warning
// dialog having shown the error. Callers therefore needn't handle an error of their own. Use it
// for changes whose failure needs no more than that message.
GroupInviteController::Done GroupInviteController::reported(const Done& change, const QString& failureTitle,
                                                            std::function<void()> onSuccess)
{
    auto done = Completion<bool>::make();
    change->then([this, done, failureTitle, onSuccess = std::move(onSuccess)](const bool* ok, std::exception_ptr e) {
        if (ok && *ok) {
            // Runs before the completion, so listeners told by onSuccess hear of the change ahead
            // of whoever waits for done.
            if (onSuccess) onSuccess();
            done->complete(true);
            return;
        }
        // e is null when the service answered without an error but not with true.
        TallikWarningDialog::showError(m_ctx, failureTitle, Utils::requestError(e));
        done->complete(false);
    });
    return done;
}

void GroupInviteController::createGroup(const QString& name, const std::optional<QString>& avatar, const QString& bio,
                                        const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds)
{
    TallikProgressDialog::show(m_ctx);
    // Shared by the two callbacks below. On an error the first hides the progress dialog and shows
    // the warning; the flag then keeps the second from hiding the progress again.
    auto failed = std::make_shared<bool>(false);
    const Identity id = identity();
    TallikRest::RestApi::get(m_ctx)
        .group
        .createGroup(
            AccessToken::fromAppConfig(m_ctx), avatar, bio, name,
            [this, failed](std::exception_ptr e) {
                *failed = true;
                TallikProgressDialog::hide(m_ctx);
                TallikWarningDialog::showError(m_ctx, "Couldn't create a group", Utils::requestError(e));
            },
            id.persona, socialIds)
        ->then([this, failed](const std::optional<TallikRest::Group::Group>* group, std::exception_ptr) {
            if (*failed) return;
            TallikProgressDialog::hide(m_ctx);
            // The group is optional within the answer, so both the pointer and the optional are
            // checked before its id is read.
            if (group && *group) {
                const QString gid = (*group)->id;
                tell([&](GroupInvitesListenerMixin* l) { l->onGroupCreated(gid); });
            }
        });
}

GroupInviteController::Done GroupInviteController::inviteUsers(const QString& groupId,
                                                               const std::vector<QString>& subscriptionIds)
{
    const Identity id = identity();
    auto sent = TallikRest::RestApi::get(m_ctx).group.inviteUsers(AccessToken::fromAppConfig(m_ctx), groupId,
                                                                  id.persona, subscriptionIds);
    auto done = reported(sent, "Invitation failed", nullptr);
    // The invites are loaded again after a failure as well. The returned completion doesn't wait
    // for that load; the listeners hear when it ends.
    sent->then([this, groupId](const bool*, std::exception_ptr) { loadPendingInvites(groupId); });
    return done;
}

void GroupInviteController::reloadAfter(const QString& groupId, const Completion<bool>::Ptr& change)
{
    change->then([this, groupId](const bool*, std::exception_ptr) {
        // The progress dialog stays until the group's list has been loaded again, so the user
        // doesn't get back to the old one. The outcome of the change isn't looked at: the fresh
        // list shows what the service holds.
        loadPendingInvites(groupId, [this](const QString&) { TallikProgressDialog::hide(m_ctx); });
    });
}

void GroupInviteController::deleteInvite(const QString& inviteId)
{
    const GroupInvite* invite = m_groupInvites.find(inviteId);
    if (!invite) return;
    // Copied now, because the invite pointer is stale once a load has replaced the group's
    // entries. An id not in m_groupInvites returned above, before a progress dialog was opened.
    const QString groupId = invite->group.id;
    TallikProgressDialog::show(m_ctx);
    const Identity id = identity();
    auto c =
        TallikRest::RestApi::get(m_ctx).group.deleteInvite(AccessToken::fromAppConfig(m_ctx), inviteId, id.persona);
    reloadAfter(groupId,
                asDone<std::optional<bool>>(c, [](const std::optional<bool>& v) { return v.value_or(false); }));
}

void GroupInviteController::setInviteStatus(const QString& inviteId, int status)
{
    const GroupInvite* invite = m_groupInvites.find(inviteId);
    if (!invite) return;
    const QString groupId = invite->group.id;
    TallikProgressDialog::show(m_ctx);
    const Identity id = identity();
    auto c = TallikRest::RestApi::get(m_ctx).group.setInviteStatus(AccessToken::fromAppConfig(m_ctx), inviteId,
                                                                   id.persona, status);
    // The service answers with the changed invite, so having one at all counts as success. The
    // status goes out as given, without a range check.
    reloadAfter(groupId, asDone<std::optional<GroupInvite>>(c, [](const std::optional<GroupInvite>& v) {
                    return v.has_value();
                }));
}

GroupInviteController::Done GroupInviteController::deleteMember(const QString& groupId, const QString& subscriptionId)
{
    TallikProgressDialog::show(m_ctx);
    const Identity id = identity();
    auto c = TallikRest::RestApi::get(m_ctx).group.deleteMember(AccessToken::fromAppConfig(m_ctx), groupId,
                                                                subscriptionId, id.persona);
    // Attached ahead of reported()'s handler, so that, with handlers run in the order they were
    // added, the progress dialog is gone before a warning opens.
    c->then([this](const bool*, std::exception_ptr) { TallikProgressDialog::hide(m_ctx); });
    return reported(c, "Member removal failed", nullptr);
}

// Unlike the changes that go through reported(), this one passes an error on to the caller and
// shows no warning itself.
Completion<bool>::Ptr GroupInviteController::request2join(const QString& groupId)
{
    TallikProgressDialog::show(m_ctx);
    const Identity id = identity();
    return afterMyRequests(TallikRest::RestApi::get(m_ctx).group.request2join(AccessToken::fromAppConfig(m_ctx),
                                                                              groupId, id.persona));
}

// Takes the invite's id, whereas m_myRequests is keyed by group id; get it from the stored
// request's id field.
Completion<bool>::Ptr GroupInviteController::withdrawRequest(const QString& inviteId)
{
    TallikProgressDialog::show(m_ctx);
    const Identity id = identity();
    auto deleted =
        TallikRest::RestApi::get(m_ctx).group.deleteInvite(AccessToken::fromAppConfig(m_ctx), inviteId, id.persona);
    return afterMyRequests(asDone<std::optional<bool>>(deleted,
                                                       [](const std::optional<bool>& v) { return v.value_or(false); }));
}

// Holds back the result of a change until the user's own requests are loaded again, so a caller
// that goes on to findMyRequests() reads the reloaded list. A failed reload doesn't alter the
// result, which is that of the change alone.
Completion<bool>::Ptr GroupInviteController::afterMyRequests(const Completion<bool>::Ptr& change)
{
    auto done = Completion<bool>::make();
    change->then([this, done](const bool* ok, std::exception_ptr error) {
        // The answer is reduced to a plain bool here, since the reload ends later and the pointer
        // can't be counted on after this handler.
        const bool okay = ok && *ok;
        loadMyPendingRequests([this, done, okay, error]() {
            TallikProgressDialog::hide(m_ctx);
            if (error)
                done->fail(error);
            else
                done->complete(okay);
        });
    });
    return done;
}

GroupInviteController::Done GroupInviteController::leaveGroup(const QString& groupId)
{
    TallikProgressDialog::show(m_ctx);
    const Identity id = identity();
    auto c = TallikRest::RestApi::get(m_ctx).group.leaveGroup(AccessToken::fromAppConfig(m_ctx), groupId, id.persona);
    c->then([this](const bool*, std::exception_ptr) { TallikProgressDialog::hide(m_ctx); });
    // onGroupLeft() goes out only on success; on failure the user sees the warning and the
    // listeners hear nothing.
    return reported(c, "Leave group failed",
                    [this, groupId]() { tell([&](GroupInvitesListenerMixin* l) { l->onGroupLeft(groupId); }); });
}

// Identifies the group by its subscription id, not by the group id that leaveGroup() takes, and
// onGroupRemoved() passes on the same id.
GroupInviteController::Done GroupInviteController::removeGroup(const QString& subscriptionId)
{
    TallikProgressDialog::show(m_ctx);
    const Identity id = identity();
    auto c = TallikRest::RestApi::get(m_ctx).group.removeGroup(AccessToken::fromAppConfig(m_ctx), id.persona,
                                                               subscriptionId);
    c->then([this](const bool*, std::exception_ptr) { TallikProgressDialog::hide(m_ctx); });
    return reported(c, "Remove group failed", [this, subscriptionId]() {
        tell([&](GroupInvitesListenerMixin* l) { l->onGroupRemoved(subscriptionId); });
    });
}

// Takes the invite out of the user's own invites and, if it belongs to a managed group, out of
// both per-group lists as well. m_myRequests isn't touched.
void GroupInviteController::_removeInvite(const QString& inviteId)
{
    m_myInvites.erase(inviteId);
    const GroupInvite* managed = m_groupInvites.find(inviteId);
    if (!managed) return;
    // Read before the erase below, which ends the life of the entry that managed points to.
    const QString groupId = managed->group.id;
    m_groupInvites.erase(inviteId);
    for (auto* lists : {&m_groupInvitations, &m_groupRequests})
        if (auto it = lists->find(groupId); it != lists->end())
            std::erase_if(it->second, [&](const GroupInvite& i) { return i.id == inviteId; });
}

// Removes the invite locally before the service has answered, then loads the list it came from
// again. That load brings the invite back if the answer didn't get through.
void GroupInviteController::answerMyInvite(const QString& inviteId, bool accept)
{
    // Where the invite was found must be noted before _removeInvite() takes it out of both maps.
    const bool mine = m_myInvites.find(inviteId) != nullptr;
    std::optional<QString> managedGroup;
    if (const GroupInvite* managed = m_groupInvites.find(inviteId)) managedGroup = managed->group.id;
    _removeInvite(inviteId);
    const Identity id = identity();
    auto& api = TallikRest::RestApi::get(m_ctx).group;
    const AccessToken token = AccessToken::fromAppConfig(m_ctx);
    auto c =
        accept ? api.acceptMyInvite(token, inviteId, id.persona) : api.declineMyInvite(token, inviteId, id.persona);
    c->then([this, mine, managedGroup](const bool*, std::exception_ptr) {
        // The user's own list goes first if the invite was in both. If it was in neither, the
        // answer is still sent but nothing is loaded.
        if (mine)
            loadMyPendingInvites();
        else if (managedGroup)
            loadPendingInvites(*managedGroup);
    });
}

void GroupInviteController::acceptMyInvite(const QString& inviteId)
{
    answerMyInvite(inviteId, true);
}

void GroupInviteController::declineMyInvite(const QString& inviteId)
{
    answerMyInvite(inviteId, false);
}

void GroupInviteController::loadGroupProfile(
    const QString& subscriptionId,
    std::function<void(const std::optional<TallikRest::Contacts::AccountSubscription>&)> callback)
{
    // The persona is read when the call is made, so a later switch doesn't affect this request.
    Utils::SubscriptionController::of(m_ctx).loadProfile(subscriptionId, std::move(callback), identity().persona);
}

void GroupInviteController::updateGroupProfile(const QString& subscriptionId, const std::optional<QString>& avatar,
                                               const std::optional<QString>& bio,
                                               const std::optional<bool>& denySearchByName,
                                               const std::optional<QString>& name,
                                               std::function<void(const QString&)> onDone,
                                               const std::optional<std::vector<TKD::Zaz::ZazSocialIdInfo>>& socialIds)
{
    Utils::SubscriptionController::of(m_ctx).updateProfile(
        subscriptionId, avatar, bio, denySearchByName, name,
        [this, onDone = std::move(onDone)](const QString& sid) {
            // The listeners are told before the caller's onDone, and without the subscription id,
            // so each has to find out for itself whether its group is concerned.
            tell([](GroupInvitesListenerMixin* l) { l->onGroupProfileUpdated(); });
            if (onDone) onDone(sid);
        },
        identity().persona, socialIds);
}

} // namespace Tallik::Groups
