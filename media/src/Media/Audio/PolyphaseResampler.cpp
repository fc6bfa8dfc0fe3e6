#include "Media/Audio/PolyphaseResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Media::Audio {

namespace {

constexpr double kBeta = 8.0;
constexpr double kDownCutoff = 0.895 / 3.0; // of the 48 kHz band
constexpr double kUpCutoff = 0.917;         // of the 16 kHz band

double besselI0(double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < 1e-12 * sum) break;
    }
    return sum;
}

// cutoff * sinc(cutoff * x) under a Kaiser window spanning n taps, x in input samples.
double windowedSinc(double cutoff, double x, size_t n)
{
    if (std::fabs(x) < 1e-6) return cutoff;
    const double half = 0.5 * double(n);
    if (std::fabs(x) > half) return 0.0;
    const double r = x / half;
    const double window = besselI0(kBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / besselI0(kBeta);
    const double xx = M_PI * cutoff * x;
    return cutoff * std::sin(xx) / xx * window;
}

struct Taps {
    // Down: one filter over kTaps inputs. Up: three phases over kPhaseTaps inputs each.
    alignas(16) std::array<float, PolyphaseResampler::kTaps> down{};
    alignas(16) std::array<std::array<float, PolyphaseResampler::kPhaseTaps>, 3> up{};

    Taps()
    {
        constexpr size_t n = PolyphaseResampler::kTaps, m = PolyphaseResampler::kPhaseTaps;
        for (size_t j = 0; j < n; ++j)
            down[j] = float(windowedSinc(kDownCutoff, double(j) - double(n / 2) + 1.0, n));
        for (size_t phase = 0; phase < 3; ++phase)
            for (size_t j = 0; j < m; ++j)
                up[phase][j] =
                    float(windowedSinc(kUpCutoff, double(j) - double(m / 2) + 1.0 - double(phase) / 3.0, m));
    }
};

const Taps& taps()
{
    static const Taps t;
    return t;
}

using Float4 = float __attribute__((vector_size(16)));

// Sum of x[i] * h[i] (n a multiple of 8, h 16-byte aligned), rounded to 16 bits as speexdsp does.
inline int16_t dot(const float* x, const float* h, size_t n)
{
    Float4 acc0{}, acc1{};
    for (size_t i = 0; i < n; i += 8) {
        Float4 x0, x1, h0, h1;
        std::memcpy(&x0, x + i, sizeof x0);
        std::memcpy(&x1, x + i + 4, sizeof x1);
        std::memcpy(&h0, h + i, sizeof h0);
        std::memcpy(&h1, h + i + 4, sizeof h1);
        acc0 += x0 * h0;
        acc1 += x1 * h1;
    }
    const Float4 acc = acc0 + acc1;
    const float sum = (acc[0] + acc[1]) + (acc[2] + acc[3]);
    if (sum < -32767.5f) return -32768;
    if (sum > 32766.5f) return 32767;
    return int16_t(std::floor(0.5f + sum));
}

} // namespace

PolyphaseResampler::PolyphaseResampler(Direction direction)
    : m_direction(direction), m_historyLength(direction == Direction::Down ? kTaps - 1 : kPhaseTaps - 1)
{
    static_cast<void>(taps());
}

void PolyphaseResampler::process(std::span<const int16_t> in, std::span<int16_t> out)
{
    const size_t n = std::min(in.size(), kMaxInput);
    float* buffer = m_buffer.data();
    for (size_t i = 0; i < n; ++i) buffer[m_historyLength + i] = float(in[i]);
    const Taps& t = taps();
    if (m_direction == Direction::Down) {
        const size_t outputs = std::min(out.size(), n / 3);
        for (size_t i = 0; i < outputs; ++i) out[i] = dot(buffer + 3 * i, t.down.data(), kTaps);
    } else {
        const size_t inputs = std::min(n, out.size() / 3);
        for (size_t i = 0; i < inputs; ++i)
            for (size_t phase = 0; phase < 3; ++phase)
                out[3 * i + phase] = dot(buffer + i, t.up[phase].data(), kPhaseTaps);
    }
    std::copy(buffer + n, buffer + n + m_historyLength, buffer);
}

} // namespace Media::Audio
