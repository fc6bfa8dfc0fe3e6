#pragma once
// qv::SessionControllerImpl: the tables behind qv::SessionController. lock guards the two
// session tables, the groups and endOfJoining; the rest is touched on the service loop only.
#include "RTParser.h"
#include "SessionController.h"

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

    explicit SessionControllerImpl(VoIPSession& owner) : m_owner(owner) { reset(); }

    void onMessage(const Fields& f) override;
    void reset();
    void reportOwnMedia();
    SessionController::Sessions copyOut(bool signalling) const;

    VoIPSession& m_owner;
    int32_t m_callState = 0;
    std::shared_ptr<MediaControl> m_dispatcher;
    uint32_t m_ownSessionId = 0;
    std::map<int32_t, LocalMedia> m_localMedia;
    std::map<int32_t, OwnReport> m_ownMediaReport;
    std::shared_ptr<RTSession> m_rtSession;
    SessionController::Sessions m_sessions, m_signallingSessions;
    bool m_endOfJoining = false;
    bool m_fromSignalling = false;
    std::map<uint32_t, std::vector<uint32_t>> m_groups;
    std::set<uint32_t> m_forbidden;
    mutable std::mutex m_lock;

private:
    void applyNotify(const Fields& f);
    void push(const SessionController::SessionInfo& info, bool association = false);
    void rebuildGroups();
};

} // namespace qv
