#pragma once
// qv::VoIPClientImpl: the state behind qv::VoIPClient: its session, the queue of notices not yet
// handed to the SIP engine with its 100 ms batching timer, the media states, the RT requests
// waiting for their RESPONSE, and the RT lines that change the client (NOTIFY-*, RESPONSE).
// Thread: the engine thread (service loop) only.
#include "ASIO/Timer.h"
#include "AudioFacade.h"
#include "MediaSet.h"
#include "Notice.h"
#include "ScreenFacade.h"
#include "VideoFacade.h"
#include "RTParser.h"
#include "VoIPClient.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class VoIPClientImpl : public RTParser {
public:
    struct MediaEntry {
        int32_t type = 0;
        int32_t mode = 0;
        int32_t state = 0;
    };
    struct OutRequest {
        int32_t id = 0;
        std::string text; // the line for "MUTE-SELF", else empty
    };
    // The one-shot batching timer. Its expiry reaches the owner until the owner drops it (owner
    // cleared); destroying it cancels a pending wait.
    class NoticeTimer : public std::enable_shared_from_this<NoticeTimer> {
    public:
        NoticeTimer(VoIPClientImpl* owner, boost::asio::io_context& context);
        virtual ~NoticeTimer();
        void start(uint32_t ms);

        VoIPClientImpl* owner;

    private:
        ASIO::Timer::Ptr m_wait;
    };

    VoIPClientImpl(VoIPClient& owner, std::shared_ptr<VoIPSession> session);
    ~VoIPClientImpl() override;

    void sendNotice(Notice notice);
    void onNoticeTimer(NoticeTimer* timer);
    // Clears the timer's owner and releases it (its wait is cancelled).
    void dropNoticeTimer();
    void reset();
    void flushPending();
    Utils::Result<void, Error> onMessage(const Fields& f) override;
    // A RESPONSE line: request id, code (kResponseOk when the server accepted the request).
    static constexpr int32_t kResponseOk = 0;
    Utils::Result<void, Error> onResponse(const Fields& f);
    void applyCallState(const NoticeAttrs& report);
    void applyMediaState(const NoticeAttrs& report);
    bool updateMediaState(int32_t type, int32_t mode, int32_t state);
    void recordRequests(const std::string& text);
    void reapplyHeld();
    void setServerMute(bool mute);
    // The own MUTE-SELF's line sound on the call's voice channel.
    void playLineMuteSound(bool mute);
    // The session's facades from the installed factory (an earlier screen facade lets its agent go).
    void setSession();
    void onSubconferenceChanged(int64_t subconference);
    // p broadcasts when the conference record of p is in the client's sub-conference.
    void broadcasterIfHere(uint32_t p);
    // The media list of session p (NOTIFY-JOIN, NOTIFY-SET_MEDIA): its screen sharing as presenter broadcasts.
    void onMediaSet(uint32_t p, const std::string& list);
    bool welcomePrompt() const { return !m_audio || m_audio->isWelcomePromptEnabled(); }
    bool allPrompts() const { return !m_audio || m_audio->isAllPromptsEnabled(); }

    VoIPClient& m_owner;
    int32_t m_callId = -1;
    uint32_t m_nextCallId = 0;
    int32_t m_callState = 0;
    uint32_t m_sessionId = 0;
    int64_t m_subconference = 0;
    bool m_secureMedia = true;
    std::shared_ptr<VoIPSession> m_session;
    std::deque<Notice> m_pending;
    std::map<int32_t, MediaEntry> m_media;
    std::vector<OutRequest> m_requests;
    std::shared_ptr<NoticeTimer> m_timer;
    int32_t m_forcedAudioCodec = -1;
    bool m_held = false;
    std::vector<uint32_t> m_joined;
    std::shared_ptr<AudioFacade> m_audio;
    std::shared_ptr<VideoFacade> m_video;
    std::shared_ptr<ScreenFacade> m_screen;
    MediaEndpoint m_screenServer{"0.0.0.0", 0}, m_screenInternal{"0.0.0.0", 0};
    std::string m_crtFingerprint, m_crtName;
    bool m_screenStartPending = false;
};

} // namespace qv
