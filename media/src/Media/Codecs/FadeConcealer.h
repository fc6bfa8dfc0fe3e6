#pragma once
// Media::Codecs::FadeConcealer: loss concealment by repeating the last good 10 ms with a falling
// gain; silent after 60 ms of loss. The first good frame after a loss is cross-faded from the
// concealment's level.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Codecs {

class FadeConcealer {
public:
    explicit FadeConcealer(size_t frameSamples);

    // Remembers decoded audio (appended to out at from) and smooths the return after a loss.
    void Good(std::vector<int16_t>& out, size_t from);
    void Conceal(size_t samples, std::vector<int16_t>& out);

private:
    int32_t next(); // the concealment's next sample
    size_t m_frameSamples;
    std::vector<int16_t> m_last;
    size_t m_position = 0;
    size_t m_concealed = 0; // samples concealed since the last good audio
};

} // namespace Media::Codecs
