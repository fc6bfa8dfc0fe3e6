/*
 * Keeps users by uid in either m_roster or m_tmp and moves them between the two as records arrive.
 * applyUserInfo decides the place: a record with groups, or the owner's own, belongs in the
 * roster, another one in the temporary map. Each map has an order vector of bare pointers that
 * must change together with it, because the map holds the reference. Groups are created on first
 * use and fetched through requestGroupInfo. m_ready, switched by onClientReady and
 * onClientDisconnected, decides whether subscriptions go out now or wait for the next ready.
 */
#include "ZAZ/UI/Contacts/AUsersList.h"

#include "Log/Log.h"
#include "Utils/Clock.h"
#include "Utils/Format.h"
#include "ZAZ/Client.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Contacts/ZAZGroupInfoRequest.h"

#include <algorithm>

namespace ZAZ::UI {

using LogValues::ull;

namespace {

// Ids 5 and 7 come out as "[5, 7]"; the first id brings the opening bracket.
void appendGroups(std::string& out, const std::vector<uint64_t>& ids)
{
    for (size_t i = 0; i < ids.size(); ++i) Utils::appendFormat(out, i == 0 ? "[%llu" : ", %llu", ull(ids[i]));
    out += ']';
}

} // namespace

AUsersList::AUsersList(NetClient* client, uint32_t channel)
    : nowSeconds([client] {
          // Whole seconds, so 45999 ms gives 45. The lambda keeps a bare client pointer, covered
          // by the reference that the constructor body takes for the life of the list.
          const uint64_t ms = client ? client->clock().nowMs() : Utils::monotonicMs();
          return static_cast<uint32_t>(ms / 1000);
      }),
      m_client(client),
      m_channel(channel),
      m_myStatus(RefObj::Ptr<ContactStatus>::adopt(new ContactStatus(ContactStatus::Online, std::string())))
{
    if (m_client) m_client->addRef();
    m_myStatus->priority = 0;
}

AUsersList::~AUsersList()
{
    // The subscriber count has to drop while the user is still held. The client is released last,
    // after the users and groups that were created with it.
    if (m_watchedUser) m_watchedUser->removeSubscriber();
    m_watchedUser = nullptr;
    m_watchedContact = nullptr;
    m_me = nullptr;
    m_roster.clear();
    m_tmp.clear();
    m_groups.clear();
    if (m_client) m_client->release();
}

uint64_t AUsersList::ownerUid() const noexcept
{
    return m_persona ? m_persona->uid() : 0;
}

AContactsList* AUsersList::contactsList() const
{
    return m_persona ? m_persona->contactsList() : nullptr;
}

AUser* AUsersList::createUser(AUserInfo* info, NetClient* client)
{
    return new AUser(info, client, ownerUid());
}

void AUsersList::eraseFrom(std::vector<AUser*>& order, AUser* user)
{
    order.erase(std::remove(order.begin(), order.end(), user), order.end());
}

// The bare pointer is taken first because user is empty after the move. The hooks run last, so
// they find the user in both the map and the order vector.
void AUsersList::addToRoster(AUser::Ptr user)
{
    AUser* u = user.get();
    m_roster[u->userId()] = std::move(user);
    m_rosterOrder.push_back(u);
    if (AContactsList* list = contactsList()) list->onRosterUserAdded(u);
    onUserAdded(u);
}

void AUsersList::addToTmp(AUser::Ptr user)
{
    AUser* u = user.get();
    m_tmp[u->userId()] = std::move(user);
    m_tmpOrder.push_back(u);
}

// RosterOnly stops after the roster, Known also looks in the temporary map, and Create makes a
// missing user there, named from contact if one is given. A user created here never starts in the
// roster; applyUserInfo moves it once a record justifies that.
AUser* AUsersList::findUser(uint64_t uid, uint32_t mode, const ContactInfo* contact)
{
    if (auto it = m_roster.find(uid); it != m_roster.end()) return it->second.get();
    if (mode == RosterOnly) return nullptr;
    if (auto it = m_tmp.find(uid); it != m_tmp.end()) return it->second.get();
    if (mode != Create) return nullptr;
    auto info = AUserInfo::Ptr::adopt(new AUserInfo(uid));
    if (contact) info->setNames(*contact);
    AUser::Ptr user = AUser::Ptr::adopt(createUser(info.get(), m_client));
    if (m_client && (m_client->flags() & NetClient::ResolveUsers) != 0) m_client->requestResolveUser(ownerUid(), uid);
    AUser* u = user.get();
    addToTmp(std::move(user));
    return u;
}

// Does nothing without a persona or when me exists. A new me starts as a temporary user and enters
// the roster with its first record, since applyUserInfo keeps the owner even without groups.
void AUsersList::createMe()
{
    const uint64_t owner = ownerUid();
    if (m_me || owner == 0) return;
    LOG_DBG("ZAZ::UI create 'me' for %llu", ull(owner));
    m_me.reset(findUser(owner, Create));
}

void AUsersList::syncContact(AUserInfo* info)
{
    if (!m_watchedContact || m_watchedContact->userId() != info->userId) return;
    LOG_DBG("ZAZ::UI sync watch contact info for user %llu", ull(info->userId));
    const bool resorted = m_watchedContact->setUserInfoFromNet(*info);
    if (AContactsList* list = contactsList()) list->updateContact(m_watchedContact.get(), resorted);
}

bool AUsersList::isMainPersonaOwnRecord(const AUserInfo& info) const
{
    return m_client && info.userId == m_client->ownUid() && m_persona && m_persona->isMain();
}

// Handles a record in one of three ways: the user is in the roster, in the temporary map, or new.
// For example, a record for user 42 with group 7 puts or keeps 42 in the roster; a later one with
// no groups moves it to the temporary map, unless 42 is the owner.
void AUsersList::applyUserInfo(AUserInfo* info)
{
    if (!info) return;
    const uint64_t uid = info->userId;
    LOG_DBG("ZAZ::UI persona %llu sync user info for %llu", ull(ownerUid()), ull(uid));
    // Runs before the status is replaced below, so the watched contact gets the record as it
    // arrived.
    syncContact(info);
    // For the main persona's own record the local presence wins over the received one: m_myStatus
    // while ready, offline otherwise.
    if (isMainPersonaOwnRecord(*info)) info->setStatus(m_ready ? m_myStatus.get() : &ContactStatus::offline());
    const bool keeps = !info->groupIds.empty() || uid == ownerUid();
    AContactsList* list = contactsList();

    if (auto it = m_roster.find(uid); it != m_roster.end()) {
        // A counted copy, needed because erasing the map entry below drops the map's reference
        // while the user is still in use.
        AUser::Ptr user = it->second;
        user->setInfo(info);
        user->setFlag(AUser::NetInfoReceived, true);
        if (keeps) {
            if (list) list->onRosterUserChanged(user.get());
        } else {
            LOG_DBG("ZAZ::UI:: User[%p] %llu become a TMP", static_cast<void*>(user.get()), ull(uid));
            m_roster.erase(it);
            // Compares pointers only. A pointer left behind would outlast the map entry that
            // vouched for it and would still show up in rosterOrder().
            eraseFrom(m_rosterOrder, user.get());
            addToTmp(user);
            if (list) list->onRosterUserRemoved(user.get());
            // Interest in the user survives the move, so a watched or subscribed user gets its
            // profile subscription at once.
            if (user->hasFlag(AUser::Watched) || user->subscribers() > 0) user->subscribeProfile();
        }
        onUserChanged(user.get());
        return;
    }
    if (auto it = m_tmp.find(uid); it != m_tmp.end()) {
        AUser::Ptr user = it->second;
        user->setInfo(info);
        user->setFlag(AUser::NetInfoReceived, true);
        if (!keeps) {
            // Called for each such record, not just the first, so an override must accept the same
            // user repeatedly.
            onTmpUserAdded(user.get());
            if (list) list->onRosterUserChanged(user.get());
            return;
        }
        LOG_EVT("ZAZ::UI move user %llu from TMP to regular", ull(uid));
        m_tmp.erase(it);
        eraseFrom(m_tmpOrder, user.get());
        // A promoted user is reported as added, through addToRoster, and not as changed.
        addToRoster(std::move(user));
        return;
    }
    AUser::Ptr user = AUser::Ptr::adopt(createUser(info, m_client));
    user->setFlag(AUser::NetInfoReceived, true);
    if (!keeps) {
        AUser* u = user.get();
        addToTmp(std::move(user));
        onTmpUserAdded(u);
        if (list) list->onRosterUserChanged(u);
        return;
    }
    addToRoster(std::move(user));
}

// Refreshes just the watched contact; neither user map is touched.
void AUsersList::syncWatchedContact(AUserInfo* info)
{
    if (info) syncContact(info);
}

void AUsersList::requestGroupInfo(Group& group)
{
    // Cleared before sending, so repeated groupInfo calls do not ask again while an answer is
    // pending. onGroupInfoFailed sets it again.
    group.infoAllowed = false;
    if (!m_persona || !m_client) return;
    auto* request = new ZAZGroupInfoRequest(m_persona, group.id);
    request->send();
}

// Returns the group at once, creating it if needed; its details arrive later through
// applyGroupInfo. On a channel other than 0, only groups marked as requested are fetched.
Group* AUsersList::groupInfo(uint64_t groupId)
{
    Group::Ptr& slot = m_groups[groupId];
    if (!slot) {
        slot = Group::Ptr::adopt(new Group(groupId, m_client, m_persona));
        slot->infoAllowed = true;
        slot->requested = true;
        m_groupOrder.push_back(slot.get());
    }
    Group* group = slot.get();
    if (group->infoAllowed && (m_channel == 0 || group->requested)) {
        const uint32_t now = nowSeconds();
        // After a failure at second 100, retryAt is 130: a call at 110 logs 20 seconds left, a
        // call at 130 sends. The subtraction cannot wrap, because it runs only when now is below
        // retryAt.
        if (now >= group->retryAt)
            requestGroupInfo(*group);
        else
            LOG_WRN("ZAZ::UI ignore get info for failed group %llu, next try in %u seconds", ull(groupId),
                    group->retryAt - now);
    }
    return group;
}

// Sends nothing itself. The next groupInfo call after the delay retries, or onClientReady does so
// without looking at retryAt.
void AUsersList::onGroupInfoFailed(uint64_t groupId)
{
    Group* group = findGroup(groupId);
    if (!group) {
        LOG_PNC("ZAZ::UI::AUsersList group %llu not found", ull(groupId));
        return;
    }
    group->infoAllowed = true;
    group->retryAt = nowSeconds() + kGroupRetrySeconds;
    onGroupChanged(group);
}

// Also accepts a group nobody asked for and creates it. A null owner leaves the stored owner as it
// was.
void AUsersList::applyGroupInfo(uint64_t groupId, const uint64_t* owner, const ContactInfo& record)
{
    Group::Ptr& slot = m_groups[groupId];
    if (!slot) {
        slot = Group::Ptr::adopt(new Group(groupId, m_client, m_persona));
        m_groupOrder.push_back(slot.get());
    }
    Group* group = slot.get();
    if (owner) group->owner = *owner;
    group->contact->setUserInfo(record);
    // Keeps onClientReady from asking for this group again.
    group->infoLoaded = true;
    onGroupChanged(group);
    AContactsList* list = contactsList();
    // Me is reported as changed too when it belongs to the group, although its own record is the
    // same.
    if (m_me && m_me->info().hasGroup(groupId)) {
        const ChatID& chat = group->contact->userInfo.chatId;
        LOG_DBG("ZAZ:: notify ME changed because group %llu changed, chat: %c:%llX:%llX", ull(groupId), chat.logKind(),
                ull(chat.first), ull(chat.second));
        onUserChanged(m_me.get());
        if (list) list->onRosterUserChanged(m_me.get());
    }
    if (list) list->onContactChanged(group->contact.get());
}

Group* AUsersList::findGroup(uint64_t groupId) const
{
    auto it = m_groups.find(groupId);
    return it == m_groups.end() ? nullptr : it->second.get();
}

// Walks the whole roster on each call; temporary users are not counted.
uint32_t AUsersList::groupMembersCount(uint64_t groupId) const
{
    uint32_t n = 0;
    for (const auto& [uid, user] : m_roster)
        if (user->info().hasGroup(groupId)) ++n;
    return n;
}

void AUsersList::sendObjectInfo(uint64_t uid, bool subscribe)
{
    ZAZ::Client* session = m_client ? m_client->session() : nullptr;
    if (!session) return;
    if (subscribe)
        session->requestObjectInfo(uid, 0, ownerUid());
    else
        session->dropObjectInfo(uid, ownerUid());
}

// Only one watch exists at a time, so the old one is cleared first; null just clears. Watching the
// same user again returns early and avoids a needless unsubscribe and subscribe.
void AUsersList::watchUser(AUser* user)
{
    LOG_DBG("ZAZ::UI::AUsersList[%p] update user watch %p => %p", static_cast<void*>(this),
            static_cast<void*>(m_watchedUser.get()), static_cast<void*>(user));
    if (user && user == m_watchedUser.get()) return;
    clearWatches();
    if (!user) return;
    m_watchedUser.reset(user);
    user->addSubscriber(m_ready);
}

// Null clears whatever is watched, a contact included. A user other than the watched one is
// ignored, so a late call cannot end a newer watch.
void AUsersList::unWatchUser(AUser* user)
{
    if (user && user != m_watchedUser.get()) return;
    LOG_DBG("ZAZ::UI::AUsersList[%p] unwatch user %p", static_cast<void*>(this), static_cast<void*>(user));
    clearWatches();
}

// A contact with a user is watched through that user, so m_watchedUser and m_watchedContact are
// never both set.
void AUsersList::watchContact(AContact* contact)
{
    LOG_DBG("ZAZ::UI::AUsersList[%p] update contact watch %p => %p", static_cast<void*>(this),
            static_cast<void*>(m_watchedContact.get()), static_cast<void*>(contact));
    if (contact && (contact == m_watchedContact.get() || (contact->user() && contact->user() == m_watchedUser.get())))
        return;
    clearWatches();
    if (!contact) return;
    if (contact->user()) {
        watchUser(contact->user());
        return;
    }
    const uint64_t uid = contact->userId();
    // Nothing to subscribe to with uid 0 or a phone UID. The previous watch is already gone by
    // now.
    if (uid == 0 || isPhoneUID(uid)) {
        LOG_DBG("ZAZ::UI ignore watch for not tallik contact");
        return;
    }
    m_watchedContact.reset(contact);
    // When not ready, the contact is only remembered and onClientReady sends the subscription.
    if (m_ready) sendObjectInfo(uid, true);
}

void AUsersList::unWatchContact(AContact* contact)
{
    if (contact && contact != m_watchedContact.get() && !(contact->user() && contact->user() == m_watchedUser.get()))
        return;
    LOG_DBG("ZAZ::UI::AUsersList[%p] unwatch contact %p", static_cast<void*>(this), static_cast<void*>(contact));
    clearWatches();
}

void AUsersList::clearWatches()
{
    if (m_watchedUser) {
        m_watchedUser->removeSubscriber();
        m_watchedUser = nullptr;
    }
    if (m_watchedContact) {
        // Needs the uid, so it comes before the pointer is dropped. While not ready no drop is
        // sent.
        if (m_ready) sendObjectInfo(m_watchedContact->userId(), false);
        m_watchedContact = nullptr;
    }
}

// The status is stored even when not ready; onClientReady then gives it to me. onUserChanged fires
// only if setStatus returns true.
void AUsersList::setMyStatus(ContactStatus* status)
{
    if (!status) return;
    m_myStatus.reset(status);
    if (m_me && m_ready && m_me->setStatus(status)) onUserChanged(m_me.get());
}

// The order matters: me must exist before it gets its status, and m_ready must be set before hooks
// run. Subscriptions are then sent again for what is still watched.
void AUsersList::onClientReady()
{
    if (m_client && !m_client->isTokenLogin() && !m_me) createMe();
    m_ready = true;
    if (m_me && m_me->setStatus(m_myStatus.get())) onUserChanged(m_me.get());
    for (Group* g : m_groupOrder) {
        // Loaded groups are not fetched again; on a channel other than 0, neither are groups that
        // were not requested.
        if (g->infoLoaded || (m_channel != 0 && !g->requested)) continue;
        requestGroupInfo(*g);
    }
    for (const UserMap* map : {&m_roster, &m_tmp})
        for (const auto& [uid, user] : *map)
            if (user->hasFlag(AUser::Watched) || user->subscribers() > 0) user->subscribeProfile();
    if (m_watchedContact) sendObjectInfo(m_watchedContact->userId(), true);
}

// m_ready falls first, so hooks already see the list as not ready. Subscriber counts and the
// watched user and contact stay, which lets onClientReady subscribe again.
void AUsersList::onClientDisconnected()
{
    m_ready = false;
    if (m_me && m_me->setStatus(&ContactStatus::offline())) onUserChanged(m_me.get());
    for (const UserMap* map : {&m_roster, &m_tmp})
        for (const auto& [uid, user] : *map) {
            user->setFlag(AUser::Watched, false);
            user->setFlag(AUser::ProfileSubscribed, false);
        }
}

void AUsersList::dump(std::string& out) const
{
    if (m_watchedUser) Utils::appendFormat(out, "Watch user %llu\r\n", ull(m_watchedUser->userId()));
    if (m_watchedContact) Utils::appendFormat(out, "Watch contact for user %llu\r\n", ull(m_watchedContact->userId()));
    // The order vectors list users as they were added, where the maps would give uid order.
    for (AUser* u : m_rosterOrder) {
        std::string groups;
        appendGroups(groups, u->info().groupIds);
        Utils::appendFormat(out, "Roster member %p: %llu [%s], groups: %s\r\n", static_cast<void*>(u), ull(u->userId()),
                            u->info().displayName.c_str(), groups.c_str());
    }
    for (AUser* u : m_tmpOrder)
        Utils::appendFormat(out, "Tmp user %p: %llu [%s]\r\n", static_cast<void*>(u), ull(u->userId()),
                            u->info().displayName.c_str());
}

} // namespace ZAZ::UI
