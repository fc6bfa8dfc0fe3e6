#pragma once
// DP::Net::StrmList: the streams of one conference by id. Streams are closed only after the lock is
// released, because closing raises events and sends packets.
// Thread: changes on the session's loop; look-ups from any thread.
#include "DP/Net/Stream.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DP::Net {

class SessionImpl;

class StrmList {
public:
    explicit StrmList(SessionImpl& session) : m_session(session) {}
    StrmList(const StrmList&) = delete;
    StrmList& operator=(const StrmList&) = delete;
    ~StrmList();

    // Throws when the stream id exists already.
    RefObj::Ptr<Stream> create(uint32_t conferenceId, uint32_t streamId, uint32_t type, const std::string& name,
                               BaseNode* firstNode);
    RefObj::Ptr<Stream> findById(uint32_t streamId) const;
    // Closes the stream; false when absent.
    bool remove(uint32_t streamId);
    void clear();
    void collect(std::vector<RefObj::Ptr<Stream>>& out) const;
    // Ends the connection's subscriptions to every stream.
    void unsubscribeAll(ASIO::IOStream* connection);
    size_t size() const;
    // One line per stream: id, name, first node, whether it has and whether it had subscribers.
    void dump(std::string& text) const;

private:
    SessionImpl& m_session;
    mutable std::mutex m_mutex;
    std::map<uint32_t, RefObj::Ptr<Stream>> m_streams;
};

} // namespace DP::Net
