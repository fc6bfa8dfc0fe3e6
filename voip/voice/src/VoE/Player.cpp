#include "VoE/Player.h"

#include "Log/Log.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "VoE/DeviceManager.h"
#include "VoE/Engine.h"
#include "VoE/Types.h"
#include "VoE/FileSource.h"

#include <condition_variable>
#include <filesystem>

namespace qv::VoE {

Player::Player() : m_engine(Engine::sharedInstance())
{
    LOG_DBG("VoE::Player::Player(%p)", static_cast<void*>(this));
    if (m_engine) m_checkTimer = std::make_unique<boost::asio::steady_timer>(m_engine->loop().ioContext());
}

Player::~Player()
{
    LOG_DBG("VoE::Player::~Player(%p)", static_cast<void*>(this));
    if (m_checkTimer) m_checkTimer->cancel();
    m_checkTimer.reset(); // before the engine it belongs to
    if (m_call) {
        if (m_sendStream) m_call->DestroyAudioSendStream(m_sendStream);
        if (m_receiveStream) m_call->DestroyAudioReceiveStream(m_receiveStream);
    }
    if (m_mixer && m_fileSource) m_mixer->removeSource(m_fileSource.get());
}

template <class R>
R Player::awaited(const char* what, std::function<R(Player&)> step, R fallback)
{
    auto engine = Engine::sharedInstance();
    if (!engine || !engine->isRunning()) return fallback;
    std::weak_ptr<Player> weak = shared_from_this();
    if (engine->onWorker()) {
        Utils::MutexLock guard(m_lock);
        return step(*this);
    }
    struct State {
        R result;
        bool done = false;
        std::condition_variable cond;
    };
    auto state = std::make_shared<State>();
    state->result = fallback;
    Utils::MutexLock lock(m_lock);
    engine->post([weak, state, step = std::move(step)] {
        auto self = weak.lock();
        if (!self) return;
        Utils::MutexLock guard(self->m_lock);
        state->result = step(*self);
        state->done = true;
        state->cond.notify_all();
    });
    if (!lock.wait_for(state->cond, Engine::waitLimit(), [&] { return state->done; })) {
        LOG_FLT("Player(%p) %s not done within %lld ms", static_cast<void*>(this), what,
                static_cast<long long>(Engine::waitLimit().count()));
        return fallback;
    }
    return state->result;
}

std::optional<std::string> Player::play(const std::string& path, bool loop, float volumeScaling)
{
    std::string error = awaited<std::string>(
        "play",
        [path, loop, volumeScaling](Player& p) {
            std::string e;
            p.start(path, loop, volumeScaling, e);
            return e;
        },
        std::string());
    if (!error.empty()) return error;
    return std::nullopt;
}

std::optional<std::string> Player::record()
{
    std::string error = awaited<std::string>(
        "record",
        [](Player& p) {
            std::string e;
            p.startRecording(e);
            return e;
        },
        std::string());
    if (!error.empty()) return error;
    return std::nullopt;
}

void Player::stop()
{
    awaited<bool>(
        "stop",
        [](Player& p) {
            p.stopOnWorker();
            return true;
        },
        false);
}

bool Player::isPlaying()
{
    return awaited<bool>(
        "isPlaying", [](Player& p) { return p.isPlayingOnWorker(); }, false);
}

int32_t Player::getInputLevel()
{
    return awaited<int32_t>(
        "input level", [](Player& p) { return p.levelOnWorker(true); }, 0);
}

int32_t Player::getOutputLevel()
{
    return awaited<int32_t>(
        "output level", [](Player& p) { return p.levelOnWorker(false); }, 0);
}

void Player::createPipeline()
{
    if (m_call) return;
    m_deviceManager = std::make_shared<DeviceManager>();
    auto adm = m_deviceManager->deviceModule();
    if (!adm) {
        LOG_WRN("Player[%p] can't create call object: ADM is null", static_cast<void*>(this));
        return;
    }
    m_mixer = makeRef<Media::Audio::Mixer::AudioMixer>();
    m_processing = Media::Audio::Processing::AudioProcessingBuilder().create();
    m_audioState = makeRef<Media::Audio::AudioState>(Media::Audio::AudioState::Config{m_mixer, m_processing, adm});
    if (auto engine = Engine::sharedInstance()) m_call = engine->createCall(nullptr, m_processing, m_audioState);
}

void Player::start(const std::string& path, bool loop, float volumeScaling, std::string& error)
{
    try {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::u8path(path), ec)) {
            error = "File(" + path + ") doesn't exist";
            return;
        }
        LOG_DBG("Player(%p) starts playing file(%s): device=%s, loop=%d, volume_scaling=%g", static_cast<void*>(this),
                path.c_str(), m_playoutDevice.c_str(), loop ? 1 : 0, static_cast<double>(volumeScaling));
        createPipeline();
        if (!m_call) {
            LOG_WRN("Player(%p) failed to start playing file: call isn't created", static_cast<void*>(this));
            return;
        }
        if (!m_deviceManager->setPlayoutDevice(m_playoutDevice, true)) {
            LOG_WRN("Player(%p) can't start playout: device(%s) is out of range", static_cast<void*>(this),
                    m_playoutDevice.c_str());
            releasePipeline();
            return;
        }
        dropPlayback(); // a second play takes the place of the first
        Media::Streams::AudioReceiveStream::Config config;
        config.rtp.remote_ssrc = kSsrc;
        config.rtp.local_ssrc = kSsrc;
        config.rtcp_send_transport = this;
        m_receiveStream = m_call->CreateAudioReceiveStream(config);
        m_receiveStream->Start();
        armCheck();
        m_fileSource = FileSource::create(0, path, loop);
        m_mixer->addSource(m_fileSource.get());
    } catch (const std::exception& e) {
        error = e.what();
    }
}

void Player::startRecording(std::string& error)
{
    try {
        createPipeline();
        if (!m_call) {
            LOG_WRN("Player(%p) failed to start recording: call isn't created", static_cast<void*>(this));
            return;
        }
        if (!m_deviceManager->setRecordingDevice(m_recordingDevice, true)) {
            LOG_WRN("Player(%p) can't start recording: device(%s) is out of range", static_cast<void*>(this),
                    m_recordingDevice.c_str());
            releasePipeline();
            return;
        }
        if (m_sendStream) return;
        auto engine = Engine::sharedInstance();
        if (!engine) return;
        auto codecs = engine->getCodecs();
        // The wide-band codec of the list serves the level meter (no iSAC in this media layer).
        const Codec* codec = nullptr;
        for (const auto& c : codecs)
            if (c.name == "ISAC" && c.clockRate == 32000) {
                codec = &c;
                break;
            }
        if (!codec && !codecs.empty()) codec = &codecs.front();
        if (!codec) return;
        Media::Streams::AudioSendStream::Config config;
        config.rtp.ssrc = kSsrc;
        config.send_transport = this;
        config.send_codec_spec = Media::Streams::AudioSendStream::Config::SendCodecSpec{
            codec->payloadType, Engine::getEncoderFormat(*codec)};
        m_sendStream = m_call->CreateAudioSendStream(config);
        m_sendStream->Start();
    } catch (const std::exception& e) {
        error = e.what();
    }
}

void Player::armCheck()
{
    if (!m_checkTimer) return;
    m_checkTimer->expires_after(std::chrono::milliseconds(100));
    std::weak_ptr<Player> weak = weak_from_this();
    m_checkTimer->async_wait([weak, arming = m_checkArming](const boost::system::error_code& ec) {
        if (ec) return;
        auto self = weak.lock();
        if (!self) return;
        Utils::MutexLock guard(self->m_lock);
        if (arming != self->m_checkArming) return;
        if (self->m_call && self->m_fileSource && !self->m_fileSource->isFinished()) {
            self->armCheck();
            return;
        }
        LOG_DBG("Player(%p) has stopped playing", static_cast<void*>(self.get()));
        self->releasePipeline();
    });
}

void Player::dropPlayback()
{
    if (m_receiveStream) {
        m_receiveStream->Stop();
        m_call->DestroyAudioReceiveStream(m_receiveStream);
        m_receiveStream = nullptr;
    }
    if (m_fileSource) {
        m_mixer->removeSource(m_fileSource.get());
        m_fileSource.reset();
    }
}

void Player::releasePipeline()
{
    if (!m_call) return;
    if (m_sendStream) {
        m_sendStream->Stop();
        m_call->DestroyAudioSendStream(m_sendStream);
        m_sendStream = nullptr;
    }
    dropPlayback();
    m_deviceManager.reset(); // stops the module first
    m_audioState = nullptr;
    m_processing = nullptr;
    m_mixer = nullptr;
    m_call.reset();
    if (m_checkTimer) m_checkTimer->cancel();
    ++m_checkArming;
}

void Player::stopOnWorker()
{
    releasePipeline();
}

bool Player::isPlayingOnWorker() const
{
    return m_fileSource && !m_fileSource->isFinished();
}

int32_t Player::levelOnWorker(bool input) const
{
    int level = 0;
    if (input && m_sendStream) level = m_sendStream->GetStats().audio_level;
    if (!input && m_receiveStream && m_fileSource) level = m_fileSource->getLevel();
    return toLevel09(level);
}

} // namespace qv::VoE
