#include "TKE/Conf/APClient.h"

#include "Log/Log.h"
#include "TKE/AudioPreview.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/MediaSettings.h"
#include "VoE/AudioCheckChannel.h"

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

// Takes the agent off a channel, then stops it.
void detachAndStop(const std::shared_ptr<qv::AudioCheckChannel>& channel)
{
    if (!channel) return;
    channel->setListener(nullptr);
    if (VoicePort* v = voice()) v->stopCheck(*channel);
}
} // namespace

APClient::Agent::Agent(AudioPreview* preview) : m_preview(preview) {}

APClient::Agent::~Agent() = default;

void APClient::Agent::onPlayoutCheckLevel(const std::string&, int32_t level, bool finished)
{
    m_preview->m_speakerLevel.exchange(finished ? 0u : scale(level));
}

void APClient::Agent::onRecordingCheckLevel(const std::string&, int32_t level)
{
    m_preview->m_micLevel.exchange(scale(level));
}

APClient::APClient(AudioPreview* preview) : agent(std::make_unique<Agent>(preview))
{
    if (VoicePort* v = voice()) recordingCheck = v->createCheckChannel();
}

APClient::~APClient()
{
    // The channels may outlive the client (a report in flight holds them): they lose the agent first.
    if (recordingCheck) recordingCheck->setListener(nullptr);
    if (playoutCheck) playoutCheck->setListener(nullptr);
    agent.reset();
}

void APClient::start()
{
    if (recordingCheck) recordingCheck->setListener(agent.get());
    MediaSettings* ms = MediaSettings::instance();
    const MSBridge::State selected = ms ? ms->snapshot() : MSBridge::State();
    openInDevice(selected.audioInId);
    openOutDevice(selected.audioOutId);
}

void APClient::stop()
{
    detachAndStop(recordingCheck);
    detachAndStop(playoutCheck);
}

void APClient::openInDevice(const std::string& id)
{
    const std::string device = effectiveIn(id);
    LOG_DBG("TKE::  openInDevice [%s] %s", id.c_str(), device.c_str());
    VoicePort* v = voice();
    if (!v) return;
    v->selectRecordingDevice(device, id.empty());
    if (recordingCheck) v->checkRecording(*recordingCheck, device);
}

void APClient::openOutDevice(const std::string& id)
{
    const std::string device = effectiveOut(id);
    LOG_DBG("TKE::  openOutDevice [%s] %s", id.c_str(), device.c_str());
    if (VoicePort* v = voice()) v->selectPlayoutDevice(device, id.empty());
}

void APClient::testOutDevice(const std::string& id)
{
    detachAndStop(playoutCheck);
    const std::string device = effectiveOut(id);
    LOG_EVT("TKE:: test audio playback device [%s] %s", id.c_str(), device.c_str());
    VoicePort* v = voice();
    playoutCheck = v ? v->createCheckChannel() : nullptr;
    if (!playoutCheck) return;
    playoutCheck->setListener(agent.get());
    v->checkPlayout(*playoutCheck, device);
}

} // namespace TKE::Conf
