#include "TKE/Conf/APClient.h"

#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/MediaSettings.h"

namespace TKE::Conf {

namespace {
VoicePort* voice()
{
    return CallEnv::get().voice;
}

std::string effectiveIn(const std::string& id)
{
    MediaSettings* ms = MediaSettings::instance();
    return ms ? ms->effectiveAudioInDevice(id) : id;
}

std::string effectiveOut(const std::string& id)
{
    MediaSettings* ms = MediaSettings::instance();
    return ms ? ms->effectiveAudioOutDevice(id) : id;
}
} // namespace

void APClient::start()
{
    MediaSettings* ms = MediaSettings::instance();
    m_inDevice = ms ? ms->effectiveAudioInDevice() : std::string();
    m_outDevice = ms ? ms->effectiveAudioOutDevice() : std::string();
    startMicCheck();
}

void APClient::startMicCheck()
{
    VoicePort* v = voice();
    if (!v) return;
    std::shared_ptr<Levels> levels = m_levels;
    v->startMicCheck(m_inDevice, [levels](uint32_t level) { levels->mic.store(scale(level)); });
}

void APClient::stop()
{
    VoicePort* v = voice();
    if (!v) return;
    v->stopMicCheck();
    if (m_playing) v->stopPlayoutCheck();
    m_playing = false;
}

void APClient::openInDevice(const std::string& id)
{
    m_inDevice = effectiveIn(id);
    if (VoicePort* v = voice()) v->stopMicCheck();
    startMicCheck();
}

void APClient::openOutDevice(const std::string& id)
{
    m_outDevice = effectiveOut(id);
}

void APClient::testOutDevice(const std::string& id)
{
    VoicePort* v = voice();
    if (!v) return;
    if (m_playing) v->stopPlayoutCheck();
    m_outDevice = effectiveOut(id);
    m_playing = true;
    std::shared_ptr<Levels> levels = m_levels;
    v->startPlayoutCheck(
        m_outDevice, "welcome.wav", [levels](uint32_t level) { levels->speaker.store(scale(level)); },
        [levels] { levels->speaker.store(0); });
}

} // namespace TKE::Conf
