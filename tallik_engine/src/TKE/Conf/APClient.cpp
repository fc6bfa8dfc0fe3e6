#include "TKE/Conf/APClient.h"

#include "Log/Log.h"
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
    const MSBridge::State selected = ms ? ms->snapshot() : MSBridge::State();
    selectIn(selected.audioInId);
    startMicCheck();
    openOutDevice(selected.audioOutId);
}

void APClient::selectIn(const std::string& id)
{
    m_inDevice = effectiveIn(id);
    LOG_DBG("TKE::  openInDevice [%s] %s", id.c_str(), m_inDevice.c_str());
    if (VoicePort* v = voice()) v->selectRecordingDevice(m_inDevice, id.empty());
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
    m_levels->speakerTest.fetch_add(1);
}

void APClient::openInDevice(const std::string& id)
{
    selectIn(id);
    if (VoicePort* v = voice()) v->stopMicCheck();
    startMicCheck();
}

void APClient::openOutDevice(const std::string& id)
{
    m_outDevice = effectiveOut(id);
    LOG_DBG("TKE::  openOutDevice [%s] %s", id.c_str(), m_outDevice.c_str());
    if (VoicePort* v = voice()) v->selectPlayoutDevice(m_outDevice, id.empty());
}

void APClient::testOutDevice(const std::string& id)
{
    VoicePort* v = voice();
    if (!v) return;
    if (m_playing) v->stopPlayoutCheck();
    m_outDevice = effectiveOut(id);
    LOG_EVT("TKE:: test audio playback device [%s] %s", id.c_str(), m_outDevice.c_str());
    m_playing = true;
    std::shared_ptr<Levels> levels = m_levels;
    const uint32_t test = levels->speakerTest.fetch_add(1) + 1;
    v->startPlayoutCheck(
        m_outDevice, "welcome.wav",
        [levels, test](uint32_t level) {
            if (levels->speakerTest.load() == test) levels->speaker.store(scale(level));
        },
        [levels, test] {
            if (levels->speakerTest.load() == test) levels->speaker.store(0);
        });
}

} // namespace TKE::Conf
