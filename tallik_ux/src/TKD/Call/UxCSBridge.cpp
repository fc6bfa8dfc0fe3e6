#include "TKD/Call/UxCSBridge.h"

#include "Log/Log.h"
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/APersona.h"

namespace TKD::Call {

namespace {
tkd_cp* participantHandle(const TKE::Conf::ParticipantCopy& p)
{
    return static_cast<tkd_cp*>(static_cast<void*>(const_cast<TKE::Conf::ParticipantCopy*>(&p)));
}
unsigned long long ull(uint64_t v)
{
    return static_cast<unsigned long long>(v);
}

ZAZ::SocialInfo socialOf(const ZAZ::UI::AUser& user)
{
    return ZAZ::SocialInfo(user.info().firstName, user.info().lastName, user.info().profile);
}

// The number of a phone entry: its display form and its E.164 form (its raw form without one).
void takeNumber(TKE::Conf::ParticipantProfile& out, const ZAZ::UI::PhoneNumberInfo& n)
{
    out.numberDisplay = n.displayForm(ZAZ::kDefaultRegion);
    out.numberValue = n.e164.empty() ? n.raw : n.e164;
}

} // namespace

UxCSBridge::UxCSBridge(TKE::UIQueue* queue) : CSBridge(queue)
{
    m_link.index = -1;
}

UxCSBridge::~UxCSBridge()
{
    if (m_chat) m_chat->detachCallBridge(this);
}

void UxCSBridge::setUserSession(TKE::UI::UserSession* session)
{
    m_userSession = TKE::UI::UserSession::Ptr(session);
}

void UxCSBridge::silenceAndDestroy()
{
    const int64_t index = m_link.index;
    m_link = tkd_csb_UxLink{};
    m_link.index = index;
    // A destroyed bridge takes no more unread counts.
    if (m_chat) m_chat->detachCallBridge(this);
    m_chat = nullptr;
    destroy();
}

void UxCSBridge::call(tkd_csb_SessionFn fn) const
{
    if (fn) fn(static_cast<int32_t>(m_link.index));
}

void UxCSBridge::call(tkd_csb_ParticipantFn fn, const TKE::Conf::ParticipantCopy& p) const
{
    if (fn) fn(static_cast<int32_t>(m_link.index), p.participantId, participantHandle(p));
}

ZAZ::UI::APersona* UxCSBridge::persona() const
{
    ZAZ::UI::AClient* client = m_userSession ? m_userSession->client() : nullptr;
    return client ? client->findPersona(info().local.uid) : nullptr;
}

void UxCSBridge::fillLocal(ZAZ::UI::APersona& persona)
{
    LOG_DBG("Fill local info for call %u with persona %p", sessionNumber(), static_cast<void*>(&persona));
    if (!info().local.name.empty()) return;
    ZAZ::UI::AUser* user = persona.user();
    if (!user) return;
    updateLocalInfo(user->info().displayName, socialOf(*user).avatar);
}

void UxCSBridge::loadRemoteProfile(ZAZ::UI::APersona& persona)
{
    ZAZ::UI::AUsersList* users = persona.usersList();
    ZAZ::UI::AUser* user = users ? users->findUser(m_remoteProfileUid, ZAZ::UI::AUsersList::Create) : nullptr;
    if (!user || !user->info().isResolved()) {
        LOG_DBG("Remote profile %llu not ready for call %u", ull(m_remoteProfileUid), sessionNumber());
        return;
    }
    const std::string avatar = socialOf(*user).avatar;
    LOG_DBG("Set remote profile %llu [%s] [%s] for call %u", ull(m_remoteProfileUid), user->info().displayName.c_str(),
            avatar.c_str(), sessionNumber());
    updateRemoteInfo(user->info().displayName, avatar);
}

TKE::Conf::ParticipantProfile UxCSBridge::profileFromUser(const TKE::Conf::ParticipantCopy& p,
                                                          const std::string& displayName, const ZAZ::SocialInfo& social)
{
    TKE::Conf::ParticipantProfile profile;
    profile.displayName = displayName;
    profile.avatarUrl = social.avatar;
    if (social.verified) profile.flags |= 0x2;
    const int32_t phone = p.numberValue.empty() ? -1 : social.findPhone(p.numberValue);
    if (phone >= 0)
        takeNumber(profile, ZAZ::UI::PhoneNumberInfo::fromProfile(social.phones[static_cast<size_t>(phone)]));
    return profile;
}

void UxCSBridge::setProfileFromUser(const TKE::Conf::ParticipantCopy& p, const ZAZ::UI::AUser& user)
{
    const TKE::Conf::ParticipantProfile profile = profileFromUser(p, user.info().displayName, socialOf(user));
    LOG_DBG("TKD:: participant %u set user info from UCP user %llu", p.participantId, ull(user.userId()));
    setParticipantProfile(p.participantId, profile);
}

void UxCSBridge::fillParticipant(const TKE::Conf::ParticipantCopy& p)
{
    if (p.hasProfile) {
        LOG_DBG("TKD:: participant %u already have user info", p.participantId);
        return;
    }
    ZAZ::UI::APersona* found = persona();
    if (!found) {
        LOG_PNC("Persona for local UID %llu not found, use main", ull(info().local.uid));
        ZAZ::UI::AClient* client = m_userSession ? m_userSession->client() : nullptr;
        found = client ? client->mainPersona() : nullptr;
        if (!found) return;
    }
    if (p.userId) {
        ZAZ::UI::AUsersList* users = found->usersList();
        ZAZ::UI::AUser* user = users ? users->findUser(p.userId, ZAZ::UI::AUsersList::Create) : nullptr;
        if (user && user->info().isResolved())
            setProfileFromUser(p, *user);
        else
            LOG_EVT("TKD:: user %llu not ready for participant profile %u", ull(p.userId), p.participantId);
        return;
    }
    ZAZ::UI::AContactsList* contacts = found->contactsList();
    ZAZ::UI::AContact* contact =
        contacts && !p.numberValue.empty() ? contacts->findForPhoneNumber(p.numberValue) : nullptr;
    if (!contact) {
        LOG_DBG("TKD:: contact for participant %u not found", p.participantId);
        return;
    }
    const ZAZ::UI::ContactInfo& record = contact->activeRecord();
    TKE::Conf::ParticipantProfile profile;
    profile.displayName = contact->displayName;
    profile.avatarUrl = record.avatarURL;
    profile.flags = contact->flags;
    profile.contactId = record.id;
    const int32_t phone = contact->findNumberText(p.numberValue);
    if (phone >= 0 && static_cast<size_t>(phone) < record.phoneNumbers.size())
        takeNumber(profile, record.phoneNumbers[static_cast<size_t>(phone)]);
    LOG_DBG("TKD:: participant %u set conact info  %llu (uid %llu)", p.participantId, ull(record.id),
            ull(record.userId));
    setParticipantProfile(p.participantId, profile);
}

void UxCSBridge::dropChat()
{
    if (!m_chat) return;
    m_chat->detachCallBridge(this);
    m_chat = nullptr;
    CSBridge::setUnreadMessages(0);
}

void UxCSBridge::checkChat(ZAZ::UI::APersona& persona)
{
    const ZAZ::ChatID& id = info().chatId;
    if (id.first == 0 && id.second == 0) return;
    if (id.logKind() == 'P' && id.first != persona.uid() && id.second != persona.uid()) {
        LOG_WRN("Ignore call chat %c:%llX:%llX for persona %llu", 'P', ull(id.first), ull(id.second),
                ull(persona.uid()));
        return;
    }
    if (m_chat) {
        const ZAZ::ChatID& attached = m_chat->chatId().chatId;
        if (attached.first == id.first && attached.second == id.second) return;
        dropChat();
    }
    ZAZ::UI::AChatsList* chats = persona.chatsList();
    ZAZ::UI::AChat* found = chats ? chats->needChat(ZAZ::UserChatID(id, persona.uid()), true) : nullptr;
    auto* chat = dynamic_cast<ZAZ::UxChat*>(found);
    if (!chat) {
        LOG_PNC("Unable get call chat %c:%llX:%llX for persona %llu", id.logKind(), ull(id.first), ull(id.second),
                ull(persona.uid()));
        return;
    }
    m_chat = RefObj::Ptr<ZAZ::UxChat>(chat);
    chat->attachCallBridge(this);
    CSBridge::setUnreadMessages(chat->messages().calcUnreadMessages());
}

void UxCSBridge::userChanged(ZAZ::UI::AUser* user)
{
    if (!user) return;
    if (user->personaUid() == info().local.uid && info().remote.uid == user->userId())
        updateRemoteInfo(user->info().displayName, socialOf(*user).avatar);
    if (m_remoteProfileUid != 0 && m_remoteProfileUid == user->userId())
        if (ZAZ::UI::APersona* found = persona()) loadRemoteProfile(*found);
    for (size_t i = 0; i < participants().size(); ++i) {
        const TKE::Conf::ParticipantCopy* p = participants().at(i);
        if (p && p->userId == user->userId()) setProfileFromUser(*p, *user);
    }
}

void UxCSBridge::onBridgeReady()
{
    CSBridge::onBridgeReady();
    if (m_userSession) {
        if (ZAZ::UI::APersona* found = persona()) {
            fillLocal(*found);
            if (info().remote.uid) {
                m_remoteProfileUid = info().remote.uid;
                loadRemoteProfile(*found);
            } else if (!info().remote.numberValue.empty()) {
                m_remoteNumber = info().remote.numberValue;
                ZAZ::UI::AContactsList* contacts = found->contactsList();
                if (ZAZ::UI::AContact* contact = contacts ? contacts->findForPhoneNumber(m_remoteNumber) : nullptr)
                    updateRemoteInfo(contact->displayName, contact->activeRecord().avatarURL);
            }
            for (size_t i = 0; i < participants().size(); ++i)
                if (const TKE::Conf::ParticipantCopy* p = participants().at(i)) fillParticipant(*p);
            checkChat(*found);
        } else {
            LOG_PNC("Persona %llu not found for call %u", ull(info().local.uid), sessionNumber());
        }
    }
    call(m_link.onBridgeReady);
}

void UxCSBridge::onSessionInfoChanged()
{
    if (m_userSession) {
        ZAZ::UI::APersona* found = persona();
        if (found && m_remoteProfileUid != info().remote.uid) {
            LOG_DBG("Remote UID for call %u changed from %llu to %llu", sessionNumber(), ull(m_remoteProfileUid),
                    ull(info().remote.uid));
            m_remoteProfileUid = info().remote.uid;
            if (m_remoteProfileUid) loadRemoteProfile(*found);
        }
        if (found) checkChat(*found);
    }
    call(m_link.onSessionInfoChanged);
}
void UxCSBridge::onSessionStateChanged()
{
    call(m_link.onSessionStateChanged);
}

void UxCSBridge::onSessionEnded(int32_t reason)
{
    if (m_link.onSessionEnded) m_link.onSessionEnded(static_cast<int32_t>(m_link.index), reason);
}

void UxCSBridge::onSessionStopped()
{
    call(m_link.onSessionStopped);
}

void UxCSBridge::onParticipantAdded(const TKE::Conf::ParticipantCopy& p)
{
    if (m_userSession) fillParticipant(p);
    call(m_link.onParticipantAdded, p);
}
void UxCSBridge::onParticipantInfoChanged(const TKE::Conf::ParticipantCopy& p)
{
    call(m_link.onParticipantInfoChanged, p);
}
void UxCSBridge::onParticipantStateChanged(const TKE::Conf::ParticipantCopy& p)
{
    call(m_link.onParticipantStateChanged, p);
}
void UxCSBridge::onParticipantRemoved(const TKE::Conf::ParticipantCopy& p)
{
    call(m_link.onParticipantRemoved, p);
}

} // namespace TKD::Call
