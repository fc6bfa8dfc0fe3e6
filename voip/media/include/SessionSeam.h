#pragma once
// qv::SessionSeam: what the engines below the call layer read of a call session, which the call
// layer installs: the session's RT filter, its conference's session records, its speaker-levels
// switch, the lock its speaker samples are delivered under and its media dispatcher. The static forms use the installed seam; without a session or
// a seam they give nothing and do nothing. Any thread.
#include "SessionRecord.h"

#include <memory>

namespace Utils {
class Mutex;
}

namespace qv {

class RTFilter;
class SessionDispatcher;
class VoIPSession;

class SessionSeam {
public:
    virtual ~SessionSeam() = default;
    virtual RTFilter* rtFilter(VoIPSession& session) const = 0;
    virtual SessionRecords sessions(VoIPSession& session) const = 0;
    virtual void enableLevels(VoIPSession& session, bool on) const = 0;
    virtual Utils::Mutex* speakersLock(VoIPSession& session) const = 0;
    virtual std::shared_ptr<SessionDispatcher> dispatcher(const std::shared_ptr<VoIPSession>& session) const = 0;

    static void install(std::shared_ptr<const SessionSeam> seam);
    static std::shared_ptr<const SessionSeam> current();

    static RTFilter* rtFilterOf(const std::shared_ptr<VoIPSession>& session);
    static SessionRecords sessionsOf(const std::shared_ptr<VoIPSession>& session);
    static void enableLevelsOf(const std::shared_ptr<VoIPSession>& session, bool on);
    // Lives as long as the session.
    static Utils::Mutex* speakersLockOf(const std::shared_ptr<VoIPSession>& session);
    static std::shared_ptr<SessionDispatcher> dispatcherOf(const std::shared_ptr<VoIPSession>& session);
};

} // namespace qv
