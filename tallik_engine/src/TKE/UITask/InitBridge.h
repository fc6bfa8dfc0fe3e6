#pragma once
// TKE::UITask::InitBridge: attaches a bridge to its session: the session, its call information,
// its state words and copies of all its participants. A bridge destroyed before it runs is sent
// back to the session for removal.
#include "TKE/UITask/BridgeTask.h"

#include <vector>

namespace TKE::UITask {

class InitBridge : public BridgeTask {
public:
    InitBridge(Conf::CSBridge* bridge, Conf::CallSession* session, const Conf::CallInfo& info,
               const Conf::SessionState& state, const std::vector<Conf::ParticipantCopy>& snapshot);

    const Conf::ParticipantCopies& participants() const noexcept { return m_participants; }

protected:
    void apply(Conf::CSBridge& bridge) override;
    void bridgeGone() override;
    bool initial() const noexcept override { return true; }

private:
    RefObj::Ptr<Conf::CallSession> m_session;
    Conf::CallInfo m_info;
    Conf::SessionState m_state;
    Conf::ParticipantCopies m_participants;
};

} // namespace TKE::UITask
