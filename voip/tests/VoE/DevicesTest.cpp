// Devices and volumes: the device manager's order (the default first), selections and volume
// scale; the engine's selections and volume round trip; the device monitor's debounce on a virtual
// clock, its listeners and re-selection; and a PulseAudio server of the test's own whose null sinks
// come and go.
#include "../VoESupport/VoEFixture.h"

#include "Media/Audio/Devices/DeviceModuleBase.h"
#include "VoE/Channel.h"
#include "VoE/DeviceMonitor.h"
#include "VoE/VoiceEngineFactory.h"
#include "VoIPService.h"
#include "ASIO/EventLoop.h"
#include "VoiceControl.h"

#include "TestSupport/PulseServer.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <atomic>
#include <stdexcept>

using namespace qv::VoE;
using TestSupport::waitFor;

namespace {

// Three speakers whose default is the module's device 2; volumes 0..65535.
class ScriptedModule final : public Media::Audio::Devices::DeviceModuleBase {
public:
    // starts: false for a module whose init fails (it then stays uninitialised).
    explicit ScriptedModule(std::vector<Device> playout, bool starts = true) : m_starts(starts)
    {
        // The recording side is fixed to one microphone; only the playout list varies between
        // tests.
        setLists(std::move(playout), {{"Mic", "mic"}});
        m_initialized = starts;
    }
    int32_t playoutDeviceName(uint16_t index, std::string& name, std::string& guid) override
    {
        // The request for the default device is redirected to index 2 when the list has at least
        // three entries. With a shorter list the base class answers it.
        if (index == kDefaultDevice && m_playoutList.size() > 2) index = 2;
        return DeviceModuleBase::playoutDeviceName(index, name, guid);
    }
    int32_t init() override { return m_starts ? 0 : -1; }
    int32_t terminate() override { return 0; }
    int32_t refreshDevices() override { return 0; }
    // Tells whether somebody has registered for device notifications on this module.
    bool watched() const { return observer() != nullptr; }
    int32_t startPlayout() override
    {
        m_playing = true;
        return 0;
    }
    int32_t stopPlayout() override
    {
        m_playing = false;
        return 0;
    }
    int32_t startRecording() override { return 0; }
    int32_t stopRecording() override { return 0; }
    int32_t maxSpeakerVolume(uint32_t& v) const override
    {
        // Throws instead of returning an error code, so that a test can look for the exception's
        // text in the log. Reading and setting the volume both need this maximum for scaling, so
        // one flag makes both fail.
        if (mixerGone) throw std::runtime_error("mixer gone");
        v = 65535;
        return 0;
    }
    int32_t speakerVolume(uint32_t& v) const override
    {
        v = speaker;
        return 0;
    }
    int32_t setSpeakerVolume(uint32_t v) override
    {
        speaker = v;
        return 0;
    }
    int32_t microphoneVolume(uint32_t& v) const override
    {
        v = 0;
        return 0;
    }
    int32_t setMicrophoneVolume(uint32_t) override { return 0; }
    uint32_t speaker = 0;
    bool mixerGone = false;

private:
    bool m_starts;
};

TEST(VoEDeviceManagerTest, DefaultFirstLongNamesWholeAndVolumesOnTheDeviceScale)
{
    TestSupport::LogCapture log;
    const std::string longName(300, 'n');
    // The name of 300 characters and the id of over 200 must come back whole, not cut to the size
    // of a fixed buffer.
    auto module = makeRef<ScriptedModule>(std::vector<ScriptedModule::Device>{{"Zero", "g0"},
                                                                              {longName, "g1-" + std::string(200, 'x')},
                                                                              {"Two", "g2"}});
    DeviceManager m(module);
    ASSERT_EQ(m.playoutDevices().size(), 3u);
    EXPECT_EQ(m.playoutDevices()[0].guid, "g2");
    EXPECT_EQ(m.playoutDevices()[1].guid, "g0");
    EXPECT_EQ(m.playoutDevices()[2].name, longName);
    // Maps a position in the manager's list to the module's own index. The default, module device
    // 2, moves to the front and the others follow in their order: 2, 0, 1.
    EXPECT_EQ(m.playoutIndexes(), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(m.defaultPlayoutDevice().name, "Two");

    EXPECT_FALSE(m.setPlayoutDevice("nope", true));
    EXPECT_TRUE(log.has("Failed to set playout device(guid=nope): not found"));
    EXPECT_TRUE(m.setPlayoutDevice("g0", false));
    EXPECT_FALSE(module->playing()); // no restart asked
    EXPECT_TRUE(m.setSpeakerDevice("g2"));
    EXPECT_TRUE(log.has("Set speaker device to name=Two, guid=g2"));

    // The manager's scale ends at 255 and this device's at 65535, a factor of 257: 128 * 257 =
    // 32896, and back again to 128.
    EXPECT_EQ(DeviceManager::toDevice(128, 65535), 32896u);
    EXPECT_EQ(DeviceManager::fromDevice(32896, 65535), 128u);
    // A reading above the device's maximum is capped at 255 and does not run past the scale.
    EXPECT_EQ(DeviceManager::fromDevice(70000, 65535), 255u);
    m.setSpeakerVolume(128);
    // The module gets the value on its own scale, while the manager reads it back as 128.
    EXPECT_EQ(module->speaker, 32896u);
    EXPECT_EQ(m.speakerVolume(), 128u);

    // A module without any speaker gives an empty default device and volume 0 instead of a
    // failure.
    DeviceManager empty(makeRef<ScriptedModule>(std::vector<ScriptedModule::Device>{}));
    EXPECT_TRUE(empty.defaultPlayoutDevice().empty());
    EXPECT_EQ(empty.speakerVolume(), 0u);
}

class VoEEngineDevicesTest : public VoETest::EngineFixture {};

TEST_F(VoEEngineDevicesTest, SelectionsAndVolumeRoundTrip)
{
    auto engine = start();
    engine->setMicVolume(128);
    EXPECT_EQ(engine->getMicVolume(), 128u);
    engine->setSpeakerVolume(40);
    EXPECT_EQ(engine->getSpeakerVolume(), 40u);
    EXPECT_TRUE(log.has("Set mic volume to 128"));
    engine->setPlayoutDevice("unknown", true, false);
    // The engine applies a selection later, on its own time, so the failure shows up in the log
    // only after a wait. The earlier selection stays in force.
    ASSERT_TRUE(waitFor([&] { return log.has("Failed to set playout device: not found"); }));
    EXPECT_EQ(engine->getPlayoutDevice().guid, "fake-speaker");
}

TEST_F(VoEEngineDevicesTest, AVolumeTheManagerCannotReachIsLoggedWithItsOwnText)
{
    auto module = makeRef<ScriptedModule>(std::vector<ScriptedModule::Device>{{"Zero", "g0"}});
    module->mixerGone = true;
    // Has to be set before start(), because the engine gets its device module through this
    // factory. Each call hands out the same scripted module.
    DeviceManager::setModuleFactory([module] { return DeviceManager::Module(module); });
    auto engine = start();
    // The exception is caught on the way: the caller gets 0 and the log gets the exception's text.
    EXPECT_EQ(engine->getSpeakerVolume(), 0u);
    EXPECT_TRUE(log.has("Failed to get speaker volume: mixer gone"));
    engine->setSpeakerVolume(40);
    ASSERT_TRUE(waitFor([&] { return log.has("Failed to set speaker volume: mixer gone"); }));
    // Checked after the failure line has arrived; a volume that did not reach the device must not
    // be logged as set.
    EXPECT_FALSE(log.has("Set speaker volume to 40"));
}

TEST_F(VoEEngineDevicesTest, ASelectionForTheChannelsIsAppliedAgainAlsoToTheirCurrentDevice)
{
    auto engine = start();
    auto channel = engine->createChannel();
    ASSERT_NE(channel, nullptr);
    channel->setup(Channel::Settings{});
    const std::string mic = engine->getRecordingDevice().guid; // after the channel's set-up
    const std::string id = std::to_string(channel->getId());
    const std::string playout = "Channel(id=" + id + ") set playout device to [";
    const std::string record = "Channel(id=" + id + ") set record device to [";
    // The channel's set-up may already have logged such lines, so the test counts what is added
    // from here on.
    const size_t playoutBefore = log.countContaining(playout), recordBefore = log.countContaining(record);
    for (size_t round = 1; round <= 2; ++round) {
        // Both rounds name the device that is in use already. Each must still reach the channel,
        // so every round adds exactly one line per direction.
        engine->setPlayoutDevice("fake-speaker", true, false);
        engine->setRecordingDevice(mic, true, false);
        (void)engine->getPlayoutDevice(); // after the posted selections
        EXPECT_EQ(log.countContaining(playout), playoutBefore + round) << round;
        EXPECT_EQ(log.countContaining(record), recordBefore + round) << round;
    }
    engine->setPlayoutDevice("fake-speaker", false, false); // the channels are not told
    (void)engine->getPlayoutDevice();
    // With false as the second argument the engine changes its own selection only, so the count
    // stays at the two from the loop.
    EXPECT_EQ(log.countContaining(playout), playoutBefore + 2);
}

// A channel's device choices and its start are debug lines, not events.
TEST_F(VoEEngineDevicesTest, AChannelsDeviceAndStartLinesAreDebugLines)
{
    auto engine = start();
    auto channel = engine->createChannel();
    ASSERT_NE(channel, nullptr);
    channel->setup(Channel::Settings{});
    const std::string id = "Channel(id=" + std::to_string(channel->getId()) + ")";
    for (const std::string& line :
         {id + " set playout device to [", id + " set record device to [",
          id + " [*] checking if need to refresh playout device [", id + " [*] refreshing playout device [",
          id + " [*] refreshed playout device [", id + ": starting...", id + ": started"}) {
        // Each line is looked for at both levels: it must be present as a debug line and absent as
        // an event.
        EXPECT_TRUE(log.has(Log::DBG, line)) << line;
        EXPECT_FALSE(log.has(Log::EVT, line)) << line;
    }
}

TEST_F(VoEEngineDevicesTest, TheFactoryMakesTheVoiceEnginesChannelForAudio)
{
    qv::VoIPService& service = qv::VoIPService::instance();
    // The service is a single shared object, so its two hooks are copied here and put back at the
    // end.
    auto start = service.startMediaEngines;
    auto stop = service.stopMediaEngines;
    // Passes the service's hooks to the factory; from then on the service's start call brings up
    // the voice engine and its stop call takes it away.
    VoiceEngineFactory::install(service.startMediaEngines, service.stopMediaEngines);
    service.startMediaEngines();
    ASSERT_TRUE(Engine::instance() && Engine::instance()->isStarted());
    ASSERT_TRUE(waitFor([] { return Engine::instance()->isStarted(); }));
    ASIO::EventLoop loop(false);
    auto engine = qv::MediaEngineFactory::current()->createVoiceChannel(loop);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->mediaType(), 1);
    EXPECT_EQ(engine->localPort(), -1);
    EXPECT_NE(std::dynamic_pointer_cast<qv::VoiceControl>(engine), nullptr);
    EXPECT_EQ(qv::MediaEngineFactory::current()->codecs().back().name, "PCMA");
    // The channel is released before the engines stop, so it does not outlive the engine it
    // belongs to.
    engine.reset();
    service.stopMediaEngines();
    EXPECT_EQ(Engine::instance(), nullptr);
    service.startMediaEngines = start;
    service.stopMediaEngines = stop;
    // Takes the media engine factory off again, so later tests do not get voice channels from it.
    qv::MediaEngineFactory::install(nullptr);
}

struct Listener final : DevicesListener {
    void onDevicesListChanged() override { ++changes; }
    void onVolumeChanged(int32_t percent, bool isRecord) override { volumes.emplace_back(percent, isRecord); }
    int changes = 0;
    std::vector<std::pair<int32_t, bool>> volumes;
};

// Wires a device monitor to a scripted device list and a clock that the test moves. A test edits
// playout_, notifies the monitor and advances the time, then reads changed and selections. The
// callbacks hold this, so the object must stay where it was built.
struct ManualMonitor {
    ManualMonitor()
    {
        DeviceMonitor::Host host;
        host.devicesChanged = [this] { ++changed; };
        host.devices = [this](bool playout) { return playout ? playout_ : Devices{{"Mic", "mic"}}; };
        // Records the request as text and, if the id is in the list, confirms it to the monitor as
        // an engine would. It uses monitor, which is null until the constructor has finished.
        host.select = [this](const std::string& guid, bool playout, bool followsDefault) {
            selections.push_back(guid + (playout ? " playout" : " record") + (followsDefault ? " default" : ""));
            // Mind the flag: select is told whether the device is for playout, while
            // onDeviceSelected expects whether it is for recording, hence the negation.
            for (const auto& d : playout ? playout_ : Devices{{"Mic", "mic"}})
                if (d.guid == guid) monitor->onDeviceSelected(d, !playout, followsDefault);
        };
        host.volume = [](bool mic) -> uint32_t { return mic ? 128 : 255; };
        DeviceMonitor::Options options;
        // In manual mode the time stands still until advance() is called. Its argument is a point
        // in time in milliseconds and not a step.
        options.manual = true;
        options.snapshot = [this] {
            DeviceMonitor::Snapshot s;
            s.render = playout_;
            // The first entry counts as the system default; an empty list has an empty default.
            s.defaultRender = playout_.empty() ? Device{} : playout_.front();
            return s;
        };
        monitor = std::make_unique<DeviceMonitor>(host, options);
    }
    Devices playout_{{"Speaker", "spk"}, {"Headset", "hs"}};
    int changed = 0;
    std::vector<std::string> selections;
    // Declared last and so destroyed first, while the lists that its callbacks use still exist.
    std::unique_ptr<DeviceMonitor> monitor;
};

TEST(VoEDeviceMonitorTest, ABurstOfNotificationsGivesOneCheckHalfASecondAfterItsFirst)
{
    TestSupport::LogCapture log;
    ManualMonitor m;
    m.monitor->advance(100); // the first check
    EXPECT_EQ(m.monitor->checksRun(), 1u);
    EXPECT_EQ(m.changed, 1);
    // The check is due at 100 + 500 = 600. The notifications at 300 and 550 join it and do not
    // push it back, so nothing runs at 599 and one check runs at 600.
    m.monitor->onDevicesChanged(); // t = 100
    m.monitor->advance(300);
    m.monitor->onDevicesChanged();
    // Added in the middle of the burst: the check reads the list when it runs, so it finds this
    // device too.
    m.playout_.push_back({"USB", "usb"});
    m.monitor->advance(550);
    m.monitor->onDevicesChanged();
    m.monitor->advance(599);
    EXPECT_EQ(m.monitor->checksRun(), 1u);
    m.monitor->advance(600);
    EXPECT_EQ(m.monitor->checksRun(), 2u);
    EXPECT_EQ(m.changed, 2);
    m.monitor->advance(5000);
    // The later notifications of the burst were used up by that one check and leave no second one
    // behind.
    EXPECT_EQ(m.monitor->checksRun(), 2u);
    // Nothing changed: a check that finds the same devices tells nobody.
    m.monitor->onDevicesChanged();
    m.monitor->advance(5500);
    EXPECT_EQ(m.monitor->checksRun(), 3u);
    EXPECT_EQ(m.changed, 2);
}

TEST(VoEDeviceMonitorTest, AnEndpointWithoutANameOrAnIdIsNoChange)
{
    TestSupport::LogCapture log;
    ManualMonitor m;
    m.monitor->advance(100);
    ASSERT_EQ(m.changed, 1);
    // The field changes is the expected running total, not the count for one case. The endpoints
    // pile up in the list, so the total stays at 1 for the two incomplete ones and goes to 2 with
    // the first complete one.
    const struct {
        const char* what;
        Device endpoint;
        int changes;
    } cases[] = {
        {"no name", {"", "unnamed"}, 1},
        {"no id", {"Nameless id", ""}, 1},
        {"both", {"USB", "usb"}, 2},
    };
    uint64_t now = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.playout_.push_back(c.endpoint);
        m.monitor->onDevicesChanged();
        // The notification was given at the old time, so half a second later its check is exactly
        // due.
        now += 500;
        m.monitor->advance(now);
        EXPECT_EQ(m.changed, c.changes);
    }
}

TEST(VoEDeviceMonitorTest, AModuleThatDoesNotStartIsTheEnumeratorFailureAndNothingIsWatched)
{
    // The false makes init() return -1, as a sound system that cannot be reached would.
    auto module = makeRef<ScriptedModule>(std::vector<ScriptedModule::Device>{{"Speaker", "spk"}}, false);
    DeviceManager::setModuleFactory([module] { return DeviceManager::Module(module); });
    TestSupport::LogCapture log;
    std::atomic<int> changed{0};
    DeviceMonitor::Host host;
    host.devicesChanged = [&] { ++changed; };
    {
        DeviceMonitor monitor(host, DeviceMonitor::Options{});
        // The monitor starts up on its own here, without the manual clock, so the test waits for
        // the log line.
        EXPECT_TRUE(waitFor([&] { return log.has("Failed to create audio device enumerator (80004005)"); }));
        // A module that failed to start must not be left with an observer.
        EXPECT_FALSE(module->watched());
    }
    // An empty function takes the scripted module out again for the tests that follow.
    DeviceManager::setModuleFactory({});
    // Read after the monitor is gone, so no late check can still raise the count.
    EXPECT_EQ(changed.load(), 0) << "no first check";
    EXPECT_TRUE(log.has("Stopped system events listening"));
}

TEST(VoEDeviceMonitorTest, ListenersVolumesAndReselection)
{
    TestSupport::LogCapture log;
    ManualMonitor m;
    Listener l;
    // The arguments after the device are whether it records and whether it follows the default:
    // the headset was chosen explicitly, the microphone as the default.
    m.monitor->onDeviceSelected({"Headset", "hs"}, false, false);
    m.monitor->onDeviceSelected({"Mic", "mic"}, true, true);
    m.monitor->addListener(&l);
    // A new listener is told the current volumes at once, the microphone first. They are turned
    // into percent of 255, so 128 gives 50 and 255 gives 100.
    EXPECT_EQ(l.volumes, (std::vector<std::pair<int32_t, bool>>{{50, true}, {100, false}}));
    m.monitor->pollVolumes(); // unchanged: nothing
    EXPECT_EQ(l.volumes.size(), 2u);
    // Adding the same listener twice is logged and ignored; otherwise the one list change below
    // would be counted twice.
    m.monitor->addListener(&l);
    EXPECT_EQ(log.countContaining("already exists"), 1u);

    // The headset goes away: playout moves to the first device and follows the default.
    m.playout_ = {{"Speaker", "spk"}};
    // Called directly, so the re-selection takes place without any advance of the clock.
    m.monitor->onDevicesListChanged();
    // The microphone is selected again because it follows the default. The headset's id is gone,
    // so playout falls back to the first device and follows the default from now on.
    EXPECT_EQ(m.selections, (std::vector<std::string>{"mic record default", "spk playout default"}));
    EXPECT_EQ(m.monitor->currentDevice(false).guid, "spk");
    EXPECT_EQ(l.changes, 1);
    EXPECT_TRUE(log.has("Changed current playout device to Speaker:spk DEFAULT"));

    m.monitor->close();
    // After close() a listener is turned away with a log line.
    m.monitor->addListener(&l);
    EXPECT_EQ(log.countContaining("): DeviceMonitor is already closed"), 1u);
}

TEST(VoEDeviceMonitorTest, APulseAudioServerOfItsOwnReportsNullSinksComingAndGoing)
{
    TestSupport::PulseServer pulse("tk-voe-pulse");
    ASSERT_TRUE(pulse.ready());
    // Points the PulseAudio client library to the test's own server, so devices of the machine's
    // real sound system cannot disturb the counts. It has to be in place before the monitor
    // connects.
    TestSupport::ScopedEnv server("PULSE_SERVER", pulse.address().c_str());
    TestSupport::LogCapture log;
    // Atomic because the monitor calls back from another thread while the test polls the value.
    std::atomic<int> changed{0};
    DeviceMonitor::Host host;
    host.devicesChanged = [&] { ++changed; };
    {
        DeviceMonitor monitor(host, DeviceMonitor::Options{});
        // The first check has to be over before the sink is loaded, or both would fall into one
        // report and the count would never reach 3.
        ASSERT_TRUE(waitFor([&] { return changed.load() == 1; })); // the first check
        // On success pactl prints the index of the loaded module, which unload-module needs below.
        const std::string id = pulse.pactl("load-module module-null-sink sink_name=tk_voe_extra");
        ASSERT_FALSE(id.empty());
        // Waiting here keeps the coming and the going of the sink apart. Within one half-second
        // window they would cancel out and give no change.
        ASSERT_TRUE(waitFor([&] { return changed.load() == 2; }));
        pulse.pactl("unload-module " + id);
        ASSERT_TRUE(waitFor([&] { return changed.load() == 3; }));
    }
    // Checked outside the block, because it is the monitor's destruction that ends the listening.
    EXPECT_TRUE(log.has("Stopped system events listening"));
}

} // namespace
