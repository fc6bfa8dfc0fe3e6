#pragma once
// DP::Net::SessionMgr: hands out sessions by name and parks released ones in a free list, so that a
// session (its server connection and state) can be handed out again. The process-wide one is made
// by the static-object manager; tests may make their own.
// Thread: any; the free list has its own mutex, never held while a session stops or is deleted.
#include "DP/Net/Session.h"

#include <map>
#include <mutex>
#include <string>

namespace ASIO {
class EventLoop;
} // namespace ASIO

namespace DP::Net {

class NetworkManager;
class SessionImpl;

class SessionMgr {
public:
    SessionMgr();
    SessionMgr(const SessionMgr&) = delete;
    SessionMgr& operator=(const SessionMgr&) = delete;
    ~SessionMgr();

    // The process-wide manager, or null outside its lifetime.
    static SessionMgr* instance() noexcept;

    // The parked session of that name (it keeps its own loop and options), or a new one on loop.
    // options apply to a new session only.
    SessionImpl* getSession(const std::string& name, ASIO::EventLoop& loop, NetworkManager* networkManager,
                            const Session::Options& options = {});
    // On the session's loop after its stop: parks it, or drops it when destroy is set.
    void release(SessionImpl* session, bool destroy);
    // Drops every parked session.
    void doClearFreeList();
    static void clearFreeList();

    size_t parkedCount() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, SessionImpl*> m_freeList;
};

} // namespace DP::Net
