/*
 * Holds the network side's record of one chat (title, members, read marks, guests) and decides
 * which incoming changes are taken. Changes come in as a whole through syncWithZAZChat or one at a
 * time through methods such as setTitle, addMember and applyMRS, and a version or time comparison
 * drops the stale ones. A change in the chat data usually marks the UI copy stale, and makeCopy
 * then builds the object that applyOnUI hands to a chat list. Small events such as activity, read
 * marks and drops are posted to the UI side by chat key instead. Title and member changes need a
 * resolved chat, so checkResolved or a sync has to succeed first.
 */
#include "ZAZ/UI/Chats/AChatInfo.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Format.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/BaseChatImpl.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/PrivateChatImpl.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Chats/BaseChatsList.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"


namespace ZAZ::UI {

namespace {

using ull = unsigned long long;

// hi and lo split a 64-bit value for the logs, which print the halves as a pair: 0x500000007
// appears as 5.7.
uint32_t hi(uint64_t v)
{
    return static_cast<uint32_t>(v >> 32);
}
uint32_t lo(uint64_t v)
{
    return static_cast<uint32_t>(v);
}

// Runs step with the chat of that key on the UI side, or logs that it is gone.
template <class Step>
void postToChat(NetClient& netClient, const ZAZ::UserChatID& key, Step step)
{
    // The lambda owns this reference, so the client object still exists when the step runs later.
    // The key is captured by value for the same reason.
    NetClient::Ptr held(&netClient);
    netClient.postToUI(0, [held, key, step] {
        AClient* client = held->client();
        if (!client) return;
        // The chat is looked up when the step runs, not when it is posted, because it may have
        // gone from the UI side in between.
        AChat* chat = client->findChat(key);
        if (!chat) {
            LOG_PNC("ZAZ::UI chat " ZAZ_CHAT_FMT " not found", ZAZ_CHAT_ARGS(key));
            return;
        }
        step(*client, *chat);
    });
}

// A greater read mark, or the same one set earlier; an equal record is taken without change.
bool takesMark(uint64_t haveMark, uint64_t haveTime, const ZAZ::MRSInfo& got)
{
    // With mark 5 set at time 100 held, mark 6 is taken at any time, mark 5 at time 90 is taken,
    // and mark 5 at time 110 is refused. Repeated reports therefore settle on the earliest time
    // for the highest mark.
    return got.mark > haveMark || (got.mark == haveMark && got.time <= haveTime);
}

} // namespace

AChatInfo::AChatInfo(const ZAZ::UserChatID& chat, uint32_t chatKind) : AObjectInfo(KindChat), m_chatKind(chatKind)
{
    data.chat = chat;
    LOG_MA1("ZAZ::UI::AChatInfo[%p]::AChatInfo(%u, " ZAZ_CHAT_FMT ")", static_cast<void*>(this), seq(),
            ZAZ_CHAT_ARGS(chat));
    const ZAZ::ChatID& id = chat.chatId;
    // An id whose first part is below kRoomLimit names its two users directly, so the member list
    // can be seeded before any information arrives. A zero part is skipped, and two equal parts
    // give one member.
    if (!id.isZero() && id.first < ZAZ::ChatID::kRoomLimit) {
        if (id.first != 0) data.members.emplace(id.first, ChatEntry::Member{});
        if (id.second != 0) data.members.emplace(id.second, ChatEntry::Member{});
    }
}

// Fields are copied by name, so a new field has to be added here to reach the UI copy. The prev
// and next links are left out and start as null: the copy is not in the list its source is linked
// into.
AChatInfo::AChatInfo(const AChatInfo& o)
    : AObjectInfo(o),
      data(o.data),
      subType(o.subType),
      appFlags(o.appFlags),
      activityTime(o.activityTime),
      m_chatKind(o.m_chatKind),
      m_ownMarkTime(o.m_ownMarkTime)
{
    LOG_MA1("ZAZ::UI::AChatInfo[%p]::AChatInfo(%u, " ZAZ_CHAT_FMT ") [cpy]", static_cast<void*>(this), seq(),
            ZAZ_CHAT_ARGS(data.chat));
}

AChatInfo::~AChatInfo()
{
    LOG_MA1("ZAZ::UI::AChatInfo[%p]::~AChatInfo(%u, " ZAZ_CHAT_FMT ")", static_cast<void*>(this), seq(),
            ZAZ_CHAT_ARGS(data.chat));
}

void AChatInfo::checkResolved(Resolver& resolver)
{
    // Without InfoReceived nothing is decided, even if the users happen to be known. While a user
    // or guest is still unresolved the chat stays unresolved, and a later call can try again.
    if (isResolved() || !hasFlag(InfoReceived)) return;
    setResolved(usersResolved(resolver) && membersResolved());
}

AObjectInfo* AChatInfo::makeCopy(Resolver& resolver) const
{
    auto* copy = new AChatInfo(*this);
    // The copy holds copies of the guests, never the network side's objects.
    for (auto& [id, guest] : copy->data.guests)
        if (guest) guest = RefObj::Ptr<AGuestInfo>::adopt(static_cast<AGuestInfo*>(guest->makeCopy(resolver)));
    return copy;
}

void AChatInfo::applyOnUI(NetClient& netClient, uint64_t)
{
    AClient* client = netClient.client();
    BaseChatsList* list = client ? client->chatsListFor(data.chat) : nullptr;
    if (!list) {
        LOG_PNC("ZAZ::UI chat list for" ZAZ_CHAT_FMT " not found", ZAZ_CHAT_ARGS(data.chat));
        return;
    }
    list->addChat(this);
}

void AChatInfo::dumpLine(std::string& out) const
{
    Utils::appendFormat(out,
                        "ChatInfo[%p] " ZAZ_CHAT_FMT
                        " type: %u, sub-type: %u, resolved: %i, removed: %i, version %llu\r\n",
                        static_cast<const void*>(this), ZAZ_CHAT_ARGS(data.chat), m_chatKind, subType,
                        isResolved() ? 1 : 0, hasFlag(MarkRemoved) ? 1 : 0, static_cast<ull>(data.version));
}

void AChatInfo::dumpDetails(std::string& out) const
{
    dumpLine(out);
    Utils::appendFormat(out, "UUID: [%s], title: [%s], description: [%s], appmeta: [%s]\r\n", data.uuid.c_str(),
                        data.title.c_str(), data.description.c_str(), data.appMeta.c_str());
    const uint64_t markTime = ownMarkTime();
    Utils::appendFormat(out, "MRS value: %u.%u (%llu), ts: %u.%u (%llu)\r\n", hi(data.readStatus), lo(data.readStatus),
                        static_cast<ull>(data.readStatus), hi(markTime), lo(markTime), static_cast<ull>(markTime));
    Utils::appendFormat(out, "Global flags: %X, user flags: %X, app flags: %X\r\n", data.globalFlags, data.userFlags,
                        appFlags);
    for (const auto& [uid, m] : data.members)
        Utils::appendFormat(out, "  Member %llu joined: %u.%u mrs: %u.%u\r\n", static_cast<ull>(uid), hi(m.joined),
                            lo(m.joined), hi(m.readStatus), lo(m.readStatus));
}

// While the owner is a member, the time is kept in the member entry; m_ownMarkTime serves only
// when there is no such entry. Reading either place directly would miss the other case.
uint64_t AChatInfo::ownMarkTime() const noexcept
{
    auto it = data.members.find(data.chat.user);
    return it != data.members.end() ? it->second.second : m_ownMarkTime;
}

bool AChatInfo::touch(uint64_t time, bool schedule, NetClient* netClient)
{
    // An equal time counts as old news, so repeating the same activity posts nothing and leaves
    // the removed mark alone.
    if (activityTime >= time) {
        LOG_DBG("ZAZ::UI ignore LA to %llu for chat " ZAZ_CHAT_FMT ", have %llu", static_cast<ull>(time),
                ZAZ_CHAT_ARGS(data.chat), static_cast<ull>(activityTime));
        return false;
    }
    LOG_DBG("ZAZ::UI update LA to %llu for chat " ZAZ_CHAT_FMT, static_cast<ull>(time), ZAZ_CHAT_ARGS(data.chat));
    activityTime = time;
    // An unresolved chat still stores the time but posts nothing. The time is posted on its own,
    // without marking the UI copy stale.
    if (isResolved() && schedule) {
        if (netClient) {
            postToChat(*netClient, data.chat, [time](AClient& client, AChat& chat) {
                if (BaseChatsList* list = client.chatsListFor(chat.chatId())) list->touchChat(&chat, time);
            });
        } else {
            LOG_PNC("ZAZ::UI chat " ZAZ_CHAT_FMT " needs UI sync, but has no client", ZAZ_CHAT_ARGS(data.chat));
        }
    }
    // Newer activity revives a chat that was being removed. With the mark cleared, a later
    // onRemoveConfirmed returns early and the chat is not dropped.
    if (hasFlag(MarkRemoved)) {
        LOG_INF("ZAZ::UI cancel removed flag for chat " ZAZ_CHAT_FMT " by touch", ZAZ_CHAT_ARGS(data.chat));
        clearFlag(MarkRemoved);
    }
    return true;
}

bool AChatInfo::syncWithZAZChat(const ZAZ::BaseChatImpl& chat, Resolver& resolver)
{
    bool changed = false;
    // Activity and guests are taken before the room version is compared, so they are updated even
    // from a chat object with an older version.
    touch(chat.chatValue(), true, resolver.netClient());

    // Guests: refreshed, dropped when no longer listed, added when new.
    const std::map<uint64_t, UCP::GuestInfo> listed = chat.guests();
    // With guests 1 and 2 held and 2 and 3 listed, this loop drops 1 and refreshes 2, and the next
    // loop asks for 3.
    for (auto it = data.guests.begin(); it != data.guests.end();) {
        auto found = listed.find(it->first);
        if (found == listed.end()) {
            LOG_DBG("UCP::UI guest %llu leave room (sync)", static_cast<ull>(it->first));
            // erase returns the next position, so the loop continues without the increment;
            // advancing again would skip a guest.
            it = data.guests.erase(it);
            changed = true;
            continue;
        }
        if (it->second && it->second->updateFromGuest(found->second.textOne, found->second.textTwo)) {
            LOG_DBG("UCP::UI guest %llu updated (sync)", static_cast<ull>(it->first));
            changed = true;
        }
        ++it;
    }
    // This walks the local list, not data.guests, so the resolver may add the new guest to the
    // chat during the loop without upsetting the iteration.
    for (const auto& [id, g] : listed) {
        if (data.guests.contains(id)) continue;
        LOG_DBG("UCP::UI guest %llu join room (sync)", static_cast<ull>(id));
        if (AGuestInfo* guest = resolver.needGuestInfo(data.chat, id)) guest->updateFromGuest(g.textOne, g.textTwo);
        changed = true;
    }

    if (!chat.isGroup()) {
        // The cast has no run-time check and relies on isGroup() telling the two chat classes
        // apart.
        const auto* peer = static_cast<const PrivateChatImpl*>(&chat);
        if (peer->vip() != data.lastNumber || peer->ott() != data.lastNumberOTT) {
            data.lastNumber = peer->vip();
            data.lastNumberOTT = peer->ott();
            changed = true;
        }
    } else {
        const auto* room = static_cast<const GroupChatImpl*>(&chat);
        const uint64_t version = room->version();
        // An equal version is accepted here, while setTitle and delMember refuse it: at version
        // 10, a sync carrying 10 still compares the fields. After invalidate() the held version is
        // 0, so any version passes.
        if (version < data.version) {
            LOG_WRN("ZAZ::UI::AChatInfo::syncWithZAZChat ignored by versions %llu >= %llu, sync guests only",
                    static_cast<ull>(data.version), static_cast<ull>(version));
            // Guest changes made above are already in the data, so the UI copy is stale even
            // though the room's fields and members are left as they were.
            if (changed) invalidateUICopy();
            return false;
        }
        data.version = version;
        const std::string uuid = room->roomText();
        if (uuid != data.uuid) {
            data.uuid = uuid;
            changed = true;
        }
        const std::string title = room->subject();
        if (title != data.title) {
            data.title = title;
            changed = true;
        }
        const std::string appMeta = room->roomInfo();
        // The description is not delivered separately; it comes from parsing the profile, and only
        // when the app metadata differs. A changed title alone keeps the present description.
        if (appMeta != data.appMeta) {
            ChatProfile incoming{title, std::string(), appMeta};
            incoming.parse();
            data.appMeta = appMeta;
            data.description = incoming.description;
            changed = true;
        }
    }

    // Members: replaced when any entry differs.
    const std::map<uint64_t, BaseChatImpl::Member> members = chat.members();
    // Equal sizes are checked first so that the paired walk below cannot run past the end of the
    // shorter map. The walk relies on both maps being in the same key order.
    bool same = members.size() == data.members.size();
    if (same) {
        auto a = members.begin();
        for (auto b = data.members.begin(); b != data.members.end(); ++a, ++b) {
            if (a->first != b->first || a->second.positionOne != b->second.readStatus ||
                a->second.positionTwo != b->second.second || a->second.third != b->second.joined) {
                same = false;
                break;
            }
        }
    }
    if (!same) {
        data.members.clear();
        for (const auto& [uid, m] : members)
            data.members[uid] = ChatEntry::Member{m.positionOne, m.positionTwo, m.third};
        changed = true;
    }
    if (changed) invalidateUICopy();

    // Only an unresolved chat is examined, so a new member does not turn a resolved chat back to
    // unresolved. Unlike checkResolved, this step waits for neither InfoReceived nor the guests.
    if (!isResolved()) {
        NetClient* nc = resolver.netClient();
        if (nc && (nc->flags() & NetClient::ResolveUsers) != 0)
            setResolved(usersResolved(resolver));
        else
            setResolved(true);
    }
    // The result reflects the state of the UI copy, not just this call: a change left unpublished
    // earlier also gives true when nothing differed now.
    return isResolved() && !hasFlag(UICopyCurrent);
}

// Three cases: a member's entry is updated, the owner without an entry uses data.readStatus and
// m_ownMarkTime, and any other user is logged and dropped. User 0 is ignored.
void AChatInfo::applyMRS(uint64_t userId, const ZAZ::MRSInfo& status, Resolver& resolver)
{
    if (userId == 0) return;
    auto it = data.members.find(userId);
    if (it != data.members.end()) {
        ChatEntry::Member& m = it->second;
        if (!takesMark(m.readStatus, m.second, status)) {
            LOG_DBG("ZAZ::UI ignore MRS for user %llu in chat " ZAZ_CHAT_FMT ", have %u.%u got %u.%u",
                    static_cast<ull>(userId), ZAZ_CHAT_ARGS(data.chat), hi(m.readStatus), lo(m.readStatus),
                    hi(status.mark), lo(status.mark));
            return;
        }
        m.readStatus = status.mark;
        m.second = status.time;
        // The owner's mark is held twice, in the member entry and in data.readStatus, which
        // ownMRS() reads; both must move together.
        if (userId == data.chat.user) data.readStatus = status.mark;
    } else if (userId == data.chat.user) {
        // The time comparison is strict here, so an identical record ends the call, whereas a
        // member's identical record passes takesMark and is posted again.
        if (!(status.mark > data.readStatus || (status.mark == data.readStatus && status.time < m_ownMarkTime))) {
            LOG_DBG("ZAZ::UI ignore self MRS in chat " ZAZ_CHAT_FMT ", have %u.%u got %u.%u", ZAZ_CHAT_ARGS(data.chat),
                    hi(data.readStatus), lo(data.readStatus), hi(status.mark), lo(status.mark));
            return;
        }
        data.readStatus = status.mark;
        m_ownMarkTime = status.time;
    } else {
        LOG_PNC("ZAZ::UI member %llu not found in chat " ZAZ_CHAT_FMT " for MRS notification", static_cast<ull>(userId),
                ZAZ_CHAT_ARGS(data.chat));
        return;
    }
    NetClient* nc = resolver.netClient();
    // A single mark is posted only while the UI copy is current. If the copy is stale, the next
    // one made carries the mark within its data.
    if (!nc || !hasFlag(UICopyCurrent)) return;
    postToChat(*nc, data.chat, [userId, status](AClient&, AChat& chat) { chat.onMemberMRS(userId, status); });
}

bool AChatInfo::setTitle(const std::string& title, const std::string& appMeta, uint64_t version)
{
    // The version test alone would not be enough after invalidate(), which resets the version to 0
    // and would let any late notice through.
    if (!isResolved()) {
        LOG_DBG("ZAZ::UI::AChatInfo::setTitle() ignored for unresolved object");
        return false;
    }
    // The version must be strictly newer, so a notice delivered twice is applied once.
    if (version <= data.version) {
        LOG_DBG("ZAZ::UI::AChatInfo::setTitle() ignored by versions %llu >= %llu", static_cast<ull>(data.version),
                static_cast<ull>(version));
        return false;
    }
    LOG_DBG("AChatInfo[%p] title changed to [%s], appmeta changed to [%s]", static_cast<void*>(this),
            Log::textSize(title).c_str(), Log::textSize(appMeta).c_str());
    data.version = version;
    ChatProfile p;
    p.assign(title, appMeta);
    data.title = title;
    data.appMeta = appMeta;
    data.description = p.description;
    invalidateUICopy();
    return true;
}

// force skips the version test only; an unresolved chat or a user already present still gives
// false. A refused call leaves the version unchanged.
bool AChatInfo::addMember(uint64_t userId, uint64_t version, bool force)
{
    if (!isResolved()) {
        LOG_DBG("ZAZ::UI::AChatInfo::addMember(%llu) ignored for unresolved object", static_cast<ull>(userId));
        return false;
    }
    if (version <= data.version && !force) {
        LOG_DBG("ZAZ::UI::AChatInfo::addMember(%llu) ignored by versions %llu >= %llu", static_cast<ull>(userId),
                static_cast<ull>(data.version), static_cast<ull>(version));
        return false;
    }
    if (data.members.contains(userId)) {
        LOG_PNC("ZAZ::UI::AChatInfo::addMember(%llu) user already found", static_cast<ull>(userId));
        return false;
    }
    // The third value is the joined position, as the pairing in syncWithZAZChat shows, so a new
    // member counts as joined at the version that added it. updateJoined can later lower it.
    data.members.emplace(userId, ChatEntry::Member{0, 0, version});
    data.version = version;
    invalidateUICopy();
    return true;
}

bool AChatInfo::delMember(uint64_t userId, uint64_t version)
{
    if (!isResolved()) {
        LOG_DBG("ZAZ::UI::AChatInfo::delMember(%llu) ignored for unresolved object", static_cast<ull>(userId));
        return false;
    }
    if (version <= data.version) {
        LOG_DBG("ZAZ::UI::AChatInfo::delMember(%llu) ignored by versions %llu >= %llu", static_cast<ull>(userId),
                static_cast<ull>(data.version), static_cast<ull>(version));
        return false;
    }
    // An unknown user returns before the version is stored, so the held version advances only with
    // a real removal.
    if (data.members.erase(userId) == 0) {
        LOG_PNC("ZAZ::UI::AChatInfo::delMember(%llu) user not found", static_cast<ull>(userId));
        return false;
    }
    data.version = version;
    invalidateUICopy();
    return true;
}

void AChatInfo::updateJoined(uint64_t userId, uint64_t joined)
{
    auto it = data.members.find(userId);
    if (it == data.members.end()) {
        LOG_DBG("ZAZ::UI member %llu not found in chat " ZAZ_CHAT_FMT " for update joined", static_cast<ull>(userId),
                ZAZ_CHAT_ARGS(data.chat));
        return;
    }
    uint64_t& held = it->second.joined;
    // The joined position only moves down: from 50, a report of 40 is taken, and a following 45 is
    // ignored.
    if (joined < held) {
        LOG_DBG("ZAZ::UI member %llu in chat " ZAZ_CHAT_FMT " joined changed from %llu to %llu",
                static_cast<ull>(userId), ZAZ_CHAT_ARGS(data.chat), static_cast<ull>(held), static_cast<ull>(joined));
        held = joined;
    } else {
        LOG_DBG("ZAZ::UI member %llu in chat " ZAZ_CHAT_FMT " joined remain %llu, %llu ignored",
                static_cast<ull>(userId), ZAZ_CHAT_ARGS(data.chat), static_cast<ull>(held), static_cast<ull>(joined));
    }
}

void AChatInfo::setChatConfig(uint32_t userFlags, Resolver* resolver)
{
    if (userFlags == data.userFlags) return;
    // The copy is marked stale even when no resolver is given; the change then waits for a later
    // publish.
    invalidateUICopy();
    data.userFlags = userFlags;
    if (resolver) AObjectInfo::publish(this, *resolver);
}

void AChatInfo::setFavorite(bool flag, Resolver& resolver)
{
    // Bit 0 of appFlags is the favorite mark, the same bit isPinned() reads. The other bits are
    // kept: flags 6 become 7 when set and 6 again when cleared. An unchanged state publishes
    // nothing.
    if (((appFlags & 1) != 0) == flag) return;
    LOG_EVT("ZAZ::UI set chat " ZAZ_CHAT_FMT " favorite: %s", ZAZ_CHAT_ARGS(data.chat), flag ? "YES" : "NO");
    if (flag)
        appFlags |= 1;
    else
        appFlags &= ~1u;
    invalidateUICopy();
    AObjectInfo::publish(this, resolver);
}

bool AChatInfo::setLastUsedNumber(uint64_t number, bool ott)
{
    if (number != data.lastNumber) {
        data.lastNumber = number;
        invalidateUICopy();
    }
    if (ott != data.lastNumberOTT) {
        data.lastNumberOTT = ott;
        invalidateUICopy();
    }
    // True means the UI copy is out of date, which may stem from an earlier change, so it does not
    // prove that this number was new.
    return !hasFlag(UICopyCurrent);
}

// Puts the chat back to waiting: needsResolve() becomes true again, and version 0 lets the next
// sync in whatever its version. The old title, members and guests stay in place meanwhile.
bool AChatInfo::invalidate()
{
    if (!isResolved()) return false;
    setResolved(false);
    clearFlag(InfoReceived);
    data.version = 0;
    return true;
}

void AChatInfo::onRemoveConfirmed(NetClient& netClient)
{
    // The mark may have been cleared by touch() after the removal was requested; the confirmation
    // then must not drop the chat.
    if (!hasFlag(MarkRemoved)) {
        LOG_INF("ZAZ::UI chat " ZAZ_CHAT_FMT " remove confirmed, but chat remove flag is not set",
                ZAZ_CHAT_ARGS(data.chat));
        return;
    }
    invalidateUICopy();
    postDropChat(netClient, data.chat);
}

// Needs only the chat key and no info object, hence static; a chat already gone from the UI side
// is just logged.
void AChatInfo::postDropChat(NetClient& netClient, const ZAZ::UserChatID& chat)
{
    postToChat(netClient, chat, [](AClient& client, AChat& found) {
        if (BaseChatsList* list = client.chatsListFor(found.chatId())) list->dropChat(&found);
    });
}

bool AChatInfo::addGuestInfo(AGuestInfo* info)
{
    if (!info) return false;
    const uint64_t id = info->userId;
    // emplace leaves an existing entry untouched, and the reference made for the rejected guest is
    // released with its temporary pointer.
    return data.guests.emplace(id, RefObj::Ptr<AGuestInfo>(info)).second;
}

AGuestInfo* AChatInfo::findGuestInfo(uint64_t userId) const
{
    auto it = data.guests.find(userId);
    return it != data.guests.end() ? it->second.get() : nullptr;
}

bool AChatInfo::removeGuestInfo(uint64_t userId)
{
    return data.guests.erase(userId) != 0;
}

AGuestInfo* AChatInfo::takeGuestInfo(uint64_t userId)
{
    auto it = data.guests.find(userId);
    if (it == data.guests.end()) return nullptr;
    // The reference is detached before the erase; otherwise erasing the entry would release it and
    // the returned pointer could dangle.
    AGuestInfo* guest = it->second.detach();
    data.guests.erase(it);
    return guest;
}

void AChatInfo::requestUsers(Resolver& resolver)
{
    NetClient* nc = resolver.netClient();
    // Without the ResolveUsers flag no user information is requested, and usersResolved() matches
    // this by reporting true.
    if (!nc || (nc->flags() & NetClient::ResolveUsers) == 0) return;
    const uint64_t own = nc->ownUid();
    for (const auto& [uid, m] : data.members)
        if (uid != own) resolver.needUserInfo(uid);
}

// Not a pure query: needUserInfo is called for each member other than the own user. The loop does
// not stop at the first unresolved one, so the rest are asked for and logged in the same pass.
bool AChatInfo::usersResolved(Resolver& resolver) const
{
    NetClient* nc = resolver.netClient();
    if (!nc || (nc->flags() & NetClient::ResolveUsers) == 0) return true;
    const uint64_t own = nc->ownUid();
    bool all = true;
    for (const auto& [uid, m] : data.members) {
        if (uid == own) continue;
        ANetUserInfo* user = resolver.needUserInfo(uid);
        if (!user || !user->isResolved()) {
            LOG_DBG("ZAZ::UI::Resolver user %llu not resolved for chat " ZAZ_CHAT_FMT, static_cast<ull>(uid),
                    ZAZ_CHAT_ARGS(data.chat));
            all = false;
        }
    }
    return all;
}

// Despite the name, this looks at the guests; the members' users are covered by usersResolved().
// No guests, or a null entry, counts as resolved.
bool AChatInfo::membersResolved() const
{
    for (const auto& [id, guest] : data.guests)
        if (guest && !guest->isResolved()) return false;
    return true;
}

// Adds to the set without clearing it, so one set can gather the ids of several chats, with shared
// members appearing once.
void AChatInfo::collectMemberIds(std::set<uint64_t>& ids) const
{
    for (const auto& [uid, m] : data.members) ids.insert(uid);
}

ChatProfile AChatInfo::profile() const
{
    return ChatProfile{data.title, data.description, data.appMeta};
}

} // namespace ZAZ::UI
