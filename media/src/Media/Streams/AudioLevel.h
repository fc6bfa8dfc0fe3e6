#pragma once
// Media::Streams::AudioLevel: the peak magnitude of the last ~100 ms of audio, 0..32767, as stream
// statistics report it. Updated every ten 10 ms frames.

#include <cstddef>
#include <cstdint>

namespace Media::Streams {

class AudioLevel {
public:
    void Update(const int16_t* pcm, size_t samples);
    int Level() const { return m_level; }

private:
    int m_peak = 0;
    int m_frames = 0;
    int m_level = 0;
};

} // namespace Media::Streams
