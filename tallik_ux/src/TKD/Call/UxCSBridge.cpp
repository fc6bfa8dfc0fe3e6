#include "TKD/Call/UxCSBridge.h"

namespace TKD::Call {

namespace {
tkd_cp* participantHandle(const TKE::Conf::ParticipantCopy& p)
{
    return static_cast<tkd_cp*>(static_cast<void*>(const_cast<TKE::Conf::ParticipantCopy*>(&p)));
}
} // namespace

UxCSBridge::UxCSBridge(TKE::UIQueue* queue) : CSBridge(queue)
{
    m_link.index = -1;
}

UxCSBridge::~UxCSBridge() = default;

void UxCSBridge::setUserSession(TKE::UI::UserSession* session)
{
    m_userSession = TKE::UI::UserSession::Ptr(session);
}

void UxCSBridge::silenceAndDestroy()
{
    const int64_t index = m_link.index;
    m_link = tkd_csb_UxLink{};
    m_link.index = index;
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

void UxCSBridge::onBridgeReady()
{
    CSBridge::onBridgeReady();
    call(m_link.onBridgeReady);
}

void UxCSBridge::onSessionInfoChanged()
{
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
