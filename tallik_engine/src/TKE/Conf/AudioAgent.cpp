#include "TKE/Conf/AudioAgent.h"

#include "Log/Log.h"
#include "Utils/Clock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace TKE::Conf {

namespace {

constexpr uint32_t kEvaluateMs = 250;
constexpr uint64_t kSpeechTailMs = 1500;
constexpr uint64_t kSpeechMinMs = 3000;
constexpr uint64_t kMutedForMs = 10000;

} // namespace

AudioAgent::AudioAgent(boost::asio::io_context* context, Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return Utils::monotonicMs(); }))
{
    if (context) m_timer = ASIO::Timer::Ptr::adopt(new ASIO::Timer(*context));
    LOG_MA1("TKE::Conf::AudioAgent[%p]::AudioAgent()", static_cast<void*>(this));
}

AudioAgent::~AudioAgent()
{
    // No delivery reaches this agent once its members start to go.
    detach();
    if (m_timer) m_timer->stop();
    m_timer = nullptr;
    m_target = nullptr;
    LOG_MA1("TKE::Conf::AudioAgent[%p]::~AudioAgent()", static_cast<void*>(this));
}

void AudioAgent::setTarget(ASState* target)
{
    {
        qv::AudioEngine::DeliveryLock lock(engine);
        m_target = ASState::Ptr(target);
    }
    if (!m_timer) return;
    if (target)
        m_timer->startRepeating(kEvaluateMs, [this] { evaluate(); });
    else
        m_timer->stop();
}

void AudioAgent::setMuted(bool muted)
{
    if (muted) {
        // 0 means "not muted": a mute in the clock's first millisecond still counts.
        if (m_muteStart == 0) m_muteStart = std::max<uint64_t>(m_clock(), 1);
        return;
    }
    m_muteStart = 0;
    if (m_target) m_target->haveMutedVoice.store(false, std::memory_order_release);
}

void AudioAgent::evaluate()
{
    if (!m_target) return;
    const uint64_t now = m_clock();
    if (m_voiceStop && m_voiceStart && now >= m_voiceStop) {
        LOG_DBG("TKE:: reset voice indication stop time %llu now %llu", static_cast<unsigned long long>(m_voiceStop),
                static_cast<unsigned long long>(now));
        m_voiceStart = 0;
    }
    const bool mutedVoice = m_voiceStart && m_muteStart && now - m_muteStart > kMutedForMs;
    if (mutedVoice != m_target->haveMutedVoice.load(std::memory_order_acquire))
        LOG_EVT(mutedVoice ? "TKE: on muted voice detected" : "TKE: on muted voice not detected anymore");
    m_target->haveMutedVoice.store(mutedVoice, std::memory_order_release);
}

void AudioAgent::onActiveSpeakers(const std::map<uint32_t, uint32_t>& speakers)
{
    if (!m_target) return;
    m_sorted.clear();
    for (const auto& entry : speakers)
        if (entry.first != kIgnoredSpeaker) m_sorted.push_back(entry);
    std::sort(m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    m_records.clear();
    for (const auto& entry : m_sorted) m_records.push_back(uint64_t(entry.second) << 32 | entry.first);
    m_target->update(m_records);
}

void AudioAgent::onAudioLevels(int32_t input, int32_t)
{
    if (m_target) m_target->micLevel.store(static_cast<uint32_t>(input), std::memory_order_release);
}

void AudioAgent::onNoiseSuppressionFeedback(bool voice, bool noise)
{
    LOG_DBG("TKE:: onNoiseSuppressionFeedback(%i, %i)", voice ? 1 : 0, noise ? 1 : 0);
    if (!m_target) return;
    const bool noiseNow = noise && m_muteStart == 0;
    if (noiseNow) m_target->noiseCount.fetch_add(1, std::memory_order_acq_rel);
    m_target->haveNoise.store(noiseNow, std::memory_order_release);
    const uint64_t now = m_clock();
    if (voice) {
        m_voiceStop = 0;
        if (m_voiceStart == 0) {
            m_voiceStart = std::max<uint64_t>(now, 1);
            evaluate();
        }
    } else if (m_voiceStop == 0) {
        m_voiceStop = std::max(now + kSpeechTailMs, m_voiceStart + kSpeechMinMs);
        LOG_DBG("TKE:: set voice stop time %llu now %llu", static_cast<unsigned long long>(m_voiceStop),
                static_cast<unsigned long long>(now));
    }
}

} // namespace TKE::Conf
