// The voice engine: one start, the backup worker while the start is late, bounded synchronous
// operations, the shared id counter, the codec list, devices and the voice-quality update.
#include "../VoESupport/VoEFixture.h"

#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "VoE/Channel.h"
#include "VoE/KrispAudio.h"
#include "VoE/Player.h"

#include "TestSupport/ScopedEnv.h"
#include "TestSupport/WaitFor.h"

#include <algorithm>
#include <atomic>
#include <future>

using namespace qv::VoE;
using TestSupport::waitFor;

namespace {

// Names the thread that calls it, so the tests run it inside a posted task to learn which worker
// took the task. Linux limits a thread name to 16 bytes with its terminator, so the 32-byte buffer
// never cuts one short.
std::string threadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

class VoEEngineTest : public VoETest::EngineFixture {};

TEST_F(VoEEngineTest, StartsOnceSelectsTheFirstDevicesAndListsTheCodecs)
{
    auto engine = start();
    // Creating the instance a second time must leave the running engine alone: the shared pointer
    // is still the one start() returned, and the log holds a single starting line.
    Engine::createInstance();
    EXPECT_EQ(Engine::sharedInstance(), engine);
    EXPECT_EQ(log.count("[VoE] Starting..."), 1u);
    ASSERT_TRUE(engine->isStarted());
    EXPECT_EQ(engine->getPlayoutDevices(), (Devices{{"Fake Speaker", "fake-speaker"}}));
    EXPECT_EQ(engine->getRecordingDevice(), (Device{"Fake Microphone", "fake-microphone"}));
    EXPECT_TRUE(log.has("Set playout device to [Fake Speaker]: guid=fake-speaker"));
    EXPECT_TRUE(log.has("Changed current record device to Fake Microphone:fake-microphone DEFAULT"));
    // The kit is absent: its initialisation fails and the switch stays off.
    EXPECT_TRUE(log.has("[krisp] Failed to initialize: krispAudioGlobalInit() failed with code=-1"));
    EXPECT_FALSE(Engine::isKrispEnabled());

    auto codecs = engine->getCodecs();
    ASSERT_GE(codecs.size(), 3u);
    // The checks count from the end, so the codecs listed in front may change freely. The size
    // assertion above has to come first: with fewer than three entries, n - 3 would wrap around.
    const size_t n = codecs.size();
    EXPECT_EQ(codecs[n - 3].name, "G722");
    EXPECT_EQ(codecs[n - 3].payloadType, 9);
    // RTP gives G.722 a clock rate of 8000 although the codec samples at 16 kHz, so 8000 is right
    // here.
    EXPECT_EQ(codecs[n - 3].clockRate, 8000);
    EXPECT_EQ(codecs[n - 2].payloadType, 0);
    EXPECT_EQ(codecs[n - 1].payloadType, 8);
    EXPECT_EQ(Engine::getEncoderFormat(codecs[n - 3]).name, "G722");
    // A codec without an encoder yields a format with an empty name, not an error, so the name is
    // what a caller has to test.
    EXPECT_TRUE(Engine::getEncoderFormat(Codec{103, 16000, "isac", 1}).name.empty());
}

TEST_F(VoEEngineTest, BeforeTheStartFinishesTheBackupServesAndIsThenReleased)
{
    // The first limit bounds the wait for the start, the second a synchronous operation. With 100
    // ms the start gives up waiting while the hook below still blocks the primary worker.
    Engine::setLimitsForTests(std::chrono::milliseconds(100), std::chrono::seconds(5));
    std::promise<void> release;
    // A shared future can be copied into the hook's lambda; a plain std::future can only be moved.
    auto gate = release.get_future().share();
    Engine::setStartHookForTests([gate] { gate.wait(); });
    auto engine = start();
    EXPECT_TRUE(log.has("[VoE] Starting timeout"));
    ASSERT_TRUE(waitFor([&] { return log.has("Started backup thread"); }));
    // Not started yet: synchronous operations answer their defaults at once.
    EXPECT_TRUE(engine->getPlayoutDevices().empty());
    EXPECT_EQ(engine->getMicVolume(), 0u);
    EXPECT_NE(engine->createChannel(), nullptr); // direct operations work

    std::promise<std::string> worker;
    // The promise lives on this stack. Waiting on its future right below keeps it alive until the
    // task has run.
    engine->post([&worker] { worker.set_value(threadName()); });
    EXPECT_EQ(worker.get_future().get(), " VOE#2 ");

    // From here the hook returns, the primary worker finishes its start and takes over from the
    // backup.
    release.set_value();
    // The backup's own last line may come after the primary released it: wait for every line.
    const char* const lines[] = {"Interrupting backup thread...", "Backup thread is interrupted",
                                 "Interrupted backup thread",     "Terminating backup thread...",
                                 "Backup thread terminated",      "Backup thread is stopped"};
    // The result of the wait is not checked itself: the expectations below repeat each condition,
    // so a failure names the missing line. The lines may arrive in any order.
    waitFor([&] {
        return engine->isStarted() && std::all_of(std::begin(lines), std::end(lines), [&](const char* line) {
                   return log.has(line);
               });
    });
    EXPECT_TRUE(engine->isStarted());
    for (const char* line : lines) EXPECT_TRUE(log.has(line)) << line;
    std::promise<std::string> after;
    engine->post([&after] { after.set_value(threadName()); });
    // Work posted after the takeover runs on the primary worker, told from the backup by its name,
    // spaces included.
    EXPECT_EQ(after.get_future().get(), "  VOE  ");
}

TEST_F(VoEEngineTest, SynchronousOperationsWaitBoundedAndAreRefusedOnTheWorker)
{
    auto engine = start();
    // Set after start(), so the short limit of 200 ms meets only the calls below and not the
    // start.
    Engine::setLimitsForTests(std::chrono::seconds(10), std::chrono::milliseconds(200));
    std::promise<void> release;
    auto gate = release.get_future().share();
    engine->post([gate] { gate.wait(); }); // a stalled loop
    // The read queues behind the stalled task, so the caller gets the default 0 once the 200 ms
    // are over.
    EXPECT_EQ(engine->getMicVolume(), 0u);
    EXPECT_TRUE(log.has("[VoE] getMicVolume not done within 200 ms"));
    // The stalled task must end before the next post, or that task would never run and the wait on
    // its future would hang.
    release.set_value();

    std::promise<uint32_t> inside;
    // A synchronous call made on the worker would wait for a step that only this same worker can
    // run. It is refused with the default 0; the last check of the test shows that the real volume
    // is above 0.
    engine->post([&] { inside.set_value(engine->getSpeakerVolume()); });
    EXPECT_EQ(inside.get_future().get(), 0u);
    EXPECT_TRUE(log.has("[VoE] getSpeakerVolume refused on the voice engine thread"));
    EXPECT_GT(engine->getSpeakerVolume(), 0u); // from the caller's thread it answers
}

TEST_F(VoEEngineTest, APostFromAnotherThreadDoesNotWaitForTheRunningStep)
{
    // A step (a player's destruction) may wait for the playout thread while that thread posts (a
    // sound's end): the post must not wait for the step.
    auto engine = start();
    // Declared outside the step on purpose: the destructor of a future from std::async blocks
    // until its task ends. As a local of the step it would hold the step open until the post
    // returned, and a post that waits for the step would then deadlock.
    std::future<bool> posted;
    const std::optional<bool> answered = engine->runSync<bool>("waiting step", [&] {
        posted = std::async(std::launch::async, [&] { return engine->post([] {}); });
        return posted.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    });
    // Two results are nested here: an empty optional means the step gave no answer, while false
    // inside it means the post had not returned within two seconds.
    ASSERT_TRUE(answered.has_value());
    EXPECT_TRUE(*answered) << "the post waited for the step";
    EXPECT_TRUE(posted.get());
}

TEST_F(VoEEngineTest, PlayersAndChannelsShareTheIds)
{
    TestSupport::TempDir dir;
    const std::string wav = VoETest::writeToneWav(dir, "t.wav", 16000, 2000);
    auto engine = start();
    // A failed creation answers 0 and uses up no id, so the next two players get 1 and 2 and the
    // channel gets 3.
    EXPECT_EQ(engine->createPlayer("fake-speaker", dir.file("missing.wav"), false, 1.0f), 0);
    EXPECT_TRUE(log.has("Failed to create player: File(" + dir.file("missing.wav") + ") doesn't exist"));
    EXPECT_EQ(engine->createPlayer("fake-speaker", wav, true, 1.0f), 1);
    EXPECT_EQ(engine->createPlayer("fake-speaker", wav, false, 0.5f), 2);
    auto channel = engine->createChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->getId(), 3u);
    engine->destroyPlayer(1);
    EXPECT_EQ(log.countContaining("Destroyed player(1,"), 1u);
    engine->destroyPlayer(1); // unknown now: nothing
    EXPECT_EQ(log.countContaining("Destroyed player(1,"), 1u);
    // An unknown channel id is logged, whereas an unknown player id passes silently.
    engine->destroyChannel(99);
    EXPECT_TRUE(log.has("Channel with ID=99 doesn't exist"));
    channel.reset();
    EXPECT_FALSE(log.has("Channel with ID=3 doesn't exist"));
}

TEST_F(VoEEngineTest, VoiceQualityUpdateAppliesOnceAndLevelFourIsTheLibrarysWithoutTheKit)
{
    using Media::Audio::Processing::NoiseSuppression;
    auto engine = start();
    VQEConfig v = engine->getVQEConfig();
    v.ns_enabled = true;
    v.ns_level = 4;
    engine->setVQEConfig(v);
    // The second call carries an equal configuration and must not count as an update, hence one
    // log line for two calls.
    engine->setVQEConfig(v);
    EXPECT_EQ(log.countContaining("Updated VQE config: "), 1u);
    auto apm = Media::Audio::Processing::AudioProcessingBuilder().create();
    engine->applyVQEConfig(nullptr, *apm);
    EXPECT_TRUE(apm->noiseSuppression()->isEnabled());
    EXPECT_EQ(apm->noiseSuppression()->level(), NoiseSuppression::kHigh);
    EXPECT_FALSE(log.has("Enabling Krisp NS"));
    EXPECT_FALSE(apm->config().echoCanceller.enabled);

    v.agc_mode = 4;
    engine->setVQEConfig(v);
    engine->applyVQEConfig(nullptr, *apm);
    EXPECT_TRUE(log.has("Failed to set AGC mode"));
}

TEST_F(VoEEngineTest, EnvironmentWinsOverTheRequest)
{
    // Has to be in place before start(), because the first configuration read below must already
    // show the suppression on.
    TestSupport::ScopedEnv ns("ZN_VOE_NS_MODE", "moderate");
    auto engine = start();
    VQEConfig v = engine->getVQEConfig();
    EXPECT_TRUE(v.ns_enabled);
    v.ns_enabled = false;
    engine->setVQEConfig(v);
    EXPECT_TRUE(log.countContaining("Had to change VQE config: ") == 1u);
    // The request to switch off does not stick: the log tells of the change once and the stored
    // setting still reads on.
    EXPECT_TRUE(engine->getVQEConfig().ns_enabled);
}

class ScriptedKit final : public KrispAudio::Kit {
public:
    int globalInit() override { return 0; }
    int setModel(const std::string& path, const std::string&) override
    {
        model = path;
        return 0;
    }
    // The kit itself serves as the session handle: any non-null pointer will do, and closing has
    // nothing to free. The rate 11025 plays the part of a session that cannot be created.
    void* createSession(int rate, int, int, const std::string&) override { return rate == 11025 ? nullptr : this; }
    int closeSession(void*) override { return 0; }
    int globalDestroy() override { return 0; }
    void cleanFrame(void*, int16_t* samples, size_t count) override
    {
        // Silence makes a frame that went through the kit easy to tell from one passed on
        // unchanged.
        for (size_t i = 0; i < count; ++i) samples[i] = 0;
    }
    void stats(void*, Stats& out) override
    {
        out.voice = voice;
        // Only this entry of the noise counters is filled, and the noise flag in the feedback test
        // follows it.
        out.noise[3] = noise;
    }
    std::string model;
    uint32_t voice = 0, noise = 0;
};

TEST_F(VoEEngineTest, WithAKitLevelFourTurnsTheLibrarysSuppressorOff)
{
    auto kit = std::make_shared<ScriptedKit>();
    // Installed before start(), since the engine initialises the kit while it starts.
    KrispAudio::installKit(kit);
    auto engine = start();
    EXPECT_TRUE(Engine::isKrispEnabled());
    EXPECT_NE(kit->model.find("c6.f.s.ced125.kw"), std::string::npos);
    VQEConfig v = engine->getVQEConfig();
    v.ns_enabled = true;
    v.ns_level = 4;
    engine->setVQEConfig(v);
    auto apm = Media::Audio::Processing::AudioProcessingBuilder().create();
    engine->applyVQEConfig(nullptr, *apm);
    // With the kit present, level 4 hands the suppression to it, and the library's own suppressor
    // is switched off so that the two do not both work on the signal.
    EXPECT_FALSE(apm->noiseSuppression()->isEnabled());
    EXPECT_TRUE(log.has("Enabling Krisp NS"));
    Engine::destroyInstance();
    EXPECT_FALSE(Engine::isKrispEnabled());
    // Kits are installed for the whole process, so each test removes its own; the tests that
    // expect no kit depend on this.
    KrispAudio::installKit(nullptr);
}

TEST(VoEKrispTest, FeedbackFlagsFollowTheCounters)
{
    auto kit = std::make_shared<ScriptedKit>();
    KrispAudio::installKit(kit);
    KrispAudio::Processor p;
    p.initialize(16000, 1);
    p.enable(true);
    struct Step {
        uint32_t voice, noise;
        bool voiceFlag, noiseFlag;
    };
    // The last row proves where growth is measured from. 1500 is only 200 above the 1300 before
    // it, which would not be enough, but 299 above the 1201 of the last raise, so the flag goes
    // up.
    const std::vector<Step> steps = {
        {1000, 100, false, false}, // voice at the floor: kept; noise grew by 100 only
        {1201, 301, true, true},   // both grew by more than 200
        {1201, 301, false, false}, // unchanged since the last poll: lowered
        {1300, 400, false, false}, // grew, but by 200 or less since the raise
        {1500, 600, true, true},
    };
    for (const auto& s : steps) {
        kit->voice = s.voice;
        kit->noise = s.noise;
        auto state = p.getNoiseState();
        EXPECT_EQ(state.voice, s.voiceFlag) << s.voice;
        EXPECT_EQ(state.noise, s.noiseFlag) << s.noise;
    }
    // Polling changes the state: the counters stand still since the last row, so one more poll
    // lowers both flags.
    EXPECT_EQ(p.getNoiseState().toFlags(), 0u);
    KrispAudio::installKit(nullptr);
}

TEST(VoEKrispTest, WithoutTheKitFramesPassUnchanged)
{
    TestSupport::LogCapture log;
    KrispAudio::initialize("/nowhere/");
    EXPECT_FALSE(KrispAudio::isInitialized());
    KrispAudio::Processor p;
    p.initialize(48000, 1);
    p.enable(true);
    EXPECT_TRUE(log.has("[krisp] Failed to create audio NC session: krispAudioNcCreateSession() failed"));
    Media::Audio::Processing::AudioBuffer buffer(48000, 1);
    // A ramp shows a shift or a swap of samples that a constant signal would hide. Small whole
    // numbers are exact in a float, so comparing for equality is sound.
    for (size_t i = 0; i < buffer.frames(); ++i) buffer.channel(0)[i] = float(i);
    p.process(buffer);
    for (size_t i = 0; i < buffer.frames(); ++i) ASSERT_EQ(buffer.channel(0)[i], float(i));
    auto state = p.getNoiseState();
    EXPECT_FALSE(state.voice || state.noise);
}

} // namespace
