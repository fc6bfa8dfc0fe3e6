/*
 * Keeps the list of conference sessions that RT text describes and works out from it the speaker
 * order and the state of the user's own media. parseRT() feeds lines to onMessage(), which updates
 * one of two tables, signalling or media, and then tells the media dispatcher. updateLevels()
 * records audio levels, which are turned into speaker ranks only when getSessions() asks for a
 * copy. m_lock guards the tables, groups and levels; calls to the dispatcher and the client are
 * made after it is released.
 */
#include "SessionController.h"

#include "CallState.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "MediaSet.h"
#include "MediaState.h"
#include "MediaControl.h"
#include "OLCManager.h"
#include "SessionControllerImpl.h"
#include "Utils/Clock.h"
#include "VoIPClient.h"
#include "VoIPSession.h"

#include <algorithm>
#include <exception>

namespace qv {

namespace {

// An unknown role counts as Listener, so the rest of the line still applies.
int32_t roleOf(const std::string& t)
{
    if (t == "Moderator") return 0;
    if (t == "Speaker") return 1;
    if (t == "Listener") return 2;
    LOG_FLT("Unknown RT role: %s", Log::outsideText(t).c_str());
    return 2;
}

// An unknown state counts as not muted, the same value as "False".
int32_t muteOf(const std::string& t)
{
    if (t == "False") return 0;
    if (t == "Strict") return 1;
    if (t == "Relaxed") return 2;
    LOG_FLT("Unknown RT mute state: %s", Log::outsideText(t).c_str());
    return 0;
}

} // namespace

SessionController::SessionController(VoIPSession& owner) : m_impl(std::make_unique<SessionControllerImpl>(owner))
{
    m_impl->m_clock = [] { return Utils::monotonicMs(); };
}

// The clock is called with m_lock held. It must not run backwards: ages are unsigned differences,
// so an earlier time would turn into a huge age.
void SessionController::setClock(std::function<uint64_t()> clock)
{
    Utils::MutexLock guard(m_impl->m_lock);
    m_impl->m_clock = std::move(clock);
}

// Defaulted here, where SessionControllerImpl is a complete type, as unique_ptr needs in order to
// delete it.
SessionController::~SessionController() = default;

void SessionController::parseRT(const std::string& text, bool fromSignalling)
{
    // Set before parsing because onMessage() picks the table by it; it holds for the whole text.
    m_impl->m_fromSignalling = fromSignalling;
    try {
        // parse() already catches what onMessage() throws, so the handler below is for exceptions
        // from cutting the text itself, such as a failed allocation.
        m_impl->parse(text);
    } catch (const std::exception& e) {
        LOG_FLT("RT parsing error: %s", e.what());
    }
}

void SessionController::setCallState(int32_t state)
{
    auto& d = *m_impl;
    // A repeated state does nothing, so the work for Connected is not run twice in a row.
    if (state == d.m_callState) return;
    d.m_callState = state;
    if (state == CallState::Connected) {
        VoIPClient* client = d.m_owner.getVoIPClient();
        if (client) d.m_ownSessionId = client->getSessionId();
        // Until this object exists, onMessage() does not look for lines about the own session and
        // reportOwnMedia() returns at once.
        if (!d.m_rtSession) {
            d.m_rtSession = std::make_shared<SessionControllerImpl::RTSession>();
            d.m_rtSession->id = d.m_ownSessionId;
        }
    } else if (state == CallState::Closed) {
        // reset() also puts m_callState back to 0, so the controller does not stay in Closed.
        d.reset();
    }
}

void SessionController::setMediaState(int32_t type, int32_t mode, int32_t state)
{
    m_impl->m_localMedia.erase(type);
    // A removed line is stored as no entry at all, which reportOwnMedia() treats as gone.
    if (state != MediaLineState::Removed) m_impl->m_localMedia[type] = {mode, state};
    m_impl->reportOwnMedia();
}

void SessionController::addForbidden(uint32_t sessionId)
{
    LOG_EVT("Session(%u) is added to forbidden", sessionId);
    // From here on JOIN and SET_MEDIA lines of the media table are ignored for this id, until a
    // NOTIFY-DROP for it lifts the ban. The signalling table is not affected.
    m_impl->m_forbidden.insert(sessionId);
}

void SessionController::updateLevels(const std::map<uint32_t, int32_t>& levels)
{
    Utils::MutexLock guard(m_impl->m_lock);
    const uint64_t now = m_impl->m_clock();
    for (const auto& [id, level] : levels) {
        if (id >= 0x0FFFFFFF) continue;
        // The ring overwrites its oldest entry when full. Levels are recorded even for ids that
        // are not in the session table yet.
        m_impl->m_levelRing[m_impl->m_ringIndex] = {id, level, now};
        m_impl->m_ringIndex = (m_impl->m_ringIndex + 1) % SessionControllerImpl::kRingSize;
        auto it = m_impl->m_sessions.find(id);
        if (it == m_impl->m_sessions.end()) continue;
        // The members of a group share one running total: if 3 and 8 are grouped at 100 and 3 gets
        // level 5, both stand at 105, and a level 4 for 8 then makes both 109.
        it->second.levelSum += level;
        auto g = m_impl->m_groups.find(it->second.groupId);
        if (g != m_impl->m_groups.end())
            for (uint32_t member : g->second)
                if (auto m = m_impl->m_sessions.find(member); m != m_impl->m_sessions.end())
                    m->second.levelSum = it->second.levelSum;
    }
}

// Although const, this call may move the speaker list on, since copyOut() refreshes it first.
SessionController::Sessions SessionController::getSessions() const
{
    return m_impl->copyOut(false);
}

// The caller must hold m_lock. The list changes at most once per kSpeakerWindowMs;
// m_speakersChanged lets the first change through, when there is no earlier one to wait for.
void SessionControllerImpl::refreshSpeakers()
{
    const uint64_t now = m_clock();
    if (m_speakersChanged && now - m_lastSpeakerChange < kSpeakerWindowMs) return;
    // The positive levels per session, newest entry first, back to 2 s ago.
    std::map<uint32_t, std::vector<int32_t>> heard;
    size_t at = m_ringIndex;
    for (size_t n = 0; n < kRingSize; ++n) {
        // m_ringIndex is the next slot to write, so stepping back first lands on the newest entry.
        // Adding kRingSize keeps the unsigned index from going below zero.
        at = (at + kRingSize - 1) % kRingSize;
        const LevelEntry& e = m_levelRing[at];
        if (e.id == 0 || now - e.time > kSpeakerWindowMs) break;
        // Silence is left out, so a pause does not pull the smallest level down to zero and raise
        // the score.
        if (e.level > 0) heard[e.id].push_back(e.level);
    }
    // A steady level scores nothing: the sum less the smallest level times the count.
    uint32_t best = 0;
    int64_t bestScore = 0;
    for (const auto& [id, levels] : heard) {
        int64_t sum = 0;
        for (int32_t l : levels) sum += l;
        // Levels 5, 9 and 7 score 21 - 5 * 3 = 6. A single entry scores 0, so one sample cannot
        // make a speaker.
        const int64_t score = sum - int64_t(*std::min_element(levels.begin(), levels.end())) * int64_t(levels.size());
        // On equal scores the lower id wins, as the map is walked in rising order.
        if (score > bestScore) {
            best = id;
            bestScore = score;
        }
    }
    if (bestScore <= 0) return;
    // Removing the id before putting it in front keeps it in the list once; the others keep their
    // order, and the longest silent drop off the end.
    m_speakers.erase(std::remove(m_speakers.begin(), m_speakers.end(), best), m_speakers.end());
    m_speakers.insert(m_speakers.begin(), best);
    if (m_speakers.size() > kMaxSpeakers) m_speakers.resize(kMaxSpeakers);
    m_lastSpeakerChange = now;
    m_speakersChanged = true;
}

// Run under m_lock when a session drops. The ring has to be cleaned too, or refreshSpeakers()
// could bring the id back from levels still inside the window.
void SessionControllerImpl::forgetSpeaker(uint32_t id)
{
    m_speakers.erase(std::remove(m_speakers.begin(), m_speakers.end(), id), m_speakers.end());
    for (LevelEntry& e : m_levelRing)
        if (e.id == id) e = {};
}

SessionController::Sessions SessionController::getSignallingSessions() const
{
    return m_impl->copyOut(true);
}

// Looks in the signalling table alone and, unlike the list getters, does not wait for the end of
// joining. out is left untouched when the id is unknown.
bool SessionController::getSessionInfo(uint32_t id, SessionInfo& out) const
{
    Utils::MutexLock guard(m_impl->m_lock);
    auto it = m_impl->m_signallingSessions.find(id);
    if (it == m_impl->m_signallingSessions.end()) return false;
    out = it->second;
    return true;
}

bool SessionController::endOfJoining() const
{
    Utils::MutexLock guard(m_impl->m_lock);
    return m_impl->m_endOfJoining;
}

void SessionControllerImpl::reset()
{
    m_ownSessionId = 0;
    m_callState = 0;
    m_rtSession.reset();
    m_localMedia.clear();
    m_ownMediaReport.clear();
    // reportOwnMedia() walks only the types that have an entry here, so these two keep screen
    // sharing (2) and video (4) reportable; audio gets no entry.
    m_ownMediaReport[2] = {};
    m_ownMediaReport[4] = {};
    Utils::MutexLock guard(m_lock);
    m_ringIndex = 0;
    m_sessions.clear();
    m_groups.clear();
    m_endOfJoining = false;
    m_fromSignalling = false;
}

// Copies under the lock and does the rest on the copies, so level updates and RT lines are not
// held up. The signalling list comes without speakers, which leaves the ranks alone.
SessionController::Sessions SessionControllerImpl::copyOut(bool signalling)
{
    SessionController::Sessions copy;
    std::map<uint32_t, std::vector<uint32_t>> groups;
    std::vector<uint32_t> speakers;
    {
        Utils::MutexLock guard(m_lock);
        // The list stays empty until NOTIFY-ENDOFJOINING, so callers do not see a half-filled
        // conference.
        if (!m_endOfJoining) return copy;
        if (!signalling) {
            refreshSpeakers();
            speakers = m_speakers;
        }
        copy = signalling ? m_signallingSessions : m_sessions;
        groups = m_groups;
    }
    for (const auto& [gid, members] : groups)
        for (uint32_t id : members) {
            auto it = copy.find(id);
            // Non-private members of a group are hidden: with private 10 and foreign 11 in one
            // group, only 10 is returned.
            if (it != copy.end() && !it->second.isPrivate) copy.erase(it);
        }
    // The most recent speaker ranks highest; the rest of its group one lower.
    int32_t rank = static_cast<int32_t>(speakers.size());
    for (uint32_t id : speakers) {
        auto it = copy.find(id);
        // A speaker missing from the copy uses up no rank. With speakers 7 and 9 in no group, 7
        // gets 2 and 9 gets 1; if 7 is missing, 9 gets 2.
        if (it == copy.end()) continue;
        it->second.speakerRank = rank;
        auto g = groups.find(it->second.groupId);
        if (it->second.groupId != 0 && g != groups.end())
            for (uint32_t member : g->second) {
                auto m = copy.find(member);
                if (member != id && m != copy.end()) m->second.speakerRank = rank - 1;
            }
        --rank;
    }
    return copy;
}

// parse() never passes an empty list, so f[0] exists. The tables are updated first; a line that
// fails there goes no further.
Utils::Result<void, Error> SessionControllerImpl::onMessage(const Fields& f)
{
    if (const auto applied = applyNotify(f); !applied) return applied;
    const std::string& kind = f[0];
    bool own = false;
    if ((kind == "NOTIFY-JOIN" || kind == "NOTIFY-SET_MEDIA" || kind == "NOTIFY-BROADCAST-REJECT") && f.size() >= 3 &&
        m_rtSession) {
        const auto id = toU32(f[1]);
        if (!id) return Utils::Failure(id.error());
        own = *id == m_ownSessionId;
    }
    if (own) {
        const MediaList list = parseMediaList(f[2]);
        if (kind == "NOTIFY-BROADCAST-REJECT") {
            // A reject is what takes a type out of published. A media line without the flag leaves
            // it there, so reportOwnMedia() can tell that the publication has not been withdrawn
            // yet.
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
            Utils::MutexLock guard(m_lock);
            m_endOfJoining = true;
            if (!m_sessions.empty()) {
                // applyNotify() sends nothing while joining lasts, so one push, for the lowest id,
                // tells the dispatcher that sessions exist. It is copied under the lock and sent
                // after it.
                first = m_sessions.begin()->second;
                any = true;
            }
        }
        if (any && !m_fromSignalling) pushSessionInfo(first);
    }
    return {};
}

// Applies one line to the table of its source. Numbers are parsed before a table is touched, so a
// line with a bad number changes nothing. Kinds not listed here and lines with too few fields
// count as success.
Utils::Result<void, Error> SessionControllerImpl::applyNotify(const Fields& f)
{
    using Info = SessionController::SessionInfo;
    const std::string& kind = f[0];
    // Changes are gathered under m_lock and sent after its release, so a dispatcher that asks this
    // controller for its sessions does not meet a lock held by its own caller.
    std::vector<std::pair<Info, bool>> pushes;
    {
        Utils::MutexLock guard(m_lock);
        auto& table = m_fromSignalling ? m_signallingSessions : m_sessions;
        const bool join = kind == "NOTIFY-JOIN";
        if ((join && f.size() >= 9) || (kind == "NOTIFY-SET_MEDIA" && f.size() >= 3)) {
            Info info;
            const auto id = toU32(f[1]);
            if (!id) return Utils::Failure(id.error());
            info.id = *id;
            if (!m_fromSignalling && m_forbidden.count(info.id)) return {};
            if (join) {
                const std::string& kindOf = f[3];
                if (kindOf == "Private" || kindOf == "Foreign" || kindOf == "Private-ASD") {
                    info.isPrivate = kindOf != "Foreign";
                    info.asd = kindOf == "Private-ASD";
                    const auto group = toU32(f[4]);
                    if (!group) return Utils::Failure(group.error());
                    info.groupId = *group;
                }
                // The lobby field is optional; shorter JOIN lines leave the default.
                if (f.size() >= 22) info.lobby = f[21] == "True";
                info.role = roleOf(f[5]);
                for (int i = 0; i < 3; ++i) info.muteStates[i] = muteOf(f[6 + i]);
            }
            info.media = parseMediaList(f[2]);
            auto it = table.find(info.id);
            // Only a JOIN can add a session; SET_MEDIA for an unknown id is ignored. For a known
            // id both kinds update nothing but the media, and only a real difference is pushed.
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
            const auto parsed = toU32(f[1]);
            if (!parsed) return Utils::Failure(parsed.error());
            const uint32_t id = *parsed;
            auto it = table.find(id);
            if (it != table.end()) {
                Info copy = it->second;
                table.erase(it);
                forgetSpeaker(id);
                rebuildGroups();
                pushes.emplace_back(copy, false);
            }
            // Done even if the table did not hold the id, since a forbidden session may never have
            // been let in.
            m_forbidden.erase(id);
        } else if (kind == "NOTIFY-ASSOCIATE" && f.size() >= 3) {
            const auto id = toU32(f[1]);
            if (!id) return Utils::Failure(id.error());
            auto it = table.find(*id);
            const auto parsed = toU32(f[2]);
            if (!parsed) return Utils::Failure(parsed.error());
            const uint32_t group = *parsed;
            // An unchanged group is not pushed. A changed one goes out with the association flag
            // set, the one case here that does so.
            if (it != table.end() && it->second.groupId != group) {
                it->second.groupId = group;
                rebuildGroups();
                pushes.emplace_back(it->second, true);
            }
        } else if (kind == "NOTIFY-SUBCONFERENCE-ENTER" && f.size() >= 4) {
            const auto id = toU32(f[1]);
            if (!id) return Utils::Failure(id.error());
            const auto subconference = toI64(f[3]);
            if (!subconference) return Utils::Failure(subconference.error());
            auto it = table.find(*id);
            if (it != table.end()) {
                it->second.subconference = *subconference;
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-SUBCONFERENCE-LEAVE" && f.size() >= 2) {
            const auto id = toU32(f[1]);
            if (!id) return Utils::Failure(id.error());
            auto it = table.find(*id);
            if (it != table.end()) {
                it->second.subconference = 0;
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-MUTE" && f.size() >= 6) {
            const auto id = toU32(f[5]);
            if (!id) return Utils::Failure(id.error());
            auto it = table.find(*id);
            if (it != table.end()) {
                for (int i = 0; i < 3; ++i) it->second.muteStates[i] = muteOf(f[1 + i]);
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-LOBBY-ADMIT" && f.size() >= 2) {
            const auto id = toU32(f[1]);
            if (!id) return Utils::Failure(id.error());
            auto it = table.find(*id);
            if (it != table.end()) {
                it->second.lobby = false;
                pushes.emplace_back(it->second, false);
            }
        } else if (kind == "NOTIFY-SET_ROLE" && f.size() >= 3) {
            const auto id = toU32(f[1]);
            if (!id) return Utils::Failure(id.error());
            auto it = table.find(*id);
            if (it != table.end()) {
                it->second.role = roleOf(f[2]);
                pushes.emplace_back(it->second, false);
            }
        }
        // The tables are up to date by now; only the news is dropped, while joining lasts or when
        // the line came from signalling.
        if (!m_endOfJoining || m_fromSignalling) pushes.clear();
    }
    for (const auto& [info, association] : pushes) pushSessionInfo(info, association);
    return {};
}

// Call without m_lock. The dispatcher is looked up at the first push and kept; while the lookup
// finds none, the push is lost and the next one tries again. The owner must be held by a
// shared_ptr.
void SessionControllerImpl::pushSessionInfo(const SessionController::SessionInfo& info, bool association)
{
    if (!m_dispatcher) m_dispatcher = OLCManager::instance().getMediaDispatcher(m_owner.shared_from_this());
    if (m_dispatcher) m_dispatcher->onSessionsChanged(info, association);
}

// The caller must hold m_lock. Groups come from the signalling table whichever table has changed,
// and a group of one is none: with 3 and 8 in group 40 and 9 in group 41, only 40 remains.
void SessionControllerImpl::rebuildGroups()
{
    m_groups.clear();
    for (const auto& [id, info] : m_signallingSessions)
        if (info.groupId != 0) m_groups[info.groupId].push_back(id);
    for (auto it = m_groups.begin(); it != m_groups.end();)
        it = it->second.size() < 2 ? m_groups.erase(it) : std::next(it);
}

// Reports a type once the local line and the RT state agree, and stays quiet in between. With
// video set to SendRecv, an RT "video" changes nothing, while "video:p" reports it as available
// and published.
void SessionControllerImpl::reportOwnMedia()
{
    if (!m_rtSession) return;
    for (auto& [type, report] : m_ownMediaReport) {
        auto l = m_localMedia.find(type);
        auto r = m_rtSession->media.find(type);
        const bool localGone = l == m_localMedia.end() || l->second.state == MediaLineState::Removed;
        const bool published = m_rtSession->published.count(type) != 0;
        bool has = false;
        OwnReport candidate;
        if (localGone) {
            // A line removed locally counts as gone only when RT lists it neither as media nor as
            // published.
            if (r == m_rtSession->media.end() && !published) has = true;
        } else if (r != m_rtSession->media.end()) {
            if (l->second.mode != MediaDirection::SendRecv && !r->second) {
                candidate = {true, false};
                has = true;
            } else if (l->second.mode == MediaDirection::SendRecv && r->second) {
                candidate = {true, true};
                has = true;
            }
        }
        // Comparing with the last report keeps repeated lines from calling the client again.
        if (!has || (candidate.available == report.available && candidate.published == report.published)) continue;
        report = candidate;
        if (VoIPClient* client = m_owner.getVoIPClient())
            client->onOwnMediaChanged(type, candidate.available, candidate.published);
    }
}

} // namespace qv
