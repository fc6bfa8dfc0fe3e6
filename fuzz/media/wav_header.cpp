// WAV files as the mixer opens them: the input is written to a file, which WavReader opens and
// reads to its end in blocks of a size the first byte picks, then reads again after a rewind.
// The header parser's answer on the same bytes must agree with what the reader gives.
#include "FuzzScratch.h"
#include "Media/Audio/Mixer/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Media::Audio::Mixer::WavReader;
    const size_t head = size < WavReader::kMaxHeaderBytes ? size : WavReader::kMaxHeaderBytes;
    auto format = WavReader::parseHeader({data, head}, size);
    if (format) {
        if (format->dataOffset + format->dataBytes > size || format->dataBytes % (2 * uint64_t(format->channels)) != 0)
            std::abort();
    }

    static const std::string path = (Fuzz::scratchDir("tk-fuzz-wav") / "input.wav").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    WavReader reader;
    if (!reader.open(path)) {
        if (format) std::abort(); // a header the parser takes opens
        return 0;
    }
    if (!format || reader.totalSamples() != format->dataBytes / 2) std::abort();
    std::vector<int16_t> block(size ? 1 + data[0] % 997 : 1);
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t read = 0;
        while (size_t n = reader.readSamples(block)) {
            if (n > block.size()) std::abort();
            read += n;
        }
        if (read != reader.totalSamples()) std::abort();
        if (!reader.rewind()) std::abort();
    }
    return 0;
}
