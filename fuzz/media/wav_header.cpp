// WAV headers as a file would give them: the reader's header parser on the first bytes.
#include "Media/Audio/Mixer/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Media::Audio::Mixer::WavReader;
    const size_t head = size < WavReader::kMaxHeaderBytes ? size : WavReader::kMaxHeaderBytes;
    auto format = WavReader::parseHeader({data, head}, size);
    if (format) {
        if (format->dataOffset + format->dataBytes > size || format->dataBytes % (2 * uint64_t(format->channels)) != 0)
            std::abort();
    }
    return 0;
}
