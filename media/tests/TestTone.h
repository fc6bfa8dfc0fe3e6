#pragma once
// Test helpers of the media tests: a sine tone and the share of a block's energy that spandsp's
// Goertzel filter finds at one frequency.

#include "Media/Audio/Frame.h"

#include <spandsp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace MediaTest {

inline std::vector<int16_t> tone(double hz, int rate, size_t samples, double amplitude = 8000.0, size_t from = 0)
{
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i)
        out[i] = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * hz * double(from + i) / rate)));
    return out;
}

// 10 ms of the tone as a mono frame at rate, from sample index from on.
inline Media::Audio::Frame toneFrame(double hz, int rate, size_t from, double amplitude = 8000.0)
{
    Media::Audio::Frame frame;
    static_cast<void>(frame.reset(rate, 1));
    const auto pcm = tone(hz, rate, frame.samplesPerChannel(), amplitude, from);
    std::copy(pcm.begin(), pcm.end(), frame.samples().begin());
    return frame;
}

// Voice-like sound: twelve harmonics of a pitch gliding around 140 Hz under a syllable envelope.
inline std::vector<int16_t> voiceLike(int rate, size_t samples, size_t from = 0)
{
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i) {
        const double t = double(from + i) / rate;
        // The phase of 140 + 30 sin(2 pi 3 t) Hz, integrated.
        const double phase = 2.0 * M_PI * (140.0 * t - 30.0 / (2.0 * M_PI * 3.0) * std::cos(2.0 * M_PI * 3.0 * t));
        const double envelope = 0.3 + 0.7 * std::fabs(std::sin(2.0 * M_PI * 2.5 * t));
        double sum = 0;
        for (int k = 1; k <= 12; ++k) sum += std::sin(k * phase) / k;
        out[i] = int16_t(std::lround(6000.0 * envelope * sum));
    }
    return out;
}

// 10 ms of the voice-like sound as a mono frame at rate, from sample index from on.
inline Media::Audio::Frame voiceFrame(int rate, size_t from)
{
    Media::Audio::Frame frame;
    static_cast<void>(frame.reset(rate, 1));
    const auto pcm = voiceLike(rate, frame.samplesPerChannel(), from);
    std::copy(pcm.begin(), pcm.end(), frame.samples().begin());
    return frame;
}

// Goertzel power at hz over the block, relative to the block's total energy (1.0 for a pure tone
// on a bin; about 0 where the frequency is absent).
inline double toneShare(const int16_t* pcm, size_t samples, int rate, double hz)
{
    if (samples == 0) return 0.0;
    goertzel_descriptor_t desc;
    make_goertzel_descriptor(&desc, float(hz * 8000.0 / rate), int(samples));
    goertzel_state_t state;
    goertzel_init(&state, &desc);
    goertzel_update(&state, pcm, int(samples));
    const double power = goertzel_result(&state);
    double energy = 0.0;
    for (size_t i = 0; i < samples; ++i) energy += double(pcm[i]) * pcm[i];
    if (energy <= 0.0) return 0.0;
    // For a sine of amplitude A over N samples the Goertzel power is (A N / 2)^2 and the energy A^2 N / 2.
    return 2.0 * power / (double(samples) * energy);
}

inline double toneShare(const std::vector<int16_t>& pcm, int rate, double hz)
{
    return toneShare(pcm.data(), pcm.size(), rate, hz);
}

} // namespace MediaTest
