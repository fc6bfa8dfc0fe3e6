#pragma once
// Media::Audio::Mixer::WavFileSource: a mixer source that plays a WAV file in 10 ms frames at the
// file's rate (converted when asked for another), once or looping. A file that cannot be opened
// or whose header is refused gives muted frames and counts as finished. getAudioFrame() runs on
// the playout thread; finished() on any thread.
#include "Media/Audio/Mixer/AudioMixer.h"
#include "Media/Audio/Mixer/WavReader.h"

#include <atomic>
#include <string>

namespace Media::Audio::Mixer {

class WavFileSource final : public AudioMixer::Source {
public:
    enum class Loop { No, Yes };

    WavFileSource(const std::string& path, Loop loop);

    bool opened() const { return m_opened; }
    // True once a non-looping file has played to its end (or could not be opened).
    bool finished() const { return m_finished; }

    FrameKind getAudioFrame(int sampleRate, Frame& frame) override;
    uint32_t ssrc() const override { return 0; }
    int preferredSampleRate() const override;

private:
    WavReader m_reader;
    Loop m_loop;
    bool m_opened = false;
    std::atomic<bool> m_finished{false};
    Resampler m_resampler;
};

} // namespace Media::Audio::Mixer
