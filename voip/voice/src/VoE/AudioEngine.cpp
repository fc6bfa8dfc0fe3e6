/*
 * Connects one Agent with a VoIP session and the process-wide voice engine. Device choices and
 * voice-quality changes go down to VoE::Engine, so they act beyond this one object, while reports
 * of levels, volumes, noise and speakers come in through the on... methods and are filtered before
 * they reach the agent. Facade and agent point at each other, and whichever is destroyed first
 * clears the other's pointer under the session's speakers lock, which keeps a delivery holding
 * that lock from seeing a half-made change.
 */
#include "VoE/AudioEngine.h"

#include "SessionDispatcher.h"
#include "SessionSeam.h"
#include "Utils/Mutex.h"
#include "VoE/Engine.h"

#include <functional>

namespace qv {

// agent and activeSpeakers change under speakers (the delivery reads them there); the rest is the
// service loop's.
struct AudioEngine::State {
    Agent* agent = nullptr;
    std::shared_ptr<VoIPSession> session;
    // Null without a session; DeliveryLock then locks nothing.
    Utils::Mutex* speakers = nullptr;
    std::shared_ptr<SessionDispatcher> dispatcher;
    int32_t audioCodec = -1;
    VoE::Device playout, recording;
    bool audioLevels = false, volumes = false, activeSpeakers = false, noiseFeedback = false;
    int32_t lastMic = -1, lastSpeaker = -1, lastInput = -1, lastOutput = -1;
    bool lastVoice = false, lastNoise = false;
};

// The mutex pointer is copied out of the state, so unlocking still works after the guarded block
// has cleared the pointer that led to the state, as detach() does.
AudioEngine::DeliveryLock::DeliveryLock(const State* state) TK_NO_THREAD_SAFETY_ANALYSIS
    : m_lock(state ? state->speakers : nullptr)
{
    if (m_lock) m_lock->lock();
}

AudioEngine::DeliveryLock::~DeliveryLock() TK_NO_THREAD_SAFETY_ANALYSIS
{
    if (m_lock) m_lock->unlock();
}

AudioEngine::Agent::~Agent()
{
    detach();
}

void AudioEngine::Agent::detach()
{
    DeliveryLock lock(engine);
    if (engine) engine->agent = nullptr;
    engine = nullptr;
}

// The chosen devices start as the engine's defaults; without an engine they stay empty.
AudioEngine::AudioEngine(std::shared_ptr<VoIPSession> session) : m_state(std::make_unique<State>())
{
    m_state->session = std::move(session);
    if (m_state->session) {
        m_state->dispatcher = SessionSeam::dispatcherOf(m_state->session);
        m_state->speakers = SessionSeam::speakersLockOf(m_state->session);
    }
    if (auto* engine = VoE::Engine::instance()) {
        m_state->playout = engine->getDefaultPlayoutDevice();
        m_state->recording = engine->getDefaultRecordingDevice();
    }
}

// The lock is released at the end of this body, before m_state is destroyed.
AudioEngine::~AudioEngine()
{
    DeliveryLock lock(m_state.get());
    if (m_state->agent) m_state->agent->engine = nullptr;
}

void AudioEngine::setAgent(Agent* agent)
{
    // An agent attached to another facade leaves it first (under that facade's lock).
    if (agent && agent->engine && agent->engine != m_state.get()) agent->detach();
    DeliveryLock lock(m_state.get());
    // Detach first, so a replaced agent keeps no back reference to this facade.
    if (m_state->agent && m_state->agent != agent) m_state->agent->engine = nullptr;
    // The other facade's lock was already released inside detach(), so two speakers locks are not
    // held at once here. Passing null just detaches.
    m_state->agent = agent;
    if (agent) agent->engine = m_state.get();
}

AudioEngine::Agent* AudioEngine::agent() const
{
    return m_state->agent;
}

// The agent leaves this facade in every case. If next is another kind of facade, or this same one,
// the agent ends up attached to nothing.
void AudioEngine::handOverAgent(AudioFacade& next)
{
    Agent* agent = m_state->agent;
    setAgent(nullptr);
    auto* engine = dynamic_cast<AudioEngine*>(&next);
    if (!engine || engine == this) return;
    engine->setAgent(agent);
}

void AudioEngine::enableActiveSpeakers(bool on)
{
    {
        DeliveryLock lock(m_state.get());
        m_state->activeSpeakers = on;
    }
    // Called after the block above has released the speakers lock, so the session is not entered
    // with it held.
    SessionSeam::enableLevelsOf(m_state->session, on);
}

void AudioEngine::enableNoiseSuppressionFeedback(bool on)
{
    m_state->noiseFeedback = on;
    // Both flags restart as false, so a first report of no voice and no noise is dropped as
    // unchanged, while one with either flag set is passed on.
    m_state->lastVoice = m_state->lastNoise = false;
}

void AudioEngine::enableAudioLevels(bool on)
{
    m_state->audioLevels = on;
    // With -1 stored, the next pair is passed on even if it is 0 and 0.
    m_state->lastInput = m_state->lastOutput = -1;
}

bool AudioEngine::isAudioLevelsEnabled() const
{
    return m_state->audioLevels;
}

bool AudioEngine::isVolumesEnabled() const
{
    return m_state->volumes;
}

bool AudioEngine::isNoiseSuppressionFeedbackEnabled() const
{
    return m_state->noiseFeedback;
}

// The agent hears of each speaker singly, then of all of them in one map; an empty input causes no
// call. Levels are cast to unsigned, so a negative one would arrive as a very large number.
void AudioEngine::onActiveSpeakers(const std::map<uint32_t, int32_t>& speakers)
{
    Agent* a = m_state->agent;
    if (!a || !m_state->activeSpeakers) return;
    std::map<uint32_t, uint32_t> levels;
    for (const auto& [id, level] : speakers) {
        const auto l = static_cast<uint32_t>(level);
        levels.emplace(id, l);
        a->onActiveSpeaker(id, l);
    }
    if (!levels.empty()) a->onActiveSpeakers(levels);
}

void AudioEngine::onAloneTimeout(bool leftAlone)
{
    if (m_state->agent) m_state->agent->onAloneTimeout(leftAlone);
}

// Unpacks the layout of NoiseState::toFlags: 0x0001 is voice only, 0x0100 noise only, 0x0101 both.
void AudioEngine::onNoiseSuppressionFeedback(uint16_t flags)
{
    onNoiseSuppressionFeedback((flags & 0xFF) != 0, (flags >> 8) != 0);
}

void AudioEngine::onNoiseSuppressionFeedback(bool voice, bool noise)
{
    if (!m_state->agent || !m_state->noiseFeedback) return;
    if (voice == m_state->lastVoice && noise == m_state->lastNoise) return;
    m_state->lastVoice = voice;
    m_state->lastNoise = noise;
    m_state->agent->onNoiseSuppressionFeedback(voice, noise);
}

namespace {

// A pair is passed on unless the stored pair is valid (either value 0 or more) and equal to it.
bool changed(int32_t& lastA, int32_t& lastB, int32_t a, int32_t b)
{
    // From a stored -1, -1 the pair 0, 0 passes; a second 0, 0 is dropped; 0, 5 then passes
    // because one value differs. While both stored values are negative nothing is dropped, so a
    // repeated -1, -1 passes each time.
    if ((lastA >= 0 || lastB >= 0) && lastA == a && lastB == b) return false;
    lastA = a;
    lastB = b;
    return true;
}

} // namespace

void AudioEngine::onAudioLevels(int32_t input, int32_t output)
{
    if (!m_state->agent || !m_state->audioLevels) return;
    if (changed(m_state->lastInput, m_state->lastOutput, input, output)) m_state->agent->onAudioLevels(input, output);
}

void AudioEngine::onVolumes(uint32_t microphone, uint32_t loudspeaker)
{
    if (!m_state->agent || !m_state->volumes) return;
    const auto mic = static_cast<int32_t>(microphone), speaker = static_cast<int32_t>(loudspeaker);
    if (!changed(m_state->lastMic, m_state->lastSpeaker, mic, speaker)) return;
    // Maps 0..255 to a percentage, rounded down: 255 gives 100, 128 gives 50.2 and so 50. Changes
    // are judged on the raw values above, so going from 128 to 129 calls the agent again with the
    // same 50.
    m_state->agent->onVolumes(static_cast<int32_t>(mic / 255.0 * 100.0), static_cast<int32_t>(speaker / 255.0 * 100.0));
}

VoE::Devices AudioEngine::getPlayoutDevices() const
{
    auto* engine = VoE::Engine::instance();
    return engine ? engine->getPlayoutDevices() : VoE::Devices{};
}

VoE::Devices AudioEngine::getRecordingDevices() const
{
    auto* engine = VoE::Engine::instance();
    return engine ? engine->getRecordingDevices() : VoE::Devices{};
}

VoE::Device AudioEngine::getPlayoutDevice() const
{
    return m_state->playout;
}

VoE::Device AudioEngine::getRecordingDevice() const
{
    return m_state->recording;
}

namespace {

// The guid must be in the engine's current list. An unknown guid, or no engine, leaves both the
// stored device and the engine as they were. The whole list entry is stored, so the getters can
// return the name without asking the engine.
void selectDevice(VoE::Device& stored, const std::string& guid, bool isDefault, bool playout)
{
    auto* engine = VoE::Engine::instance();
    if (!engine) return;
    for (const auto& d : playout ? engine->getPlayoutDevices() : engine->getRecordingDevices()) {
        if (d.guid != guid) continue;
        stored = d;
        if (playout)
            engine->setPlayoutDevice(guid, true, isDefault);
        else
            engine->setRecordingDevice(guid, true, isDefault);
        return;
    }
}

// The engine's value with one change, handed back (environment switches still win).
void changeVQE(const std::function<void(VoE::VQEConfig&)>& change)
{
    auto* engine = VoE::Engine::instance();
    if (!engine) return;
    VoE::VQEConfig v = engine->getVQEConfig();
    change(v);
    engine->setVQEConfig(v);
}

} // namespace

void AudioEngine::setPlayoutDevice(const std::string& guid, bool isDefault)
{
    selectDevice(m_state->playout, guid, isDefault, true);
}

void AudioEngine::setRecordingDevice(const std::string& guid, bool isDefault)
{
    selectDevice(m_state->recording, guid, isDefault, false);
}

// Only the two gain fields change and the rest of the engine's setting is carried over. The mode
// is passed on without a range check; VQEConfig lists its values.
void AudioEngine::setAGC(bool enabled, int32_t mode)
{
    changeVQE([&](VoE::VQEConfig& v) {
        v.agc_enabled = enabled;
        v.agc_mode = mode;
    });
}

void AudioEngine::setNoiseSuppression(bool enabled, int32_t level)
{
    changeVQE([&](VoE::VQEConfig& v) {
        v.ns_enabled = enabled;
        v.ns_level = level;
    });
}

// Only remembers the payload type for getAudioCodec, which gives -1 until one is set; the engine
// is not told.
void AudioEngine::setAudioCodec(int32_t payloadType)
{
    m_state->audioCodec = payloadType;
}

int32_t AudioEngine::getAudioCodec() const
{
    return m_state->audioCodec;
}

} // namespace qv
