#pragma once
// A speech-like microphone for the audio benchmarks: low-passed noise under a 4 Hz syllable
// envelope, 2 s at 48 kHz, in a temporary WAV file that lives as long as the object.

#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace MediaBench {

struct BabbleFile {
    explicit BabbleFile(uint32_t seed)
        : path((std::filesystem::temp_directory_path() /
                ("tk-bench-babble-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + ".wav"))
                   .string())
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> noise(0.0, 1.0);
        Pcm pcm{48000, std::vector<int16_t>(48000 * 2)};
        double low = 0;
        for (size_t i = 0; i < pcm.samples.size(); ++i) {
            low += 0.1 * (noise(random) - low);
            const double envelope = 0.5 + 0.5 * std::sin(2.0 * M_PI * 4.0 * double(i) / 48000.0);
            pcm.samples[i] = int16_t(std::clamp(20000.0 * envelope * low, -32767.0, 32767.0));
        }
        writeWav(path, pcm);
    }
    ~BabbleFile() { std::filesystem::remove(path); }
    BabbleFile(const BabbleFile&) = delete;
    BabbleFile& operator=(const BabbleFile&) = delete;
    std::string path;
};

} // namespace MediaBench
