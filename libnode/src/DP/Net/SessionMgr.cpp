#include "DP/Net/SessionMgr.h"

#include "DP/Net/SessionImpl.h"

#include "Log/Log.h"
#include "Utils/SOM.h"
#include "Utils/StdSOMHandler.h"

#include <vector>

namespace DP::Net {

namespace {

SessionMgr* g_sessionMgr = nullptr;

const bool g_registered = [] {
    Utils::SOM::instance().addHandler(new Utils::StdSOMHandler<SessionMgr>(25, 25, &g_sessionMgr));
    return true;
}();

} // namespace

SessionMgr::SessionMgr()
{
    LOG_MA1("DP::SessionMgr::SessionMgr()");
}

SessionMgr::~SessionMgr()
{
    doClearFreeList();
    LOG_MA1("DP::SessionMgr::~SessionMgr()");
}

SessionMgr* SessionMgr::instance() noexcept
{
    (void)g_registered;
    return g_sessionMgr;
}

SessionImpl* SessionMgr::getSession(const std::string& name, ASIO::EventLoop& loop, NetworkManager* networkManager,
                                    const Session::Options& options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    SessionImpl* session;
    auto it = m_freeList.find(name);
    if (it == m_freeList.end()) {
        session = new SessionImpl(this, name, loop, options);
    } else {
        session = it->second;
        m_freeList.erase(it);
        LOG_DBG("Get DP Session '%s' from free list", name.c_str());
    }
    session->setNetworkManager(networkManager);
    return session;
}

void SessionMgr::release(SessionImpl* session, bool destroy)
{
    session->setNetworkManager(nullptr);
    if (destroy) {
        LOG_DBG("Destroy DP Session '%s'", session->name().c_str());
        session->releaseRef();
        return;
    }
    LOG_DBG("Move DP Session '%s' into free list", session->name().c_str());
    SessionImpl* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_freeList.find(session->name());
        if (it != m_freeList.end()) {
            LOG_DBG("Remove old free DP Session '%s'", session->name().c_str());
            old = it->second;
            m_freeList.erase(it);
        }
        m_freeList.emplace(session->name(), session);
    }
    if (old) old->releaseRef();
}

void SessionMgr::doClearFreeList()
{
    std::map<std::string, SessionImpl*> parked;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        parked.swap(m_freeList);
    }
    for (auto& [name, session] : parked) session->releaseRef();
}

void SessionMgr::clearFreeList()
{
    if (SessionMgr* mgr = instance()) mgr->doClearFreeList();
}

size_t SessionMgr::parkedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_freeList.size();
}

} // namespace DP::Net
