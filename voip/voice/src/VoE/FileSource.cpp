#include "VoE/FileSource.h"

#include "Log/Log.h"
#include "VoE/Engine.h"

#include <algorithm>
#include <vector>

namespace qv::VoE {

std::shared_ptr<FileSource> FileSource::create(int32_t id, const std::string& path, bool loop)
{
    return std::make_shared<FileSource>(id, path, loop);
}

FileSource::FileSource(int32_t id, std::string path, bool loop) : m_id(id), m_path(std::move(path)), m_loop(loop)
{
    open();
}

void FileSource::open()
{
    m_reader = std::make_unique<Media::Audio::Mixer::WavReader>();
    if (!m_reader->open(m_path)) {
        LOG_FLT("FileSource(%p) can't open file(%s)", static_cast<void*>(this), m_path.c_str());
        m_reader.reset();
    }
    m_fileRate = m_reader ? m_reader->sampleRate() : 0;
    m_channels = m_reader ? m_reader->channels() : 0;
    m_samplesPer10ms = m_fileRate / 100;
    m_finished = false;
    m_resampler.reset();
    m_resamplerRate = -1;
}

Media::Audio::Mixer::AudioMixer::Source::FrameKind FileSource::muted(Media::Audio::Frame& frame, int sampleRate)
{
    if (!frame.reset(sampleRate, 1)) (void)frame.reset(16000, 1);
    Utils::MutexLock guard(m_lock);
    m_level = Media::Streams::AudioLevel();
    return FrameKind::Muted;
}

void FileSource::reachedEnd()
{
    if (m_finished.exchange(true)) return;
    if (m_loop) {
        if (m_reader) open(); // the next call reads from the beginning
        return;
    }
    auto self = shared_from_this();
    if (m_endReport) {
        m_endReport(m_id, self);
    } else if (auto engine = Engine::sharedInstance()) {
        engine->stopFileSource(static_cast<uint32_t>(m_id), self);
    }
}

Media::Audio::Mixer::AudioMixer::Source::FrameKind FileSource::getAudioFrame(int rate, Media::Audio::Frame& frame)
{
    if (!m_reader) {
        reachedEnd();
        return muted(frame, rate);
    }
    if (rate == m_fileRate) {
        m_resampler.reset();
        m_resamplerRate = -1;
    } else if (rate != m_resamplerRate) {
        auto resampler = std::make_unique<WebRTCResampler>();
        const auto inRate = static_cast<uint32_t>(m_fileRate), inChannels = static_cast<uint32_t>(m_channels);
        const auto outRate = static_cast<uint32_t>(rate);
        if (auto ready = resampler->init(inRate, inChannels, outRate, 1); !ready) {
            LOG_FLT("FileSource(%p) can't play file(%s): %s", static_cast<void*>(this), m_path.c_str(),
                    WebRTCResampler::failureText(ready.error(), inRate, inChannels, outRate, 1).c_str());
            m_reader.reset();
            reachedEnd();
            return muted(frame, rate);
        }
        m_resampler = std::move(resampler);
        m_resamplerRate = rate;
    }
    std::vector<int16_t> samples(size_t(m_samplesPer10ms) * m_channels, 0);
    const size_t n = m_reader->readSamples(samples);
    if (n == 0) {
        reachedEnd();
        return muted(frame, rate);
    }
    if (m_resampler) {
        m_resampler->write(samples.data(), m_samplesPer10ms);
        if (!m_resampler->process() || !frame.reset(rate, 1)) return muted(frame, rate);
        std::copy_n(m_resampler->data(), frame.sampleCount(), frame.samples().begin());
    } else {
        if (!frame.reset(m_fileRate, m_channels)) return muted(frame, rate);
        std::copy_n(samples.begin(), frame.sampleCount(), frame.samples().begin());
    }
    Utils::MutexLock guard(m_lock);
    m_level.Update(frame.samples().data(), frame.sampleCount());
    return FrameKind::Normal;
}

int16_t FileSource::getLevel() const
{
    Utils::MutexLock guard(m_lock);
    return static_cast<int16_t>(m_level.Level());
}

} // namespace qv::VoE
