#pragma once
// Media::Audio::Mixer::AudioMixer: the playout mixer of one voice pipeline. Every 10 ms mix() asks
// each source for a frame at the source's preferred rate, converts it to 48 kHz mono and adds it
// with saturation; mixAtSourceRate() mixes at the highest rate the sources prefer instead, so a
// lone 16 kHz stream reaches the caller unconverted. Sources belong to their owners, who add and remove them (any thread); mix() runs
// on the playout thread. Reference counted.
#include "Media/Audio/Frame.h"
#include "Media/Audio/Resampler.h"

#include "RefObj.h"
#include "Utils/Mutex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Media::Audio::Mixer {

class AudioMixer : public RefObj {
public:
    static constexpr int kMixRate = 48000;

    class Source {
    public:
        enum class FrameKind { Normal, Muted, Error };

        virtual ~Source() = default;
        // Fills frame with the next 10 ms, preferably at sampleRate; the frame's own format says
        // what was delivered. Called on the playout thread.
        virtual FrameKind getAudioFrame(int sampleRate, Frame& frame) = 0;
        virtual uint32_t ssrc() const = 0;
        virtual int preferredSampleRate() const = 0;
    };

    // False when the source is already added.
    bool addSource(Source* source);
    void removeSource(Source* source);
    size_t sourceCount() const;

    // One 10 ms block of every source at 48 kHz mono; silence without sources. The frame's SSRC is 0.
    void mix(Frame& out);
    // The same at the highest rate the sources prefer, raised to 8, 16, 32 or 48 kHz (48 kHz
    // without sources).
    void mixAtSourceRate(Frame& out);

private:
    void mixLocked(Frame& out, int rate) TK_REQUIRES(m_lock);

    struct Entry {
        Source* source;
        std::unique_ptr<Resampler> resampler;
    };

    mutable Utils::Mutex m_lock;
    // False, out untouched, when the source is not at the mix rate.
    bool mixOneLocked(Entry& e, Frame& out, int mixRate) TK_REQUIRES(m_lock);

    std::vector<Entry> m_sources TK_GUARDED_BY(m_lock);
};

} // namespace Media::Audio::Mixer
