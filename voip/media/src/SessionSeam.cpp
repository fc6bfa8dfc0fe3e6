/*
 * Lets code that holds only a session pointer reach the session's parts through the installed
 * seam. Each static function returns an empty result, or does nothing, when the session is null or
 * no seam is installed, so callers need no check beforehand but must handle the empty result.
 */
#include "SessionSeam.h"

#include "InstalledFactory.h"
#include "SessionDispatcher.h"

namespace qv {

void SessionSeam::install(std::shared_ptr<const SessionSeam> seam)
{
    InstalledFactory<const SessionSeam>::install(std::move(seam));
}

std::shared_ptr<const SessionSeam> SessionSeam::current()
{
    return InstalledFactory<const SessionSeam>::current();
}

RTFilter* SessionSeam::rtFilterOf(const std::shared_ptr<VoIPSession>& session)
{
    // The local shared_ptr keeps the seam alive during the call, even if another thread installs a
    // different one meanwhile.
    auto seam = session ? current() : nullptr;
    return seam ? seam->rtFilter(*session) : nullptr;
}

SessionRecords SessionSeam::sessionsOf(const std::shared_ptr<VoIPSession>& session)
{
    auto seam = session ? current() : nullptr;
    return seam ? seam->sessions(*session) : SessionRecords{};
}

void SessionSeam::enableLevelsOf(const std::shared_ptr<VoIPSession>& session, bool on)
{
    if (auto seam = session ? current() : nullptr) seam->enableLevels(*session, on);
}

Utils::Mutex* SessionSeam::speakersLockOf(const std::shared_ptr<VoIPSession>& session)
{
    auto seam = session ? current() : nullptr;
    // Null means there is no lock to take, so test it before locking.
    return seam ? seam->speakersLock(*session) : nullptr;
}

std::shared_ptr<SessionDispatcher> SessionSeam::dispatcherOf(const std::shared_ptr<VoIPSession>& session)
{
    auto seam = session ? current() : nullptr;
    // This call passes the shared_ptr itself, where the others pass a reference.
    return seam ? seam->dispatcher(session) : nullptr;
}

} // namespace qv
