#include "Media/Audio/Mixer/WavFileSource.h"

#include "Media/Audio/TraceLog.h"

#include <algorithm>

namespace Media::Audio::Mixer {

WavFileSource::WavFileSource(const std::string& path, Loop loop) : m_loop(loop)
{
    m_opened = m_reader.open(path);
    if (!m_opened) {
        TraceLog::print(TraceSeverity::Warning, "WavFileSource: cannot play %s", path.c_str());
        m_finished = true;
    }
}

int WavFileSource::preferredSampleRate() const
{
    return m_opened ? m_reader.sampleRate() : AudioMixer::kMixRate;
}

AudioMixer::Source::FrameKind WavFileSource::getAudioFrame(int sampleRate, Frame& frame)
{
    if (!m_opened || m_finished) {
        static_cast<void>(frame.reset(Frame::validFormat(sampleRate, 1) ? sampleRate : AudioMixer::kMixRate, 1));
        return FrameKind::Muted;
    }
    Frame block;
    static_cast<void>(block.reset(m_reader.sampleRate(), m_reader.channels()));
    const size_t got = m_reader.readSamples(block.samples());
    if (got == 0) {
        // The block that meets the end is muted; a looping file starts again with the next one.
        if (m_loop == Loop::Yes)
            m_reader.rewind();
        else
            m_finished = true;
        static_cast<void>(frame.reset(Frame::validFormat(sampleRate, 1) ? sampleRate : m_reader.sampleRate(), 1));
        return FrameKind::Muted;
    }
    // A short last block is padded with silence (reset() zeroed it).
    if (!Frame::validFormat(sampleRate, m_reader.channels())) sampleRate = m_reader.sampleRate();
    if (!frame.reset(sampleRate, m_reader.channels()) || !m_resampler.convert(block, frame)) return FrameKind::Error;
    return FrameKind::Normal;
}

} // namespace Media::Audio::Mixer
