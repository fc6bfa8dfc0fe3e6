/*
 * Tries out an audio device by running one VoE::Player on it, playing welcome.wav or recording,
 * and polling that player's level every 100 ms with a one-shot timer that is armed again after a
 * poll. A level goes to the listener only when it differs from the last one reported. One check
 * runs at a time, because starting either kind first stops the running one. The polls hold m_lock
 * too, so the listener is called under it. The two functions at the end start and stop players by
 * id on the voice engine.
 */
#include "VoE/AudioCheckChannel.h"

#include "Log/Log.h"
#include "VoE/Engine.h"
#include "VoE/Player.h"
#include "ServiceContext.h"
#include "VoIPException.h"

#include <exception>

namespace qv {

AudioCheckChannel::AudioCheckChannel(boost::asio::io_context& loop) : m_timer(loop)
{
    LOG_EVT("AudioCheckChannel::AudioCheckChannel - %p", static_cast<void*>(this));
}

AudioCheckChannel::~AudioCheckChannel()
{
    stop();
    LOG_EVT("AudioCheckChannel::~AudioCheckChannel - %p", static_cast<void*>(this));
}

void AudioCheckChannel::setListener(AudioEngine::Agent* listener)
{
    Utils::MutexLock guard(m_lock);
    m_listener = listener;
}

AudioEngine::Agent* AudioCheckChannel::listener() const
{
    Utils::MutexLock guard(m_lock);
    return m_listener;
}

void AudioCheckChannel::checkPlayout(const std::string& device)
{
    Utils::MutexLock guard(m_lock);
    // stopLocked clears m_listener when a check is running, so the pointer is saved here and put
    // back below; otherwise restarting a check would silence its reports.
    AudioEngine::Agent* listener = m_listener;
    stopLocked();
    const std::string path = ServiceContext::process().soundPath("welcome.wav");
    m_listener = listener;
    m_playoutDevice = device;
    m_stopped = false;
    m_player = std::make_shared<VoE::Player>();
    m_player->setPlayoutDevice(device);
    if (const auto failure = m_player->play(path, false, 1.0f)) {
        LOG_FLT("Failed to check playout device: %s", failure->c_str());
        stopLocked();
        return;
    }
    try {
        scheduleCheck();
    } catch (const std::exception& e) { // a channel not held by a shared reference
        LOG_FLT("Failed to check playout device: %s", e.what());
        stopLocked();
    }
}

void AudioCheckChannel::checkRecording(const std::string& device)
{
    Utils::MutexLock guard(m_lock);
    AudioEngine::Agent* listener = m_listener;
    stopLocked();
    m_listener = listener;
    m_recordingDevice = device;
    m_stopped = false;
    m_player = std::make_shared<VoE::Player>();
    m_player->setRecordingDevice(device);
    // Only a library's exception on the worker fails a recording start: it goes on to the caller.
    if (const auto failure = m_player->record()) throw VoIPException(*failure);
    scheduleCheck();
}

void AudioCheckChannel::scheduleCheck()
{
    if (m_stopped) return;
    // The handler holds a weak reference, since a shared one, renewed at each poll, would keep a
    // running channel alive after its owners let go.
    std::weak_ptr<AudioCheckChannel> weak = shared_from_this();
    m_timer.expires_after(std::chrono::milliseconds(100)); // cancels a pending wait
    m_timer.async_wait([weak](const boost::system::error_code& ec) {
        if (ec) return;
        if (auto self = weak.lock()) self->onCheckTimer();
    });
}

void AudioCheckChannel::onCheckTimer()
{
    Utils::MutexLock guard(m_lock);
    // A wait that had already expired when the timer was cancelled still arrives without an error,
    // and this test drops it after a stop.
    if (m_stopped || !m_player) return;
    if (!m_playoutDevice.empty() && m_listener) {
        if (!m_player->isPlaying()) {
            // The sound has ended: a final level 0 with the flag true is reported and the timer is
            // not armed again. The player is kept until stop() or the next check.
            m_listener->onPlayoutCheckLevel(m_playoutDevice, 0, true);
            return;
        }
        const int32_t level = m_player->getOutputLevel();
        if (level != m_lastPlayout) {
            m_lastPlayout = level;
            m_listener->onPlayoutCheckLevel(m_playoutDevice, level, false);
        }
    }
    if (!m_recordingDevice.empty() && m_listener) {
        const int32_t level = m_player->getInputLevel();
        if (level != m_lastRecording) {
            m_lastRecording = level;
            m_listener->onRecordingCheckLevel(m_recordingDevice, level);
        }
    }
    scheduleCheck();
}

void AudioCheckChannel::stop()
{
    Utils::MutexLock guard(m_lock);
    stopLocked();
}

// Needs m_lock held. The listener is dropped too, so after stop() or a failed playout start
// setListener must be called again before the next check. When already stopped this returns at
// once and leaves a newly set listener in place.
void AudioCheckChannel::stopLocked()
{
    if (m_stopped) return;
    m_stopped = true;
    m_listener = nullptr;
    m_timer.cancel();
    if (m_player && (!m_playoutDevice.empty() || !m_recordingDevice.empty())) m_player->stop();
    m_player.reset();
    m_playoutDevice.clear();
    m_recordingDevice.clear();
}

namespace VoE {

// Returns the player's id for stopPlayer, or 0 when there is no engine or the player could not be
// made.
int32_t playFile(const std::string& device, const std::string& file, bool loop, float volume, bool absolute)
{
    const std::string path = absolute ? file : ServiceContext::process().soundPath(file);
    auto* engine = Engine::instance();
    return engine ? engine->createPlayer(device, path, loop, volume) : 0;
}

void stopPlayer(int32_t id)
{
    if (auto* engine = Engine::instance()) engine->destroyPlayer(id);
}

} // namespace VoE

} // namespace qv
