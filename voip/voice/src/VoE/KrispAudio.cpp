#include "VoE/KrispAudio.h"

#include "Log/Log.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::VoE {

namespace {

Utils::Mutex g_kitLock;
std::shared_ptr<KrispAudio::Kit> g_kit TK_GUARDED_BY(g_kitLock);
bool g_initialized TK_GUARDED_BY(g_kitLock) = false;

std::shared_ptr<KrispAudio::Kit> kit()
{
    Utils::MutexLock guard(g_kitLock);
    return g_kit;
}

} // namespace

void KrispAudio::installKit(std::shared_ptr<Kit> kit)
{
    Utils::MutexLock guard(g_kitLock);
    g_kit = std::move(kit);
}

bool KrispAudio::isInitialized()
{
    Utils::MutexLock guard(g_kitLock);
    return g_initialized;
}

void KrispAudio::initialize(const std::string& modelFolder)
{
    LOG_DBG("[krisp] Initializing...");
    if (isInitialized()) destroy();
    auto k = kit();
    auto fail = [&k](const std::string& why) {
        LOG_FLT("[krisp] Failed to initialize: %s", why.c_str());
        if (k) k->globalDestroy();
        Utils::MutexLock guard(g_kitLock);
        g_initialized = false;
    };
    try {
        int code = k ? k->globalInit() : -1;
        if (code != Kit::kSuccess) return fail("krispAudioGlobalInit() failed with code=" + std::to_string(code));
        code = k->setModel(modelFolder + kModelFile, kModelName);
        if (code != Kit::kSuccess) return fail("krispAudioSetModel() failed with code=" + std::to_string(code));
        Utils::MutexLock guard(g_kitLock);
        g_initialized = true;
        LOG_DBG("[krisp] Initialized");
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

void KrispAudio::destroy()
{
    if (!isInitialized()) return;
    LOG_DBG("[krisp] Destroying...");
    if (auto k = kit()) {
        int code = k->globalDestroy();
        if (code != Kit::kSuccess) LOG_FLT("[krisp] krispAudioGlobalDestroy() failed with code=%d", code);
    }
    LOG_DBG("[krisp] Destroyed");
    Utils::MutexLock guard(g_kitLock);
    g_initialized = false;
}

KrispAudio::Processor::Processor() : m_kit(kit())
{
    LOG_DBG("KrispAudio::Processor::Processor(%p)", static_cast<void*>(this));
}

KrispAudio::Processor::~Processor()
{
    closeSession();
    LOG_DBG("KrispAudio::Processor::~Processor(%p)", static_cast<void*>(this));
}

void KrispAudio::Processor::initialize(int sampleRate, int channels)
{
    LOG_DBG("[krisp] Processor::Initialize(%d,%d)", sampleRate, channels);
    Utils::MutexLock guard(m_lock);
    m_channels = channels;
    if (m_session && sampleRate == m_sampleRate) return;
    closeSessionLocked();
    m_sampleRate = sampleRate;
    m_session = m_kit ? m_kit->createSession(sampleRate, sampleRate, 10, kModelName) : nullptr;
    if (m_session)
        LOG_DBG("[krisp] Created audio NC session=%p", m_session);
    else
        LOG_FLT("[krisp] Failed to create audio NC session: krispAudioNcCreateSession() failed");
}

void KrispAudio::Processor::process(Media::Audio::Processing::AudioBuffer& audio)
{
    Utils::MutexLock guard(m_lock);
    if (!m_session || !m_enabled) return;
    float* channel = audio.channel(0);
    std::vector<int16_t> samples(audio.frames());
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::fmax(-32768.f, std::fmin(32767.f, channel[i]))));
    m_kit->cleanFrame(m_session, samples.data(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) channel[i] = samples[i];
}

void KrispAudio::Processor::enable(bool on)
{
    LOG_DBG("[krisp] KrispAudio::Processor::enable(%s)", on ? "YES" : "NO");
    Utils::MutexLock guard(m_lock);
    m_enabled = on;
    m_reportedVoice = m_reportedNoise = m_previousVoice = m_previousNoise = 0;
    m_state.clear();
}

bool KrispAudio::Processor::isEnabled() const
{
    Utils::MutexLock guard(m_lock);
    return m_enabled;
}

NoiseState KrispAudio::Processor::getNoiseState()
{
    Utils::MutexLock guard(m_lock);
    if (!m_session) return m_state;
    Kit::Stats stats;
    m_kit->stats(m_session, stats);
    const uint32_t v = stats.voice, n = stats.noise[3];
    if (v > 1000) {
        if (v - m_reportedVoice > 200) {
            m_state.voice = true;
            m_reportedVoice = v;
        } else if (v == m_previousVoice) {
            m_state.voice = false;
        }
    }
    if (n - m_reportedNoise > 200) {
        m_state.noise = true;
        m_reportedNoise = n;
    } else if (n == m_previousNoise) {
        m_state.noise = false;
    }
    m_previousVoice = v;
    m_previousNoise = n;
    return m_state;
}

void KrispAudio::Processor::closeSession()
{
    Utils::MutexLock guard(m_lock);
    closeSessionLocked();
}

void KrispAudio::Processor::closeSessionLocked()
{
    if (!m_session) return;
    LOG_DBG("[krisp] Destroying audio NC session=%p", m_session);
    int code = m_kit->closeSession(m_session);
    if (code != Kit::kSuccess)
        LOG_FLT("[krisp] Failed to destroy audio NC session: krispAudioNcCloseSession() failed with code=%d", code);
    else
        LOG_DBG("[krisp] Destroyed audio NC session");
    m_session = nullptr;
}

} // namespace qv::VoE
