#pragma once
// Media::Codecs::AudioCodecFactory: the audio codecs this layer offers, in offer order, the encoders
// and decoders for them, and the static payload types the calls use for each name.

#include "Media/Codecs/AudioDecoder.h"
#include "Media/Codecs/AudioEncoder.h"
#include "Media/Codecs/SdpAudioFormat.h"

#include <memory>
#include <vector>

namespace Media::Codecs {

class AudioCodecFactory {
public:
    static constexpr int kTelephoneEventPayloadType = 101;
    static constexpr int kComfortNoisePayloadType = 13;

    // Opus (when built in), G722, PCMU, PCMA.
    static std::vector<AudioCodecSpec> GetSupportedEncoders();
    static std::vector<AudioCodecSpec> GetSupportedDecoders();
    // Empty when the format is not offered (names are compared byte for byte).
    static std::unique_ptr<AudioEncoder> MakeAudioEncoder(const SdpAudioFormat& format);
    static std::unique_ptr<AudioDecoder> MakeAudioDecoder(const SdpAudioFormat& format);
    // opus 120, ISAC 103 (16 kHz) or 104 (32 kHz), G722 9, PCMA 8, PCMU 0; -1 for anything else.
    static int PayloadTypeFor(const SdpAudioFormat& format);
};

} // namespace Media::Codecs
