#pragma once
// qv::CallSessionSeam: the call layer's SessionSeam: a session's RT filter, its controller's
// records, its levels switch, its speakers lock and its dispatcher from the session registry.
// VoIPSession installs it once.
#include "SessionSeam.h"

namespace qv {

class CallSessionSeam : public SessionSeam {
public:
    RTFilter* rtFilter(VoIPSession& session) const override;
    SessionRecords sessions(VoIPSession& session) const override;
    void enableLevels(VoIPSession& session, bool on) const override;
    Utils::Mutex* speakersLock(VoIPSession& session) const override;
    std::shared_ptr<SessionDispatcher> dispatcher(const std::shared_ptr<VoIPSession>& session) const override;
};

} // namespace qv
