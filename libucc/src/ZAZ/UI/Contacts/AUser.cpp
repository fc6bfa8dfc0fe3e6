/*
 * Wraps one user record for the UI, derives the wall text and a display name from it, and decides
 * when the user's profile is requested from the service. The constructor and setInfo both run
 * readWall and then updateDisplayName, so the derived texts follow the record. Subscribers are
 * counted: the first can start the profile subscription, and the last one to leave ends it unless
 * the user is Watched. Self and users with roster groups are not requested.
 */
#include "ZAZ/UI/Contacts/AUser.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Format.h"
#include "ZAZ/Client.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/LogValues.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"

#include <exception>

namespace ZAZ::UI {

using LogValues::ull;

namespace {

// Users constructed and not yet destroyed; liveCount reads it.
std::atomic<uint32_t> s_live{0};

// Log bit of the user's construction lines.
constexpr uint32_t kUserLogBit = 0x20000;

} // namespace

// The record must not be null, as it is read at once; the client may be null, and then no profile
// requests are sent.
AUser::AUser(AUserInfo* info, NetClient* client, uint64_t personaUid)
    : m_client(client), m_info(info), m_personaUid(personaUid)
{
    // m_client is a plain pointer, so this reference is taken by hand and the destructor gives it
    // back.
    if (m_client) m_client->addRef();
    s_live.fetch_add(1);
    TK_LOG(kUserLogBit, "ZAZ::UI::AUser[%p]::AUser(%llu)", static_cast<void*>(this), ull(m_info->userId));
    readWall();
    updateDisplayName();
}

AUser::~AUser()
{
    TK_LOG(kUserLogBit, "ZAZ::UI::AUser[%p]::~AUser(%llu)", static_cast<void*>(this), ull(m_info->userId));
    if (m_client) m_client->release();
    s_live.fetch_sub(1);
}

uint32_t AUser::liveCount() noexcept
{
    return s_live.load();
}

bool AUser::isInMyGroups() const noexcept
{
    const auto& g = m_info->groupIds;
    return g.size() > 1 || (g.size() == 1 && g[0] != 0);
}

void AUser::setInfo(AUserInfo* info)
{
    if (!info) return;
    m_info.reset(info);
    readWall();
    updateDisplayName();
}

bool AUser::setStatus(ContactStatus* status)
{
    return m_info->setStatus(status);
}

void AUser::readWall()
{
    // Cleared first, so that an empty or unreadable profile does not leave the wall of the
    // previous record.
    m_wall.clear();
    const std::string& text = m_info->profile;
    if (text.empty()) return;
    try {
        JSON::Object root;
        JSON::parseInto(&root, text);
        const JSON::Text none;
        m_wall = root.getString("wall", none);
    } catch (const std::exception& e) {
        LOG_PNC("Fail parse contact profile [%s]: %s", Log::textSize(text).c_str(), e.what());
    }
}

void AUser::updateDisplayName()
{
    AUserInfo& r = *m_info;
    const bool phoneUser = isPhoneUID(r.userId);
    // The phone is filled in before the display name is checked, so a phone user gets it even when
    // a name is already there.
    if (phoneUser && r.phone.empty()) appendE164(r.userId, r.phone);
    // A name in the record wins. Otherwise the first source that has text is used, and the result
    // is written back into the record itself.
    if (!r.displayName.empty()) return;
    std::string name;
    if (phoneUser) {
        name = r.phone;
    } else if (!r.firstName.empty()) {
        name = r.firstName;
        if (!r.lastName.empty()) name += ' ' + r.lastName;
    } else if (!r.lastName.empty()) {
        name = r.lastName;
    } else if (!r.phone.empty()) {
        name = r.phone;
    } else if (!r.email.empty()) {
        const size_t at = r.email.find('@');
        // With @ at index 3 the first three characters become the name. With no @, or with @ at
        // index 0, the whole e-mail does.
        name = at == std::string::npos || at == 0 ? r.email : r.email.substr(0, at);
    } else if (!isSelf()) {
        // The last resort is the first phone of the profile, else the id, as in #42. For self
        // nothing is made up and the name stays empty.
        SocialInfo social;
        if (!r.profile.empty()) social.fromJSON(r.profile);
        if (!social.phones.empty()) {
            name = PhoneNumberInfo::fromProfile(social.phones.front()).displayForm(kDefaultRegion);
        } else {
            name = Utils::format("#%llu", ull(r.userId));
        }
    }
    r.displayName = name;
}

void AUser::subscribeProfile()
{
    const uint64_t uid = userId();
    if (hasFlag(ProfileSubscribed)) {
        LOG_DBG("ZAZ::UI:: already subscribed to user profile %llu", ull(uid));
        return;
    }
    // Only users outside the persona's roster groups are requested; for the others the flag stays
    // off, so removeSubscriber has nothing to drop.
    if (m_info->groupIds.empty() && !isSelf()) {
        LOG_EVT("ZAZ::UI:: subscribe to user profile %llu", ull(uid));
        setFlag(ProfileSubscribed, true);
        if (m_client && m_client->session()) m_client->session()->requestObjectInfo(uid, 0, m_personaUid);
    } else {
        LOG_DBG("ZAZ::UI:: ignore subscribed for roster member profile %llu", ull(uid));
    }
}

void AUser::addSubscriber(bool subscribeNow)
{
    // Only the step from 0 to 1 subscribes; later subscribers just raise the count.
    if (m_subscribers++ == 0 && subscribeNow) subscribeProfile();
}

void AUser::removeSubscriber()
{
    // The check keeps an unmatched call at 0 instead of wrapping the unsigned count.
    if (m_subscribers > 0) --m_subscribers;
    const uint64_t uid = userId();
    // Watched holds the subscription even at count 0. With two subscribers, the first removal
    // leaves 1 and only logs.
    if (m_subscribers == 0 && !hasFlag(Watched)) {
        if (hasFlag(ProfileSubscribed)) {
            LOG_EVT("ZAZ::UI:: unsubscribe from user profile %llu", ull(uid));
            setFlag(ProfileSubscribed, false);
            if (m_client && m_client->session()) m_client->session()->dropObjectInfo(uid, m_personaUid);
        } else {
            LOG_DBG("ZAZ::UI:: already not subscribed to user profile %llu", ull(uid));
        }
        return;
    }
    LOG_DBG("ZAZ::UI::AUser[%p] %llu still subscribed (%u)", static_cast<void*>(this), ull(uid), m_subscribers);
}

void AUser::setWatched(bool subscribeNow)
{
    setFlag(Watched, true);
    if (subscribeNow) subscribeProfile();
}

bool AUser::setFavorite(bool favorite, bool notify)
{
    if (hasFlag(FavoriteFlag) == favorite) return favorite;
    // Set before the chat is pinned and the callback runs, so both see the new value, and a nested
    // call with the same value returns above.
    setFlag(FavoriteFlag, favorite);
    AClient* client = m_client ? m_client->client() : nullptr;
    APersona* main = client ? client->mainPersona() : nullptr;
    if (main && main->chatsList())
        if (AChat* chat = main->chatsList()->privateChat(userId())) chat->pin(favorite, true);
    if (notify) onFavoriteChanged();
    return favorite;
}

} // namespace ZAZ::UI
