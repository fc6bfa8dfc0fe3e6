/*
 * Carries a window's requests to the call session on the engine thread and keeps a UI-side copy of
 * that session for the window to read. A command captures a reference to the session and posts a
 * task; the session answers through the apply functions and updateCallInfo, which change the copy
 * first and then call the matching notification. A bridge starts with joinToSession or
 * startOutgoing, and m_session stays null until applyInit attaches it, so commands given earlier
 * are logged and dropped. ParticipantCopies holds the participants in a map for lookup and a
 * vector for arrival order, which must change together.
 */
#include "TKE/Conf/CSBridge.h"

#include "Log/Log.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/CallSession.h"
#include "TKE/Application.h"

#include <atomic>

namespace TKE::Conf {

namespace {
// Atomic because bridges are built on the UI threads of their windows, which may differ. fetch_add
// returns the old value, so the first bridge gets 1 and the second 2.
std::atomic<uint32_t> g_nextObjectId{1};
using ull = unsigned long long;

// Without a postToEngine hook the task is dropped silently, so a caller must not count on it
// having run.
void toEngine(CallEnv::Task task)
{
    CallEnv& env = CallEnv::get();
    if (env.postToEngine) env.postToEngine(std::move(task));
}
} // namespace

// --- ParticipantCopies

void ParticipantCopies::clear()
{
    // The vector holds plain pointers into the copies the map owns, so both are emptied together.
    m_order.clear();
    m_byId.clear();
}

// An id already held keeps its copy and its place: inserting 7, 3 and 7 again leaves the order 7,
// 3 and a size of 2. The returned pointer stays valid while other ids come and go, because each
// copy is a heap object of its own.
ParticipantCopy* ParticipantCopies::insert(uint32_t id)
{
    auto& slot = m_byId[id];
    if (!slot) {
        slot = std::make_unique<ParticipantCopy>();
        m_order.push_back(slot.get());
    }
    slot->participantId = id;
    return slot.get();
}

ParticipantCopy* ParticipantCopies::find(uint32_t id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second.get();
}

// Call ids have no index, so this walks the arrival order; if several copies carry the same
// callId, the earliest arrival wins.
ParticipantCopy* ParticipantCopies::findByCallId(uint32_t callId) const
{
    for (ParticipantCopy* p : m_order)
        if (p->callId == callId) return p;
    return nullptr;
}

// Ownership passes to the caller, so the copy outlives its removal and can still be handed to a
// notification. Null means the id was not held.
std::unique_ptr<ParticipantCopy> ParticipantCopies::remove(uint32_t id)
{
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return nullptr;
    // The copy is taken out before the map node is erased; erasing first would free it, and the
    // search in m_order below still needs its address.
    std::unique_ptr<ParticipantCopy> out = std::move(it->second);
    m_byId.erase(it);
    for (auto o = m_order.begin(); o != m_order.end(); ++o) {
        if (*o == out.get()) {
            m_order.erase(o);
            break;
        }
    }
    return out;
}

// Swapping moves no ParticipantCopy, so the pointers in either vector stay valid as long as both
// containers are swapped together.
void ParticipantCopies::swap(ParticipantCopies& other) noexcept
{
    m_byId.swap(other.m_byId);
    m_order.swap(other.m_order);
}

// --- CSBridge

CSBridge::CSBridge(UIQueue* queue) : m_queue(queue), m_objectId(g_nextObjectId.fetch_add(1))
{
    LOG_MA1("TKE::UI::CSBridge[%p]::CSBridge(%u)", static_cast<void*>(this), m_objectId);
}

CSBridge::~CSBridge()
{
    LOG_MA1("TKE::UI::CSBridge[%p]::~CSBridge(%u)", static_cast<void*>(this), m_objectId);
}

void CSBridge::onBridgeReady()
{
    LOG_DBG("TKE::CSUIBridge[%p] bridge ready", static_cast<void*>(this));
}

// The one route by which the commands reach the session. failure is used as a log format and must
// hold exactly one %p, for the bridge. True means only that the task was handed to toEngine, not
// that op ran.
template <class Op>
bool CSBridge::command(const char* failure, Op op)
{
    if (!m_session) {
        LOG_PNC(failure, static_cast<void*>(this));
        return false;
    }
    // The task owns this reference and never reads m_session, which belongs to the UI thread and
    // may be cleared before the task runs.
    RefObj::Ptr<CallSession> s = m_session;
    toEngine([s, op] {
        // Asked again on the engine thread, because the session can end while the task waits in
        // the queue.
        if (s->alive()) op(*s);
    });
    return true;
}

void CSBridge::accept(bool t)
{
    command("TKE::CSUIBridge[%p] fail accept for NULL session", [t](CallSession& s) { s.accept(t); });
}
void CSBridge::ackStart()
{
    command("TKE::CSUIBridge[%p] fail ack start for NULL session", [](CallSession& s) { s.ackStart(); });
}
void CSBridge::hungup()
{
    command("TKE::CSUIBridge[%p] fail hungup for NULL session", [](CallSession& s) { s.hungup(); });
}
void CSBridge::turnHold(bool on)
{
    command("TKE::CSBridge[%p] unable turn hold on NULL session", [on](CallSession& s) { s.turnHold(on); });
}
void CSBridge::turnAudio(bool on)
{
    command("TKE::CSBridge[%p] unable trun audio on NULL session", [on](CallSession& s) { s.turnAudio(on); });
}
void CSBridge::turnWebCam(bool on)
{
    command("TKE::CSBridge[%p] unable trurn webcam NULL session", [on](CallSession& s) { s.turnWebCam(on); });
}
// The mirror is not touched here: state() keeps the old value until the session's own task brings
// a new one through applyState.
void CSBridge::selfMute(bool on)
{
    command("TKE::CSBridge[%p] unable self mute NULL session", [on](CallSession& s) { s.selfMute(on); });
}
void CSBridge::turnRecording(bool on)
{
    command("TKE::CSBridge[%p] unable trurn rcording for NULL session", [on](CallSession& s) { s.turnRecording(on); });
}
void CSBridge::turnActiveFlag(bool on)
{
    command("TKE::CSBridge[%p] unable turn active on NULL session", [on](CallSession& s) { s.turnActiveFlag(on); });
}
void CSBridge::markAsHostCall()
{
    command("TKE::CSBridge[%p] unable mark as host on NULL session", [](CallSession& s) { s.markAsHostCall(); });
}
void CSBridge::requestViewer(bool on)
{
    command("TKE::CSUIBridge[%p] fail requestViewer for NULL session", [on](CallSession& s) { s.requestViewer(on); });
}
void CSBridge::setReaction(uint32_t code)
{
    command("TKE::CSBridge[%p] unable setReaction for NULL session", [code](CallSession& s) { s.setReaction(code); });
}
// The digits are captured by value, since the task runs after the caller's string may be gone.
void CSBridge::sendDTMF(const std::string& digits)
{
    command("TKE::CSBridge[%p] unable send DTMF for NULL session", [digits](CallSession& s) { s.sendDTMF(digits); });
}
// Takes the call id, the key of ParticipantCopies::findByCallId, while dropParticipant takes the
// participant id, the key of the map.
void CSBridge::participantMute(uint32_t callId, bool mute)
{
    command("TKE::CSBridge[%p] unable mute participant for NULL session",
            [callId, mute](CallSession& s) { s.participantMute(callId, mute); });
}
void CSBridge::dropParticipant(uint32_t id)
{
    command("TKE::CSBridge[%p] unable drop participant for NULL session",
            [id](CallSession& s) { s.dropParticipant(id); });
}
void CSBridge::transferToNumber(const std::string& number)
{
    command("TKE::CSUIBridge[%p] fail transfer call to NULL session",
            [number](CallSession& s) { s.transferToNumber(number); });
}
void CSBridge::completeTransfer(uint32_t n)
{
    command("TKE::CSBridge[%p] unable complete transfer on NULL session",
            [n](CallSession& s) { s.completeTransfer(n); });
}

// When n is this bridge's own session, the new meeting id shows at once, before the engine
// confirms it. With m_info.meetingId 0x10, merge(n, 0x20) makes meetingId() return 0x20; an
// updateCallInfo still carrying 0x10 changes nothing in that, and one carrying 0x20 clears the
// pending flag.
void CSBridge::merge(uint32_t n, uint64_t meetingId)
{
    if (m_session && meetingId != m_info.meetingId && n == m_session->number()) {
        m_pendingMeetingId = meetingId;
        m_bridgeFlags |= PendingMeeting;
        LOG_DBG("CSBridge[%p] for session %u set pending meeting id to %016llX", static_cast<void*>(this), n,
                ull(meetingId));
    }
    command("TKE::CSUIBridge[%p] fail merge for NULL session",
            [n, meetingId](CallSession& s) { s.merge(n, meetingId); });
}

void CSBridge::addCall(CallPeerInfo&& peer)
{
    StartCallInfo start;
    start.info.local = m_info.local;
    // Read before peer is moved from on the next line.
    start.number = peer.numberValue;
    start.info.remote = std::move(peer);
    command("TKE::CSUIBridge[%p] fail add call to NULL session", [start](CallSession& s) { s.addCall(start); });
}

void CSBridge::upgradeToGroup()
{
    command("TKE::CSUIBridge[%p] fail upgrade to group for NULL session", [](CallSession& s) { s.upgradeToGroup(); });
}
void CSBridge::stopScreenSharing()
{
    command("TKE::CSBridge[%p] unable stop screensharing for NULL session",
            [](CallSession& s) { s.stopScreenSharing(); });
}

void CSBridge::startScreenSharing(UI::DCBridge* capture)
{
    if (!m_session || !capture) {
        LOG_PNC("TKE::CSBridge[%p] unable start screensharing for NULL session", static_cast<void*>(this));
        return;
    }
    Application* app = Application::instance();
    const CallEnv::PresentingTask& presenting = CallEnv::get().presentingTask;
    if (!app || !presenting) {
        LOG_WRN("TKE::CSBridge[%p] no display-capture service to start screensharing", static_cast<void*>(this));
        return;
    }
    // The work crosses three threads: the UI thread here, the platform thread for presenting, then
    // the engine thread. The captured reference keeps the session object valid throughout, and
    // both callbacks ask alive() because the call may end between the steps.
    RefObj::Ptr<CallSession> s = m_session;
    app->postToMain(presenting(
        capture, [s] { return s->alive(); },
        [s] {
            if (s->alive()) s->startScreenSharing();
        }));
}

void CSBridge::setUnreadMessages(uint32_t count)
{
    if (command("TKE::CSBridge[%p] unable set unread messages for NULL session",
                [count](CallSession& s) { s.setUnreadMessages(count); }))
        m_storedUnread = count;
}

// An equal configuration posts nothing. m_slots is replaced here rather than by an answer from the
// engine, so setSlotsConfig, showAS and setASQuolity, which each change only some fields, build on
// one another: showAS(true) after setSlotsConfig(true, 4, r) posts a configuration that still has
// 4 slots.
void CSBridge::configureVideo(const VideoSlotsConfig& slots)
{
    if (slots == m_slots) return;
    m_slots = slots;
    command("TKE::CSBridge[%p] unable configure video for NULL session",
            [slots](CallSession& s) { s.setSlotsConfig(slots); });
}

void CSBridge::setVideoView(TKE::UI::VideoViewer::Ptr viewer)
{
    // Dropping the viewer of a bridge that has no session is no failure.
    if (!m_session && !viewer) return;
    command("TKE::CSUIBridge[%p] fail setVideoViewer for NULL session",
            [viewer](CallSession& s) { s.setVideoView(viewer); });
}

void CSBridge::setSlotsConfig(bool sideBarMode, uint32_t maxSlots, uint32_t slotResolution)
{
    VideoSlotsConfig c = m_slots;
    c.sideBarMode = sideBarMode;
    c.maxSlots = maxSlots;
    c.slotResolution = slotResolution;
    configureVideo(c);
}

void CSBridge::showAS(bool on)
{
    VideoSlotsConfig c = m_slots;
    c.showActiveSpeaker = on;
    configureVideo(c);
}

void CSBridge::setASQuolity(uint32_t resolution)
{
    VideoSlotsConfig c = m_slots;
    c.activeSpeakerResolution = resolution;
    configureVideo(c);
}

void CSBridge::updateLocalInfo(const std::string& name, const std::string& avatar)
{
    command("CSBridge[%p] fail update local info for NULL session",
            [name, avatar](CallSession& s) { s.setLocalProfile(name, avatar); });
}

void CSBridge::updateRemoteInfo(const std::string& name, const std::string& avatar)
{
    command("CSBridge[%p] fail update remote info for NULL session",
            [name, avatar](CallSession& s) { s.setRemoteProfile(name, avatar); });
}

void CSBridge::setParticipantProfile(uint32_t id, const ParticipantProfile& profile)
{
    command("TKE::CSUIBridge[%p] fail setParticipantProfile for NULL session",
            [id, profile](CallSession& s) { s.setParticipantProfile(id, profile); });
}

// Joined is shared with startOutgoing and is not cleared again, so a bridge can be started once,
// by one of the two.
void CSBridge::joinToSession(uint32_t sessionNumber)
{
    if (m_bridgeFlags & Joined) {
        LOG_PNC("TKE::CSUIBridge[%p] already started", static_cast<void*>(this));
        return;
    }
    m_bridgeFlags |= Joined;
    LOG_DBG("TKE::CSBridge[%p] try join to call session %u, ref count %u", static_cast<void*>(this), sessionNumber,
            static_cast<unsigned>(refCount()));
    // Keeps the bridge alive until the task has run, even if the list drops its entry meanwhile.
    Ptr self(this);
    toEngine([self, sessionNumber] {
        // The map is read on the engine thread, and the plain pointer is used at once, before
        // another engine task could remove the session.
        if (CallSession* s = CSMap::find(sessionNumber)) {
            s->addBridge(self.get());
            return;
        }
        // The session ended before the join reached the engine. onSessionStopped is called
        // directly, since applyStopped returns early while m_session is null.
        self->queue()->postSync([self] {
            if (self->isAlive()) self->onSessionStopped();
        });
    });
}

void CSBridge::startOutgoing(const StartCallInfo& start)
{
    if (m_bridgeFlags & Joined) {
        LOG_PNC("TKE::CSUIBridge[%p] already started", static_cast<void*>(this));
        return;
    }
    m_bridgeFlags |= Joined;
    // The mirror is filled before a session exists, so the window has a peer and flags to show;
    // applyInit later replaces both records with the session's own.
    m_info = start.info;
    m_state.phoneCallFlags |= PhoneFlags::connected;
    if (start.isMeeting) m_state.sessionFlags |= SessionFlags::meetingCall;
    Ptr self(this);
    toEngine([self, start] { CallSession::startOutgoing(start, self.get()); });
}

// Alive is cleared first, so a second call is logged and ignored, and UI tasks that test isAlive()
// do nothing more for this bridge.
void CSBridge::destroy()
{
    if (!(m_bridgeFlags & Alive)) {
        LOG_PNC("TKE::CSUIBridge[%p] fail destroy, session is not allive", static_cast<void*>(this));
        return;
    }
    m_bridgeFlags &= ~static_cast<uint32_t>(Alive);
    if (!m_session) return;
    LOG_DBG("TKE::CSBridge[%p] start destroy bridge for session %u, ref count %u", static_cast<void*>(this),
            m_session->number(), static_cast<unsigned>(refCount()));
    RefObj::Ptr<CallSession> s = std::move(m_session);
    Ptr self(this);
    // The task holds the bridge and the session, so neither can be freed before removeBridge has
    // run on the engine thread.
    toEngine([self, s] { s->removeBridge(self.get()); });
}

uint32_t CSBridge::sessionNumber() const
{
    // Zero means no session is attached; CSList marks an outgoing entry still waiting for its
    // number with the same value.
    return m_session ? m_session->number() : 0;
}

uint64_t CSBridge::meetingId() const noexcept
{
    return (m_bridgeFlags & PendingMeeting) ? m_pendingMeetingId : m_info.meetingId;
}

// The last serial seen goes in as copy.version, so an unchanged state returns false and leaves the
// mirror's count and entries as they were.
bool CSBridge::asnRefresh()
{
    if (!m_session) return false;
    ASState::Snapshot copy;
    copy.version = m_asnSerial;
    if (!m_session->asState()->copyIfChanged(copy)) return false;
    m_asnSerial = copy.version;
    m_asnCount = copy.count;
    m_asnEntries = copy.entries;
    return true;
}

// A changed counter reports noise that came and went between two calls. With m_noiseSerial 4,
// noiseCount 6 and the flag already false, this call returns true and stores 6; the next returns
// the flag, false.
bool CSBridge::haveNoise()
{
    if (!m_session) return false;
    const ASState& as = *m_session->asState();
    const uint32_t serial = as.noiseCount.load();
    if (serial != m_noiseSerial) {
        m_noiseSerial = serial;
        return true;
    }
    return as.haveNoise.load();
}

bool CSBridge::haveMutedVoice() const
{
    return m_session && m_session->asState()->haveMutedVoice.load();
}

uint32_t CSBridge::micLevel() const
{
    return m_session ? m_session->asState()->micLevel.load() : 0;
}

// --- UI tasks

void CSBridge::applyInit(CallSession* session, const CallInfo& info, const SessionState& state,
                         ParticipantCopies& participants)
{
    m_session = RefObj::Ptr<CallSession>(session);
    m_info = info;
    m_state = state;
    m_participants.swap(participants);
    onBridgeReady();
}

// The copy is replaced before the notification, so a handler that reads state() sees the new
// values.
void CSBridge::applyState(const SessionState& state)
{
    m_state = state;
    onSessionStateChanged();
}

void CSBridge::updateCallInfo(CallInfo info)
{
    m_info = std::move(info);
    if ((m_bridgeFlags & PendingMeeting) && m_pendingMeetingId == m_info.meetingId) {
        LOG_DBG("CSBridge[%p] commit pending meeting id %016llX", static_cast<void*>(this), ull(m_pendingMeetingId));
        m_bridgeFlags &= ~static_cast<uint32_t>(PendingMeeting);
        m_pendingMeetingId = 0;
    }
    onSessionInfoChanged();
}

// An id already present is overwritten in its old place and is still announced as added.
void CSBridge::applyAdded(ParticipantCopy copy)
{
    ParticipantCopy* p = m_participants.insert(copy.participantId);
    *p = std::move(copy);
    onParticipantAdded(*p);
}

void CSBridge::applyUpdated(ParticipantCopy copy)
{
    ParticipantCopy* p = m_participants.find(copy.participantId);
    if (!p) {
        LOG_PNC("TKE:: particiopant %u not found for update", copy.participantId);
        return;
    }
    *p = std::move(copy);
    onParticipantInfoChanged(*p);
}

// The participant has left the mirror before the notification runs, so a handler that counts
// participants no longer sees it; p keeps the copy alive until the handler returns.
void CSBridge::applyRemoved(uint32_t id)
{
    std::unique_ptr<ParticipantCopy> p = m_participants.remove(id);
    if (!p) {
        LOG_PNC("TKE:: participant %u not found for remove", id);
        return;
    }
    onParticipantRemoved(*p);
}

// Only these three fields change; the rest of the copy stays as the last applyAdded or
// applyUpdated left it.
void CSBridge::applyParticipantState(uint32_t id, uint32_t state, uint32_t reaction, uint32_t memberState)
{
    ParticipantCopy* p = m_participants.find(id);
    if (!p) {
        LOG_PNC("TKE:: participant %u not found for new state", id);
        return;
    }
    p->state = state;
    p->reaction = reaction;
    p->memberState = memberState;
    onParticipantStateChanged(*p);
}

// The session stays attached here, so the handler can still read it; applyStopped is what lets go.
void CSBridge::applyEnded(int32_t reason)
{
    if (m_session) onSessionEnded(reason);
}

void CSBridge::applyStopped()
{
    if (!m_session) return;
    // Cleared before the notification, so a handler finds no session, and a repeated applyStopped
    // does not notify twice.
    m_session = nullptr;
    onSessionStopped();
}

} // namespace TKE::Conf
