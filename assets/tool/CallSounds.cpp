// tallik_call_sounds: writes the call sounds of CallSounds.h as 16-bit mono PCM WAV files at 48 kHz.
// Usage: tallik_call_sounds <out dir> <stamp file>
// Each step fades in and out over 5 ms; files are rewritten only when their content changes.
#include "CallSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kRate = 48000;

// WAV numbers are little-endian whatever the machine: 0x1234 is stored as 34 12.
void put16(std::string& out, uint32_t v)
{
    out.push_back(char(v & 0xff));
    out.push_back(char((v >> 8) & 0xff));
}

void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Builds the samples first, because two header fields need their total size.
std::string wav(const CallSounds::Sound& sound)
{
    std::string pcm;
    for (const CallSounds::Step& step : sound.steps) {
        // A step of 160 ms gives 7680 samples. The product is an int, so a step must stay below
        // about 44 seconds.
        const int n = step.ms * kRate / 1000;
        const int fade = kRate / 200;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            double v = 0;
            // A frequency of 0 adds nothing, but its samples are still written, which is how
            // pauses keep their length.
            if (step.hz1 > 0) v += std::sin(2 * M_PI * step.hz1 * t);
            if (step.hz2 > 0) v += std::sin(2 * M_PI * step.hz2 * t);
            // Rises from 0 over 240 samples (0.5 at sample 120) and falls to 0 at the last one, so
            // steps meet without a click.
            const double ramp = std::min({1.0, double(i) / fade, double(n - 1 - i) / fade});
            // Two frequencies can add up to twice the amplitude: 9000 gives at most 18000, within
            // the 32767 a sample holds.
            put16(pcm, uint16_t(int16_t(std::lround(v * ramp * sound.amplitude))));
        }
    }
    std::string out = "RIFF";
    // The 36 bytes are those that follow this field before the samples: 4 for WAVE, 24 for the
    // format chunk and 8 for the data chunk's header.
    put32(out, uint32_t(36 + pcm.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    // Bytes per second: 48000 samples of 2 bytes.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, uint32_t(pcm.size()));
    return out + pcm;
}

bool writeIfChanged(const std::filesystem::path& path, const std::string& data)
{
    {
        std::ifstream old(path, std::ios::binary);
        if (old && std::string(std::istreambuf_iterator<char>(old), {}) == data) return true;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(data.data(), std::streamsize(data.size()));
    return bool(f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tallik_call_sounds <out dir> <stamp file>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (const CallSounds::Sound& sound : CallSounds::all()) {
        if (!writeIfChanged(dir / sound.file, wav(sound))) {
            std::fprintf(stderr, "tallik_call_sounds: cannot write %s\n", (dir / sound.file).c_str());
            return 1;
        }
    }
    // Reached only when every sound is in place, since a failed write returns before it.
    std::ofstream stamp(argv[2], std::ios::trunc);
    return stamp ? 0 : 1;
}
