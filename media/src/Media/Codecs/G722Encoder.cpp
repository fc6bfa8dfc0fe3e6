#include "Media/Codecs/G722Encoder.h"

#include <spandsp.h>

namespace Media::Codecs {

G722Encoder::G722Encoder() : m_state(g722_encode_init(nullptr, 64000, 0)) {}

G722Encoder::~G722Encoder()
{
    g722_encode_free(m_state);
}

void G722Encoder::Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out)
{
    const size_t start = out.size();
    out.resize(start + samples / 2 + 1);
    const int n = g722_encode(m_state, out.data() + start, pcm, int(samples));
    out.resize(start + size_t(n > 0 ? n : 0));
}

} // namespace Media::Codecs
