#include "VoE/WebRTCResampler.h"

#include "Log/Log.h"

#include <speex/speex_resampler.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace qv::VoE {

namespace {

bool supportedRate(uint32_t rate)
{
    for (uint32_t r : {8000u, 16000u, 32000u, 44100u, 48000u, 96000u})
        if (rate == r) return true;
    return false;
}

bool supportedChannels(uint32_t channels)
{
    return channels == 1 || channels == 2 || channels == 4;
}

} // namespace

WebRTCResampler::~WebRTCResampler()
{
    if (m_speex) speex_resampler_destroy(m_speex);
}

std::string WebRTCResampler::failureText(Error error, uint32_t inputRate, uint32_t inputChannels, uint32_t outputRate,
                                         uint32_t outputChannels)
{
    uint32_t value = 0;
    switch (error) {
    case Error::UnsupportedInputRate: value = inputRate; break;
    case Error::UnsupportedOutputRate: value = outputRate; break;
    case Error::UnsupportedInputChannels: value = inputChannels; break;
    case Error::UnsupportedOutputChannels: value = outputChannels; break;
    default: return toString(error);
    }
    return std::string(toString(error)) + " " + std::to_string(value);
}

Utils::Result<void, Error> WebRTCResampler::init(uint32_t inputRate, uint32_t inputChannels, uint32_t outputRate,
                                                 uint32_t outputChannels)
{
    m_initialized = false;
    if (!supportedRate(inputRate)) return Utils::Failure(Error::UnsupportedInputRate);
    if (!supportedRate(outputRate)) return Utils::Failure(Error::UnsupportedOutputRate);
    if (!supportedChannels(inputChannels)) return Utils::Failure(Error::UnsupportedInputChannels);
    if (!supportedChannels(outputChannels)) return Utils::Failure(Error::UnsupportedOutputChannels);
    m_output.assign(size_t(outputRate) / 100 * outputChannels, 0);
    const uint32_t frame = inputRate * 10 / 1000;
    uint32_t capacity = 1;
    while (capacity < 2 * frame) capacity <<= 1;
    const size_t ringBytes = size_t(capacity) * inputChannels * 2;
    bool allocated = true;
    try {
        if (m_ringStorage.size() < ringBytes) m_ringStorage.resize(ringBytes);
    } catch (const std::bad_alloc&) {
        LOG_PNC("AudioRingBuffer::init() failed to allocate memory (%zu)", ringBytes);
        allocated = false;
    }
    if (allocated) {
        m_ring.setup(size_t(inputChannels) * 2, capacity, m_ringStorage.data());
        const size_t staging = std::min(ringBytes, size_t(inputChannels) * 15360);
        try {
            if (m_staging.size() < staging) m_staging.resize(staging);
            m_writeLimit = static_cast<int32_t>(2 * frame);
        } catch (const std::bad_alloc&) {
            LOG_PNC("AudioRingBuffer::init() failed to allocate memory (%zu)", staging);
        }
    }
    m_inputRate = inputRate;
    m_inputFrame = frame;
    m_inputChannels = inputChannels;
    m_outputRate = outputRate;
    m_outputFrame = outputRate * 10 / 1000;
    m_outputChannels = outputChannels;
    m_initialized = true;
    return {};
}

void WebRTCResampler::write(const int16_t* samples, int32_t count)
{
    if (!m_initialized) return;
    if (count > m_writeLimit) {
        LOG_FLT("AudioRingBuffer::write() trying to write more than buffer capacity (%d/%d)", m_writeLimit, count);
        return;
    }
    if (count <= 0) return;
    if (m_ring.free() < static_cast<uint32_t>(count)) m_ring.clear();
    m_ring.write(reinterpret_cast<const uint8_t*>(samples), static_cast<uint32_t>(count));
}

bool WebRTCResampler::process()
{
    if (!m_initialized) return false;
    m_lastRead = 0;
    if (m_writeLimit < static_cast<int32_t>(m_inputFrame)) {
        LOG_FLT("WebRTCResampler::process() write limit %d is below the frame length %u", m_writeLimit, m_inputFrame);
        return false;
    }
    if (m_ring.fill() < m_inputFrame) return false;
    m_ring.read(m_staging.data(), m_inputFrame);
    m_lastRead = static_cast<int32_t>(m_inputFrame);
    const auto* in = reinterpret_cast<const int16_t*>(m_staging.data());
    // Remix as the media library does: mono takes the mean of all channels, four channels go to
    // two as the means of the pairs (0, 1) and (2, 3), both rounded down; up-mixing copies
    // channel i mod n.
    m_remixed.resize(size_t(m_inputFrame) * m_outputChannels);
    for (uint32_t s = 0; s < m_inputFrame; ++s) {
        const int16_t* frame = in + size_t(s) * m_inputChannels;
        int16_t* out = m_remixed.data() + size_t(s) * m_outputChannels;
        if (m_outputChannels == 1) {
            int32_t sum = 0;
            for (uint32_t c = 0; c < m_inputChannels; ++c) sum += frame[c];
            out[0] = static_cast<int16_t>(sum >> (m_inputChannels == 4 ? 2 : m_inputChannels == 2 ? 1 : 0));
        } else if (m_inputChannels == 4 && m_outputChannels == 2) {
            out[0] = static_cast<int16_t>((int32_t(frame[0]) + frame[1]) >> 1);
            out[1] = static_cast<int16_t>((int32_t(frame[2]) + frame[3]) >> 1);
        } else {
            for (uint32_t c = 0; c < m_outputChannels; ++c) out[c] = frame[c % m_inputChannels];
        }
    }
    if (m_inputRate == m_outputRate) {
        std::copy(m_remixed.begin(), m_remixed.end(), m_output.begin());
        return true;
    }
    if (!m_speex || m_speexIn != m_inputRate || m_speexOut != m_outputRate || m_speexChannels != m_outputChannels) {
        if (m_speex) speex_resampler_destroy(m_speex);
        int err = 0;
        m_speex = speex_resampler_init(m_outputChannels, m_inputRate, m_outputRate, SPEEX_RESAMPLER_QUALITY_VOIP, &err);
        if (!m_speex) return false;
        // No skipping of the filter's leading zeros: the stream starts with the filter's delay
        // and every frame comes out whole, where skipping would leave a hole at the first
        // frame's end.
        m_speexIn = m_inputRate;
        m_speexOut = m_outputRate;
        m_speexChannels = m_outputChannels;
    }
    spx_uint32_t inLen = m_inputFrame, outLen = m_outputFrame;
    std::fill(m_output.begin(), m_output.end(), 0);
    speex_resampler_process_interleaved_int(m_speex, m_remixed.data(), &inLen, m_output.data(), &outLen);
    return true;
}

} // namespace qv::VoE
