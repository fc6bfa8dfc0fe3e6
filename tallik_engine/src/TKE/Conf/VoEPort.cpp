/*
 * Forwards device, volume, check and playback requests to the voice engine and, for cameras, to
 * the video engine. The engine pointer is fetched anew in each call that needs it and is not
 * stored, so a missing engine yields an empty list, a null channel, a 0 or no action.
 */
#include "TKE/Conf/VoEPort.h"

#include "Log/Log.h"
#include "TKE/Conf/MediaSettings.h"
#include "ViE/Engine.h"
#include "VoE/AudioCheckChannel.h"
#include "VoE/Engine.h"
#include "VoIPService.h"

namespace TKE::Conf {

namespace {
std::vector<DeviceEntry> entries(const qv::VoE::Devices& devices)
{
    std::vector<DeviceEntry> out;
    out.reserve(devices.size());
    for (const qv::VoE::Device& d : devices) out.push_back(DeviceEntry{d.guid, d.name});
    return out;
}
} // namespace

VoEPort::VoEPort() = default;

VoEPort::~VoEPort() = default;

std::vector<DeviceEntry> VoEPort::recordingDevices()
{
    qv::VoE::Engine* engine = qv::VoE::Engine::instance();
    return engine ? entries(engine->getRecordingDevices()) : std::vector<DeviceEntry>();
}

std::vector<DeviceEntry> VoEPort::playoutDevices()
{
    qv::VoE::Engine* engine = qv::VoE::Engine::instance();
    return engine ? entries(engine->getPlayoutDevices()) : std::vector<DeviceEntry>();
}

void VoEPort::setMicVolume(uint32_t volume)
{
    if (qv::VoE::Engine* engine = qv::VoE::Engine::instance()) engine->setMicVolume(volume);
}

void VoEPort::setSpeakerVolume(uint32_t volume)
{
    if (qv::VoE::Engine* engine = qv::VoE::Engine::instance()) engine->setSpeakerVolume(volume);
}

// The channel is built on the service's loop, so without a loop or a voice engine the caller gets
// null. It must test for that before the check methods, as they take a reference.
std::shared_ptr<qv::AudioCheckChannel> VoEPort::createCheckChannel()
{
    ASIO::EventLoop* loop = qv::VoIPService::instance().getIOService();
    if (!loop || !qv::VoE::Engine::instance()) return nullptr;
    return std::make_shared<qv::AudioCheckChannel>(loop->ioContext());
}

void VoEPort::checkRecording(qv::AudioCheckChannel& channel, const std::string& deviceId)
{
    channel.checkRecording(deviceId);
}

void VoEPort::checkPlayout(qv::AudioCheckChannel& channel, const std::string& deviceId)
{
    channel.checkPlayout(deviceId);
}

void VoEPort::stopCheck(qv::AudioCheckChannel& channel)
{
    channel.stop();
}

void VoEPort::selectRecordingDevice(const std::string& deviceId, bool followsDefault)
{
    qv::VoE::Engine* engine = qv::VoE::Engine::instance();
    // An existing engine is not enough: while isAvailable is false the choice is dropped here and
    // not kept for later.
    if (engine && qv::VoE::Engine::isAvailable()) engine->setRecordingDevice(deviceId, true, followsDefault);
}

void VoEPort::selectPlayoutDevice(const std::string& deviceId, bool followsDefault)
{
    qv::VoE::Engine* engine = qv::VoE::Engine::instance();
    if (engine && qv::VoE::Engine::isAvailable()) engine->setPlayoutDevice(deviceId, true, followsDefault);
}

uint32_t VoEPort::playFile(const std::string& file, bool loop, float volume)
{
    if (!qv::VoE::Engine::instance()) return 0;
    MediaSettings* settings = MediaSettings::instance();
    const std::string device = settings ? settings->effectiveAudioOutDevice() : std::string();
    const int32_t id = qv::VoE::playFile(device, file, loop, volume, false);
    // Ids above 0 pass through and the rest become 0, the value for no player. So 7 stays 7 and -1
    // gives 0; a plain cast would turn -1 into 4294967295, which stopPlayer would take for a
    // player.
    return id > 0 ? static_cast<uint32_t>(id) : 0;
}

void VoEPort::stopPlayer(uint32_t playerId)
{
    // A failed playFile gives 0, so its result can be passed here without a test.
    if (playerId) qv::VoE::stopPlayer(static_cast<int32_t>(playerId));
}

std::vector<DeviceEntry> VoEPort::videoDevices()
{
    std::vector<DeviceEntry> out;
    if (qv::ViE::Engine* engine = qv::ViE::Engine::instance())
        for (const qv::ViE::Device& d : engine->devices()) out.push_back({d.uniqueId(), d.name()});
    return out;
}

} // namespace TKE::Conf
