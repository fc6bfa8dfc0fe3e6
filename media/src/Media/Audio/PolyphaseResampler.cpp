#include "Media/Audio/PolyphaseResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Media::Audio {

namespace {

constexpr double kBeta = 8.0;
constexpr double kDownCutoff = 0.895 / 3.0; // of the 48 kHz band
constexpr double kUpCutoff = 0.917;         // of the 16 kHz band
constexpr size_t kTaps = PolyphaseResampler::kTaps;
constexpr size_t kPhaseTaps = PolyphaseResampler::kPhaseTaps;

using Float4 = float __attribute__((vector_size(16)));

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

// Each tap repeated over a vector of four outputs.
struct Taps {
    // Down: h[j] for out[i] = sum of h[j] * x[3i + j - (kTaps - 1)].
    std::array<Float4, kTaps> down{};
    // Up: h_p[j] for out[3i + p] = sum of h_p[j] * x[i + j - (kPhaseTaps - 1)].
    std::array<std::array<Float4, kPhaseTaps>, 3> up{};

    Taps()
    {
        for (size_t j = 0; j < kTaps; ++j) {
            const auto h = float(windowedSinc(kDownCutoff, double(j) - double(kTaps / 2) + 1.0, kTaps));
            down[j] = Float4{h, h, h, h};
        }
        for (size_t phase = 0; phase < 3; ++phase)
            for (size_t j = 0; j < kPhaseTaps; ++j) {
                const auto h = float(windowedSinc(kUpCutoff, double(j) - double(kPhaseTaps / 2) + 1.0 -
                                                                 double(phase) / 3.0,
                                                  kPhaseTaps));
                up[phase][j] = Float4{h, h, h, h};
            }
    }
};

const Taps& taps()
{
    static const Taps t;
    return t;
}

inline Float4 load(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Nearest, halves away from zero.
inline int16_t toSample(float v)
{
    v = std::clamp(v, -32768.0f, 32767.0f);
    return int16_t(int32_t(v + (v < 0 ? -0.5f : 0.5f)));
}

} // namespace

PolyphaseResampler::PolyphaseResampler(Direction direction) : m_direction(direction)
{
    static_cast<void>(taps());
}

void PolyphaseResampler::process(std::span<const int16_t> in, std::span<int16_t> out)
{
    const Taps& t = taps();
    if (m_direction == Direction::Down) {
        // With j = 3m + p, x[3i + j - 143] is phase p + 1 at block index i + m - 48 for p < 2 and
        // phase 0 at i + m - 47 for p = 2; every phase array holds its 48 earlier samples first.
        const size_t blocks = std::min({in.size(), kMaxInput, 3 * out.size()}) / 12 * 4;
        for (size_t k = 0; k < blocks; ++k)
            for (size_t q = 0; q < 3; ++q) m_phases[q][kPhaseTaps + k] = float(in[3 * k + q]);
        const float* s0 = m_phases[0].data() + 1;
        const float* s1 = m_phases[1].data();
        const float* s2 = m_phases[2].data();
        for (size_t i = 0; i < blocks; i += 4) {
            Float4 a{}, b{}, c{};
            for (size_t m = 0; m < kPhaseTaps; ++m) {
                a += t.down[3 * m] * load(s1 + i + m);
                b += t.down[3 * m + 1] * load(s2 + i + m);
                c += t.down[3 * m + 2] * load(s0 + i + m);
            }
            const Float4 sum = a + b + c;
            for (size_t lane = 0; lane < 4; ++lane) out[i + lane] = toSample(sum[lane]);
        }
        for (size_t q = 0; q < 3; ++q)
            std::copy_n(m_phases[q].data() + blocks, kPhaseTaps, m_phases[q].data());
        return;
    }
    const size_t n = std::min({in.size(), kMaxPhaseInput, out.size() / 3}) / 4 * 4;
    constexpr size_t history = kPhaseTaps - 1;
    float* x = m_phases[0].data();
    for (size_t i = 0; i < n; ++i) x[history + i] = float(in[i]);
    for (size_t i = 0; i < n; i += 4) {
        Float4 a{}, b{}, c{};
        for (size_t j = 0; j < kPhaseTaps; ++j) {
            const Float4 v = load(x + i + j);
            a += t.up[0][j] * v;
            b += t.up[1][j] * v;
            c += t.up[2][j] * v;
        }
        for (size_t lane = 0; lane < 4; ++lane) {
            out[3 * (i + lane)] = toSample(a[lane]);
            out[3 * (i + lane) + 1] = toSample(b[lane]);
            out[3 * (i + lane) + 2] = toSample(c[lane]);
        }
    }
    std::copy_n(x + n, history, x);
}

} // namespace Media::Audio
