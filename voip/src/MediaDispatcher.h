#pragma once
// qv::MediaDispatcher: one per call session; owns the call's media engines by media type (1 voice
// channel, 2 no-voice audio, 4 screen sharing, 8 video), takes the media parameters' engine
// requests and the channel's setup requests, runs the 250 ms level timer while a voice engine
// exists, and sends DTMF and the server mute state to the voice channel. Posted operations run
// on the service loop with a strong reference; getEngine may be called from any thread.
#include "MediaControl.h"
#include "MediaEngine.h"

#include <boost/asio/ip/udp.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace ASIO {
class EventLoop;
class Timer;
} // namespace ASIO

namespace qv {

class VoIPSession;

class MediaDispatcher : public MediaControl, public std::enable_shared_from_this<MediaDispatcher> {
public:
    using Endpoint = boost::asio::ip::udp::endpoint;
    // Input level, output level (0..9) of the voice channel, every 250 ms.
    using LevelsReport = std::function<void(int32_t input, int32_t output)>;

    // sessionId: the session's "SESSION_ID" attribute as read at setup (0 when absent).
    MediaDispatcher(std::shared_ptr<VoIPSession> session, ASIO::EventLoop& loop,
                    std::function<uint32_t()> sessionId = {});
    ~MediaDispatcher() override;

    void addEngine(int32_t type, MediaEngine::Ptr engine);
    void removeEngine(int32_t type);
    void stopEngines();
    MediaEngine::Ptr getEngine(int32_t type) const;
    void setLevelsReport(LevelsReport report);

    // MediaControl
    void setupVoice(const MediaEndpoint& remote, int32_t codec) override;
    void setupNoVoice(const MediaEndpoint& remote) override;
    void setupVideo(const MediaEndpoint& remote) override;
    void sendDTMF(const std::string& digits) override;
    void setServerMute(bool mute) override;
    void onCallState(int32_t state) override;
    void onSessionsChanged(const SessionController::SessionInfo& info, bool association) override;
    void stop() override;

    int32_t callState() const;
    bool levelTimerRunning() const noexcept { return m_timer.get() != nullptr; }

private:
    template <class F>
    void post(F&& body);
    void startLevelTimer();
    void stopLevelTimer();
    void stopAllEngines();
    static Endpoint toEndpoint(const MediaEndpoint& remote);

    ASIO::EventLoop& m_loop;
    std::shared_ptr<VoIPSession> m_session;
    std::function<uint32_t()> m_sessionId;
    std::map<int32_t, MediaEngine::Ptr> m_engines;
    RefObj::Ptr<ASIO::Timer> m_timer;
    LevelsReport m_levels;
    bool m_serverMute = false;
    int32_t m_callState = 7;
    bool m_stopped = false;
    mutable std::mutex m_lock;
};

} // namespace qv
