// The voice channel's presence watch, tones, line sounds and analog gain step.
#include "Log/Log.h"
#include "ServiceContext.h"
#include "SessionSeam.h"
#include "VoE/Channel.h"
#include "VoE/DeviceManager.h"
#include "VoE/Engine.h"
#include "VoE/FileSource.h"

#include <cstdlib>

namespace qv::VoE {

// Both timeouts are counted in ticks, and 0 turns them off. Comparing with == makes each fire
// once: with aloneTimeout 30 the 30th counted tick reports, and the 31st passes by.
void Channel::onTick()
{
    TK_DCHECK_RUN_ON(&m_engine->worker());
    if (m_settings.aloneCheck && !m_othersPresent && m_settings.aloneTimeout != 0 && !m_leftAlone) {
        if (++m_aloneTicks == m_settings.aloneTimeout) reportAlone(false);
    }
    if (m_leftAlone && m_settings.leftAloneCheck && m_settings.leftAloneTimeout != 0) {
        if (++m_leftAloneTicks == m_settings.leftAloneTimeout) reportAlone(true);
    }
    if (m_started && m_fileSource && m_fileSource->isFinished()) fileSourceEnded();
    checkAnalogLevel();
}

// Works in gain control mode 0 and carries levels both ways: a volume changed on the device goes
// to the gain control, and the level it answers may go back to the device.
void Channel::checkAnalogLevel()
{
    if (!m_processing || !m_deviceManager) return;
    if (!m_engine->getVQEConfigOnWorker().isAGCMode(0)) return;
    try {
        auto* agc = m_processing->gainControl();
        const auto volume = static_cast<int32_t>(m_deviceManager->micVolume());
        if (volume != m_micVolume) {
            m_micVolume = volume;
            LOG_EVT("Channel(id=%u): mic level was changed to %d", m_id, volume);
            agc->setStreamAnalogLevel(volume);
        }
        const int level = agc->streamAnalogLevel();
        if (std::getenv("VEXA_AGC_DEBUG")) {
            auto stats = m_processing->statistics();
            if (stats.outputRmsDbfs)
                LOG_EVT("Channel(id=%u) APM stats: {analog_level=%d, output_rms_dbfs=%d}", m_id, level,
                        *stats.outputRmsDbfs);
        }
        if (level == m_analogLevel) return;
        LOG_EVT("Channel(id=%u) got analog level %d", m_id, level);
        m_analogLevel = level;
        // The microphone is raised but not lowered. At volume 100, a level of 120 is applied, and
        // the next call reads the changed volume back; a level of 80 is just remembered.
        if (m_micVolume < level) {
            m_deviceManager->setMicVolume(static_cast<uint32_t>(level));
            LOG_EVT("Channel(id=%u) updated mic volume to %d", m_id, level);
        }
    } catch (const std::exception& e) {
        LOG_FLT("Channel(id=%u) failed to check APM levels: %s", m_id, e.what());
    }
}

void Channel::reportAlone(bool leftAlone)
{
    if (m_aloneReported) return;
    // Once per channel: a report that found no session is not tried again, of either kind.
    m_aloneReported = true;
    if (m_sessionRef.expired()) return;
    LOG_EVT("Channel(id=%u): alone report (%s)", m_id, leftAlone ? "left alone" : "nobody joined");
    if (m_aloneReport) m_aloneReport(leftAlone);
}

// Follows who is present. After startStreams(), an empty conference starts the ringing tone and
// the first arrival ends it; when the last other session goes, the channel is left alone and a
// busy tone may play. Being left alone is final here, as the first check then returns.
void Channel::evaluateSessions()
{
    if ((!m_settings.aloneCheck && !m_settings.leftAloneCheck) || m_leftAlone) return;
    auto session = m_sessionRef.lock();
    bool present = false;
    if (session) {
        for (const auto& [id, info] : SessionSeam::sessionsOf(session)) {
            if (id == m_settings.sessionId) continue;
            // A session that is both private and asd counts as present just when hasMedia(4, 1)
            // holds; other sessions count regardless.
            if (!(info.isPrivate && info.asd) || info.hasMedia(4, 1)) present = true;
        }
    }
    if (m_othersSeen && !present) {
        m_leftAlone = true;
        m_leftAloneTicks = 0;
        if (m_settings.leftAloneCheck) playBusyTone();
        return;
    }
    if (present) m_othersSeen = true;
    if (present == m_othersPresent) return;
    m_othersPresent = present;
    // Once a line sound has played, presence is still tracked, but no ringing tone starts until
    // startStreams() clears the flag.
    if (m_lineSoundPlayed) return;
    if (m_settings.aloneCheck && !present)
        playRingingTone();
    else
        removeFileSource();
}

void Channel::playRingingTone()
{
    TK_DCHECK_RUN_ON(&m_engine->worker());
    playTone("ringing_tone.wav");
}

void Channel::playBusyTone()
{
    TK_DCHECK_RUN_ON(&m_engine->worker());
    playTone("busy_tone.wav");
}

void Channel::playTone(const char* file)
{
    if (!m_started) return;
    const std::string path = ServiceContext::process().soundPath(file);
    removeFileSource();
    if (!m_mixer) return;
    m_fileSource = FileSource::create(static_cast<int32_t>(m_id), path, true);
    // The mixer gets a plain pointer while m_fileSource keeps ownership, which is why sources are
    // taken away through removeFileSource().
    m_mixer->addSource(m_fileSource.get());
}

void Channel::playLineMuteSound(bool mute)
{
    postBody([mute](Channel& c) {
        if (!c.m_started || c.m_leftAlone) return;
        const std::string path =
            ServiceContext::process().soundPath(mute ? "line_mute.wav" : "line_unmute.wav");
        c.removeFileSource();
        c.m_lineSoundPlayed = true;
        // If the user is already muted, m_lineSoundMute stays false, so the end of the sound does
        // not unmute them. A second sound during the first keeps the flag as it is.
        if (!c.m_settings.selfMute && !c.m_lineSoundMute) {
            c.m_settings.selfMute = true;
            c.m_lineSoundMute = true;
            c.evaluateSendMute(); // the own sound is not sent to the conference
        }
        if (!c.m_mixer) return;
        c.m_fileSource = FileSource::create(static_cast<int32_t>(c.m_id), path, false);
        c.m_mixer->addSource(c.m_fileSource.get());
    });
}

// True for a ringing or busy tone as well, as they share m_fileSource with the line sounds.
bool Channel::lineSoundPlaying() const
{
    return m_fileSource && !m_fileSource->isFinished();
}

void Channel::removeFileSource()
{
    if (!m_started || !m_fileSource) return;
    // Taken out of the mixer before it is freed, or the mixer would keep a dangling pointer.
    if (m_mixer) m_mixer->removeSource(m_fileSource.get());
    m_fileSource.reset();
}

void Channel::stopFileSource()
{
    TK_DCHECK_RUN_ON(&m_engine->worker());
    if (m_started && m_fileSource && m_fileSource->isFinished()) fileSourceEnded();
}

// Lifts the mute the line sound had set, frees the source and evaluates presence again, starting
// from the assumption that others are there.
void Channel::fileSourceEnded()
{
    if (m_lineSoundMute) {
        m_settings.selfMute = false;
        evaluateSendMute();
    }
    removeFileSource();
    m_lineSoundMute = false;
    m_othersPresent = true;
    evaluateSessions();
}

} // namespace qv::VoE
