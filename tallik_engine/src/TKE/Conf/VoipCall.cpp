/*
 * Turns the session's flags into calls on the leg's port and the port's events into calls on the
 * session. The audio, screen-sharing and recording syncs compare the wanted state with the leg's
 * own bits, act only on a difference and store the new bit only if the call did not throw, so a
 * failed step is tried again at the next sync. Incoming text goes from onRTMessage through
 * ConfText::read to the private handlers, which update the attendee list, the presenter and the
 * session. Once m_owner is cleared the syncs and the message reader do nothing.
 */
#include "TKE/Conf/VoipCall.h"

#include "Log/Log.h"
#include "TKE/Conf/ParticipantsList.h"
#include "TKE/Conf/SessionFlags.h"
#include "TKE/EngineThread.h"

#include <exception>

namespace TKE::Conf {

namespace SF = SessionFlags;

// The port must not be null, since it is used at once and without a check later. The owner and the
// engine thread may be missing: the attendee list and the agents then get null.
VoipCall::VoipCall(LegOwner* owner, std::unique_ptr<LegPort> port, const MediaChoice& media)
    : m_owner(owner),
      m_port(std::move(port)),
      m_attendees(owner ? &owner->legParticipants() : nullptr),
      m_audioAgent(EngineThread::instance() ? &EngineThread::instance()->ioContext() : nullptr),
      m_media(media),
      m_ssAgent(EngineThread::instance() ? &EngineThread::instance()->ioContext() : nullptr)
{
    m_port->setEvents(this);
    LOG_MA1("TKE::Conf::VoipCall[%p]::VoipCall(%p)", static_cast<void*>(this), static_cast<void*>(owner));
}

VoipCall::~VoipCall()
{
    // A leg deleted without stop() still has to take its agents off the engines. The port is a
    // member and outlives this body, so its event pointer is cleared here too.
    if (!m_stopped) detachAll();
    m_port->setEvents(nullptr);
    LOG_MA1("TKE::Conf::VoipCall[%p]::~VoipCall()", static_cast<void*>(this));
}

uint32_t VoipCall::sessionId() const
{
    return m_port->sessionId();
}

void VoipCall::send(const char* what, const std::string& line)
{
    guarded(what, [&] { m_port->sendMessage(line); });
}

void VoipCall::start(const LegLine& line)
{
    guarded("startCall", [&] { m_port->startCall(line); });
}

void VoipCall::applyVoiceProcessing()
{
    guarded("voice processing", [&] { m_port->setVoiceProcessing(m_media.autoLevel, m_media.noiseReduction); });
}

// Audio is wanted when the session is not on hold and has audioOn. Voice processing and both
// devices are set before the audio is added; if one of them throws, the failure is logged and the
// audio is still added.
void VoipCall::syncAudio()
{
    if (!m_owner) return;
    const uint32_t sf = m_owner->legSessionFlags();
    const bool wanted = !(sf & SF::onHold) && (sf & SF::audioOn);
    if (wanted == has(AudioAdded)) return;
    if (wanted) {
        applyVoiceProcessing();
        guarded("recording device",
                [&] { m_port->setRecordingDevice(m_media.recordingDevice, m_media.recordingDefault); });
        guarded("playout device", [&] { m_port->setPlayoutDevice(m_media.playoutDevice, m_media.playoutDefault); });
    }
    // Muting comes before setAudio, so a self-muted session does not start with an open
    // microphone. Removing the audio clears the local mute.
    m_audioAgent.setMuted(wanted && (sf & SF::selfMuted));
    if (guarded(wanted ? "addMedia" : "removeMedia", [&] { m_port->setAudio(wanted); })) setFlag(AudioAdded, wanted);
}

void VoipCall::syncScreenSharing()
{
    if (!m_owner) return;
    const uint32_t sf = m_owner->legSessionFlags();
    const bool wanted = !(sf & SF::onHold) && (sf & SF::sharingScreen);
    if (wanted == has(Presenting)) return;
    if (guarded("enableBroadcasting",
                [&] { m_port->enableBroadcasting(LegPort::ScreenShare, wanted, wanted, wanted); }))
        setFlag(Presenting, wanted);
    // Runs after a failed call as well: the capture follows the Presenting bit, not the wish.
    syncCursorCapture();
}

void VoipCall::syncCursorCapture()
{
    qv::ScreenSharingEngine* sse = has(Presenting) ? m_port->screenSharingEngine() : nullptr;
    if (!sse) {
        m_ssAgent.stopCursorCapture();
        return;
    }
    // The sink is built on the first start and reused for later ones.
    if (!m_cursorSink) m_cursorSink = std::make_unique<CursorCapture::Engine>(*sse);
    m_ssAgent.startCursorCapture(*m_cursorSink);
}

// A wish made before the join is finished is only logged here; onEndOfJoining calls this again. A
// nonzero conference owner selects the conference command, zero the spcRecording one.
void VoipCall::syncRecording()
{
    if (!m_owner) return;
    if (!isJoined()) {
        LOG_DBG("TKE::VoipCall[%p] call not ready for recording", static_cast<void*>(this));
        return;
    }
    const bool wanted = (m_owner->legSessionFlags() & SF::recording) != 0;
    if (wanted == has(RecordingOn)) {
        LOG_DBG("TKE::VoipCall[%p] recording mode unchanged %i", static_cast<void*>(this), wanted ? 1 : 0);
        return;
    }
    const bool conference = m_owner->legConferenceOwner() != 0;
    if (guarded("recording", [&] {
            const uint32_t request = m_port->nextRequestId();
            m_port->sendMessage(conference ? ConfText::recording(request, wanted)
                                           : ConfText::spcRecording(request, wanted));
        }))
        setFlag(RecordingOn, wanted);
}

void VoipCall::attachAgents(ASState* speakers)
{
    attachVideoAgent();
    // The conference id may arrive before or after the agents are attached. While it is 0 this
    // step is skipped and onConference sets the agent.
    if (m_conferenceId != 0)
        if (qv::ScreenSharingEngine* sse = m_port->screenSharingEngine()) sse->setAgent(&m_ssAgent, m_conferenceId);
    if (guarded("audio agent", [&] { m_port->attachAudioAgent(&m_audioAgent); })) m_audioAgent.setTarget(speakers);
}

// The local mute works only while audio is added, and the server is told only after the join. An
// earlier mute is sent by onEndOfJoining from the session's selfMuted flag.
void VoipCall::muteSelf(bool mute)
{
    m_audioAgent.setMuted(mute && has(AudioAdded));
    if (!isJoined()) return;
    send("MUTE-SELF", ConfText::muteSelf(m_port->nextRequestId(), mute, m_port->sessionId()));
}

void VoipCall::muteParticipant(uint32_t callId, bool mute)
{
    send("MUTE", ConfText::mute(m_port->nextRequestId(), mute, callId));
}

void VoipCall::dropParticipant(uint32_t callId)
{
    send("DROP", ConfText::drop(m_port->nextRequestId(), callId));
}

void VoipCall::sendReaction(uint32_t code)
{
    if (!isJoined()) {
        LOG_PNC("Unable to send reaction - voip is not ready");
        return;
    }
    send("SET-GLIMVOTE", ConfText::setGlimVote(m_port->nextRequestId(), m_port->sessionId(), code));
}

void VoipCall::sendDTMF(const std::string& digits)
{
    guarded("sendDTMF", [&] { m_port->sendDTMF(digits); });
}

// Changed choices are stored even while audio is off, so the next syncAudio uses them. They are
// stored before the port calls because those read m_media.
void VoipCall::onMediaSettingsChanged(const MediaChoice& media)
{
    if (media.recordingDevice != m_media.recordingDevice || media.recordingDefault != m_media.recordingDefault) {
        m_media.recordingDevice = media.recordingDevice;
        m_media.recordingDefault = media.recordingDefault;
        if (has(AudioAdded))
            guarded("recording device",
                    [&] { m_port->setRecordingDevice(m_media.recordingDevice, m_media.recordingDefault); });
    }
    if (media.playoutDevice != m_media.playoutDevice || media.playoutDefault != m_media.playoutDefault) {
        m_media.playoutDevice = media.playoutDevice;
        m_media.playoutDefault = media.playoutDefault;
        if (has(AudioAdded))
            guarded("playout device", [&] { m_port->setPlayoutDevice(m_media.playoutDevice, m_media.playoutDefault); });
    }
    onVideoMediaChanged(media);
    if (media.noiseReduction != m_media.noiseReduction || media.autoLevel != m_media.autoLevel) {
        m_media.noiseReduction = media.noiseReduction;
        m_media.autoLevel = media.autoLevel;
        if (has(AudioAdded)) applyVoiceProcessing();
    }
}

// The virtual background goes first, while its capture callback can still be taken off the engine.
// Clearing m_owner then makes late events and syncs return early, and the agents lose their
// targets and viewer sources before the port is let go.
void VoipCall::detachAll()
{
    dropVirtualBackground();
    m_owner = nullptr;
    m_attendees.setParticipants(nullptr);
    m_ssAgent.stopCursorCapture();
    m_audioAgent.setTarget(nullptr);
    detachVideoAgent();
    if (qv::ScreenSharingEngine* sse = m_port->screenSharingEngine()) sse->setAgent(nullptr, 0);
    guarded("audio agent", [&] { m_port->attachAudioAgent(nullptr); });
}

void VoipCall::stop()
{
    // The engines lose the agents before the call ends, not when the retired leg is deleted.
    detachAll();
    // Keeps the destructor from detaching a second time.
    m_stopped = true;
    guarded("terminateCall", [&] { m_port->terminateCall(); });
}

void VoipCall::onCallState(int32_t code)
{
    if (!m_owner) return;
    if (code == 4) {
        m_owner->syncVoipLeg(true);
    } else if (code == 7) {
        // stopVoipLeg retires this leg: nothing of it is touched afterwards.
        LegOwner* owner = m_owner;
        owner->stopVoipLeg();
        owner->syncVoipLeg(true);
    }
}

void VoipCall::onMediaStateChanged(int32_t media, int32_t state)
{
    LOG_EVT("TKE::VoipCall::onMediaStateChanged %i, %i", media, state);
}

void VoipCall::onRTMessage(const std::string& text)
{
    if (!m_owner) return;
    ConfText::read(Utils::StrSlice(text), *this);
}

void VoipCall::onMute(Utils::StrSlice payload)
{
    m_attendees.updateMute(payload);
}

void VoipCall::onSetMedia(uint32_t callId, Utils::StrSlice mediaList)
{
    m_attendees.updateMedia(callId, mediaList);
}

void VoipCall::onJoin(Utils::StrSlice payload)
{
    m_attendees.addAttendee(payload, m_port->sessionId());
    // Sounds are updated when the list reaches two after a join, and in onDrop when it is back to
    // one. Going from 2 to 3 attendees changes nothing here.
    if (m_attendees.size() == 2 && m_owner) m_owner->updateSounds();
}

void VoipCall::onDrop(uint32_t callId)
{
    m_attendees.dropAttendee(callId);
    if (m_attendees.size() == 1 && m_owner) m_owner->updateSounds();
}

// An id of 0 means nobody presents. The session hears of a remote presenter only at the edges: 0
// to 5 gives true, 5 to 9 gives no call, 9 to 0 gives false. If the old id is this leg's own while
// it presents, the leg first gives up its Presenting bit and cursor capture.
void VoipCall::setScreenSharingPresenter(uint32_t id)
{
    if (id == m_presenter) return;
    LOG_INF("TKE:: Screen sharing presenter changed from %u to %u", m_presenter, id);
    const uint32_t old = m_presenter;
    if (old != 0 && old == m_port->sessionId() && has(Presenting)) {
        LOG_INF("TKE:: Lost screensharing presenter");
        setFlag(Presenting, false);
        // The cursor goes out only while presenting.
        syncCursorCapture();
        if (m_owner) m_owner->onScreenSharingLost();
    }
    if (m_owner) {
        if (old == 0)
            m_owner->setRemotePresenter(true);
        else if (id == 0)
            m_owner->setRemotePresenter(false);
    }
    m_presenter = id;
    // A leg that is not presenting receives the share while there is a presenter. After losing the
    // role the bit is already clear, so going from own id 7 to 9 switches it to receiving, and
    // from 7 to 0 switches it off.
    if (!has(Presenting))
        guarded("enableBroadcasting", [&] { m_port->enableBroadcasting(LegPort::ScreenShare, id != 0, false, false); });
    if (TKE::UI::VideoViewer* viewer = m_videoAgent.viewer()) viewer->setPresenter(id);
}

void VoipCall::onBroadcastStart(uint32_t presenter)
{
    setScreenSharingPresenter(presenter);
}

void VoipCall::onConference(uint64_t conferenceId)
{
    m_conferenceId = conferenceId;
    if (qv::ScreenSharingEngine* sse = m_port->screenSharingEngine()) sse->setAgent(&m_ssAgent, conferenceId);
}

void VoipCall::onBroadcastReject(uint32_t sessionId)
{
    // A reject for a session that is no longer the presenter must not end the current share.
    if (sessionId == m_presenter) setScreenSharingPresenter(0);
}

void VoipCall::onSpcRecording(uint32_t sessionId, bool on)
{
    if (sessionId != m_port->sessionId()) return;
    onRecording(on);
}

void VoipCall::onRecording(bool on)
{
    // The server's report replaces the bit set when the command was sent, so the next
    // syncRecording compares with the reported state.
    setFlag(RecordingOn, on);
    if (m_owner) m_owner->setRecordingState(on);
}

void VoipCall::onChatId(const ZAZ::ChatID& chatId)
{
    if (m_owner) m_owner->setChatId(chatId);
}

void VoipCall::onConferenceOwner(uint64_t owner)
{
    if (m_owner) m_owner->setConferenceOwner(owner);
}

void VoipCall::onEndOfJoining()
{
    // Joined must be set before syncRecording, which refuses to send without it. A mute or
    // recording wish made during the join goes out from here.
    setFlag(Joined, true);
    if (!m_owner) return;
    if (m_owner->legSessionFlags() & SF::selfMuted) {
        m_audioAgent.setMuted(has(AudioAdded));
        send("MUTE-SELF", ConfText::muteSelf(m_port->nextRequestId(), true, m_port->sessionId()));
    }
    syncRecording();
    if (m_owner) m_owner->refreshStatus(true);
}

void VoipCall::onTermination()
{
    if (!m_owner) return;
    LegOwner* owner = m_owner;
    LOG_INF("TKE::CallSession[%p] %u VOIP leg terminated, hungup the call", owner->legSession(), owner->legNumber());
    owner->hungup();
}

void VoipCall::onReaction(uint32_t callId, uint32_t code)
{
    m_attendees.updateReaction(callId, code);
}

} // namespace TKE::Conf
