#include "Media/Streams/FrameResampler.h"

#include <speex/speex_resampler.h>

namespace Media::Streams {

FrameResampler::~FrameResampler()
{
    if (m_state)
        speex_resampler_destroy(m_state);
}

void FrameResampler::Resample(const int16_t* in, size_t samples, int inRate, int outRate, std::vector<int16_t>& out)
{
    const size_t wanted = size_t(int64_t(samples) * outRate / inRate);
    if (inRate == outRate) {
        out.assign(in, in + samples);
        return;
    }
    if (!m_state || m_inRate != inRate || m_outRate != outRate) {
        if (m_state)
            speex_resampler_destroy(m_state);
        int error = 0;
        m_state = speex_resampler_init(1, spx_uint32_t(inRate), spx_uint32_t(outRate), 3, &error);
        m_inRate = inRate;
        m_outRate = outRate;
    }
    out.assign(wanted, 0);
    if (!m_state)
        return;
    spx_uint32_t inLen = spx_uint32_t(samples);
    spx_uint32_t outLen = spx_uint32_t(wanted);
    speex_resampler_process_int(m_state, 0, in, &inLen, out.data(), &outLen);
    if (outLen < wanted) {
        // Not expected with whole 10 ms blocks; hold the last sample rather than leave a gap.
        const int16_t last = outLen ? out[outLen - 1] : 0;
        for (size_t i = outLen; i < wanted; ++i)
            out[i] = last;
    }
}

}  // namespace Media::Streams
