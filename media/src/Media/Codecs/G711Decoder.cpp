/*
 * Decodes G.711 through spandsp and feeds the result to its loss concealer, whose history Conceal
 * then draws on.
 */
#include "Media/Codecs/G711Decoder.h"

#include <spandsp.h>

namespace Media::Codecs {

G711Decoder::G711Decoder(G711Law law)
    : m_state(g711_init(nullptr, law == G711Law::Mu ? G711_ULAW : G711_ALAW)), m_plc(plc_init(nullptr))
{}

G711Decoder::~G711Decoder()
{
    plc_free(static_cast<plc_state_t*>(m_plc));
    g711_free(m_state);
}

bool G711Decoder::Decode(const uint8_t* payload, size_t size, std::vector<int16_t>& out)
{
    if (size == 0) return false;
    const size_t start = out.size();
    out.resize(start + size);
    const int n = g711_decode(m_state, out.data() + start, payload, int(size));
    out.resize(start + size_t(n > 0 ? n : 0));
    // Must see every decoded block in order; after a loss it also blends the new samples in place
    // with the concealment.
    plc_rx(static_cast<plc_state_t*>(m_plc), out.data() + start, int(out.size() - start));
    return true;
}

// Extends out first, since plc_fillin writes into existing space.
void G711Decoder::Conceal(size_t samples, std::vector<int16_t>& out)
{
    const size_t start = out.size();
    out.resize(start + samples);
    plc_fillin(static_cast<plc_state_t*>(m_plc), out.data() + start, int(samples));
}

} // namespace Media::Codecs
