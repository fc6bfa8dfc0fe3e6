/*
 * Holds one invitation and, when its lifetime ends, tells the client first and then answers the
 * session with an expiry record. The constructor starts a one-shot timer whose onTimer calls
 * onExpired; stopTimer ends the wait early.
 */
#include "ZAZ/UI/Contacts/APersonalInvite.h"

#include "Log/Log.h"
#include "ZAZ/Client.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

APersonalInvite::Timer::Timer(NetClient* netClient, APersonalInvite* invite) : UITimer(netClient, 0), m_invite(invite)
{
    m_singleShot = true;
}

bool APersonalInvite::Timer::onTimer()
{
    m_invite->onExpired();
    return false;
}

// m_peer is the other side of the invitation and is chosen by m_outgoing, so m_outgoing must stay
// declared before it.
APersonalInvite::APersonalInvite(NetClient* netClient, const ZAZ::PersonalInviteInfo& record, bool extraTime)
    : m_netClient(netClient),
      m_extraTime(extraTime),
      m_outgoing(record.valueTwo == netClient->ownUid()),
      m_uuid(record.textOne),
      m_peer(m_outgoing ? record.valueOne : record.valueTwo),
      m_data(record.textTwo),
      m_lifetime(record.numberOne),
      m_created(static_cast<uint32_t>(netClient->clock().nowMs() / 1000))
{
    LOG_MA1("ZAZ::UI::APersonalInvite[%p]::APersonalInvite(%s)", static_cast<void*>(this), m_uuid.c_str());
    // A lifetime of 0 gets no timer and does not expire by itself. A lifetime of 30 waits 30000
    // ms, or 32000 with extraTime.
    if (m_lifetime > 0) {
        m_timer = makeRef<Timer>(netClient, this);
        m_timer->start((m_lifetime + (extraTime ? 2 : 0)) * 1000);
    }
}

APersonalInvite::~APersonalInvite()
{
    LOG_MA1("ZAZ::UI::APersonalInvite[%p]::~APersonalInvite()", static_cast<void*>(this));
    // The timer holds a plain pointer to this invite, so it must not outlive it.
    stopTimer();
}

void APersonalInvite::stopTimer()
{
    if (!m_timer) return;
    m_timer->stop();
    m_timer = nullptr;
}

void APersonalInvite::onExpired()
{
    // Keeps the invite alive if the client drops its reference during the callback; the members
    // are still read below.
    Ptr keep(this);
    if (AClient* client = m_netClient->client()) client->onPersonalInviteTimer(this);
    ZAZ::PersonalInviteInfo expired;
    expired.valueOne = m_peer;
    expired.textOne = m_uuid;
    expired.numberTwo = 5;
    if (ZAZ::Client* session = m_netClient->session()) session->answerPersonalInvite(expired);
}

} // namespace ZAZ::UI
