#pragma once
// qv::VoIPSession: one signalling session of a call client: attributes, the SBC information its
// channel fills, the session controller, the RT filter (the media transport's RT lines, taken
// before the client sees the text), the RT request counter, and the one door from the
// engine's threads to the client: every event operation posts to the service loop and hands the
// report to the client there (nothing when the client is gone), but the speaker samples, which
// are delivered on the thread that received them under the session's speakers lock.
#include "Notice.h"
#include "SBCInfo.h"
#include "Error.h"
#include "Utils/Mutex.h"
#include "Utils/Result.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qv {

class AudioFacade;
class RTFilter;
class SessionController;
class VoIPClient;

class VoIPSession : public std::enable_shared_from_this<VoIPSession> {
public:
    VoIPSession();
    virtual ~VoIPSession();

    std::string attr(const std::string& name) const;
    // Error::BadNumber for a value that is no 32-bit number.
    Utils::Result<uint32_t, Error> attrInt(const std::string& name) const;
    void setAttr(const std::string& name, const std::string& value);
    void setAttr(const std::string& name, int32_t value) { setAttr(name, std::to_string(value)); }
    void setAttr(const std::string& name, uint32_t value) { setAttr(name, std::to_string(value)); }

    VoIPClient* getVoIPClient();
    SessionController& getController() { return *m_controller; }
    // The session's RT filter with its audio and video plugins, made on the service loop's first
    // use (the session must be held by a shared handle); null while the service has no loop. Its
    // plugins number their lines with nextRequestId and send them with the client's sendMessage.
    RTFilter* getRTFilterPlugins();
    const std::shared_ptr<SBCInfo>& sbcInfo() const { return m_sbcInfo; }
    uint32_t nextRequestId() { return ++m_requestCounter; }
    // A hang-up notice to the SIP engine.
    void terminate();

    // Results of notices.
    void onStartResult(int32_t code);
    void onTerminateResult(int32_t code);
    void onDTMFResult(int32_t code);
    void onMessageResult(int32_t code);
    // Reports of the channel.
    void onChannelNotice(const NoticeAttrs& report);
    void onMessageNotice(const NoticeAttrs& report);
    void onMediaNotice(const NoticeAttrs& report);
    void onMediaStateNotice(const NoticeAttrs& report);
    void onRTNotice(const NoticeAttrs& report);
    // From the client, on the service loop; handled in a later turn of it, and not at all when
    // the session has no client by then.
    void deliverRTText(const std::string& text, const std::vector<uint32_t>& joined);
    void onCallState(int32_t state);
    void onMediaState(int32_t type, int32_t mode, int32_t state, bool modeOnly);
    // Speaker levels from the CSRCs of received media, on the thread that received them (VOE for
    // the audio, VIE for the video channel). While enabled, a map other than the last one goes
    // there and then, under speakersLock, to the client's audio facade (its agent and the agent's
    // speaker state) and to the session controller's ranking.
    void onCSRCLevels(const std::map<uint32_t, int32_t>& levels) TK_EXCLUDES(m_speakersLock);
    // Guards the path from a speaker sample to the speaker state: the last map delivered, and
    // the client's audio facade, its agent and the agent's state while a delivery uses them. The
    // service loop takes it for every change of that path (the facade's replacement, the agent's
    // attach, hand-over and detach, its target's change) and the client's end waits for it
    // (waitForSpeakers). Order: this lock, then the registry's, the controller's or the speaker
    // state's own; nothing under it posts, waits for another thread or calls out to the UI.
    Utils::Mutex& speakersLock() { return m_speakersLock; }
    // Returns once no delivery that found the client before it was unregistered is running.
    void waitForSpeakers() TK_EXCLUDES(m_speakersLock);
    // The media dispatcher's reports for the client's audio facade (any thread; posted).
    void onNoiseFeedback(uint16_t flags);
    // The voice channel's alone report (false: nobody joined, true: everybody left).
    void onAloneTimeout(bool leftAlone);
    void onAudioLevels(int32_t input, int32_t output);
    void onVolumes(uint32_t microphone, uint32_t speaker);
    // Switched with the audio engine's active speakers.
    void enableLevels(bool on) { m_levelsEnabled.store(on); }
    bool levelsEnabled() const { return m_levelsEnabled.load(); }

private:
    // Posts fn(client) to the service loop with a strong handle to the session (which keeps this
    // alive for fn).
    void toClient(std::function<void(VoIPClient&)> fn);
    void toAudio(std::function<void(AudioFacade&)> fn);

    std::unique_ptr<SessionController> m_controller;
    std::unique_ptr<RTFilter> m_rtFilter TK_GUARDED_BY(m_filterLock);
    Utils::Mutex m_filterLock;
    std::map<std::string, std::string> m_attributes TK_GUARDED_BY(m_lock);
    std::shared_ptr<SBCInfo> m_sbcInfo TK_GUARDED_BY(m_lock);
    mutable Utils::Mutex m_lock;
    std::atomic<uint32_t> m_requestCounter{0};
    std::atomic<bool> m_levelsEnabled{false};
    // The last map delivered: one equal to it is not delivered again (a packet's levels mostly
    // repeat); the two channels' maps are compared with each other and delivered in that order.
    std::map<uint32_t, int32_t> m_lastLevels TK_GUARDED_BY(m_speakersLock);
    Utils::Mutex m_speakersLock;
};

} // namespace qv
