/*
 * Lists the offered codecs and builds encoders and decoders for them. GetSupportedEncoders is the
 * one source of the offer: the decoder list copies it, and both Make functions check a format
 * against it through offered() before choosing a class by name. A new codec therefore needs a list
 * entry and a branch in each Make function.
 */
#include "Media/Codecs/AudioCodecFactory.h"

#include "Media/Codecs/G711Decoder.h"
#include "Media/Codecs/G711Encoder.h"
#include "Media/Codecs/G722Decoder.h"
#include "Media/Codecs/G722Encoder.h"
#include "Media/Codecs/OpusDecoder.h"
#include "Media/Codecs/OpusEncoder.h"

namespace Media::Codecs {

namespace {

// Name, clock rate and channel count must all match; the format's parameters are not compared.
bool offered(const SdpAudioFormat& format)
{
    for (const AudioCodecSpec& spec : AudioCodecFactory::GetSupportedEncoders()) {
        if (spec.format.name == format.name && spec.format.clockrate_hz == format.clockrate_hz &&
            spec.format.num_channels == format.num_channels)
            return true;
    }
    return false;
}

} // namespace

std::vector<AudioCodecSpec> AudioCodecFactory::GetSupportedEncoders()
{
    std::vector<AudioCodecSpec> specs;
#ifdef TK_MEDIA_OPUS
    specs.push_back({{"opus", 48000, 2, {{"minptime", "10"}, {"useinbandfec", "1"}}}, {48000, 1, 32000}});
#endif
    // G722 runs on an 8000 Hz RTP clock although its audio is 16 kHz, so the two numbers differ on
    // purpose.
    specs.push_back({{"G722", 8000, 1, {}}, {16000, 1, 64000}});
    specs.push_back({{"PCMU", 8000, 1, {}}, {8000, 1, 64000}});
    specs.push_back({{"PCMA", 8000, 1, {}}, {8000, 1, 64000}});
    return specs;
}

std::vector<AudioCodecSpec> AudioCodecFactory::GetSupportedDecoders()
{
    return GetSupportedEncoders();
}

// A known name is not enough: G722 at 16000 gives null, because the offer has it at 8000.
std::unique_ptr<AudioEncoder> AudioCodecFactory::MakeAudioEncoder(const SdpAudioFormat& format)
{
    if (!offered(format)) return nullptr;
    if (format.name == "G722") return std::make_unique<G722Encoder>();
    if (format.name == "PCMU") return std::make_unique<G711Encoder>(G711Law::Mu);
    if (format.name == "PCMA") return std::make_unique<G711Encoder>(G711Law::A);
#ifdef TK_MEDIA_OPUS
    if (format.name == "opus") return std::make_unique<OpusEncoder>(32000);
#endif
    return nullptr;
}

std::unique_ptr<AudioDecoder> AudioCodecFactory::MakeAudioDecoder(const SdpAudioFormat& format)
{
    if (!offered(format)) return nullptr;
    if (format.name == "G722") return std::make_unique<G722Decoder>();
    if (format.name == "PCMU") return std::make_unique<G711Decoder>(G711Law::Mu);
    if (format.name == "PCMA") return std::make_unique<G711Decoder>(G711Law::A);
#ifdef TK_MEDIA_OPUS
    if (format.name == "opus") return std::make_unique<OpusDecoder>();
#endif
    return nullptr;
}

// Doesn't consult the offer, so ISAC gets a number though no codec is made for it. Clock rate
// matters for ISAC alone.
int AudioCodecFactory::PayloadTypeFor(const SdpAudioFormat& format)
{
    if (format.name == "opus") return 120;
    if (format.name == "ISAC") return format.clockrate_hz == 16000 ? 103 : format.clockrate_hz == 32000 ? 104 : -1;
    if (format.name == "G722") return 9;
    if (format.name == "PCMA") return 8;
    if (format.name == "PCMU") return 0;
    return -1;
}

} // namespace Media::Codecs
