#pragma once
// qv::SessionController: the conference's view of one call from its RT lines (records of every
// conference session, groups, the own session's media, speaker ranking). Updated on the service
// loop; getSessions may be called from any thread.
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
    struct SessionInfo {
        uint32_t id = 0;
        uint32_t groupId = 0;
        int32_t speakerRank = 0;
        int32_t levelSum = 0;
        int64_t subconference = 0;
        int32_t muteStates[3] = {0, 0, 0}; // 0 "False", 1 "Strict", 2 "Relaxed"
        int32_t role = 2;                  // 0 "Moderator", 1 "Speaker", 2 "Listener"
        bool isPrivate = false;
        bool asd = false;
        bool lobby = false;
        std::map<int32_t, bool> media; // 1 audio, 2 screen sharing, 4 video → p flag

        // The type is listed and state is 0 or equals its p flag.
        bool hasMedia(int32_t type, int32_t state) const;
    };
    using Sessions = std::map<uint32_t, SessionInfo>;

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
