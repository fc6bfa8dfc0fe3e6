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

// One device check: its channel and the agent that turns its reports into the callbacks.
struct VoEPort::Check : qv::AudioEngine::Agent {
    void onActiveSpeaker(uint32_t, uint32_t) override {}
    void onAudioLevels(int32_t, int32_t) override {}
    void onVolumes(int32_t, int32_t) override {}
    void onNoiseSuppressionFeedback(bool, bool) override {}
    void onPlayoutCheckLevel(const std::string&, int32_t value, bool finished) override
    {
        if (finished) {
            if (ended) ended();
        } else if (level) {
            level(static_cast<uint32_t>(value < 0 ? 0 : value));
        }
    }
    void onRecordingCheckLevel(const std::string&, int32_t value) override
    {
        if (level) level(static_cast<uint32_t>(value < 0 ? 0 : value));
    }

    std::shared_ptr<qv::AudioCheckChannel> channel;
    Level level;
    Ended ended;
};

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

std::shared_ptr<VoEPort::Check> VoEPort::start(const std::string& deviceId, bool playout, Level level, Ended ended)
{
    ASIO::EventLoop* loop = qv::VoIPService::instance().getIOService();
    if (!loop || !qv::VoE::Engine::instance()) return nullptr;
    auto check = std::make_shared<Check>();
    check->level = std::move(level);
    check->ended = std::move(ended);
    check->channel = std::make_shared<qv::AudioCheckChannel>(loop->ioContext());
    check->channel->setListener(check.get());
    if (playout)
        check->channel->checkPlayout(deviceId);
    else
        check->channel->checkRecording(deviceId);
    return check;
}

void VoEPort::selectRecordingDevice(const std::string& deviceId, bool followsDefault)
{
    qv::VoE::Engine* engine = qv::VoE::Engine::instance();
    if (engine && qv::VoE::Engine::isAvailable()) engine->setRecordingDevice(deviceId, true, followsDefault);
}

void VoEPort::selectPlayoutDevice(const std::string& deviceId, bool followsDefault)
{
    qv::VoE::Engine* engine = qv::VoE::Engine::instance();
    if (engine && qv::VoE::Engine::isAvailable()) engine->setPlayoutDevice(deviceId, true, followsDefault);
}

void VoEPort::startMicCheck(const std::string& deviceId, Level level)
{
    stopMicCheck();
    m_mic = start(deviceId, false, std::move(level), nullptr);
}

void VoEPort::stopMicCheck()
{
    if (!m_mic) return;
    m_mic->channel->stop();
    m_mic->channel->setListener(nullptr);
    m_mic.reset();
}

void VoEPort::startPlayoutCheck(const std::string& deviceId, const std::string&, Level level, Ended ended)
{
    stopPlayoutCheck();
    m_playout = start(deviceId, true, std::move(level), std::move(ended));
}

void VoEPort::stopPlayoutCheck()
{
    if (!m_playout) return;
    m_playout->channel->stop();
    m_playout->channel->setListener(nullptr);
    m_playout.reset();
}

uint32_t VoEPort::playFile(const std::string& file, bool loop, float volume)
{
    if (!qv::VoE::Engine::instance()) return 0;
    MediaSettings* settings = MediaSettings::instance();
    const std::string device = settings ? settings->effectiveAudioOutDevice() : std::string();
    const int32_t id = qv::VoE::playFile(device, file, loop, volume, false);
    return id > 0 ? static_cast<uint32_t>(id) : 0;
}

void VoEPort::stopPlayer(uint32_t playerId)
{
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
