// Volumes and hot-plug of the ALSA device module over a scripted mixer and PCM list: which mixer
// and element a PCM's volume goes through, the scale, refusals, and an observer told once per
// change of the lists.
#include "Media/Audio/Devices/AlsaAudioDeviceModule.h"
#include "Media/Audio/Devices/AlsaMixer.h"
#include "Media/Audio/Devices/DeviceChangeObserver.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

using namespace Media::Audio::Devices;

// Stands in for the mixer hardware: a test fills the map, the module reads and writes volumes
// through the interface, and the test then looks at the stored values. The inner list is a vector,
// not a map, because element order matters when no preferred name is found.
class ScriptedMixer final : public AlsaMixerIo {
public:
    struct Element {
        Range range;
        long value = 0;
    };
    // device, playback, name (in the mixer's order)
    std::map<std::pair<std::string, bool>, std::vector<std::pair<std::string, Element>>> mixers;
    // Makes setVolume fail even for an element that exists, leaving its value as it was.
    bool refuseSet = false;
    std::vector<std::string> asked; // devices asked for

    std::vector<std::string> elements(const std::string& device, bool playback) override
    {
        std::lock_guard lock(m);
        asked.push_back(device);
        std::vector<std::string> out;
        // Indexing the map creates an empty list for an unknown device or direction, so such a
        // mixer simply has no elements.
        for (const auto& [name, e] : mixers[{device, playback}]) out.push_back(name);
        return out;
    }
    std::optional<Range> range(const std::string& device, const std::string& element, bool playback) override
    {
        std::lock_guard lock(m);
        Element* e = find(device, element, playback);
        return e ? std::optional<Range>(e->range) : std::nullopt;
    }
    std::optional<long> volume(const std::string& device, const std::string& element, bool playback) override
    {
        std::lock_guard lock(m);
        Element* e = find(device, element, playback);
        return e ? std::optional<long>(e->value) : std::nullopt;
    }
    bool setVolume(const std::string& device, const std::string& element, bool playback, long value) override
    {
        std::lock_guard lock(m);
        Element* e = find(device, element, playback);
        if (!e || refuseSet) return false;
        e->value = value;
        return true;
    }
    // For the tests' own checks. The element must exist, since the result of find is dereferenced
    // directly.
    long value(const std::string& device, const std::string& element, bool playback)
    {
        std::lock_guard lock(m);
        return find(device, element, playback)->value;
    }

private:
    // Callers hold m already; the mutex is not recursive, so locking here as well would hang. The
    // pointer leads into the map's list, which is why setVolume can change the element in place.
    Element* find(const std::string& device, const std::string& element, bool playback)
    {
        for (auto& [name, e] : mixers[{device, playback}])
            if (name == element) return &e;
        return nullptr;
    }
    std::mutex m;
};

} // namespace

TEST(AlsaMixer, APcmsMixerIsItsCardsOrTheDefaultOne)
{
    // A card is taken from CARD= or from the leading index and the device part is dropped, so
    // plughw:1,0 gives hw:1. A bare sysdefault goes to the default mixer, while sysdefault with a
    // card goes to that card.
    const struct {
        const char* pcm;
        const char* device;
    } rows[] = {
        {"hw:CARD=PCH,DEV=0", "hw:CARD=PCH"},
        {"front:CARD=Headset,DEV=0", "hw:CARD=Headset"},
        {"sysdefault:CARD=PCH", "hw:CARD=PCH"},
        {"plughw:1,0", "hw:1"},
        {"hw:0", "hw:0"},
        {"default", "default"},
        {"sysdefault", "default"},
        {"null", ""},
        {"pulse", ""},
        {"hw:x", ""},
        {"CARD=", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(AlsaMixer::deviceOf(r.pcm), r.device) << r.pcm;
}

TEST(AlsaMixer, VolumesGoThroughThePreferredElementOnTheModulesScale)
{
    auto io = std::make_shared<ScriptedMixer>();
    // Master stands last here, so a lookup that merely took the first element would land on
    // Headphone and read 0.
    io->mixers[{"hw:CARD=PCH", true}] = {{"Headphone", {{0, 87}, 0}},
                                         {"PCM", {{0, 255}, 0}},
                                         {"Master", {{0, 87}, 87}}};
    io->mixers[{"hw:CARD=PCH", false}] = {{"Mic Boost", {{0, 3}, 0}}, {"Capture", {{-10, 20}, 20}}};
    io->mixers[{"hw:CARD=USB", true}] = {{"Speaker Playback", {{0, 10}, 5}}};
    const AlsaMixer mixer(io);
    // Starts at a value that none of the reads should give, so an unwritten result would show.
    uint32_t v = 7;
    ASSERT_EQ(mixer.volume("hw:CARD=PCH,DEV=0", true, v), 0);
    EXPECT_EQ(v, 255u) << "Master at its top";
    // Rounding matters: cutting 43.7 off would store 43.
    ASSERT_EQ(mixer.setVolume("hw:CARD=PCH,DEV=0", true, 128), 0);
    EXPECT_EQ(io->value("hw:CARD=PCH", "Master", true), 44); // 128 * 87 / 255 = 43.7
    ASSERT_EQ(mixer.setVolume("hw:CARD=PCH,DEV=0", false, 0), 0);
    EXPECT_EQ(io->value("hw:CARD=PCH", "Capture", false), -10) << "the bottom of a range below 0";
    // The read subtracts the range's lower end first: -10 in -10..20 is 0 on the module's scale.
    ASSERT_EQ(mixer.volume("hw:CARD=PCH,DEV=0", false, v), 0);
    EXPECT_EQ(v, 0u);
    // Without a preferred name, the first element with a volume.
    ASSERT_EQ(mixer.volume("front:CARD=USB,DEV=0", true, v), 0);
    // 5 * 255 / 10 is 127.5, and the half goes up.
    EXPECT_EQ(v, 128u); // 5 of 10

    EXPECT_EQ(mixer.setVolume("hw:CARD=PCH,DEV=0", true, 256), -1) << "above the scale";
    EXPECT_EQ(mixer.volume("hw:CARD=USB,DEV=0", false, v), -1) << "no capture element";
    // The earlier calls left their devices in the list, so it is emptied before checking that
    // nothing is added.
    io->asked.clear();
    EXPECT_EQ(mixer.volume("null", true, v), -1);
    EXPECT_TRUE(io->asked.empty()) << "a PCM without a card asks no mixer";
    // Master exists and 10 is on the scale, so the -1 can come only from the refused write.
    io->refuseSet = true;
    EXPECT_EQ(mixer.setVolume("hw:CARD=PCH,DEV=0", true, 10), -1);
}

namespace {

// Calls back into the module from within the notification, so the module must tolerate a refresh
// while it is telling its observer.
class CountingObserver final : public DeviceChangeObserver {
public:
    explicit CountingObserver(AlsaAudioDeviceModule& module) : m_module(module) {}
    void onDevicesChanged() override
    {
        ++calls;
        m_module.refreshDevices();
    }
    int calls = 0;

private:
    AlsaAudioDeviceModule& m_module;
};

} // namespace

TEST(AlsaAudioDeviceModule, TheSelectedPcmsVolumeAndAnObserverToldOncePerChangeOfTheLists)
{
    auto io = std::make_shared<ScriptedMixer>();
    io->mixers[{"hw:CARD=USB", true}] = {{"PCM", {{0, 100}, 0}}};
    std::mutex m;
    // The playout list comes first and the recording list second; the USB card starts as playout
    // only.
    AlsaAudioDeviceModule::Lists now{{{"Default", "default"}, {"USB Audio", "hw:CARD=USB,DEV=0"}},
                                     {{"Default", "default"}}};
    // The module fetches the lists through this function, which returns a copy made under the
    // lock. It captures now and m by reference, so both are declared before the module.
    auto adm = makeRef<AlsaAudioDeviceModule>(io, [&]() -> std::optional<AlsaAudioDeviceModule::Lists> {
        std::lock_guard lock(m);
        return now;
    });
    ASSERT_EQ(adm->init(), 0);
    // Index 1 is the USB entry, whose PCM leads to the hw:CARD=USB mixer; full scale 255 then
    // becomes 100, the top of its range.
    ASSERT_EQ(adm->setPlayoutDevice(1), 0);
    ASSERT_EQ(adm->setSpeakerVolume(255), 0);
    EXPECT_EQ(io->value("hw:CARD=USB", "PCM", true), 100);
    uint32_t v = 0;
    EXPECT_EQ(adm->microphoneVolume(v), -1) << "the default mixer has no capture element here";

    CountingObserver observer(*adm);
    adm->setDeviceChangeObserver(&observer);
    adm->soundDevicesChanged();
    EXPECT_EQ(observer.calls, 0) << "an event that changed no list";
    {
        // The block ends before the next event because the list function takes the same mutex;
        // holding it across the call could deadlock.
        std::lock_guard lock(m);
        now.recording.push_back({"USB Audio", "hw:CARD=USB,DEV=0"});
    }
    adm->soundDevicesChanged();
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(adm->recordingDevices(), 2);
    // The lists from the previous event are now the ones compared against, so a repeat finds no
    // difference.
    adm->soundDevicesChanged();
    EXPECT_EQ(observer.calls, 1) << "the card's further events";
    // The observer is a local passed by address, so it is detached before it goes out of scope.
    adm->setDeviceChangeObserver(nullptr);
    adm->terminate();
}
