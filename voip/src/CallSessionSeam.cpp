#include "CallSessionSeam.h"

#include "MediaControl.h"
#include "OLCManager.h"
#include "SessionController.h"
#include "VoIPSession.h"

namespace qv {

RTFilter* CallSessionSeam::rtFilter(VoIPSession& session) const
{
    return session.getRTFilterPlugins();
}

SessionRecords CallSessionSeam::sessions(VoIPSession& session) const
{
    return session.getController().getSessions();
}

void CallSessionSeam::enableLevels(VoIPSession& session, bool on) const
{
    session.enableLevels(on);
}

Utils::Mutex* CallSessionSeam::speakersLock(VoIPSession& session) const
{
    return &session.speakersLock();
}

std::shared_ptr<SessionDispatcher> CallSessionSeam::dispatcher(const std::shared_ptr<VoIPSession>& session) const
{
    return OLCManager::instance().getMediaDispatcher(session);
}

} // namespace qv
