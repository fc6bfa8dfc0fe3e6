#pragma once
// Media::Audio::PolyphaseResampler: mono 16-bit conversion by exactly three, 48 -> 16 kHz or
// 16 -> 48 kHz, the rates a call moves between the device and the codec. The same Kaiser-windowed
// sinc (beta 8, 144 taps at 48 kHz, cutoffs 0.895 and 0.917 of 8 kHz) and the same 1.5 ms delay as
// speexdsp's VoIP quality, in float taps over four-wide multiply-adds straight on the polyphase
// branches: a 10 ms block in about a third of the instructions. Keeps the filter's history between
// blocks; one thread at a time.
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

    explicit PolyphaseResampler(Direction direction);

    Direction direction() const { return m_direction; }

    // Converts one block: Down takes a multiple of 3 samples and gives a third as many, Up gives
    // three times as many. out.size() must match; in.size() at most kMaxInput.
    void process(std::span<const int16_t> in, std::span<int16_t> out);

private:
    static constexpr size_t kHistory = kTaps - 1;

    Direction m_direction;
    size_t m_historyLength; // input samples the filter reaches back over
    // History, then the block being converted.
    alignas(16) std::array<float, kHistory + kMaxInput> m_buffer{};
};

} // namespace Media::Audio
