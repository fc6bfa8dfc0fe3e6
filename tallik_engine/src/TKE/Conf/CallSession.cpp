/*
 * Runs one call by joining a phone call, which carries the signalling, to a media leg that exists
 * while the phone call has its media flag. Phone-call changes enter through onPhoneCallChanged,
 * which updates the call information and flags, lets syncVoipLeg start or stop the leg, and sends
 * the result out. Commands set a flag first, let the leg read it, then call syncState, which posts
 * the state to the bridges and updates the sounds. At the end finish stops the leg while the
 * bridges are still attached, and then releases them.
 */
#include "TKE/Conf/CallSession.h"

#include "Log/Log.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/SessionViewers.h"
#include "TKE/Conf/ZAZPhoneCallManager.h"
#include "TKE/Application.h"
#include "TKE/UITask/AddParticipant.h"
#include "TKE/UITask/DelParticipant.h"
#include "TKE/UITask/InitBridge.h"
#include "TKE/UITask/SyncParticipantState.h"
#include "TKE/UITask/SyncState.h"
#include "TKE/UITask/UpdateCallInfo.h"
#include "TKE/UITask/UpdateParticipant.h"
#include "Utils/Clock.h"
#include "ZAZ/PhoneUID.h"
#include "ZAZ/UI/Calls/PhoneCallParams.h"

namespace TKE::Conf {

namespace SF = SessionFlags;

namespace {
using ull = unsigned long long;

std::string digitsOf(const std::string& text)
{
    std::string out;
    ZAZ::appendDigits(out, Utils::StrSlice(text));
    return out;
}

// The dial string without its access code and PIN, for the log.
std::string maskedDid(const std::string& did)
{
    // Cuts at the first underscore, the separator didOf puts in: 5551_77_9 is logged as 5551_***,
    // and text without an underscore is logged whole.
    const size_t cut = did.find('_');
    return cut == std::string::npos ? did : did.substr(0, cut) + "_***";
}

// The caller must have stopped the leg, which lives on until the task runs and may outlast the
// session. The shared pointer is there because std::function needs a copyable callable and a
// unique_ptr is not one. With no postToEngine set, the leg is deleted on return.
void retireLeg(std::unique_ptr<VoipCall> leg)
{
    // The leg may be on the stack of its own event (call state 7, termination): it is deleted
    // from a later engine task.
    auto held = std::make_shared<std::unique_ptr<VoipCall>>(std::move(leg));
    CallEnv& env = CallEnv::get();
    if (env.postToEngine) env.postToEngine([held] { held->reset(); });
}
} // namespace

// Number 0 asks for the next free call number. A session starts with audio on, so a first
// turnAudio(true) changes nothing.
CallSession::CallSession(uint32_t number, const CallInfo* info)
    : m_number(number ? number : ZAZ::UI::PhoneCall::nextCallNumber()),
      m_asState(ASState::Ptr::adopt(new ASState())),
      m_participants(*this)
{
    if (info) m_info = *info;
    m_state.sessionFlags = SF::audioOn;
    LOG_MA1("TKE::CallSession[%p]::CallSession(%u)", static_cast<void*>(this), m_number);
}

// Ends just the sounds and the leg; telling the bridges, the transfer partner and the application
// is the work of finish. The leg is stopped before it is retired because its deletion comes later,
// when this session is gone.
CallSession::~CallSession()
{
    m_sounds.stop();
    if (m_voipLeg) {
        m_voipLeg->stop();
        retireLeg(std::move(m_voipLeg));
    }
    LOG_MA1("TKE::CallSession[%p]::~CallSession(%u)", static_cast<void*>(this), m_number);
}

// Joins number, access code and PIN with underscores: 5551, 77 and 9 give 5551_77_9, and without a
// PIN 5551_77. The first underscore is there even when the access code is empty, so the result is
// not an empty string.
std::string CallSession::didOf(const ZAZ::UI::PhoneCallInfo& info)
{
    std::string did = info.did + "_" + info.ac;
    if (!info.pin.empty()) did += "_" + info.pin;
    return did;
}

// Walks the list in place, so f must not add or remove bridges. It gets a bare pointer; work that
// outlives the call takes its own reference, as endBridges and finish do.
template <class F>
void CallSession::toBridges(F f)
{
    for (const CSBridge::Ptr& b : m_bridges) f(b.get());
}

// Takes over a newly made task, so callers must not keep or delete the pointer they pass.
void CallSession::post(UITask::BridgeTask* task)
{
    UITask::BridgeTask::post(UITask::BridgeTask::Ptr::adopt(task));
}

// Sends the complete state rather than a difference, so a method that changes several fields calls
// this once after the last of them. The sounds are updated from the same state.
void CallSession::syncState()
{
    LOG_DBG("TKE::CallSession[%p] sync new state css: %u, voipsid: %u, pcf: %08X, csf: %08X", static_cast<void*>(this),
            m_state.status, m_state.voipSessionId, m_state.phoneCallFlags, m_state.sessionFlags);
    toBridges([this](CSBridge* b) { post(new UITask::SyncState(b, m_state)); });
    updateSounds();
}

// The sounds follow a snapshot that includes alive(), which is how finish, having cleared it,
// tells them that the call is over.
void CallSession::updateSounds()
{
    SoundsView v{alive(), m_state.status, m_state.phoneCallFlags, m_state.sessionFlags, attendeesCount()};
    m_sounds.update(v);
}

void CallSession::postInfo()
{
    toBridges([this](CSBridge* b) { post(new UITask::UpdateCallInfo(b, m_info)); });
}

// Sends the full record, which a bridge needs to make its own entry for the participant.
void CallSession::participantAdded(const ParticipantCopy& copy)
{
    toBridges([&copy](CSBridge* b) { post(new UITask::AddParticipant(b, copy)); });
}

void CallSession::participantChanged(const ParticipantCopy& copy)
{
    toBridges([&copy](CSBridge* b) { post(new UITask::UpdateParticipant(b, copy)); });
}

// The small update for frequent changes: the id and three numbers travel without the names and the
// avatar of the full record.
void CallSession::participantStateChanged(uint32_t id, uint32_t state, uint32_t reaction, uint32_t memberState)
{
    toBridges([=](CSBridge* b) { post(new UITask::SyncParticipantState(b, id, state, reaction, memberState)); });
}

void CallSession::participantRemoved(uint32_t id)
{
    toBridges([id](CSBridge* b) { post(new UITask::DelParticipant(b, id)); });
}

// Status depends on the leg as well as the phone call: in state 3 it is otherOrEnded without a
// leg, legJoining until the leg has joined, and legJoined after. It must therefore be derived
// after a leg was started or stopped.
uint32_t CallSession::deriveStatus() const
{
    if (!m_phoneCall) return SessionStatus::noPhoneCall;
    const uint32_t st = m_phoneCall->state();
    if (st == 2) return SessionStatus::settingUp;
    if (st == 3) {
        if (!m_voipLeg) return SessionStatus::otherOrEnded;
        return m_voipLeg->isJoined() ? SessionStatus::legJoined : SessionStatus::legJoining;
    }
    return SessionStatus::otherOrEnded;
}

// Stores a new status without sending it; sync is used for the log line alone. The caller must
// follow a true result with syncState.
bool CallSession::takeStatus(bool sync)
{
    const uint32_t status = deriveStatus();
    if (status == m_state.status) return false;
    LOG_INF("TKE::CallSession[%p] %u status changed from %i to %i (sync %i)", static_cast<void*>(this), m_number,
            static_cast<int>(m_state.status), static_cast<int>(status), sync ? 1 : 0);
    m_state.status = status;
    return true;
}

// Pass sync as false when the caller sends the state itself, otherwise the bridges get it twice.
// The result tells whether the status changed.
bool CallSession::refreshStatus(bool sync)
{
    if (!takeStatus(sync)) return false;
    if (sync) syncState();
    return true;
}

// Brings the leg in line with the phone call: it should exist while the media flag is set and the
// user has not hung up. Calling it again with nothing changed does no harm, since a running leg is
// kept. The result tells whether the session id, the status or a flag changed, and with sync the
// new state is sent too.
bool CallSession::syncVoipLeg(bool sync)
{
    CallEnv& env = CallEnv::get();
    // Without the service there is no leg yet, but the status still follows the phone call.
    if (!env.voipStarted || !env.voipStarted()) return refreshStatus(sync);
    bool changed = false;
    uint32_t sessionId = 0;
    // The hungUp flag blocks a new leg while a phone call that was just hung up still carries its
    // media flag.
    if ((m_state.phoneCallFlags & PhoneFlags::media) && !has(SF::hungUp)) {
        if (!m_voipLeg && env.makeLegPort) {
            LOG_INF("CallSession[%p] %u start VOIP leg", static_cast<void*>(this), m_number);
            // The leg is stored in m_voipLeg before it is set up because setupVideo works on that
            // member. Audio, mute, video and agents are set before start, so the leg begins with
            // the choices made while there was none.
            m_voipLeg = std::make_unique<VoipCall>(static_cast<LegOwner*>(this), env.makeLegPort(),
                                                   env.mediaChoice ? env.mediaChoice() : MediaChoice());
            LegLine line;
            line.sbcUrl = m_sbc;
            line.toNumber = m_did;
            line.userName = m_info.local.name;
            line.userEmail = m_info.local.numberValue;
            line.userToken = m_key;
            line.chatMode = 1;
            m_voipLeg->syncAudio();
            m_voipLeg->muteSelf(has(SF::selfMuted));
            setupVideo();
            // The same agent state object is given to each leg of this session, so a replacement
            // leg continues with it.
            m_voipLeg->attachAgents(m_asState.get());
            m_voipLeg->start(line);
        }
        // Read on each pass and not just after a start, so an id the leg gets or changes later is
        // picked up by the next call.
        if (m_voipLeg) sessionId = m_voipLeg->sessionId();
    } else {
        if (m_voipLeg) {
            LOG_INF("CallSession[%p] %u stop VOIP leg", static_cast<void*>(this), m_number);
            // Screen sharing needs the leg, so the flag and the presenter end with it instead of
            // carrying over to the next one.
            if (has(SF::sharingScreen)) {
                setFlag(SF::sharingScreen, false);
                stopPresenter();
            }
            changed = stopVoipLeg() || changed;
        }
        // What the remote side was showing came through the leg and cannot outlast it. This is
        // checked apart from the leg, so flags left from one stopped elsewhere are cleared as
        // well.
        if (has(SF::remoteVideo) || has(SF::remotePresenter)) {
            setFlag(SF::remoteVideo | SF::remotePresenter, false);
            changed = true;
        }
    }
    // After stopVoipLeg both values are already 0 and this finds no difference, which is why the
    // result of stopVoipLeg is kept in changed above.
    if (sessionId != m_state.voipSessionId) {
        LOG_EVT("TKE::CallSession[%p] #%u set voip call session id to %u", static_cast<void*>(this), m_number,
                sessionId);
        m_state.voipSessionId = sessionId;
        changed = true;
    }
    // takeStatus stands on the left so that it runs even when changed is already true; the other
    // way round the short circuit would leave the old status in place.
    changed = takeStatus(sync) || changed;
    if (!changed) return false;
    if (sync) syncState();
    return true;
}

// Resets what belongs to the leg and returns whether something changed, without sending the state.
// Safe to call with no leg: then just a leftover server recording flag is cleared.
bool CallSession::stopVoipLeg()
{
    bool changed = false;
    if (m_voipLeg) {
        m_state.voipSessionId = 0;
        m_state.unreadCount = 0;
        m_voipLeg->stop();
        retireLeg(std::move(m_voipLeg));
        // By now m_voipLeg is null, so participant updates made from here find no leg. The bridges
        // must still be attached to hear of them.
        m_participants.onConferenceEnded();
        changed = true;
    }
    if (has(SF::serverRecording)) {
        setFlag(SF::serverRecording, false);
        changed = true;
    }
    return changed;
}

// For a phone call that came from elsewhere; one this session dialled itself is set in
// startPhoneCall. A session keeps its first phone call and ignores a second.
void CallSession::attachPhoneCall(ZAZ::UI::PhoneCall* call)
{
    if (m_phoneCall) {
        LOG_PNC("TKE::CallSession[%p] phone call %p already assigned, %p ignored", static_cast<void*>(this),
                static_cast<void*>(m_phoneCall.get()), static_cast<void*>(call));
        return;
    }
    m_phoneCall = ZAZ::UI::PhoneCall::Ptr(call);
    const ZAZ::UI::PhoneCallInfo& pi = *call->info();
    m_sbc = pi.sbc;
    m_did = didOf(pi);
    m_key = pi.key;
    m_info.phoneCallId = pi.callId;
    m_info.meetingId = pi.meetingId;
    m_info.local.uid = pi.personaId;
    m_info.local.numberDisplay = m_info.local.numberValue = pi.ownNumber;
    m_info.remote.uid = pi.peerUid;
    m_info.remote.numberDisplay = m_info.remote.numberValue = pi.peerNumber;
    m_info.remote.name = pi.peerName;
    m_info.bridgeId = pi.bridgeId;
    m_info.direction = pi.direction;
    // The server, dial string and key are stored before this point because onPhoneCallChanged may
    // start a leg at once and its line is built from them. It is told that the information did not
    // change, since it was all just taken.
    if (call->flags() & PhoneFlags::meeting) setFlag(SF::meetingCall, true);
    onPhoneCallChanged(call, false);
}

// With infoChanged false just the flags, state and status are followed; with true the call
// information is compared field by field first, and the bridges get it when a difference was
// counted.
void CallSession::onPhoneCallChanged(ZAZ::UI::PhoneCall* call, bool infoChanged)
{
    const ZAZ::UI::PhoneCallInfo& pi = *call->info();
    if (infoChanged) {
        bool changed = false;
        const std::string did = didOf(pi);
        // A leg keeps the line it was started with, so a changed server, dial string or key stops
        // it, and syncVoipLeg below starts a new one if media is still wanted. For a call dialled
        // here the stored values are empty until the first information arrives, and that arrival
        // counts as a change.
        if (pi.sbc == m_sbc && did == m_did && pi.key == m_key) {
            LOG_INF("CallSession[%p] %u VOIP info unchanged did: [%s]", static_cast<void*>(this), m_number,
                    maskedDid(did).c_str());
        } else {
            LOG_INF("CallSession[%p] %u VOIP info changed did: [%s] vs [%s]", static_cast<void*>(this), m_number,
                    maskedDid(m_did).c_str(), maskedDid(did).c_str());
            m_sbc = pi.sbc;
            m_did = did;
            m_key = pi.key;
            stopVoipLeg();
        }
        auto take = [&changed](uint64_t& field, uint64_t value) {
            if (field == value) return;
            field = value;
            changed = true;
        };
        take(m_info.phoneCallId, pi.callId);
        take(m_info.meetingId, pi.meetingId);
        take(m_info.bridgeId, pi.bridgeId);
        // For the same peer a name already known is kept, so one set through setRemoteProfile is
        // not overwritten, and the display number is left alone too. A different peer replaces the
        // id, numbers and name together.
        if (pi.peerUid == m_info.remote.uid) {
            if (m_info.remote.name.empty() && !pi.peerName.empty()) {
                m_info.remote.name = pi.peerName;
                changed = true;
            }
            if (m_info.remote.numberValue != pi.peerNumber) {
                m_info.remote.numberValue = pi.peerNumber;
                changed = true;
            }
        } else {
            m_info.remote.uid = pi.peerUid;
            m_info.remote.numberDisplay = m_info.remote.numberValue = pi.peerNumber;
            m_info.remote.name = pi.peerName;
            changed = true;
        }
        m_info.direction = pi.direction;
        if (static_cast<int64_t>(call->price()) != m_info.cost) {
            m_info.cost = call->price();
            changed = true;
        }
        if (changed) postInfo();
    }
    LOG_EVT("TKE::CallSession][%p] #%u for PhoneCall[%p] %016llX call flags changed from %04x to %04x, status: %u",
            static_cast<void*>(this), m_number, static_cast<void*>(call), ull(pi.callId), m_state.phoneCallFlags,
            call->flags(), call->state());
    // Runs once per session: the start time is taken when state 3 and the connected flag are first
    // seen together, and the started flag keeps later changes from resetting the call duration.
    if (!has(SF::started) && call->state() == 3 && (call->flags() & PhoneFlags::connected)) {
        LOG_INF("CallSession[%p] %u started", static_cast<void*>(this), m_number);
        m_info.startTime = Utils::monotonicMs();
        setFlag(SF::started, true);
        postInfo();
    }
    // Stored after the log line, which prints the old flags against the new, and before
    // syncVoipLeg, which decides by them. The state is then sent whatever syncVoipLeg returns,
    // because the flags alone may have changed; passing false avoids sending it twice.
    m_state.phoneCallFlags = call->flags();
    syncVoipLeg(false);
    syncState();
}

// The connected flag set here lasts until the first phone-call change, which replaces
// phoneCallFlags as a whole.
void CallSession::setStartInfo(const StartCallInfo& start)
{
    m_state.phoneCallFlags |= PhoneFlags::connected;
    if (start.isMeeting) setFlag(SF::meetingCall, true);
    if (start.isActive) setFlag(SF::active, true);
    m_info.local = start.info.local;
    m_info.remote = start.info.remote;
    m_info.direction = CallInfo::Outgoing;
}

// The start record is applied before the bridge is added, so the bridge's first picture already
// has both parties. The session is registered before start, so a transfer partner that is given
// its number can find it in the map.
CallSession::Ptr CallSession::startOutgoing(const StartCallInfo& start, CSBridge* bridge)
{
    Ptr s = Ptr::adopt(new CallSession(0, &start.info));
    s->setStartInfo(start);
    if (bridge) s->addBridge(bridge);
    CSMap::registerSession(s.get());
    s->start(start.info.local.numberValue, start.number, start.isMeeting, start.withVideo);
    return s;
}

// Chooses the flags for the kind of call, links a transfer partner, then dials. A meeting of
// someone else stops short of dialling and waits for ackStart.
void CallSession::start(const std::string& from, const std::string& to, bool isMeeting, bool withVideo)
{
    if (isMeeting) {
        const std::string fromDigits = digitsOf(from), toDigits = digitsOf(to);
        if (fromDigits == toDigits) {
            // A meeting in the own room: this user hosts it.
            setFlag(SF::viewerRequested | SF::meHost, true);
        } else if ((to.rfind("ac:", 0) == 0 || to.rfind("meeting:", 0) == 0) && m_info.remote.uid == m_info.local.uid) {
            setFlag(SF::viewerRequested, true);
        } else {
            LOG_EVT("TKE:: CallSession[%p] create participant meeting call [%s] => [%s], turn on ACK mode",
                    static_cast<void*>(this), fromDigits.c_str(), toDigits.c_str());
            setFlag(SF::viewerRequested | SF::waitingAck, true);
        }
        setFlag(SF::meetingCall, true);
        syncState();
    }
    if (withVideo) setFlag(SF::cameraOn | SF::viewerRequested, true);
    // The link is kept on both sides: if session 7 starts with transferCallId 3, session 3 gets 7
    // in return. When session 3 no longer exists the link is cleared, so completeTransfer does not
    // later look for it.
    if (m_info.transferCallId != 0) {
        if (CallSession* other = CSMap::find(m_info.transferCallId)) {
            other->m_info.transferCallId = m_number;
            other->postInfo();
        } else {
            m_info.transferCallId = 0;
            postInfo();
        }
    }
    // The session stays registered without a phone call until ackStart dials or hungup removes it.
    if (has(SF::waitingAck)) return;
    startPhoneCall(from, to, isMeeting);
}

// May leave the session without a phone call when there is no manager, so the commands that need
// one check for it. The session number goes along to tie the new phone call to this session.
void CallSession::startPhoneCall(const std::string& from, const std::string& to, bool isMeeting)
{
    if (m_phoneCall) {
        LOG_PNC("TKE::CallSession[%p] already have phone call %p", static_cast<void*>(this),
                static_cast<void*>(m_phoneCall.get()));
        return;
    }
    ZAZPhoneCallManager* manager = ZAZPhoneCallManager::instance();
    if (!manager) {
        LOG_PNC("TKE::CallSession[%p] phone call manager not exists", static_cast<void*>(this));
        return;
    }
    ZAZ::UI::PhoneCallParams params;
    params.personaId = m_info.local.uid;
    params.ownNumber = from;
    params.peerUid = m_info.remote.uid;
    params.peerNumber = to;
    params.peerName = m_info.remote.name;
    params.intent = isMeeting ? 2 : 1;
    m_phoneCall = ZAZ::UI::PhoneCall::Ptr(manager->startCall(params, m_number));
}

// The bridge missed earlier updates, so its first task carries the call information, the state and
// the participants together. Nothing can slip in between the listing and this task, as both happen
// in one go on the engine thread.
void CallSession::addBridge(CSBridge* bridge)
{
    m_bridges.emplace_back(bridge);
    LOG_EVT("TKE::CallSession[%p] bridge %p added, ref count %u", static_cast<void*>(this), static_cast<void*>(bridge),
            static_cast<unsigned>(bridge->refCount()));
    post(new UITask::InitBridge(bridge, this, m_info, m_state, m_participants.snapshot()));
}

// Does not keep the order: the last bridge moves into the gap, so removing A from A, B, C leaves
// C, B.
void CallSession::removeBridge(CSBridge* bridge)
{
    for (size_t i = 0; i < m_bridges.size(); ++i) {
        if (m_bridges[i].get() != bridge) continue;
        // Holds the reference until after the log line, which still reads the bridge; the printed
        // count is one less because this reference is about to go.
        CSBridge::Ptr gone = std::move(m_bridges[i]);
        // Skipped when the bridge is the last one, which would otherwise be moved onto itself.
        if (i + 1 != m_bridges.size()) m_bridges[i] = std::move(m_bridges.back());
        m_bridges.pop_back();
        LOG_EVT("TKE::CallSession[%p] bridge %p removed, ref count %u", static_cast<void*>(this),
                static_cast<void*>(bridge), static_cast<unsigned>(bridge->refCount() - 1));
        return;
    }
    LOG_PNC("TKE::CallSession[%p] bridge %p not found for remove", static_cast<void*>(this),
            static_cast<void*>(bridge));
}

// Tells the bridges the reason of the end but keeps them listed; finish releases them. Whether a
// bridge is alive is asked inside the task, on its own queue, because it may close before the task
// runs.
void CallSession::endBridges(int32_t reason)
{
    toBridges([reason](CSBridge* bridge) {
        CSBridge::Ptr b(bridge);
        b->queue()->postSync([b, reason] {
            if (b->isAlive()) b->applyEnded(reason);
        });
    });
}

void CallSession::finish()
{
    // Cleared first so that updateSounds on the next line, and whoever asks alive() from here on,
    // sees an ended call.
    m_alive.store(false, std::memory_order_release);
    updateSounds();
    stopVoipLeg();
    toBridges([](CSBridge* bridge) {
        CSBridge::Ptr b(bridge);
        b->queue()->postSync([b] {
            if (b->isAlive()) b->applyStopped();
        });
    });
    // Cleared after stopVoipLeg, whose participant updates still go to the bridges. The posted
    // tasks hold their own references, so a bridge lives until its task has run.
    m_bridges.clear();
    // Unlinks the partner, which would otherwise offer a transfer to a session that has ended. A
    // partner that is itself finished is left alone.
    if (m_info.transferCallId != 0) {
        CallSession* other = CSMap::find(m_info.transferCallId);
        if (other && other->alive()) {
            other->m_info.transferCallId = 0;
            other->postInfo();
        }
    }
    if (has(SF::sharingScreen)) {
        stopPresenter();
        setFlag(SF::sharingScreen, false);
    }
    // The flag is cleared before the map works out the active-call state, so this session no
    // longer counts by it.
    if (has(SF::active)) {
        setFlag(SF::active, false);
        CSMap::updateActiveState();
    }
    // Called for calls without a chat as well, with the zero id.
    if (const auto& closed = CallEnv::get().callForChatClosed) closed(m_info.chatId);
}

// Does nothing when no display-capture service has installed its stop function.
void CallSession::stopPresenter()
{
    if (const auto& stop = CallEnv::get().stopPresenter) stop();
}

// --- Commands

void CallSession::accept(bool isTransfer)
{
    if (!m_phoneCall) {
        LOG_PNC("TKE::CallSession[%p] fail accept call ", static_cast<void*>(this));
        return;
    }
    // Lifts the block that hungup put on the leg. It comes before onPhoneCallChanged so that the
    // leg can start in the same pass if the media flag is already set.
    setFlag(SF::hungUp, false);
    m_phoneCall->accept(isTransfer);
    onPhoneCallChanged(m_phoneCall.get(), false);
}

// Dials the meeting call that start held back. The arguments of start are gone by then, so the
// numbers come from the stored call information. A second acknowledgement is refused because the
// flag is already cleared.
void CallSession::ackStart()
{
    if (!has(SF::waitingAck)) {
        LOG_WRN("TKE::CallSession[%p] %u does not wait for an acknowledgement", static_cast<void*>(this), m_number);
        return;
    }
    setFlag(SF::waitingAck, false);
    startPhoneCall(m_info.local.numberValue, m_info.remote.numberValue, true);
}

// Hangs up the phone call and the leg but leaves the rest of the ending to finish. The session
// stays in the map while it has a phone call whose end can still be reported.
void CallSession::hungup()
{
    Ptr self(this); // the map may drop its reference below
    if (m_phoneCall) {
        m_phoneCall->hungup();
        onPhoneCallChanged(m_phoneCall.get(), false);
    }
    if (has(SF::sharingScreen)) {
        stopPresenter();
        setFlag(SF::sharingScreen, false);
    }
    // Set before the leg is stopped, so that no later phone-call change starts a new one; accept
    // clears it.
    setFlag(SF::hungUp, true);
    stopVoipLeg();
    // Without a phone call, as when still waiting for an acknowledgement, no end would be
    // reported, so the session leaves the map by itself.
    if (!m_phoneCall) {
        CSMap::removeSession(this);
        return;
    }
    // The bridges see the hang-up and the stopped leg at once, not with the next change.
    if (alive()) syncState();
}

// The sync calls take no value, so the flag must be set before them. Hold touches audio, video and
// screen sharing but leaves their own flags as they were, so ending it brings back the user's
// choices.
void CallSession::turnHold(bool on)
{
    if (on == has(SF::onHold)) return;
    LOG_EVT("TKE::CallSession[%p] %u turn hold to %i", static_cast<void*>(this), m_number, on ? 1 : 0);
    setFlag(SF::onHold, on);
    if (m_voipLeg) {
        m_voipLeg->syncAudio();
        m_voipLeg->syncVideo();
        m_voipLeg->syncScreenSharing();
    }
    syncState();
}

void CallSession::turnAudio(bool on)
{
    if (on == has(SF::audioOn)) return;
    setFlag(SF::audioOn, on);
    if (m_voipLeg) m_voipLeg->syncAudio();
    syncState();
}

// A repeated request is passed on to the leg, unlike in turnAudio. The state is sent after
// syncVideo, so a camera that turned out to be unavailable there is reported as off.
void CallSession::turnWebCam(bool on)
{
    setFlag(SF::cameraOn, on);
    if (m_voipLeg) m_voipLeg->syncVideo();
    syncState();
}

// Clears the flag without sending the state; the method that was driving the leg at that moment
// sends it, as turnWebCam and onMediaSettingsChanged do.
void CallSession::cameraUnavailable()
{
    setFlag(SF::cameraOn, false);
}

// Just a repeated mute is ignored; an unmute goes to the leg even when the flag is already clear.
void CallSession::selfMute(bool on)
{
    if (on && has(SF::selfMuted)) return;
    setFlag(SF::selfMuted, on);
    if (m_voipLeg) m_voipLeg->muteSelf(on);
    syncState();
}

// Records the wish, which is kept without a leg. What the server really does comes back through
// setRecordingState.
void CallSession::turnRecording(bool on)
{
    setFlag(SF::recording, on);
    if (m_voipLeg)
        m_voipLeg->syncRecording();
    else
        LOG_DBG("TKE::CallSession[%p] not have VOIP leg for turn recording", static_cast<void*>(this));
    syncState();
}

void CallSession::turnActiveFlag(bool on)
{
    if (on == has(SF::active)) return;
    setFlag(SF::active, on);
    syncState();
    CSMap::updateActiveState();
}

void CallSession::markAsHostCall()
{
    setFlag(SF::meHost, true);
    syncState();
}

// Marks the viewer as wanted and asks the application to open one. It does not send the state, so
// callers follow it with syncState.
void CallSession::wantViewer()
{
    setFlag(SF::viewerRequested, true);
    if (Application* app = Application::instance()) app->confViewerRequested(m_number);
}

// Asking again while a viewer is already wanted brings the existing one to the front. Switching
// off clears the wish alone; the viewer itself is detached through setVideoView.
void CallSession::requestViewer(bool on)
{
    if (has(SF::viewerRequested) == on) {
        if (on && m_viewer) m_viewer->bringToFront();
        return;
    }
    if (on)
        wantViewer();
    else
        setFlag(SF::viewerRequested, false);
    syncState();
}

// Kept even without a leg, since setupVideo reads it when the next leg starts or a viewer arrives.
void CallSession::setSlotsConfig(const VideoSlotsConfig& slots)
{
    if (slots == m_slotsConfig) return;
    m_slotsConfig = slots;
    if (m_voipLeg) m_voipLeg->applySlotsConfig(m_slotsConfig, true);
}

// A null viewer detaches the current one and clears hasViewer. After the move the argument is
// empty, so the lines below it use m_viewer. Setting the same viewer again still sends the state.
void CallSession::setVideoView(TKE::UI::VideoViewer::Ptr viewer)
{
    if (viewer.get() != m_viewer.get()) {
        LOG_EVT("TKE::CallSession[%p] replace viewer %p to %p", static_cast<void*>(this),
                static_cast<void*>(m_viewer.get()), static_cast<void*>(viewer.get()));
        m_viewer = std::move(viewer);
        setFlag(SF::hasViewer, m_viewer != nullptr);
        SessionViewers::attach(m_number, m_viewer);
        if (m_voipLeg) setupVideo();
    } else {
        LOG_DBG("TKE::CallSession[%p] ignore set same viewer %p, just notify state", static_cast<void*>(this),
                static_cast<void*>(viewer.get()));
    }
    syncState();
}

// Needs a leg. Runs for a new leg before its start and again when the viewer changes, so the slots
// always match whether somebody is watching: the chosen layout with a viewer, otherwise one slot
// at 180.
void CallSession::setupVideo()
{
    // Without a viewer one small gallery tile is asked for, not applied until the render settings.
    static const VideoSlotsConfig kNoViewer{false, false, 1, 180, 720};
    m_voipLeg->setViewer(m_viewer);
    m_voipLeg->syncVideo();
    m_voipLeg->applySlotsConfig(m_viewer ? m_slotsConfig : kNoViewer, false);
    m_voipLeg->applyRenderSettings();
    m_voipLeg->syncVideo();
}

void CallSession::setUnreadMessages(uint32_t count)
{
    m_state.unreadCount = count;
    syncState();
}

// The key sound is played just when there is a leg to send the digits to, so a silent key means
// nothing was sent.
void CallSession::sendDTMF(const std::string& digits)
{
    if (!m_voipLeg) return;
    m_voipLeg->sendDTMF(digits);
    m_sounds.playKeySound(digits);
}

void CallSession::setReaction(uint32_t code)
{
    if (!m_voipLeg) {
        LOG_PNC("Unable to set reaction - voip is null");
        return;
    }
    m_voipLeg->sendReaction(code);
}

void CallSession::participantMute(uint32_t callId, bool mute)
{
    if (!m_voipLeg) {
        LOG_FLT("TKE::CallSession[%p] %u fail mute participant %u, voip is NULL", static_cast<void*>(this), m_number,
                callId);
        return;
    }
    m_voipLeg->muteParticipant(callId, mute);
}

// One participant can have a place in the conference, in the phone call or in both. The leg is
// tried first, and a drop there does not end the method, because the phone-call member may have to
// go too.
void CallSession::dropParticipant(uint32_t participantId)
{
    CallParticipant* p = m_participants.find(participantId);
    if (!p) {
        LOG_FLT("TKE::CallSession[%p] %u call participant %u not found for drop", static_cast<void*>(this), m_number,
                participantId);
        return;
    }
    LOG_DBG("TKE::CallSession[%p] %u try drop call participant %u VOIP %u PHONE %016llX", static_cast<void*>(this),
            m_number, participantId, p->callId, ull(p->memberId));
    bool dropped = false;
    if (p->callId != 0) {
        if (m_voipLeg) {
            LOG_EVT("TKE::CallSession[%p] %u drop participant %u by VOIP call %u", static_cast<void*>(this), m_number,
                    participantId, p->callId);
            m_voipLeg->dropParticipant(p->callId);
            dropped = true;
        } else {
            LOG_EVT("TKE::CallSession[%p] %u unable drop participant %u by VOIP call %u, voip is NULL",
                    static_cast<void*>(this), m_number, participantId, p->callId);
        }
    }
    if (m_phoneCall && p->memberId != 0) {
        if (m_participants.countReferences(p->memberId)) {
            LOG_EVT("TKE::CallSession[%p] %u drop participant %u by PHONE call %016llX", static_cast<void*>(this),
                    m_number, participantId, ull(p->memberId));
            m_phoneCall->dropMember(p->memberId);
            return;
        }
        LOG_DBG("TKE::CallSession[%p] %u have few participants for PHONE call %016llX", static_cast<void*>(this),
                m_number, ull(p->memberId));
    }
    if (!dropped)
        LOG_FLT("TKE::CallSession[%p] %u unable drop participant %u", static_cast<void*>(this), m_number,
                participantId);
}

void CallSession::transferToNumber(const std::string& number)
{
    if (!m_phoneCall) {
        LOG_PNC("TKE::CallSession[%p] %u fail transfer to number, no phone call", static_cast<void*>(this), m_number);
        return;
    }
    m_phoneCall->transferToNumber(number);
}

// Number 0 means the session linked by transferCallId: called with 0 while the link is 12, it
// transfers to session 12. Both sessions need a phone call, and neither is ended here.
void CallSession::completeTransfer(uint32_t sessionNumber)
{
    const uint32_t used = sessionNumber ? sessionNumber : m_info.transferCallId;
    CallSession* other = CSMap::find(used);
    if (!other) {
        LOG_PNC("TKE:: failed complete transfer, call %u not found requested id %u, m_info.transferCallId %u", used,
                sessionNumber, m_info.transferCallId);
        return;
    }
    if (m_phoneCall && other->m_phoneCall) {
        m_phoneCall->transferToCall(other->m_phoneCall.get());
        return;
    }
    LOG_PNC("TKE:: failed complete transfer for invalid call(s) %p:%p %p:%p", static_cast<void*>(this),
            static_cast<void*>(m_phoneCall.get()), static_cast<void*>(other),
            static_cast<void*>(other->m_phoneCall.get()));
}

void CallSession::merge(uint32_t sessionNumber, uint64_t meetingId)
{
    if (!m_phoneCall) {
        LOG_PNC("TKE::CallSession[%p] fail merge call to %u", static_cast<void*>(this), sessionNumber);
        return;
    }
    // The session's own number means there is no second call to join: this one is accepted and
    // made a group unless it already is one.
    if (sessionNumber == m_number) {
        m_phoneCall->accept(false);
        if (!(m_phoneCall->flags() & PhoneFlags::group)) m_phoneCall->upgradeToGroup(meetingId);
        return;
    }
    CallSession* other = CSMap::find(sessionNumber);
    if (other && other->m_phoneCall) {
        // Keeps the other session alive through its own update, which could otherwise release the
        // last reference while it is still in use.
        Ptr keep(other);
        ZAZ::UI::PhoneCall::merge(m_phoneCall.get(), other->m_phoneCall.get(), meetingId);
        other->onPhoneCallChanged(other->m_phoneCall.get(), false);
        onPhoneCallChanged(m_phoneCall.get(), false);
        return;
    }
    LOG_FLT("TKE:: fail merge call session %u with %u, call session %u (%p) is not valid", m_number, sessionNumber,
            sessionNumber, static_cast<void*>(other));
}

// The added party joins this session's phone call, so no new session is made. The calling number
// comes from the start record, or from this session when the record has none.
void CallSession::addCall(const StartCallInfo& start)
{
    if (!m_phoneCall) {
        LOG_PNC("TKE::CallSession[%p] fail add call", static_cast<void*>(this));
        return;
    }
    ZAZ::UI::PhoneCallParams params;
    params.personaId = m_info.local.uid;
    params.ownNumber = start.info.local.numberValue.empty() ? m_info.local.numberValue : start.info.local.numberValue;
    params.peerUid = m_info.remote.uid;
    params.peerNumber = start.number;
    params.peerName = m_info.remote.name;
    params.intent = start.isMeeting ? 2 : 1;
    m_phoneCall->addMember(params);
    onPhoneCallChanged(m_phoneCall.get(), false);
}

void CallSession::upgradeToGroup()
{
    if (!m_phoneCall) {
        LOG_PNC("TKE::CallSession[%p] fail upgrade to group call", static_cast<void*>(this));
        return;
    }
    m_phoneCall->upgradeToGroup(0);
}

// The flag is set first because the leg gets no value to go by; without a leg it is kept and shown
// to the bridges all the same.
void CallSession::startScreenSharing()
{
    setFlag(SF::sharingScreen, true);
    if (m_voipLeg) m_voipLeg->syncScreenSharing();
    syncState();
}

// The leg is told to stop sending before the presenter that feeds it is stopped.
void CallSession::stopScreenSharing()
{
    setFlag(SF::sharingScreen, false);
    if (m_voipLeg) m_voipLeg->syncScreenSharing();
    syncState();
    stopPresenter();
}

// A leg takes the local name into its line when it is created, so a running one is not told of a
// new name.
void CallSession::setLocalProfile(const std::string& name, const std::string& avatar)
{
    m_info.local.name = name;
    m_info.local.avatar = avatar;
    postInfo();
}

void CallSession::setRemoteProfile(const std::string& name, const std::string& avatar)
{
    m_info.remote.name = name;
    m_info.remote.avatar = avatar;
    postInfo();
}

void CallSession::setParticipantProfile(uint32_t participantId, const ParticipantProfile& profile)
{
    m_participants.setProfile(participantId, profile);
}

// --- Leg events

void CallSession::setChatId(const ZAZ::ChatID& chatId)
{
    if (chatId.first == m_info.chatId.first && chatId.second == m_info.chatId.second) return;
    // A chat of this kind names its two users, and one of them must be the local user: with own id
    // 5, the pair 5 and 9 is taken, while 7 and 9 is ignored.
    if (chatId.logKind() == 'P' && chatId.first != m_info.local.uid && chatId.second != m_info.local.uid) {
        LOG_WRN("TKE::CallSession[%p] %u ignore chat %c:%llX:%llX for self UID %llu", static_cast<void*>(this),
                m_number, 'P', ull(chatId.first), ull(chatId.second), ull(m_info.local.uid));
        return;
    }
    m_info.chatId = chatId;
    LOG_EVT("TKE::CallSession[%p] %u assign new chat %c:%llX:%llX", static_cast<void*>(this), m_number,
            chatId.logKind(), ull(chatId.first), ull(chatId.second));
    postInfo();
}

void CallSession::setConferenceOwner(uint64_t owner)
{
    if (owner == m_info.conferenceOwner) return;
    m_info.conferenceOwner = owner;
    LOG_EVT("TKE::CallSession[%p] %u assign new conference owner %llu", static_cast<void*>(this), m_number, ull(owner));
    postInfo();
}

// Sets the user's wish together with the server's state, so a recording started or stopped
// elsewhere also moves the local switch.
void CallSession::setRecordingState(bool on)
{
    setFlag(SF::recording | SF::serverRecording, on);
    syncState();
}

void CallSession::setRemoteVideo(bool on)
{
    // The viewer is asked for before the state is sent, so one update carries both flags.
    setFlag(SF::remoteVideo, on);
    if (on && !has(SF::viewerRequested)) wantViewer();
    syncState();
    if (m_voipLeg) m_voipLeg->syncVideo();
}

void CallSession::setRemotePresenter(bool on)
{
    // While the own screen is shared no viewer is opened for the remote one; onScreenSharingLost
    // makes up for it if the remote presenter is still there.
    setFlag(SF::remotePresenter, on);
    if (on && !has(SF::viewerRequested) && !has(SF::sharingScreen)) wantViewer();
    syncState();
    if (!on && m_viewer) m_viewer->clearScreenShare();
}

// For sharing that ended without the user's command. The viewer held back while sharing is now
// asked for, and the presenter is stopped last.
void CallSession::onScreenSharingLost()
{
    setFlag(SF::sharingScreen, false);
    if (has(SF::remotePresenter) && !has(SF::viewerRequested)) {
        wantViewer();
        syncState();
    }
    syncState();
    stopPresenter();
}

void CallSession::onMediaSettingsChanged(const MediaChoice& media)
{
    // Nothing is lost without a leg, because a new one is created with the media choice of that
    // moment.
    if (!m_voipLeg) return;
    // Read beforehand because the leg can clear the flag through cameraUnavailable during the next
    // call; the comparison after it finds that out.
    const bool cameraOn = has(SF::cameraOn);
    m_voipLeg->onMediaSettingsChanged(media);
    // An effect that cannot start turned the camera off.
    if (cameraOn != has(SF::cameraOn)) syncState();
}

} // namespace TKE::Conf
