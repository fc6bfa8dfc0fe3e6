/*
 * Guards a lazily made echo canceller with an on/off switch and forwards audio blocks to it.
 * Render and capture calls both go through init, so whichever comes first makes the canceller, and
 * m_ready tells the others that it may be used. Capture blocks seen while the switch is off leave
 * a mark in m_wasOff, which the next processed block consumes.
 */
#include "VoE/EchoControl.h"

#include "Log/Log.h"

namespace qv::VoE {

EchoControl::EchoControl(int sampleRate, Channel* channel, std::shared_ptr<const std::atomic<bool>> on)
    : m_sampleRate(sampleRate), m_on(std::move(on))
{
    LOG_DBG("VoE::EchoControl::ctor(this=%p,sr=%d,ch=%p)", static_cast<void*>(this), sampleRate,
            static_cast<void*>(channel));
}

EchoControl::~EchoControl()
{
    LOG_DBG("VoE::EchoControl::dtor(this=%p)", static_cast<void*>(this));
}

void EchoControl::init(int channels)
{
    if (m_ready.load(std::memory_order_acquire)) return;
    // A failed exchange writes the value it saw into expected, so the loop has to set it back to 0
    // before trying again.
    int expected = 0;
    while (!m_initLock.compare_exchange_weak(expected, 1, std::memory_order_acquire)) expected = 0;
    if (!m_canceller && m_sampleRate >= Media::Audio::Processing::EchoCanceller::kMinSampleRate) {
        // The module calls in with its lock held: the buffer at hand tells the channel count.
        const int render = channels, capture = channels;
        LOG_DBG("VoE::EchoControl::init(this=%p,sr=%d,render_channels=%d,capture_channels=%d)",
                static_cast<void*>(this), m_sampleRate, render, capture);
        m_canceller = std::make_unique<Media::Audio::Processing::EchoCanceller>(m_sampleRate);
        // Pairs with the acquire load at the top: a thread that sees true also sees the finished
        // canceller. Below the minimum rate it stays false and the forwarding calls do nothing.
        m_ready.store(true, std::memory_order_release);
    }
    m_initLock.store(0, std::memory_order_release);
}

void EchoControl::analyzeRender(Media::Audio::Processing::AudioBuffer& render)
{
    if (!on()) return;
    init(render.channels());
    if (m_ready) m_canceller->analyzeRender(render);
}

void EchoControl::analyzeCapture(Media::Audio::Processing::AudioBuffer& capture)
{
    if (!on()) return;
    init(capture.channels());
    if (m_ready) m_canceller->analyzeCapture(capture);
}

void EchoControl::processCapture(Media::Audio::Processing::AudioBuffer& capture, bool echoPathChange)
{
    if (!active()) return;
    init(capture.channels());
    // The mark is read and cleared in one step, so after an off period only the first block
    // reports a changed echo path.
    const bool wasOff = m_wasOff.exchange(false, std::memory_order_relaxed);
    if (m_ready) m_canceller->processCapture(capture, echoPathChange || wasOff);
}

bool EchoControl::active() const
{
    if (on()) return true;
    m_wasOff.store(true, std::memory_order_relaxed);
    return false;
}

EchoControl::Metrics EchoControl::metrics() const
{
    return m_ready && on() ? m_canceller->metrics() : Metrics{};
}

size_t EchoControl::outputLagBlocks() const
{
    return m_ready && on() ? m_canceller->outputLagBlocks() : 0;
}

void EchoControl::setAudioBufferDelay(int delayMs)
{
    // The switch is not consulted here, so an existing canceller keeps receiving the delay while
    // it is off.
    if (m_ready) m_canceller->setAudioBufferDelay(delayMs);
}

} // namespace qv::VoE
