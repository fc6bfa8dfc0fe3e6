/*
 * Declares the G.711 encoder and the law choice that the decoder shares.
 */
#pragma once
// Media::Codecs::G711Encoder: G.711 mu-law (PCMU) or A-law (PCMA) over spandsp; 8 kHz.

#include "Media/Codecs/AudioEncoder.h"

// Forward declaration, so users of this header don't need spandsp's.
struct g711_state_s;

namespace Media::Codecs {

enum class G711Law { Mu, A };

class G711Encoder final : public AudioEncoder {
public:
    explicit G711Encoder(G711Law law);
    ~G711Encoder() override;
    // Copying is barred because two objects would free the same state.
    G711Encoder(const G711Encoder&) = delete;
    G711Encoder& operator=(const G711Encoder&) = delete;

    int SampleRateHz() const override { return 8000; }
    int RtpTimestampRateHz() const override { return 8000; }
    void Encode(const int16_t* pcm, size_t samples, std::vector<uint8_t>& out) override;

private:
    g711_state_s* m_state;
};

} // namespace Media::Codecs
