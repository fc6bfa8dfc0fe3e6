#include "SessionController.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "MediaControl.h"
#include "OLCManager.h"
#include "SessionControllerImpl.h"
#include "VoIPClient.h"
#include "VoIPSession.h"

#include <exception>

namespace qv {

namespace {

int32_t roleOf(const std::string& t)
{
    if (t == "Moderator") return 0;
    if (t == "Speaker") return 1;
    if (t == "Listener") return 2;
    LOG_FLT("Unknown RT role: %s", Log::outsideText(t).c_str());
    return 2;
}

int32_t muteOf(const std::string& t)
{
    if (t == "False") return 0;
    if (t == "Strict") return 1;
    if (t == "Relaxed") return 2;
    LOG_FLT("Unknown RT mute state: %s", Log::outsideText(t).c_str());
    return 0;
}

} // namespace

bool SessionController::SessionInfo::hasMedia(int32_t type, int32_t state) const
{
    auto it = media.find(type);
    return it != media.end() && (state == 0 || state == static_cast<int32_t>(it->second));
}

SessionController::SessionController(VoIPSession& owner) : m_impl(std::make_unique<SessionControllerImpl>(owner)) {}

SessionController::~SessionController() = default;

void SessionController::parseRT(const std::string& text, bool fromSignalling)
{
    m_impl->m_fromSignalling = fromSignalling;
    try {
        m_impl->parse(text);
    } catch (const std::exception& e) {
        LOG_FLT("RT parsing error: %s", e.what());
    }
}

void SessionController::setCallState(int32_t state)
{
    auto& d = *m_impl;
    if (state == d.m_callState) return;
    d.m_callState = state;
    if (state == 4) {
        VoIPClient* client = d.m_owner.getVoIPClient();
        if (client) d.m_ownSessionId = client->getSessionId();
        if (!d.m_rtSession) {
            d.m_rtSession = std::make_shared<SessionControllerImpl::RTSession>();
            d.m_rtSession->id = d.m_ownSessionId;
        }
    } else if (state == 7) {
        d.reset();
    }
}

void SessionController::setMediaState(int32_t type, int32_t mode, int32_t state)
{
    m_impl->m_localMedia.erase(type);
    if (state != 7) m_impl->m_localMedia[type] = {mode, state};
    m_impl->reportOwnMedia();
}

void SessionController::addForbidden(uint32_t sessionId)
{
    LOG_EVT("Session(%u) is added to forbidden", sessionId);
    m_impl->m_forbidden.insert(sessionId);
}

void SessionController::updateLevels(const std::map<uint32_t, int32_t>& levels)
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    for (const auto& [id, level] : levels) {
        if (id >= 0x0FFFFFFF) continue;
        auto it = m_impl->m_sessions.find(id);
        if (it == m_impl->m_sessions.end()) continue;
        it->second.levelSum += level;
        auto g = m_impl->m_groups.find(it->second.groupId);
        if (g != m_impl->m_groups.end())
            for (uint32_t member : g->second)
                if (auto m = m_impl->m_sessions.find(member); m != m_impl->m_sessions.end())
                    m->second.levelSum = it->second.levelSum;
    }
}

SessionController::Sessions SessionController::getSessions() const
{
    return m_impl->copyOut(false);
}

SessionController::Sessions SessionController::getSignallingSessions() const
{
    return m_impl->copyOut(true);
}

bool SessionController::getSessionInfo(uint32_t id, SessionInfo& out) const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    auto it = m_impl->m_signallingSessions.find(id);
    if (it == m_impl->m_signallingSessions.end()) return false;
    out = it->second;
    return true;
}

bool SessionController::endOfJoining() const
{
    std::lock_guard<std::mutex> guard(m_impl->m_lock);
    return m_impl->m_endOfJoining;
}

void SessionControllerImpl::reset()
{
    m_ownSessionId = 0;
    m_callState = 0;
    m_rtSession.reset();
    m_localMedia.clear();
    m_ownMediaReport.clear();
    m_ownMediaReport[2] = {};
    m_ownMediaReport[4] = {};
    std::lock_guard<std::mutex> guard(m_lock);
    m_sessions.clear();
    m_groups.clear();
    m_endOfJoining = false;
    m_fromSignalling = false;
}

SessionController::Sessions SessionControllerImpl::copyOut(bool signalling) const
{
    SessionController::Sessions copy;
    std::map<uint32_t, std::vector<uint32_t>> groups;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_endOfJoining) return copy;
        copy = signalling ? m_signallingSessions : m_sessions;
        groups = m_groups;
    }
    for (const auto& [gid, members] : groups)
        for (uint32_t id : members) {
            auto it = copy.find(id);
            if (it != copy.end() && !it->second.isPrivate) copy.erase(it);
        }
    return copy;
}

void SessionControllerImpl::onMessage(const Fields& f)
{
    applyNotify(f);
    const std::string& kind = f[0];
    if ((kind == "NOTIFY-JOIN" || kind == "NOTIFY-SET_MEDIA" || kind == "NOTIFY-BROADCAST-REJECT") && f.size() >= 3 &&
        m_rtSession && toU32(f[1]) == m_ownSessionId) {
        const MediaList list = parseMediaList(f[2]);
        if (kind == "NOTIFY-BROADCAST-REJECT") {
            for (const auto& [type, flag] : list) m_rtSession->published.erase(type);
        } else {
            m_rtSession->media.clear();
            for (const auto& [type, flag] : list) {
                m_rtSession->media[type] = flag;
                if (flag) m_rtSession->published.emplace(type, true);
            }
        }
        reportOwnMedia();
    }
    if (kind == "NOTIFY-ENDOFJOINING") {
        SessionController::SessionInfo first;
        bool any = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_endOfJoining = true;
            if (!m_sessions.empty()) {
                first = m_sessions.begin()->second;
                any = true;
            }
        }
        if (any && !m_fromSignalling) push(first);
    }
}

void SessionControllerImpl::applyNotify(const Fields& f)
{
    using Info = SessionController::SessionInfo;
    const std::string& kind = f[0];
    std::vector<std::pair<Info, bool>> pushes;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto& table = m_fromSignalling ? m_signallingSessions : m_sessions;
        const bool join = kind == "NOTIFY-JOIN";
        if ((join && f.size() >= 9) || (kind == "NOTIFY-SET_MEDIA" && f.size() >= 3)) {
            Info info;
            info.id = toU32(f[1]);
            if (!m_fromSignalling && m_forbidden.count(info.id)) return;
            if (join) {
                const std::string& kindOf = f[3];
                if (kindOf == "Private" || kindOf == "Foreign" || kindOf == "Private-ASD") {
                    info.isPrivate = kindOf != "Foreign";
                    info.asd = kindOf == "Private-ASD";
                    info.groupId = toU32(f[4]);
                }
                if (f.size() >= 22) info.lobby = f[21] == "True";
                info.role = roleOf(f[5]);
                for (int i = 0; i < 3; ++i) info.muteStates[i] = muteOf(f[6 + i]);
            }
            info.media = parseMediaList(f[2]);
            auto it = table.find(info.id);
            if (it == table.end()) {
                if (join) {
                    table[info.id] = info;
                    rebuildGroups();
                    pushes.emplace_back(info, false);
                }
            } else if (it->second.media != info.media) {
                it->second.media = info.media;
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-DROP" && f.size() >= 2) {
            const uint32_t id = toU32(f[1]);
            auto it = table.find(id);
            if (it != table.end()) {
                Info copy = it->second;
                table.erase(it);
                rebuildGroups();
                pushes.emplace_back(copy, false);
            }
            m_forbidden.erase(id);
        } else if (kind == "NOTIFY-ASSOCIATE" && f.size() >= 3) {
            auto it = table.find(toU32(f[1]));
            const uint32_t group = toU32(f[2]);
            if (it != table.end() && it->second.groupId != group) {
                it->second.groupId = group;
                rebuildGroups();
                pushes.emplace_back(it->second, true);
            }
        } else if (kind == "NOTIFY-SUBCONFERENCE-ENTER" && f.size() >= 4) {
            auto it = table.find(toU32(f[1]));
            if (it != table.end()) {
                it->second.subconference = toI64(f[3]);
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-SUBCONFERENCE-LEAVE" && f.size() >= 2) {
            auto it = table.find(toU32(f[1]));
            if (it != table.end()) {
                it->second.subconference = 0;
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-MUTE" && f.size() >= 6) {
            auto it = table.find(toU32(f[5]));
            if (it != table.end()) {
                for (int i = 0; i < 3; ++i) it->second.muteStates[i] = muteOf(f[1 + i]);
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-LOBBY-ADMIT" && f.size() >= 2) {
            auto it = table.find(toU32(f[1]));
            if (it != table.end()) {
                it->second.lobby = false;
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-SET_ROLE" && f.size() >= 3) {
            auto it = table.find(toU32(f[1]));
            if (it != table.end()) {
                it->second.role = roleOf(f[2]);
                pushes.emplace_back(it->second, false);
            }
        }
        if (!m_endOfJoining || m_fromSignalling) pushes.clear();
    }
    for (const auto& [info, association] : pushes) push(info, association);
}

void SessionControllerImpl::push(const SessionController::SessionInfo& info, bool association)
{
    if (!m_dispatcher) m_dispatcher = OLCManager::instance().getMediaDispatcher(m_owner.shared_from_this());
    if (m_dispatcher) m_dispatcher->onSessionsChanged(info, association);
}

void SessionControllerImpl::rebuildGroups()
{
    m_groups.clear();
    for (const auto& [id, info] : m_signallingSessions)
        if (info.groupId != 0) m_groups[info.groupId].push_back(id);
    for (auto it = m_groups.begin(); it != m_groups.end();)
        it = it->second.size() < 2 ? m_groups.erase(it) : std::next(it);
}

void SessionControllerImpl::reportOwnMedia()
{
    if (!m_rtSession) return;
    for (auto& [type, report] : m_ownMediaReport) {
        auto l = m_localMedia.find(type);
        auto r = m_rtSession->media.find(type);
        const bool localGone = l == m_localMedia.end() || l->second.state == 7;
        const bool published = m_rtSession->published.count(type) != 0;
        bool has = false;
        OwnReport candidate;
        if (localGone) {
            if (r == m_rtSession->media.end() && !published) has = true;
        } else if (r != m_rtSession->media.end()) {
            if (l->second.mode != 0 && !r->second) {
                candidate = {true, false};
                has = true;
            } else if (l->second.mode == 0 && r->second) {
                candidate = {true, true};
                has = true;
            }
        }
        if (!has || (candidate.available == report.available && candidate.published == report.published)) continue;
        report = candidate;
        if (VoIPClient* client = m_owner.getVoIPClient())
            client->onOwnMediaChanged(type, candidate.available, candidate.published);
    }
}

} // namespace qv
