#include "Media/Codecs/G722Decoder.h"

#include <spandsp.h>

namespace Media::Codecs {

G722Decoder::G722Decoder() : m_state(g722_decode_init(nullptr, 64000, 0)) {}

G722Decoder::~G722Decoder()
{
    g722_decode_free(m_state);
}

bool G722Decoder::Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out)
{
    if (size == 0) return false;
    const size_t start = out.size();
    out.resize(start + 2 * size);
    const int n = g722_decode(m_state, out.data() + start, payload, int(size));
    out.resize(start + size_t(n > 0 ? n : 0));
    m_concealer.Good(out, start);
    return true;
}

void G722Decoder::Conceal(size_t samples, std::vector<int16_t>& out)
{
    m_concealer.Conceal(samples, out);
}

} // namespace Media::Codecs
