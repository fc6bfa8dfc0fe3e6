#include "TKE/UITask/InitBridge.h"

#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/CallSession.h"

namespace TKE::UITask {

InitBridge::InitBridge(Conf::CSBridge* bridge, Conf::CallSession* session, const Conf::CallInfo& info,
                       const Conf::SessionState& state, const std::vector<Conf::ParticipantCopy>& snapshot)
    : BridgeTask(bridge), m_session(session), m_info(info), m_state(state)
{
    m_participants.reserve(snapshot.size());
    for (const Conf::ParticipantCopy& p : snapshot) *m_participants.insert(p.participantId) = p;
}

void InitBridge::apply(Conf::CSBridge& bridge)
{
    bridge.applyInit(m_session.get(), m_info, m_state, m_participants);
}

void InitBridge::bridgeGone()
{
    Conf::CallEnv& env = Conf::CallEnv::get();
    if (!env.postToEngine) return;
    Conf::CSBridge::Ptr bridge = m_bridge;
    RefObj::Ptr<Conf::CallSession> session = m_session;
    env.postToEngine([bridge, session] { session->removeBridge(bridge.get()); });
}

} // namespace TKE::UITask
