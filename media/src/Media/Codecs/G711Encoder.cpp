/*
 * Encodes PCM with a spandsp state made in the constructor and freed in the destructor.
 */
#include "Media/Codecs/G711Encoder.h"

#include <spandsp.h>

namespace Media::Codecs {

G711Encoder::G711Encoder(G711Law law) : m_state(g711_init(nullptr, law == G711Law::Mu ? G711_ULAW : G711_ALAW)) {}

G711Encoder::~G711Encoder()
{
    g711_free(m_state);
}

void G711Encoder::Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out)
{
    const size_t start = out.size();
    // One byte per sample: 160 samples become 160 bytes.
    out.resize(start + samples);
    const int n = g711_encode(m_state, out.data() + start, pcm, int(samples));
    out.resize(start + size_t(n > 0 ? n : 0));
}

} // namespace Media::Codecs
