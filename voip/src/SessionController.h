#pragma once
// qv::SessionController: the conference's view of one call from its RT lines (records of every
// conference session, groups, the own session's media, speaker ranking). Updated on the service
// loop; getSessions may be called from any thread.
#include "SessionRecord.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qv {

class SessionControllerImpl;
class VoIPSession;

class SessionController {
public:
    using SessionInfo = SessionRecord;
    using Sessions = SessionRecords;

    explicit SessionController(VoIPSession& owner);
    virtual ~SessionController();

    void parseRT(const std::string& text, bool fromSignalling);
    void setCallState(int32_t state);
    void setMediaState(int32_t type, int32_t mode, int32_t state);
    void addForbidden(uint32_t sessionId);
    // Speaker ranking: the levels go into a ring of the last 80; getSessions refreshes the
    // recent-speaker list from the last 2 s of it (at most every 2 s) and ranks the copies.
    void updateLevels(const std::map<uint32_t, int32_t>& levels);
    Sessions getSessions() const;
    // The monotonic milliseconds the ranking reads (tests set a manual clock).
    void setClock(std::function<uint64_t()> clock);
    Sessions getSignallingSessions() const;
    bool getSessionInfo(uint32_t id, SessionInfo& out) const;
    bool endOfJoining() const;

private:
    std::unique_ptr<SessionControllerImpl> m_impl;
};

} // namespace qv
