#pragma once
// qv::SessionControllerImpl: the tables behind qv::SessionController. lock guards the two
// session tables, the groups, the level ring, the speaker list and endOfJoining; the rest is
// touched on the service loop only.
#include "RTParser.h"
#include "SessionController.h"
#include "Utils/Mutex.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace qv {

class MediaControl;

class SessionControllerImpl : public RTParser {
public:
    struct RTSession {
        uint32_t id = 0;
        std::map<int32_t, bool> media;
        std::map<int32_t, bool> published;
    };
    struct LocalMedia {
        int32_t mode = 0;
        int32_t state = 0;
    };
    struct OwnReport {
        bool available = false;
        bool published = false;
    };

    struct LevelEntry {
        uint32_t id = 0; // 0: empty
        int32_t level = 0;
        uint64_t time = 0; // monotonic ms
    };
    static constexpr size_t kRingSize = 80;
    static constexpr size_t kMaxSpeakers = 25;
    static constexpr uint64_t kSpeakerWindowMs = 2000;

    explicit SessionControllerImpl(VoIPSession& owner) : m_owner(owner) { reset(); }

    Utils::Result<void, Error> onMessage(const Fields& f) override;
    void reset();
    void reportOwnMedia();
    SessionController::Sessions copyOut(bool signalling);
    // The speaker list from the ring's last 2 s, at most every 2 s.
    void refreshSpeakers() TK_REQUIRES(m_lock);
    // A dropped session leaves the speaker list and the ring.
    void forgetSpeaker(uint32_t id) TK_REQUIRES(m_lock);

    VoIPSession& m_owner;
    int32_t m_callState = 0;
    std::shared_ptr<MediaControl> m_dispatcher;
    uint32_t m_ownSessionId = 0;
    std::map<int32_t, LocalMedia> m_localMedia;
    std::map<int32_t, OwnReport> m_ownMediaReport;
    std::shared_ptr<RTSession> m_rtSession;
    SessionController::Sessions m_sessions TK_GUARDED_BY(m_lock);
    SessionController::Sessions m_signallingSessions TK_GUARDED_BY(m_lock);
    bool m_endOfJoining TK_GUARDED_BY(m_lock) = false;
    bool m_fromSignalling = false;
    std::map<uint32_t, std::vector<uint32_t>> m_groups TK_GUARDED_BY(m_lock);
    std::set<uint32_t> m_forbidden;
    std::array<LevelEntry, kRingSize> m_levelRing TK_GUARDED_BY(m_lock){};
    size_t m_ringIndex TK_GUARDED_BY(m_lock) = 0;
    std::vector<uint32_t> m_speakers TK_GUARDED_BY(m_lock); // most recent first
    uint64_t m_lastSpeakerChange TK_GUARDED_BY(m_lock) = 0;
    bool m_speakersChanged TK_GUARDED_BY(m_lock) = false; // m_lastSpeakerChange holds a time
    std::function<uint64_t()> m_clock TK_GUARDED_BY(m_lock);
    mutable Utils::Mutex m_lock;

private:
    Utils::Result<void, Error> applyNotify(const Fields& f);
    void pushSessionInfo(const SessionController::SessionInfo& info, bool association = false);
    void rebuildGroups() TK_REQUIRES(m_lock);
};

} // namespace qv
