#include "DP/Net/StrmList.h"

#include "DP/BaseNode.h"
#include "Exception.h"
#include "Utils/Format.h"

namespace DP::Net {

StrmList::~StrmList()
{
    clear();
}

RefObj::Ptr<Stream> StrmList::create(uint32_t conferenceId, uint32_t streamId, uint32_t type, const std::string& name,
                                     BaseNode* firstNode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_streams.count(streamId))
        throwExceptionf("StrmList::create(%u, %s, %u) - stream already exists", streamId, name.c_str(),
                        firstNode ? firstNode->nodeId() : 0);
    auto s = RefObj::Ptr<Stream>::adopt(new Stream(m_session, conferenceId, streamId, type, name, firstNode));
    s->init();
    m_streams.emplace(streamId, s);
    return s;
}

RefObj::Ptr<Stream> StrmList::findById(uint32_t streamId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_streams.find(streamId);
    return it == m_streams.end() ? nullptr : it->second;
}

bool StrmList::remove(uint32_t streamId)
{
    RefObj::Ptr<Stream> s;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_streams.find(streamId);
        if (it == m_streams.end()) return false;
        s = std::move(it->second);
        m_streams.erase(it);
    }
    s->close();
    return true;
}

void StrmList::clear()
{
    // One at a time: the streams not closed yet stay findable while an earlier one closes.
    for (;;) {
        RefObj::Ptr<Stream> s;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_streams.empty()) return;
            auto it = m_streams.begin();
            s = std::move(it->second);
            m_streams.erase(it);
        }
        s->close();
    }
}

void StrmList::collect(std::vector<RefObj::Ptr<Stream>>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [id, s] : m_streams) out.push_back(s);
}

void StrmList::unsubscribeAll(ASIO::IOStream* connection)
{
    std::vector<RefObj::Ptr<Stream>> all;
    collect(all);
    for (auto& s : all) s->unSubscribe(connection, true);
}

size_t StrmList::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_streams.size();
}

void StrmList::dump(std::string& text) const
{
    std::vector<RefObj::Ptr<Stream>> all;
    collect(all);
    for (const auto& st : all)
        Utils::appendFormat(text, "  Stream %u '%s' (node0: %u, leeches (hav/had): %s/%s)\r\n", st->streamId(),
                            st->name().c_str(), st->n0Id(), st->subscribers().empty() ? "NO" : "YES",
                            st->hadSubscribers() ? "YES" : "NO");
}

} // namespace DP::Net
