#pragma once
// qv::MediaDispatcher: one per call session; owns the call's media engines by media type (1 voice
// channel, 2 no-voice audio, 4 screen sharing, 8 video), takes the media parameters' engine
// requests and the channel's setup requests, runs the 250 ms level timer while a voice engine
// exists, and sends DTMF and the server mute state to the voice channel. Posted operations run
// on the service loop with a strong reference; getEngine may be called from any thread.
// The video channel's events go through the dispatcher's forwarders: each posts a body that finds
// the session's video agent (the newest video facade's) and does nothing without one; all but the
// camera failure also need the type-8 engine to be a video channel.
// The call's video settings live here: the facade's apply hands them over, a video channel gets
// them when it joins (the signalling added it), when the call's media is up, or at once (and the
// caller waits until the channel applied them); without a channel they wait. A named camera or the call's media (state 4) makes a video channel while a
// video engine runs; state 7 removes it.
#include "MediaControl.h"
#include "MediaEngine.h"
#include "ViE/Device.h"
#include "ViE/Types.h"
#include "ViE/VideoDispatch.h"
#include "ViE/VideoEngine.h"
#include "Error.h"
#include "Utils/Mutex.h"
#include "Utils/Result.h"

#include <boost/asio/ip/udp.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ASIO {
class EventLoop;
class Timer;
} // namespace ASIO

namespace qv {

class VoIPSession;

class MediaDispatcher : public MediaControl,
                        public ViE::VideoDispatch,
                        public std::enable_shared_from_this<MediaDispatcher> {
public:
    using Endpoint = boost::asio::ip::udp::endpoint;
    // Input level, output level (0..9) of the voice channel, every 250 ms.
    using LevelsReport = std::function<void(int32_t input, int32_t output)>;

    // The session's "SESSION_ID" attribute as read at setup (0 when absent; Error::BadNumber when
    // it is no number).
    using SessionIdSource = std::function<Utils::Result<uint32_t, Error>()>;
    MediaDispatcher(std::shared_ptr<VoIPSession> session, ASIO::EventLoop& loop, SessionIdSource sessionId = {});
    ~MediaDispatcher() override;

    void addEngine(int32_t type, MediaEngine::Ptr engine);
    void removeEngine(int32_t type);
    void stopEngines();
    MediaEngine::Ptr getEngine(int32_t type) const override;
    void setLevelsReport(LevelsReport report);
    // The voice channel's alone report (posted): to the audio facade of the session's client.
    void onAloneTimeout(bool leftAlone);

    // MediaControl
    void setupVoice(const MediaEndpoint& remote, int32_t codec) override;
    void setupNoVoice(const MediaEndpoint& remote) override;
    void setupVideo(const MediaEndpoint& remote) override;
    void sendDTMF(const std::string& digits) override;
    void setServerMute(bool mute) override;
    void onCallState(int32_t state) override;
    void onSessionsChanged(const SessionController::SessionInfo& info, bool associationChange) override;
    void stop() override;

    // Video events of the call's video channel (any thread; posted).
    void onVideoStreamsChanged() override;
    void onVideoStreamingStatusChanged(bool on) override;
    void onPresentersChainChanged(int32_t kind, const std::vector<uint32_t>& sessions, uint32_t value) override;
    void onVideoPresentersStackUpdated(uint32_t first, uint32_t second) override;
    void onVideoRewindingEnded() override;
    void onVideoOveruseDetected(uint32_t sources) override;
    void onStartCaptureDeviceFailure(const ViE::Device& device, const ViE::DevCapability& capability, bool flag) override;

    // From the video facade (the call code's thread): every field but videoNegotiated, which says
    // that the signalling added the video channel and only addEngine and removeEngine change.
    // Settings for a channel return once the video engine's loop applied them (at most 10 s, then
    // logged); called on that loop, they apply right after the current task.
    void setVideoSettings(const VideoEngine::Settings& settings) override;
    VideoEngine::Settings videoSettings() const override;
    bool videoSettingsPending() const;

    int32_t callState() const;
    bool levelTimerRunning() const noexcept { return m_timer.get() != nullptr; }

private:
    template <class F>
    void post(F&& body);
    void startLevelTimer();
    void stopLevelTimer();
    void stopAllEngines();
    // A new video channel of the running video engine for the session, or none (lock held).
    MediaEngine::Ptr makeVideoChannel() TK_REQUIRES(m_lock);
    // The session, or none once stopped.
    std::shared_ptr<VoIPSession> session() const;
    void changeCallState(int32_t state) TK_REQUIRES(m_lock);
    static Endpoint toEndpoint(const MediaEndpoint& remote);
    // Posts body with the session's video agent (and the video channel, unless anyChannel).
    template <class F>
    void postToAgent(bool anyChannel, F&& body);

    ASIO::EventLoop& m_loop;
    std::shared_ptr<VoIPSession> m_session TK_GUARDED_BY(m_lock);
    SessionIdSource m_sessionId;
    std::map<int32_t, MediaEngine::Ptr> m_engines TK_GUARDED_BY(m_lock);
    RefObj::Ptr<ASIO::Timer> m_timer;
    LevelsReport m_levels;
    bool m_serverMute = false;
    int32_t m_callState TK_GUARDED_BY(m_lock) = 7;
    VideoEngine::Settings m_videoSettings TK_GUARDED_BY(m_lock);
    bool m_videoSettingsPending TK_GUARDED_BY(m_lock) = false;
    std::atomic<bool> m_stopped{false};
    mutable Utils::Mutex m_lock;
};

} // namespace qv
