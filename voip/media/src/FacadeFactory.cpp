/*
 * Keeps two process-wide settings: the installed facade factory, held by InstalledFactory, and a
 * lookup that finds a session's border-controller record. Each sits behind its own lock, so they
 * can be replaced independently.
 */
#include "FacadeFactory.h"

#include "InstalledFactory.h"
#include "Utils/Mutex.h"

namespace qv {

namespace {

struct SessionSbcSlot {
    Utils::Mutex lock;
    FacadeFactory::SessionSbc lookup TK_GUARDED_BY(lock);
};

SessionSbcSlot& sessionSbc()
{
    static SessionSbcSlot slot;
    return slot;
}

} // namespace

void FacadeFactory::install(std::shared_ptr<FacadeFactory> factory)
{
    InstalledFactory<FacadeFactory>::install(std::move(factory));
}

std::shared_ptr<FacadeFactory> FacadeFactory::current()
{
    return InstalledFactory<FacadeFactory>::current();
}

void FacadeFactory::setSessionSbc(SessionSbc lookup)
{
    SessionSbcSlot& slot = sessionSbc();
    Utils::MutexLock guard(slot.lock);
    slot.lookup = std::move(lookup);
}

std::shared_ptr<SBCInfo> FacadeFactory::sbcOf(const std::shared_ptr<VoIPSession>& session)
{
    if (!session) return nullptr;
    SessionSbc lookup;
    {
        SessionSbcSlot& slot = sessionSbc();
        Utils::MutexLock guard(slot.lock);
        // Copied out so that the lookup runs without the lock; a lookup that calls setSessionSbc
        // would otherwise block on it.
        lookup = slot.lookup;
    }
    return lookup ? lookup(*session) : nullptr;
}

} // namespace qv
