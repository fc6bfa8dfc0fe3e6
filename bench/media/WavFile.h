/*
 * Header fields and samples go out straight from memory, so the files come out right on
 * little-endian hosts, the byte order RIFF uses. Both functions report failure by returning false,
 * and readWav leaves pcm untouched when the file cannot be opened.
 */
#pragma once
// Mono 16-bit WAV files for the media benchmarks: written with a plain 44-byte header, read through
// the media layer's own reader (down-mixed to mono).

#include "Media/Audio/Mixer/WavReader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace MediaBench {

struct Pcm {
    int rate = 0;
    std::vector<int16_t> samples;
};

inline bool writeWav(const std::string& path, const Pcm& pcm)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t data = uint32_t(pcm.samples.size() * 2);
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8 leading bytes, hence 44 - 8 = 36: 480 samples make data
    // 960 and this field 996.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(pcm.rate));
    u32(uint32_t(pcm.rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    std::fwrite(pcm.samples.data(), 2, pcm.samples.size(), f);
    return std::fclose(f) == 0;
}

inline bool readWav(const std::string& path, Pcm& pcm)
{
    Media::Audio::Mixer::WavReader reader;
    if (!reader.open(path)) return false;
    std::vector<int16_t> all(reader.totalSamples());
    all.resize(reader.readSamples(all));
    pcm.rate = reader.sampleRate();
    pcm.samples.clear();
    const int channels = reader.channels();
    // Samples are interleaved; the bound drops an incomplete last frame, so 7 stereo values give 3
    // mono samples.
    for (size_t i = 0; i + size_t(channels) <= all.size(); i += size_t(channels)) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += all[i + size_t(c)];
        pcm.samples.push_back(int16_t(sum / channels));
    }
    return true;
}

} // namespace MediaBench
