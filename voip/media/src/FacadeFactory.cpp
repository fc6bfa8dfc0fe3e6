#include "FacadeFactory.h"

#include "InstalledFactory.h"

#include <mutex>

namespace qv {

namespace {

std::mutex& sessionSbcLock()
{
    static std::mutex lock;
    return lock;
}

FacadeFactory::SessionSbc& sessionSbc()
{
    static FacadeFactory::SessionSbc lookup;
    return lookup;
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
    std::lock_guard<std::mutex> guard(sessionSbcLock());
    sessionSbc() = std::move(lookup);
}

std::shared_ptr<SBCInfo> FacadeFactory::sbcOf(const std::shared_ptr<VoIPSession>& session)
{
    if (!session) return nullptr;
    SessionSbc lookup;
    {
        std::lock_guard<std::mutex> guard(sessionSbcLock());
        lookup = sessionSbc();
    }
    return lookup ? lookup(*session) : nullptr;
}

} // namespace qv
