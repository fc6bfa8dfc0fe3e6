#include "MediaDispatcher.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "AudioFacade.h"
#include "CallState.h"
#include "Log/Log.h"
#include "MediaParams.h"
#include "ViE/Channel.h"
#include "ViE/Engine.h"
#include "ViE/PresentersRelay.h"
#include "ViE/VideoEngine.h"
#include "VoIPClient.h"
#include "VoIPSession.h"
#include "VoiceControl.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

#include <chrono>
#include <exception>
#include <future>
#include <optional>

namespace qv {

namespace {

// True once the video engine's loop has run what was posted to it before this call, false when it
// has not within 10 s. On that loop itself nothing can wait: what was posted runs after the
// current task.
bool videoEngineCaughtUp()
{
    ViE::Engine* engine = ViE::Engine::instance();
    if (!engine || engine->eventLoop().get_executor().running_in_this_thread()) return true;
    auto reached = std::make_shared<std::promise<void>>();
    auto future = reached->get_future();
    boost::asio::post(engine->eventLoop(), [reached] { reached->set_value(); });
    return future.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

} // namespace

MediaDispatcher::MediaDispatcher(std::shared_ptr<VoIPSession> session, ASIO::EventLoop& loop, SessionIdSource sessionId)
    : m_loop(loop), m_session(std::move(session)), m_sessionId(std::move(sessionId))
{}

MediaDispatcher::~MediaDispatcher()
{
    if (m_timer) m_timer->stop();
}

template <class F>
void MediaDispatcher::post(F&& body)
{
    std::shared_ptr<MediaDispatcher> self(weak_from_this()); // throws bad_weak_ptr when gone
    m_loop.post([self, body = std::forward<F>(body)]() mutable { body(*self); });
}

MediaDispatcher::Endpoint MediaDispatcher::toEndpoint(const MediaEndpoint& remote)
{
    return Endpoint(boost::asio::ip::make_address(remote.address), remote.port);
}

std::shared_ptr<VoIPSession> MediaDispatcher::session() const
{
    Utils::MutexLock guard(m_lock);
    return m_session;
}

MediaEngine::Ptr MediaDispatcher::getEngine(int32_t type) const
{
    Utils::MutexLock guard(m_lock);
    auto it = m_engines.find(type);
    return it == m_engines.end() ? nullptr : it->second;
}

int32_t MediaDispatcher::callState() const
{
    Utils::MutexLock guard(m_lock);
    return m_callState;
}

void MediaDispatcher::setLevelsReport(LevelsReport report)
{
    m_levels = std::move(report);
}

void MediaDispatcher::addEngine(int32_t type, MediaEngine::Ptr engine)
{
    post([type, engine](MediaDispatcher& d) {
        {
            Utils::MutexLock guard(d.m_lock);
            auto it = d.m_engines.find(type);
            if (it != d.m_engines.end() && it->second != engine) {
                it->second->stop();
                d.m_engines.erase(it);
            }
            d.m_engines.emplace(type, engine);
        }
        if (type == MediaParams::Audio)
            if (auto voice = std::dynamic_pointer_cast<VoiceControl>(engine)) {
                std::weak_ptr<MediaDispatcher> weak = d.weak_from_this();
                voice->setAloneReport([weak](bool leftAlone) {
                    if (auto self = weak.lock()) self->onAloneTimeout(leftAlone);
                });
            }
        if (type == MediaParams::Audio && !d.m_timer && !d.m_stopped) d.startLevelTimer();
        if (type == MediaParams::Video) {
            VideoEngine::Settings settings;
            {
                Utils::MutexLock guard(d.m_lock);
                if (d.m_videoSettings.videoNegotiated) return;
                d.m_videoSettings.videoNegotiated = true;
                settings = d.m_videoSettings;
            }
            d.setVideoSettings(settings);
        }
    });
}

void MediaDispatcher::removeEngine(int32_t type)
{
    post([type](MediaDispatcher& d) {
        bool voiceLeft;
        {
            Utils::MutexLock guard(d.m_lock);
            auto it = d.m_engines.find(type);
            if (it != d.m_engines.end() && !(type == MediaParams::Video && d.m_callState == CallState::Connected)) {
                it->second->stop();
                d.m_engines.erase(it);
            }
            voiceLeft = d.m_engines.count(MediaParams::Audio) != 0;
        }
        if (!voiceLeft && d.m_timer) {
            d.stopLevelTimer();
        } else if (type == MediaParams::Video) {
            VideoEngine::Settings settings;
            {
                Utils::MutexLock guard(d.m_lock);
                if (!d.m_videoSettings.videoNegotiated) return;
                d.m_videoSettings.videoNegotiated = false;
                settings = d.m_videoSettings;
            }
            d.setVideoSettings(settings);
        }
    });
}

void MediaDispatcher::stopAllEngines()
{
    Utils::MutexLock guard(m_lock);
    for (auto& [type, engine] : m_engines) engine->stop();
    m_engines.clear();
}

void MediaDispatcher::stopEngines()
{
    post([](MediaDispatcher& d) { d.stopAllEngines(); });
}

void MediaDispatcher::stop()
{
    if (m_stopped.exchange(true)) return;
    post([](MediaDispatcher& d) {
        d.stopAllEngines();
        d.stopLevelTimer();
    });
    Utils::MutexLock guard(m_lock);
    m_session.reset();
}

void MediaDispatcher::startLevelTimer()
{
    m_timer = RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(m_loop.ioContext()));
    std::weak_ptr<MediaDispatcher> weak = weak_from_this();
    m_timer->startRepeating(250, [weak] {
        auto self = weak.lock();
        if (!self || self->m_stopped) return;
        auto voice = std::dynamic_pointer_cast<VoiceControl>(self->getEngine(1));
        if (!voice) return;
        // Levels, volumes and noise feedback are read only while the client's audio facade wants them.
        const std::shared_ptr<VoIPSession> session = self->session();
        VoIPClient* client = session ? session->getVoIPClient() : nullptr;
        AudioFacade* audio = client ? client->getAudioEngine() : nullptr;
        if (!audio) return;
        const bool levels = audio->isAudioLevelsEnabled() && self->m_levels;
        const bool noise = audio->isNoiseSuppressionFeedbackEnabled();
        // The levels and the noise state in one read of the voice channel.
        const VoiceControl::Readings read = levels || noise ? voice->readings(noise) : VoiceControl::Readings{};
        if (levels) self->m_levels(read.input, read.output);
        uint32_t microphone = 0, speaker = 0;
        if (audio->isVolumesEnabled() && voice->volumes(microphone, speaker)) session->onVolumes(microphone, speaker);
        if (noise) session->onNoiseFeedback(read.noise);
    });
}

void MediaDispatcher::onAloneTimeout(bool leftAlone)
{
    post([leftAlone](MediaDispatcher& d) {
        if (!std::dynamic_pointer_cast<VoiceControl>(d.getEngine(1))) return;
        if (const std::shared_ptr<VoIPSession> session = d.session()) session->onAloneTimeout(leftAlone);
    });
}

void MediaDispatcher::stopLevelTimer()
{
    if (!m_timer) return;
    m_timer->stop();
    m_timer = nullptr;
}

void MediaDispatcher::setupVoice(const MediaEndpoint& remote, int32_t codec)
{
    post([remote, codec](MediaDispatcher& d) {
        if (d.m_stopped) return;
        try {
            auto voice = std::dynamic_pointer_cast<VoiceControl>(d.getEngine(1));
            if (!voice) return;
            VoiceControl::Settings settings;
            settings.remote = toEndpoint(remote);
            const auto sessionId = d.m_sessionId ? d.m_sessionId() : Utils::Result<uint32_t, Error>(0u);
            if (!sessionId) {
                LOG_FLT("MediaDispatcher voice setup failed: %s", toString(sessionId.error()));
                return;
            }
            settings.sessionId = sessionId.value();
            settings.codec = codec;
            // The server mute and the watches and switches of the client's audio facade (their
            // defaults without a client).
            const std::shared_ptr<VoIPSession> session = d.session();
            VoIPClient* client = session ? session->getVoIPClient() : nullptr;
            if (client) settings.serverMute = d.m_serverMute;
            if (const AudioFacade* audio = client ? client->getAudioEngine() : nullptr) {
                settings.aloneCheck = audio->isAloneCheckEnabled();
                settings.aloneTimeout = audio->getAloneTimeout();
                settings.leftAloneCheck = audio->isLeftAloneCheckEnabled();
                settings.leftAloneTimeout = audio->getLeftAloneTimeout();
                settings.playoutDevice = audio->playoutDeviceGuid();
                settings.recordingDevice = audio->recordingDeviceGuid();
                settings.playoutEnabled = audio->isPlayoutEnabled();
                settings.recordingEnabled = audio->isRecordingEnabled();
            }
            voice->setup(settings);
        } catch (const std::exception& e) {
            LOG_FLT("MediaDispatcher voice setup failed: %s", e.what());
        }
    });
}

void MediaDispatcher::setupNoVoice(const MediaEndpoint& remote)
{
    post([remote](MediaDispatcher& d) {
        if (d.m_stopped) return;
        auto engine = d.getEngine(2);
        if (!engine) return;
        try {
            Endpoint endpoint = toEndpoint(remote);
            d.m_loop.post([engine, endpoint] { engine->setDestination(endpoint); });
        } catch (const std::exception& e) {
            LOG_FLT("MediaDispatcher no-voice setup failed: %s", e.what());
        }
    });
}

void MediaDispatcher::setupVideo(const MediaEndpoint& remote)
{
    post([remote](MediaDispatcher& d) {
        if (d.m_stopped) return;
        auto engine = d.getEngine(8);
        if (!engine) return;
        try {
            // The own id is the session's "SESSION_ID" (the conference session id of the answer,
            // which the bridge knows the media by); while it is 0 the channel keeps the SBC record's.
            if (auto channel = std::dynamic_pointer_cast<ViE::Channel>(engine)) {
                const auto settings = d.videoSettings();
                const auto sessionId = d.m_sessionId ? d.m_sessionId() : Utils::Result<uint32_t, Error>(0u);
                if (!sessionId) {
                    LOG_FLT("MediaDispatcher video setup failed: %s", toString(sessionId.error()));
                    return;
                }
                channel->setup(ViE::ChannelSettings::from(settings, toEndpoint(remote), sessionId.value(),
                                                          settings.videoNegotiated));
            } else {
                engine->setDestination(toEndpoint(remote));
            }
        } catch (const std::exception& e) {
            LOG_FLT("MediaDispatcher video setup failed: %s", e.what());
        }
    });
}

void MediaDispatcher::sendDTMF(const std::string& digits)
{
    post([digits](MediaDispatcher& d) {
        auto voice = std::dynamic_pointer_cast<VoiceControl>(d.getEngine(1));
        if (!voice) return;
        auto eventOf = [](char c) -> int32_t {
            if (c >= '0' && c <= '9') return c - '0';
            if (c == '*') return 10;
            if (c == '#') return 11;
            return -1;
        };
        try {
            size_t last = digits.size();
            for (size_t i = 0; i < digits.size(); ++i)
                if (eventOf(digits[i]) >= 0) last = i;
            for (size_t i = 0; i < digits.size(); ++i) {
                const int32_t event = eventOf(digits[i]);
                if (event < 0) {
                    LOG_WRN("Skipping wrong DTMF symbol: [%c]", digits[i]);
                    continue;
                }
                voice->sendDTMF(event, i == last);
            }
        } catch (const std::exception& e) {
            LOG_FLT("MediaDispatcher DTMF failed: %s", e.what());
        }
    });
}

void MediaDispatcher::setServerMute(bool mute)
{
    m_serverMute = mute;
    LOG_EVT("Server mute state is %s", mute ? "on" : "off");
    try {
        if (auto voice = std::dynamic_pointer_cast<VoiceControl>(getEngine(1))) voice->setServerMute(mute);
    } catch (const std::exception& e) {
        LOG_FLT("MediaDispatcher server mute failed: %s", e.what());
    }
}

void MediaDispatcher::onCallState(int32_t state)
{
    std::optional<VideoEngine::Settings> pending;
    {
        Utils::MutexLock guard(m_lock);
        changeCallState(state);
        if (m_callState == CallState::Connected && m_videoSettingsPending) {
            m_videoSettingsPending = false;
            pending = m_videoSettings;
        }
    }
    if (pending) setVideoSettings(*pending);
}

MediaEngine::Ptr MediaDispatcher::makeVideoChannel()
{
    ViE::Engine* engine = ViE::Engine::instance();
    MediaEngine::Ptr channel = engine && m_session ? engine->createChannel(m_loop) : nullptr;
    if (channel) {
        std::weak_ptr<VoIPSession> weak = m_session;
        channel->setSession(m_session, m_session->sbcInfo(), [weak](const std::map<uint32_t, int32_t>& levels) {
            if (auto session = weak.lock()) session->onCSRCLevels(levels);
        });
    }
    return channel;
}

void MediaDispatcher::setVideoSettings(const VideoEngine::Settings& settings)
{
    if (m_stopped) return;
    std::shared_ptr<ViE::Channel> apply;
    VideoEngine::Settings applied;
    MediaEngine::Ptr removed;
    {
        Utils::MutexLock guard(m_lock);
        const bool negotiated = m_videoSettings.videoNegotiated;
        m_videoSettings = settings;
        m_videoSettings.videoNegotiated = negotiated;
        const bool camera = settings.captureDevice != ViE::Device();
        auto it = m_engines.find(MediaParams::Video);
        auto channel = it == m_engines.end() ? nullptr : std::dynamic_pointer_cast<ViE::Channel>(it->second);
        bool toApply = true;
        if (!channel) {
            if (camera && (it == m_engines.end()))
                if (auto made = makeVideoChannel()) {
                    LOG_EVT("MediaDispatcher(%p,%p): adding video engine", static_cast<void*>(this),
                            static_cast<void*>(m_session.get()));
                    m_engines.emplace(MediaParams::Video, made);
                    channel = std::dynamic_pointer_cast<ViE::Channel>(made);
                }
        } else if (!camera && m_callState != CallState::Connected && !negotiated) {
            removed = it->second;
            m_engines.erase(it);
            channel.reset();
            toApply = false;
        }
        if (channel && toApply) {
            m_videoSettingsPending = false;
            apply = channel;
            applied = m_videoSettings;
        } else {
            m_videoSettingsPending = true;
        }
        m_videoSettings.forceRefresh = false;
        if (removed) removed->stop();
    }
    // A removed channel goes as removeEngine's do: the level timer goes with the last voice engine.
    if (removed)
        post([](MediaDispatcher& d) {
            if (!d.getEngine(MediaParams::Audio)) d.stopLevelTimer();
        });
    if (!apply) return;
    uint32_t sessionId = 0;
    if (m_sessionId) {
        const auto read = m_sessionId();
        if (read)
            sessionId = read.value();
        else
            LOG_FLT("MediaDispatcher video settings without a session id: %s", toString(read.error()));
    }
    apply->setVideoSettings(applied, sessionId);
    // Applied once the engine's loop has run the configuration just posted.
    if (!videoEngineCaughtUp())
        LOG_FLT("MediaDispatcher(%p,%p): video settings not applied within 10 s", static_cast<void*>(this),
                static_cast<void*>(session().get()));
}

VideoEngine::Settings MediaDispatcher::videoSettings() const
{
    Utils::MutexLock guard(m_lock);
    return m_videoSettings;
}

bool MediaDispatcher::videoSettingsPending() const
{
    Utils::MutexLock guard(m_lock);
    return m_videoSettingsPending;
}

void MediaDispatcher::changeCallState(int32_t state)
{
    if (state == m_callState) return;
    LOG_EVT("MediaDispatcher(%p,%p): call state is %i", static_cast<void*>(this), static_cast<void*>(m_session.get()),
            state);
    m_callState = state;
    if (state == CallState::Connected && !m_engines.count(MediaParams::Video)) {
        LOG_EVT("MediaDispatcher(%p,%p): adding video engine", static_cast<void*>(this),
                static_cast<void*>(m_session.get()));
        if (auto made = makeVideoChannel()) m_engines.emplace(MediaParams::Video, made);
    }
    if (state == CallState::Closed) {
        auto it = m_engines.find(MediaParams::Video);
        if (it != m_engines.end()) {
            LOG_EVT("MediaDispatcher(%p,%p): removing video engine", static_cast<void*>(this),
                    static_cast<void*>(m_session.get()));
            it->second->stop();
            m_engines.erase(it);
        }
    }
}

void MediaDispatcher::onSessionsChanged(const SessionController::SessionInfo& info, bool associationChange)
{
    // In media-type order: the voice channel (not for an association), then the video channel's
    // presenters, which follow every change of a session.
    if (!associationChange)
        if (auto voice = std::dynamic_pointer_cast<VoiceControl>(getEngine(1))) voice->onSessionsChanged();
    if (auto video = std::dynamic_pointer_cast<ViE::PresentersRelay>(getEngine(8))) video->onSessionsUpdate(info.id);
}

template <class F>
void MediaDispatcher::postToAgent(bool anyChannel, F&& body)
{
    post([anyChannel, body = std::forward<F>(body)](MediaDispatcher& d) mutable {
        const std::shared_ptr<VoIPSession> session = d.session();
        if (!session) return;
        auto channel = std::dynamic_pointer_cast<ViE::Channel>(d.getEngine(8));
        if (!channel && !anyChannel) return;
        VideoEngine::withAgent(session.get(), [&](VideoEngine::Agent& agent) { body(agent, channel.get()); });
    });
}

void MediaDispatcher::onVideoStreamsChanged()
{
    post([](MediaDispatcher& d) {
        const std::shared_ptr<VoIPSession> session = d.session();
        auto channel = std::dynamic_pointer_cast<ViE::Channel>(d.getEngine(8));
        if (!session || !channel) return;
        std::map<uint32_t, uint32_t> streams;
        uint32_t mask = 0;
        channel->updateRenderSlots(streams, mask);
        if (!streams.empty())
            VideoEngine::withAgent(session.get(),
                                   [&](VideoEngine::Agent& agent) { agent.onVideoStreamsChanged(streams, mask); });
        channel->enableStreamsNotification();
    });
}

void MediaDispatcher::onVideoStreamingStatusChanged(bool on)
{
    postToAgent(false, [on](VideoEngine::Agent& agent, ViE::Channel*) { agent.onVideoStreamingStatusChanged(on); });
}

void MediaDispatcher::onPresentersChainChanged(int32_t kind, const std::vector<uint32_t>& sessions, uint32_t value)
{
    postToAgent(false, [kind, sessions, value](VideoEngine::Agent& agent, ViE::Channel*) {
        agent.onPresentersChainChanged(kind, sessions, value);
    });
}

void MediaDispatcher::onVideoPresentersStackUpdated(uint32_t first, uint32_t second)
{
    postToAgent(false, [first, second](VideoEngine::Agent& agent, ViE::Channel*) {
        agent.onVideoPresentersStackUpdated(first, second);
    });
}

void MediaDispatcher::onVideoRewindingEnded()
{
    postToAgent(false, [](VideoEngine::Agent& agent, ViE::Channel*) { agent.onVideoRewindingEnded(); });
}

void MediaDispatcher::onVideoOveruseDetected(uint32_t sources)
{
    postToAgent(false, [sources](VideoEngine::Agent& agent, ViE::Channel*) { agent.onVideoOveruseDetected(sources); });
}

void MediaDispatcher::onStartCaptureDeviceFailure(const ViE::Device& device, const ViE::DevCapability& capability,
                                                  bool flag)
{
    postToAgent(true, [device, capability, flag](VideoEngine::Agent& agent, ViE::Channel*) {
        agent.onStartCaptureDeviceFailure(device, capability, flag);
    });
}

} // namespace qv
