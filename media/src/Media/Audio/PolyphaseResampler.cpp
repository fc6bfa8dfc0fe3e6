#include "Media/Audio/PolyphaseResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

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

using Float8 = float __attribute__((vector_size(32)));
using Int4 = int32_t __attribute__((vector_size(16)));
using Int8 = int32_t __attribute__((vector_size(32)));

// Each tap repeated over a vector of outputs.
template <class V>
struct Taps {
    static constexpr size_t kLanes = sizeof(V) / sizeof(float);
    // Down: h[j] for out[i] = sum of h[j] * x[3i + j - (kTaps - 1)].
    std::array<V, kTaps> down{};
    // Up: h_p[j] for out[3i + p] = sum of h_p[j] * x[i + j - (kPhaseTaps - 1)].
    std::array<std::array<V, kPhaseTaps>, 3> up{};

    Taps()
    {
        for (size_t j = 0; j < kTaps; ++j) {
            const auto h = float(windowedSinc(kDownCutoff, double(j) - double(kTaps / 2) + 1.0, kTaps));
            for (size_t lane = 0; lane < kLanes; ++lane) down[j][lane] = h;
        }
        for (size_t phase = 0; phase < 3; ++phase)
            for (size_t j = 0; j < kPhaseTaps; ++j) {
                const auto h = float(windowedSinc(kUpCutoff, double(j) - double(kPhaseTaps / 2) + 1.0 -
                                                                 double(phase) / 3.0,
                                                  kPhaseTaps));
                for (size_t lane = 0; lane < kLanes; ++lane) up[phase][j][lane] = h;
            }
    }
};

template <class V>
const Taps<V>& taps()
{
    static const Taps<V> t;
    return t;
}

// Writes the lanes of sum, rounded to nearest (halves away from zero) and saturated, at out with
// the given stride.
template <class V>
[[gnu::always_inline]] inline void store(V sum, int16_t* out, size_t stride)
{
    using Int = std::conditional_t<sizeof(V) == sizeof(Float4), Int4, Int8>;
    const V lo = V{} - 32768.0f, hi = V{} + 32767.0f, half = V{} + 0.5f;
    sum = sum < lo ? lo : sum;
    sum = sum > hi ? hi : sum;
    const Int rounded = __builtin_convertvector(sum + (sum < 0 ? -half : half), Int);
    for (size_t lane = 0; lane < Taps<V>::kLanes; ++lane) out[lane * stride] = int16_t(rounded[lane]);
}

// outputs a multiple of the lanes; s0..s2 the three input phases, s0 one sample on (see process).
template <class V>
[[gnu::always_inline]] inline void downKernel(const Taps<V>& t, const float* s0, const float* s1, const float* s2,
                                              size_t outputs, int16_t* out)
{
    for (size_t i = 0; i < outputs; i += Taps<V>::kLanes) {
        V a{}, b{}, c{}, x;
        for (size_t m = 0; m < kPhaseTaps; ++m) {
            std::memcpy(&x, s1 + i + m, sizeof x);
            a += t.down[3 * m] * x;
            std::memcpy(&x, s2 + i + m, sizeof x);
            b += t.down[3 * m + 1] * x;
            std::memcpy(&x, s0 + i + m, sizeof x);
            c += t.down[3 * m + 2] * x;
        }
        store<V>(a + b + c, out + i, 1);
    }
}

// inputs a multiple of the lanes; x after its kPhaseTaps - 1 earlier samples.
template <class V>
[[gnu::always_inline]] inline void upKernel(const Taps<V>& t, const float* x, size_t inputs, int16_t* out)
{
    for (size_t i = 0; i < inputs; i += Taps<V>::kLanes) {
        V a{}, b{}, c{}, v;
        for (size_t j = 0; j < kPhaseTaps; ++j) {
            std::memcpy(&v, x + i + j, sizeof v);
            a += t.up[0][j] * v;
            b += t.up[1][j] * v;
            c += t.up[2][j] * v;
        }
        store<V>(a, out + 3 * i, 3);
        store<V>(b, out + 3 * i + 1, 3);
        store<V>(c, out + 3 * i + 2, 3);
    }
}

void down4(const float* s0, const float* s1, const float* s2, size_t outputs, int16_t* out)
{
    downKernel<Float4>(taps<Float4>(), s0, s1, s2, outputs, out);
}

void up4(const float* x, size_t inputs, int16_t* out)
{
    upKernel<Float4>(taps<Float4>(), x, inputs, out);
}

#if defined(__x86_64__)
#define TK_POLYPHASE_AVX2 1
// Eight outputs at a time with fused multiply-adds where the processor has them.
[[gnu::target("avx2,fma")]] void down8(const float* s0, const float* s1, const float* s2, size_t outputs,
                                       int16_t* out)
{
    downKernel<Float8>(taps<Float8>(), s0, s1, s2, outputs, out);
}

[[gnu::target("avx2,fma")]] void up8(const float* x, size_t inputs, int16_t* out)
{
    upKernel<Float8>(taps<Float8>(), x, inputs, out);
}

bool haveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return have;
}
#endif

} // namespace

PolyphaseResampler::PolyphaseResampler(Direction direction, Width width) : m_direction(direction), m_wide(false)
{
    static_cast<void>(taps<Float4>());
#if TK_POLYPHASE_AVX2
    m_wide = width == Width::Widest && haveAvx2();
    if (m_wide) static_cast<void>(taps<Float8>());
#else
    static_cast<void>(width);
#endif
}

void PolyphaseResampler::process(std::span<const int16_t> in, std::span<int16_t> out)
{
    const bool wide = m_wide;
    if (m_direction == Direction::Down) {
        // With j = 3m + p, x[3i + j - 143] is phase p + 1 at block index i + m - 48 for p < 2 and
        // phase 0 at i + m - 47 for p = 2; every phase array holds its 48 earlier samples first.
        const size_t blocks = std::min({in.size(), kMaxInput, 3 * out.size()}) / 24 * 8;
        for (size_t k = 0; k < blocks; ++k)
            for (size_t q = 0; q < 3; ++q) m_phases[q][kPhaseTaps + k] = float(in[3 * k + q]);
        const float* s0 = m_phases[0].data() + 1;
#if TK_POLYPHASE_AVX2
        if (wide)
            down8(s0, m_phases[1].data(), m_phases[2].data(), blocks, out.data());
        else
#endif
            down4(s0, m_phases[1].data(), m_phases[2].data(), blocks, out.data());
        for (size_t q = 0; q < 3; ++q)
            std::copy_n(m_phases[q].data() + blocks, kPhaseTaps, m_phases[q].data());
        return;
    }
    const size_t n = std::min({in.size(), kMaxPhaseInput, out.size() / 3}) / 8 * 8;
    constexpr size_t history = kPhaseTaps - 1;
    float* x = m_phases[0].data();
    for (size_t i = 0; i < n; ++i) x[history + i] = float(in[i]);
#if TK_POLYPHASE_AVX2
    if (wide)
        up8(x, n, out.data());
    else
#endif
        up4(x, n, out.data());
    std::copy_n(x + n, history, x);
}

} // namespace Media::Audio
