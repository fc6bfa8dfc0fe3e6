#include "DP/Net/CnfManager.h"

#include "DP/Net/RDataSender.h"
#include "DP/Net/SessionImpl.h"

#include "Log/Log.h"
#include "Utils/Format.h"

#include <vector>

namespace DP::Net {

CnfManager::CnfManager(SessionImpl& session) : m_session(session)
{
    LOG_MA1("CnfManager::CnfManager()");
}

CnfManager::~CnfManager()
{
    clearAll();
    LOG_MA1("CnfManager::~CnfManager()");
}

void CnfManager::createConference(uint32_t id, const std::string& name, uint32_t seedPriority)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_conferences.count(id)) {
            LOG_PNC("CnfManager::createConference() - conference %u already exist", id);
            return;
        }
        m_conferences.emplace(id, RefObj::Ptr<Conference>::adopt(new Conference(m_session, id, name, seedPriority)));
    }
    m_session.events().onCnfJoined(id);
}

void CnfManager::closeConference(uint32_t id)
{
    RefObj::Ptr<Conference> c;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_conferences.find(id);
        if (it != m_conferences.end()) {
            c = std::move(it->second);
            m_conferences.erase(it);
        }
    }
    if (!c) {
        LOG_WRN("CnfManager::closeConference(%u) - conference not found", id);
        return;
    }
    c->close();
}

RefObj::Ptr<Conference> CnfManager::findById(uint32_t id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_conferences.find(id);
    return it == m_conferences.end() ? nullptr : it->second;
}

RefObj::Ptr<Stream> CnfManager::findStream(uint32_t conferenceId, uint32_t streamId) const
{
    RefObj::Ptr<Conference> c = findById(conferenceId);
    return c ? c->getStream(streamId) : nullptr;
}

void CnfManager::collectStreams(std::vector<RefObj::Ptr<Stream>>& out) const
{
    std::vector<RefObj::Ptr<Conference>> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [id, c] : m_conferences) all.push_back(c);
    }
    for (auto& c : all) c->streams().collect(out);
}

void CnfManager::onSystemProxyConnectionChanged(uint32_t nodeId, ASIO::IOStream* oldConnection,
                                                ASIO::IOStream* newConnection)
{
    std::vector<RefObj::Ptr<Stream>> all;
    collectStreams(all);
    for (auto& s : all) {
        if (s->isMine()) continue;
        if (auto* sender = dynamic_cast<RDataSender*>(s->rdm()))
            sender->onSystemProxyChanged(nodeId, oldConnection, newConnection);
    }
}

void CnfManager::clearAll()
{
    std::map<uint32_t, RefObj::Ptr<Conference>> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        all.swap(m_conferences);
    }
    for (auto& [id, c] : all) c->close();
}

size_t CnfManager::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_conferences.size();
}

void CnfManager::dump(std::string& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Utils::appendFormat(text, "Found %u conference(s):\r\n", static_cast<uint32_t>(m_conferences.size()));
    for (const auto& [id, c] : m_conferences)
        Utils::appendFormat(text, "  #%u '%s' (nodes: %u, streams: %u)\r\n", id, c->name().c_str(),
                            static_cast<uint32_t>(c->nodes().size()), static_cast<uint32_t>(c->streams().size()));
}

} // namespace DP::Net
