#pragma once
// Media::Audio::PolyphaseResampler: mono 16-bit conversion by exactly three, 48 -> 16 kHz or
// 16 -> 48 kHz, the rates a call moves between the device and the codec. The same Kaiser-windowed
// sinc (beta 8, 144 taps at 48 kHz, cutoffs 0.895 and 0.917 of 8 kHz) and the same 1.5 ms delay as
// speexdsp's VoIP quality, in float taps over the polyphase branches, four outputs at a time (eight
// with AVX2 and FMA): a 10 ms block in about a quarter of the instructions. Keeps the filter's history between blocks; one
// thread at a time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Media::Audio {

class PolyphaseResampler {
public:
    enum class Direction { Down, Up };

    static constexpr size_t kTaps = 144;            // at 48 kHz
    static constexpr size_t kPhaseTaps = kTaps / 3; // at 16 kHz
    static constexpr size_t kMaxInput = 480;

    // Widest: eight outputs at a time where the processor has AVX2 and FMA; Four: four always.
    enum class Width { Widest, Four };

    explicit PolyphaseResampler(Direction direction, Width width = Width::Widest);

    Direction direction() const { return m_direction; }

    // Converts one block: Down takes a multiple of 24 samples and gives a third as many, Up takes a
    // multiple of 8 and gives three times as many (10 ms blocks are). out.size() must match;
    // in.size() at most kMaxInput.
    void process(std::span<const int16_t> in, std::span<int16_t> out);

private:
    static constexpr size_t kMaxPhaseInput = kMaxInput / 3;

    Direction m_direction;
    bool m_wide;
    // Down: the input split into its three phases x[3k], x[3k+1], x[3k+2], each after the kPhaseTaps
    // samples before the block. Up: phase 0 alone, the input after the kPhaseTaps - 1 before it.
    alignas(16) std::array<std::array<float, kPhaseTaps + kMaxInput>, 3> m_phases{};
};

} // namespace Media::Audio
