/*
 * Keeps the registry of clients, their sessions and each session's media dispatcher, plus a
 * separate list of detached workers waiting to be joined. createSession fills both session maps
 * and unregisterSession clears both, under m_registryLock, so they stay in step. The workers have
 * their own m_workersLock, which is released before a join.
 */
#include "OLCManager.h"

#include "MediaEngineDetachedWorker.h"
#include "VoIPSession.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

namespace qv {

OLCManager& OLCManager::instance()
{
    // Allocated once and not deleted, so the registry stays usable while other static objects are
    // destroyed at exit.
    static OLCManager* registry = new OLCManager();
    return *registry;
}

void OLCManager::setDispatcherFactory(MediaControl::Factory factory)
{
    Utils::MutexLock guard(m_registryLock);
    m_factory = std::move(factory);
}

MediaControl::Factory OLCManager::dispatcherFactory()
{
    Utils::MutexLock guard(m_registryLock);
    return m_factory;
}

std::shared_ptr<VoIPSession> OLCManager::createSession(VoIPClient* client)
{
    Utils::MutexLock guard(m_registryLock);
    auto& set = m_clients[client];
    auto session = std::make_shared<VoIPSession>();
    set.insert(session);
    // Without a factory the session still gets an entry, holding null; getMediaDispatcher then
    // returns null just as it does for an unknown session.
    m_dispatchers[session] = m_factory ? m_factory(session) : nullptr;
    return session;
}

Utils::Result<OLCManager::SessionSet, Error> OLCManager::getSessions(VoIPClient* client)
{
    Utils::MutexLock guard(m_registryLock);
    auto it = m_clients.find(client);
    if (it == m_clients.end()) {
        std::ostringstream text;
        text << "VoIPSessions haven't been found: VoIPClient(" << static_cast<const void*>(client) << ") doesn't exist";
        return Utils::Failure(Error::UnknownClient, text.str());
    }
    // Returns a copy made under the lock, so the caller can walk it while sessions come and go.
    return it->second;
}

Utils::Result<void, Error> OLCManager::unregisterSession(VoIPClient* client,
                                                         const std::shared_ptr<VoIPSession>& session)
{
    Utils::MutexLock guard(m_registryLock);
    auto it = m_clients.find(client);
    if (it == m_clients.end()) {
        std::ostringstream text;
        text << "VoIPClient(" << static_cast<const void*>(client) << ") can't unregister session("
             << static_cast<const void*>(session.get()) << "): not found";
        return Utils::Failure(Error::UnknownClient, text.str());
    }
    SessionSet& set = it->second;
    for (auto s = set.begin(); s != set.end();) {
        // A null session matches every entry and so clears the whole client. A session the client
        // doesn't hold matches nothing, and the call still succeeds.
        if (session && *s != session) {
            ++s;
            continue;
        }
        auto d = m_dispatchers.find(*s);
        if (d != m_dispatchers.end()) {
            // The dispatcher is stopped and dropped before its session is terminated.
            if (d->second) d->second->stop();
            m_dispatchers.erase(d);
        }
        (*s)->terminate();
        s = set.erase(s);
    }
    // Once its last session goes the client is forgotten, and getSessions reports UnknownClient
    // until createSession adds it again.
    if (set.empty()) m_clients.erase(it);
    return {};
}

std::shared_ptr<MediaControl> OLCManager::getMediaDispatcher(const std::shared_ptr<VoIPSession>& session)
{
    Utils::MutexLock guard(m_registryLock);
    auto d = m_dispatchers.find(session);
    return d == m_dispatchers.end() ? nullptr : d->second;
}

VoIPClient* OLCManager::getClient(const std::shared_ptr<VoIPSession>& session)
{
    Utils::MutexLock guard(m_registryLock);
    for (auto& [client, set] : m_clients)
        if (set.count(session)) return client;
    return nullptr;
}

void OLCManager::addDetachedWorker(std::shared_ptr<MediaEngineDetachedWorker> worker)
{
    if (!worker) return;
    Utils::MutexLock guard(m_workersLock);
    for (const auto& w : m_detachedWorkers)
        if (w == worker) return;
    m_detachedWorkers.push_back(std::move(worker));
}

void OLCManager::removeDetachedWorker(MediaEngineDetachedWorker* worker)
{
    // This shared pointer keeps the worker alive through the join, even if the list lets go of it
    // meanwhile.
    std::shared_ptr<MediaEngineDetachedWorker> found;
    {
        Utils::MutexLock guard(m_workersLock);
        for (const auto& w : m_detachedWorkers)
            if (w.get() == worker) found = w;
    }
    if (!found) return;
    // Joined without the lock: a stopping engine may hand further engines to a worker. A self-join
    // throws and keeps the entry.
    found->join();
    Utils::MutexLock guard(m_workersLock);
    // Erased by value, since the list may have changed while the lock was free; if the entry is
    // already gone, nothing happens.
    m_detachedWorkers.erase(std::remove(m_detachedWorkers.begin(), m_detachedWorkers.end(), found),
                            m_detachedWorkers.end());
}

void OLCManager::joinDetachedWorkers()
{
    // Repeats until a pass finds the list empty, because workers can be added while the current
    // batch is being joined.
    for (;;) {
        std::vector<std::shared_ptr<MediaEngineDetachedWorker>> all;
        {
            Utils::MutexLock guard(m_workersLock);
            all.swap(m_detachedWorkers);
        }
        if (all.empty()) return;
        for (size_t i = 0; i < all.size(); ++i) {
            try {
                all[i]->join();
            } catch (...) {
                // A self-join: the workers not joined yet stay registered.
                Utils::MutexLock guard(m_workersLock);
                // Puts back the worker that threw and those after it: with three workers and a
                // throw at i = 1, the second and third return and the first, already joined,
                // doesn't.
                m_detachedWorkers.insert(m_detachedWorkers.end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                                         all.end());
                throw;
            }
        }
    }
}

size_t OLCManager::detachedWorkerCount()
{
    Utils::MutexLock guard(m_workersLock);
    return m_detachedWorkers.size();
}

} // namespace qv
