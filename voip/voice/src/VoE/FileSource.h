#pragma once
// qv::VoE::FileSource: a mixer source that plays a WAV file in 10 ms frames, through a
// WebRTCResampler while the mixer asks for a rate other than the file's, meters its level and
// loops or, at its end, reports once to the voice engine with its owner's id (a channel's id, 0
// for a player). A file that cannot be opened or resampled gives muted frames and ends. Frames on
// the playout thread; getLevel and isFinished on any thread.
#include "VoE/WebRTCResampler.h"

#include "Media/Audio/Mixer/AudioMixer.h"
#include "Media/Audio/Mixer/WavReader.h"
#include "Media/Streams/AudioLevel.h"
#include "Utils/Mutex.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace qv::VoE {

class FileSource final : public Media::Audio::Mixer::AudioMixer::Source,
                         public std::enable_shared_from_this<FileSource> {
public:
    // Where a non-looping source reports its end; the voice engine's by default.
    using EndReport = std::function<void(int32_t id, std::shared_ptr<FileSource> source)>;

    static std::shared_ptr<FileSource> create(int32_t id, const std::string& path, bool loop);
    FileSource(int32_t id, std::string path, bool loop);

    void open();
    FrameKind getAudioFrame(int sampleRate, Media::Audio::Frame& frame) override;
    uint32_t ssrc() const override { return 0; }
    int preferredSampleRate() const override { return m_fileRate > 0 ? m_fileRate : 16000; }
    int16_t getLevel() const;
    bool isFinished() const { return !m_loop && m_finished.load(); }
    bool hasResampler() const { return m_resampler != nullptr; }
    void setEndReport(EndReport report) { m_endReport = std::move(report); }

private:
    FrameKind muted(Media::Audio::Frame& frame, int sampleRate);
    void reachedEnd();

    const int32_t m_id;
    const std::string m_path;
    const bool m_loop;
    mutable Utils::Mutex m_lock;
    Media::Streams::AudioLevel m_level TK_GUARDED_BY(m_lock); // written on the playout thread, read by getLevel
    std::unique_ptr<Media::Audio::Mixer::WavReader> m_reader;
    int m_fileRate = 0;
    int m_samplesPer10ms = 0;
    int m_channels = 0;
    std::atomic<bool> m_finished{false};
    std::unique_ptr<WebRTCResampler> m_resampler;
    int m_resamplerRate = -1;
    EndReport m_endReport;
};

} // namespace qv::VoE
