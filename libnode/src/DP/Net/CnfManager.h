#pragma once
// DP::Net::CnfManager: the conferences of a session by id. Conferences are closed only after the map's
// lock is released, because closing raises events and sends packets.
// Thread: changes on the session's loop; look-ups from any thread.
#include "DP/Net/Conference.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DP::Net {

class SessionImpl;

class CnfManager {
public:
    explicit CnfManager(SessionImpl& session);
    CnfManager(const CnfManager&) = delete;
    CnfManager& operator=(const CnfManager&) = delete;
    virtual ~CnfManager();

    // Raises onCnfJoined; a conference that exists already changes nothing.
    void createConference(uint32_t id, const std::string& name, uint32_t seedPriority);
    void closeConference(uint32_t id);
    RefObj::Ptr<Conference> findById(uint32_t id) const;
    RefObj::Ptr<Stream> findStream(uint32_t conferenceId, uint32_t streamId) const;
    void collectStreams(std::vector<RefObj::Ptr<Stream>>& out) const;
    // A system proxy's link changed: the reliable-data senders of the streams follow it.
    void onSystemProxyConnectionChanged(uint32_t nodeId, ASIO::IOStream* oldConnection, ASIO::IOStream* newConnection);
    void clearAll();
    size_t size() const;
    void dump(std::string& text) const;

private:
    SessionImpl& m_session;
    mutable std::mutex m_mutex;
    std::map<uint32_t, RefObj::Ptr<Conference>> m_conferences;
};

} // namespace DP::Net
