/*
 * Wraps one device module: a factory supplies it, the constructor initialises it and reads both
 * device lists, and the destructor shuts it down. readList fills two parallel vectors per
 * direction, the entries and the module's own index of each, and select relies on that pairing to
 * turn a guid into the number the module expects. The public device setters differ only in the
 * variant they pass to select. Without a module the lists stay empty, selections fail and volumes
 * read as 0.
 */
#include "VoE/DeviceManager.h"

#include "Log/Log.h"
#include "Media/Audio/Devices/AudioDeviceModuleFactory.h"

#include "Utils/Mutex.h"

namespace qv::VoE {

namespace {

Utils::Mutex g_factoryLock;
DeviceManager::ModuleFactory g_factory TK_GUARDED_BY(g_factoryLock);

DeviceManager::Module makeModule()
{
    // The factory is copied under the lock and called after its release, so one that is slow or
    // calls setModuleFactory itself does not block on g_factoryLock.
    DeviceManager::ModuleFactory factory;
    {
        Utils::MutexLock guard(g_factoryLock);
        factory = g_factory;
    }
    return factory ? factory() : Media::Audio::Devices::AudioDeviceModuleFactory::create();
}

// The index is a Variant cast to int, so this table has to keep the order of that enum.
const char* word(int variant)
{
    static const char* const words[] = {"speaker", "microphone", "playout", "record"};
    return words[variant];
}

} // namespace

void DeviceManager::setModuleFactory(ModuleFactory factory)
{
    Utils::MutexLock guard(g_factoryLock);
    g_factory = std::move(factory);
}

DeviceManager::DeviceManager() : DeviceManager(makeModule()) {}

DeviceManager::DeviceManager(Module module) : m_module(std::move(module))
{
    // A missing or failed module is only logged; the object still comes into being, and readList
    // copes with a null module.
    if (!m_module) {
        LOG_FLT("Failed to create AudioDeviceModule");
    } else if (m_module->init() != 0) {
        LOG_FLT("AudioDeviceModule initialization error");
    }
    readList(true);
    readList(false);
}

DeviceManager::~DeviceManager()
{
    // Only an initialised module is torn down. Both streams stop before the callback is
    // unregistered, and terminate comes last.
    if (!m_module || !m_module->initialized()) return;
    m_module->stopRecording();
    m_module->stopPlayout();
    m_module->registerAudioCallback(nullptr);
    m_module->terminate();
}

// Puts the system default first and keeps the rest in module order. With devices A, B, C and
// default C the list becomes C, A, B and the indexes 2, 0, 1.
void DeviceManager::readList(bool playout)
{
    Devices& list = playout ? m_playout : m_recording;
    std::vector<int32_t>& indexes = playout ? m_playoutIndexes : m_recordingIndexes;
    list.clear();
    indexes.clear();
    if (!m_module) return;
    auto name = [&](uint16_t i, Device& d) {
        return playout ? m_module->playoutDeviceName(i, d.name, d.guid)
                       : m_module->recordingDeviceName(i, d.name, d.guid);
    };
    const int n = playout ? m_module->playoutDevices() : m_module->recordingDevices();
    // A negative count is treated as no devices; converted to a vector size it would be huge.
    std::vector<Device> all(n > 0 ? n : 0);
    int defaultIndex = -1;
    if (n > 0) {
        Device def;
        name(Media::Audio::Devices::AudioDeviceModule::kDefaultDevice, def);
        for (int i = 0; i < n; ++i) {
            name(static_cast<uint16_t>(i), all[i]);
            // The first entry whose guid equals the default's wins; if the default has no guid,
            // nothing moves to the front.
            if (defaultIndex < 0 && !def.guid.empty() && all[i].guid == def.guid) defaultIndex = i;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (i == defaultIndex) {
            list.insert(list.begin(), all[i]);
            indexes.insert(indexes.begin(), i);
        } else {
            list.push_back(all[i]);
            indexes.push_back(i);
        }
    }
}

void DeviceManager::refresh()
{
    LOG_EVT("Refreshing ADM devices list");
    if (!m_module) return;
    m_module->refreshDevices();
    readList(true);
    readList(false);
    // The selections are cleared along with the old lists, so the current devices are blank until
    // the next successful select.
    m_currentPlayout = {};
    m_currentRecording = {};
}

// The result tells whether the guid was found: errors the module returns afterwards are logged and
// still give true.
bool DeviceManager::select(Variant variant, const std::string& guid, bool restart)
{
    if (!m_module) return false;
    const int v = static_cast<int>(variant);
    const bool playout = variant == Variant::Speaker || variant == Variant::Playout;
    const Devices& list = playout ? m_playout : m_recording;
    const std::vector<int32_t>& indexes = playout ? m_playoutIndexes : m_recordingIndexes;
    size_t k = 0;
    while (k < list.size() && list[k].guid != guid) ++k;
    if (k == list.size() || indexes[k] < 0) {
        LOG_FLT("Failed to set %s device(guid=%s): not found", word(v), guid.c_str());
        return false;
    }
    Device& current = playout ? m_currentPlayout : m_currentRecording;
    current = list[k];
    LOG_EVT("Set %s device to name=%s, guid=%s", word(v), current.name.c_str(), current.guid.c_str());
    if (current.empty()) return true;
    // A list position is not the module's index, because the default was moved: with C, A, B
    // listed, position 0 maps to index 2.
    const auto index = static_cast<uint16_t>(indexes[k]);
    auto check = [&](int32_t code, const char* what) {
        if (code != 0) LOG_FLT("%s (code=%d)", what, code);
    };
    auto checkSet = [&](int32_t code) {
        if (code != 0) LOG_FLT("Failed to set %s device with idx=%u (code=%d)", word(v), index, code);
    };
    switch (variant) {
    case Variant::Speaker:
        checkSet(m_module->setPlayoutDevice(index));
        check(m_module->initSpeaker(), "Failed to init speaker");
        break;
    case Variant::Microphone:
        checkSet(m_module->setRecordingDevice(index));
        check(m_module->initMicrophone(), "Failed to init microphone");
        break;
    case Variant::Playout:
        // The stream is stopped before its device changes and then initialised again; without
        // restart it is left initialised but not started.
        m_module->stopPlayout();
        checkSet(m_module->setPlayoutDevice(index));
        check(m_module->initPlayout(), "Failed to init playout");
        if (restart) check(m_module->startPlayout(), "Failed to start playout");
        break;
    case Variant::Record:
        m_module->stopRecording();
        checkSet(m_module->setRecordingDevice(index));
        check(m_module->initRecording(), "Failed to init recording");
        if (restart) check(m_module->startRecording(), "Failed to start recording");
        break;
    }
    return true;
}

bool DeviceManager::setSpeakerDevice(const std::string& guid)
{
    return select(Variant::Speaker, guid, false);
}

bool DeviceManager::setMicrophoneDevice(const std::string& guid)
{
    return select(Variant::Microphone, guid, false);
}

bool DeviceManager::setPlayoutDevice(const std::string& guid, bool restart)
{
    return select(Variant::Playout, guid, restart);
}

bool DeviceManager::setRecordingDevice(const std::string& guid, bool restart)
{
    return select(Variant::Record, guid, restart);
}

// Adding 127, half of 255 rounded down, rounds to the nearest step: 128 with max 100 gives 12927 /
// 255 = 50. The product is 32-bit, so for a value of 255 max has to stay below about 16.8 million.
uint32_t DeviceManager::toDevice(uint32_t value, uint32_t max)
{
    return (value * max + 127) / 255;
}

uint32_t DeviceManager::fromDevice(uint32_t value, uint32_t max)
{
    // A zero max is answered before it can reach the division.
    if (max == 0) return 0;
    return value >= max ? 255 : (value * 255 + 127) / max;
}

uint32_t DeviceManager::readVolume(bool speaker) const
{
    if (!m_module) return 0;
    // Volume needs an initialised speaker or microphone, which the Speaker and Microphone variants
    // of select request; until then the result is 0.
    if (!(speaker ? m_module->speakerIsInitialized() : m_module->microphoneIsInitialized())) return 0;
    uint32_t max = 0;
    if ((speaker ? m_module->maxSpeakerVolume(max) : m_module->maxMicrophoneVolume(max)) != 0 || max == 0) {
        LOG_FLT("Failed to get %s device max volume", speaker ? "playout" : "record");
        return 0;
    }
    uint32_t value = 0;
    if ((speaker ? m_module->speakerVolume(value) : m_module->microphoneVolume(value)) != 0) value = 0;
    return fromDevice(value, max);
}

void DeviceManager::writeVolume(bool speaker, uint32_t volume)
{
    if (!m_module) return;
    if (!(speaker ? m_module->speakerIsInitialized() : m_module->microphoneIsInitialized())) return;
    uint32_t max = 0;
    if ((speaker ? m_module->maxSpeakerVolume(max) : m_module->maxMicrophoneVolume(max)) != 0 || max == 0) {
        LOG_FLT("Failed to get %s device max volume", speaker ? "playout" : "record");
        return;
    }
    // toDevice does not clamp, so the caller keeps volume within 0..255.
    uint32_t value = toDevice(volume, max);
    if ((speaker ? m_module->setSpeakerVolume(value) : m_module->setMicrophoneVolume(value)) != 0)
        LOG_WRN(speaker ? "Failed to set speaker volume" : "Failed to set microphone volume");
}

uint32_t DeviceManager::speakerVolume() const
{
    return readVolume(true);
}

uint32_t DeviceManager::micVolume() const
{
    return readVolume(false);
}

void DeviceManager::setSpeakerVolume(uint32_t volume)
{
    writeVolume(true, volume);
}

void DeviceManager::setMicVolume(uint32_t volume)
{
    writeVolume(false, volume);
}

} // namespace qv::VoE
