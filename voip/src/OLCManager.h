#pragma once
// qv::OLCManager: the process-wide registry of call clients, their sessions and each session's
// media dispatcher. Every operation takes registryLock, so any thread may call it. A session's
// controller lock may be held while the registry's lock is taken, never the reverse. It also keeps
// the detached media workers (under a lock of their own) until their threads are joined.
#include "Error.h"
#include "MediaControl.h"
#include "Utils/Result.h"
#include "Utils/Mutex.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace qv {

class MediaEngineDetachedWorker;
class VoIPClient;
class VoIPSession;

class OLCManager {
public:
    using SessionSet = std::set<std::shared_ptr<VoIPSession>, std::owner_less<std::shared_ptr<VoIPSession>>>;

    static OLCManager& instance();
    virtual ~OLCManager() = default;

    // The factory of the sessions' dispatchers (the media half installs it; tests a fake).
    void setDispatcherFactory(MediaControl::Factory factory);
    MediaControl::Factory dispatcherFactory();

    std::shared_ptr<VoIPSession> createSession(VoIPClient* client);
    // Error::UnknownClient for a client that has no sessions here.
    Utils::Result<SessionSet, Error> getSessions(VoIPClient* client);
    // An empty session unregisters every session of the client; Error::UnknownClient as above.
    Utils::Result<void, Error> unregisterSession(VoIPClient* client, const std::shared_ptr<VoIPSession>& session);
    std::shared_ptr<MediaControl> getMediaDispatcher(const std::shared_ptr<VoIPSession>& session);
    VoIPClient* getClient(const std::shared_ptr<VoIPSession>& session);

    void addDetachedWorker(std::shared_ptr<MediaEngineDetachedWorker> worker);
    // Joins the worker's thread and drops it; a worker's own thread gets std::system_error.
    void removeDetachedWorker(MediaEngineDetachedWorker* worker);
    // Joins every worker's thread, then drops them all (the service's stop); from a worker's own
    // thread std::system_error, and the workers not joined stay.
    void joinDetachedWorkers();
    size_t detachedWorkerCount();

private:
    std::map<VoIPClient*, SessionSet> m_clients TK_GUARDED_BY(m_registryLock);
    std::map<std::shared_ptr<VoIPSession>, std::shared_ptr<MediaControl>, std::owner_less<std::shared_ptr<VoIPSession>>>
        m_dispatchers TK_GUARDED_BY(m_registryLock);
    MediaControl::Factory m_factory TK_GUARDED_BY(m_registryLock);
    Utils::Mutex m_registryLock;
    std::vector<std::shared_ptr<MediaEngineDetachedWorker>> m_detachedWorkers TK_GUARDED_BY(m_workersLock);
    Utils::Mutex m_workersLock;
};

} // namespace qv
