#pragma once
// TKD::Call::UxCSBridge: the C interface's call-session bridge: keeps the UI's link record and
// calls its callbacks when the bridge is notified; tkd_csb_destroy silences it. The main window's
// bridges also hold the user session and fill in what the call session does not know from the
// persona of the local party: the local party's name and avatar, the remote party's and each
// participant's profile from the persona's users (a party known by number alone: from the contact
// owning the number), again whenever such a user changes; and they attach to the call's chat,
// whose unread count then goes to the session. UI thread of its window; counted like its base.
#include "TKE/Conf/CSBridge.h"
#include "TKE/UI/UserSession.h"
#include "ZAZ/SocialInfo.h"
#include "ZAZ/UxChat.h"
#include "tkd_api.h"

#include <string>

namespace ZAZ::UI {
class APersona;
class AUser;
} // namespace ZAZ::UI

namespace TKD::Call {

class UxCSBridge : public TKE::Conf::CSBridge, private ZAZ::UxChat::CallBridge {
public:
    explicit UxCSBridge(TKE::UIQueue* queue);
    ~UxCSBridge() override;

    void setLink(const tkd_csb_UxLink& link) noexcept { m_link = link; }
    int32_t refId() const noexcept { return static_cast<int32_t>(m_link.index); }
    // A participant's profile from a user's display name and social profile: its number entry, when
    // one matches the participant's number, in the display form and the E.164 form of a contact's.
    static TKE::Conf::ParticipantProfile profileFromUser(const TKE::Conf::ParticipantCopy& p,
                                                         const std::string& displayName,
                                                         const ZAZ::SocialInfo& social);
    void setRefId(int32_t id) noexcept { m_link.index = id; }
    void setUserSession(TKE::UI::UserSession* session);
    // Clears the callbacks (the index stays), then destroys the bridge.
    void silenceAndDestroy();

    void onBridgeReady() override;
    void onSessionInfoChanged() override;
    void onSessionStateChanged() override;
    void onSessionEnded(int32_t reason) override;
    void onSessionStopped() override;
    void onParticipantAdded(const TKE::Conf::ParticipantCopy& p) override;
    void onParticipantInfoChanged(const TKE::Conf::ParticipantCopy& p) override;
    void onParticipantStateChanged(const TKE::Conf::ParticipantCopy& p) override;
    void onParticipantRemoved(const TKE::Conf::ParticipantCopy& p) override;

    // A user of the session's client changed (the call list's onUserChanged).
    void userChanged(ZAZ::UI::AUser* user);
    // To the session (tkd_csb_setUnreadMessages, and the attached chat's count as it changes).
    void setUnreadMessages(uint32_t count) override { CSBridge::setUnreadMessages(count); }
    // The call's chat this bridge is attached to (none).
    ZAZ::UxChat* chat() const noexcept { return m_chat.get(); }

private:
    void call(tkd_csb_SessionFn fn) const;
    void call(tkd_csb_ParticipantFn fn, const TKE::Conf::ParticipantCopy& p) const;

    // The persona of the local party in the user session's client, or null.
    ZAZ::UI::APersona* persona() const;
    void fillLocal(ZAZ::UI::APersona& persona);
    void loadRemoteProfile(ZAZ::UI::APersona& persona);
    void fillParticipant(const TKE::Conf::ParticipantCopy& p);
    void setProfileFromUser(const TKE::Conf::ParticipantCopy& p, const ZAZ::UI::AUser& user);
    // Attaches to the persona's chat of the call's chat id (when it is the persona's) and sends its
    // unread count; a chat of another id is let go first (count 0).
    void checkChat(ZAZ::UI::APersona& persona);
    void dropChat();

    TKE::UI::UserSession::Ptr m_userSession;
    tkd_csb_UxLink m_link{};
    uint64_t m_remoteProfileUid = 0;
    std::string m_remoteNumber;
    RefObj::Ptr<ZAZ::UxChat> m_chat;
};

} // namespace TKD::Call
