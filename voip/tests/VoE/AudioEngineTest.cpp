// The audio facade: reports pass to the agent only while wanted and changed, volumes in percent,
// devices chosen from the engine's lists, a replaced agent detached; the audio device check's
// playout and recording reports and their end.
#include "../VoESupport/VoEFixture.h"

#include "VoE/AudioCheckChannel.h"
#include "VoE/AudioEngine.h"
#include "VoE/AudioFacadeFactory.h"
#include "VideoFacade.h"
#include "VoIPSession.h"
#include "VoIPService.h"

#include "TestSupport/WaitFor.h"

#include <boost/asio/executor_work_guard.hpp>

#include <atomic>
#include <thread>

namespace {

using TestSupport::waitFor;

// Records the reports so that a test can compare whole sequences at once. The two device check
// reports arrive from the thread that runs the check's io_context, so their vectors are guarded by
// lock. The other vectors have no lock and are filled by calls that the tests make on their own
// thread.
struct RecordingAgent final : qv::AudioEngine::Agent {
    void onActiveSpeakers(const std::map<uint32_t, uint32_t>& m) override { maps.push_back(m); }
    void onActiveSpeaker(uint32_t id, uint32_t level) override { speakers.emplace_back(id, level); }
    void onAudioLevels(int32_t in, int32_t out) override { levels.emplace_back(in, out); }
    void onVolumes(int32_t mic, int32_t spk) override { volumes.emplace_back(mic, spk); }
    void onPlayoutCheckLevel(const std::string& device, int32_t level, bool finished) override
    {
        std::lock_guard<std::mutex> g(lock);
        // Device, level and end mark are folded into one string, so the last report of a check
        // reads "fake-speaker:0 end".
        playout.push_back(device + ":" + std::to_string(level) + (finished ? " end" : ""));
    }
    void onRecordingCheckLevel(const std::string& device, int32_t level) override
    {
        std::lock_guard<std::mutex> g(lock);
        recording.push_back(device + ":" + std::to_string(level));
    }
    void onNoiseSuppressionFeedback(bool voice, bool noise) override { feedback.emplace_back(voice, noise); }
    void onAloneTimeout(bool leftAlone) override { alone.push_back(leftAlone); }

    std::vector<std::map<uint32_t, uint32_t>> maps;
    std::vector<std::pair<uint32_t, uint32_t>> speakers;
    std::vector<std::pair<int32_t, int32_t>> levels, volumes;
    std::vector<std::pair<bool, bool>> feedback;
    std::vector<bool> alone;
    std::mutex lock;
    std::vector<std::string> playout, recording;
};

TEST(VoEAudioEngineTest, ReportsPassWhenWantedAndChanged)
{
    // No session stands behind this facade, so the test calls the report methods itself.
    qv::AudioEngine facade(nullptr);
    EXPECT_TRUE(facade.getPlayoutDevice().empty()); // no voice engine: empty defaults
    RecordingAgent agent;
    facade.onAudioLevels(1, 2); // no agent yet
    facade.setAgent(&agent);
    facade.onAudioLevels(1, 2); // not switched on
    facade.enableAudioLevels(true);
    facade.onAudioLevels(-1, -1); // nothing valid stored: reported
    facade.onAudioLevels(0, 0);
    facade.onAudioLevels(0, 0);
    facade.onAudioLevels(3, 0);
    // Three of the six calls so far leave no trace: one came before the agent was set, one before
    // the switch was on, and one repeated the pair {0, 0}.
    EXPECT_EQ(agent.levels, (std::vector<std::pair<int32_t, int32_t>>{{-1, -1}, {0, 0}, {3, 0}}));
    facade.enableAudioLevels(true);
    facade.onAudioLevels(3, 0);
    EXPECT_EQ(agent.levels.size(), 4u); // switching on again forgets the last pair

    facade.enableActiveSpeakers(true);
    // An empty map is not passed on, which is why maps holds one entry after two calls.
    facade.onActiveSpeakers({});
    facade.onActiveSpeakers({{7, 3}, {2, 9}});
    // The single-speaker reports follow the map's key order, so id 2 comes before id 7 whatever
    // their levels are.
    EXPECT_EQ(agent.speakers, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 9}, {7, 3}}));
    EXPECT_EQ(agent.maps.size(), 1u);

    facade.enableNoiseSuppressionFeedback(true);
    // Both flags false directly after switching on is no news and gives no report.
    facade.onNoiseSuppressionFeedback(false, false);
    facade.onNoiseSuppressionFeedback(true, false);
    EXPECT_EQ(agent.feedback, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_FALSE(facade.isVolumesEnabled());
    EXPECT_EQ(facade.getAudioCodec(), -1);

    // The voice channel's alone report reaches the agent as it came; the watches stay off.
    qv::AudioFacade& asFacade = facade;
    asFacade.onAloneTimeout(true);
    EXPECT_EQ(agent.alone, (std::vector<bool>{true}));
    EXPECT_FALSE(asFacade.isAloneCheckEnabled());
    EXPECT_EQ(asFacade.getLeftAloneTimeout(), 0u);
    EXPECT_TRUE(asFacade.isRecordingEnabled());
}

TEST(VoEAudioEngineTest, AReplacedAgentIsDetachedFirst)
{
    qv::AudioEngine facade(nullptr);
    // Held by pointer so that the agent can be destroyed in mid-test while the facade lives on.
    auto first = std::make_unique<RecordingAgent>();
    RecordingAgent second;
    facade.setAgent(first.get());
    facade.setAgent(&second);
    // The agent keeps a pointer back to its facade. Replacing the agent must clear it, or the
    // destructor of the old agent would unlink the new one below.
    EXPECT_EQ(first->engine, nullptr);
    first.reset(); // must not clear the facade's agent
    EXPECT_EQ(facade.agent(), &second);
    {
        qv::AudioEngine other(nullptr);
        other.setAgent(&second); // moves: the first facade forgets it
        EXPECT_EQ(facade.agent(), nullptr);
    }
    // The other facade went out of scope with the agent still set. Its end has to clear the
    // agent's back pointer, which would otherwise dangle when second is destroyed.
    EXPECT_EQ(second.engine, nullptr);
}

TEST(VoEAudioEngineTest, AHandOverMovesTheAgentButNotItsSwitchesToTheNextFacade)
{
    qv::AudioEngine before(nullptr), next(nullptr);
    RecordingAgent agent;
    before.setAgent(&agent);
    before.enableAudioLevels(true);
    before.enableNoiseSuppressionFeedback(true);
    before.enableActiveSpeakers(true);
    qv::AudioFacade& signalling = before;
    // The hand-over is called on the base interface and takes any AudioFacade as its target, so
    // whether the target can hold the agent is decided at run time.
    signalling.handOverAgent(next);
    EXPECT_EQ(before.agent(), nullptr);
    EXPECT_EQ(next.agent(), &agent);
    before.onAudioLevels(4, 0); // the old facade reports to nobody
    // The new facade starts with every report switch off.
    EXPECT_FALSE(next.isAudioLevelsEnabled());
    EXPECT_FALSE(next.isNoiseSuppressionFeedbackEnabled());
    // These three reports reach a facade that has the agent but no switch on, and must be dropped.
    // Only the {5, 0} sent after enableAudioLevels is recorded.
    next.onAudioLevels(5, 0);
    next.onNoiseSuppressionFeedback(true, false);
    next.onActiveSpeakers({{3, 9}});
    EXPECT_TRUE(agent.levels.empty());
    EXPECT_TRUE(agent.feedback.empty());
    EXPECT_TRUE(agent.maps.empty());
    next.enableAudioLevels(true);
    next.onAudioLevels(5, 0);
    EXPECT_EQ(agent.levels, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
    // A facade that is no audio engine takes nothing; the agent is detached all the same.
    struct Plain final : qv::AudioFacade {
        bool isWelcomePromptEnabled() const override { return true; }
        bool isAllPromptsEnabled() const override { return true; }
        void setAudioCodec(int32_t) override {}
        void resetAudioCodec() override {}
        void onActiveSpeakers(const std::map<uint32_t, int32_t>&) override {}
    } other;
    // The agent must not stay with the old facade when the target cannot take it, so both ends of
    // the link are null afterwards.
    next.handOverAgent(other);
    EXPECT_EQ(next.agent(), nullptr);
    EXPECT_EQ(agent.engine, nullptr);
}

// Returns the same video facade for every session, so a pointer comparison proves that a call was
// passed on to this factory. Audio and screen facades are left to the base class.
struct VideoFacades final : qv::FacadeFactory {
    std::shared_ptr<qv::VideoFacade> createVideo(const std::shared_ptr<qv::VoIPSession>&) override { return video; }
    std::shared_ptr<qv::VideoFacade> video = std::make_shared<qv::VideoFacade>();
};

TEST(VoEAudioEngineTest, TheFacadeFactoryMakesOnePerSessionOverTheFactoryBefore)
{
    // The current factory is shared by the whole process. It is saved here and put back at the
    // end, so that later tests find the one they expect.
    auto before = qv::FacadeFactory::current();
    auto videos = std::make_shared<VideoFacades>();
    qv::FacadeFactory::install(videos);
    qv::VoE::AudioFacadeFactory::installOver();
    auto factory = qv::FacadeFactory::current();
    qv::VoE::AudioFacadeFactory::installOver(); // once
    // A second installOver() must find the audio factory in place and not wrap it in another one.
    EXPECT_EQ(qv::FacadeFactory::current(), factory);
    auto session = std::make_shared<qv::VoIPSession>();
    auto audio = factory->createAudio(session);
    auto* facade = dynamic_cast<qv::AudioEngine*>(audio.get());
    ASSERT_NE(facade, nullptr);
    // Nothing is cached per session: a second call for the same session makes a new facade.
    EXPECT_NE(factory->createAudio(session), audio);
    // Only audio is made by the new factory; video requests go on to the factory that was
    // installed before it.
    EXPECT_EQ(factory->createVideo(session), videos->video);
    EXPECT_EQ(factory->createScreen(session), nullptr);

    // Through the signalling's interface: the session's level switch follows the active speakers,
    // levels 0..15 reach the agent, the feedback flags are voice (low byte) and noise (high byte).
    RecordingAgent agent;
    facade->setAgent(&agent);
    facade->enableActiveSpeakers(true);
    EXPECT_TRUE(session->levelsEnabled());
    qv::AudioFacade& signalling = *audio;
    // The signalling's map carries signed levels while the agent's map is unsigned, so the facade
    // converts between them on the way.
    signalling.onActiveSpeakers({{5, 15}});
    EXPECT_EQ(agent.maps, (std::vector<std::map<uint32_t, uint32_t>>{{{5, 15}}}));
    facade->enableNoiseSuppressionFeedback(true);
    // The low byte of 0x0100 is zero and its high byte is not, so the agent sees no voice but
    // noise: {false, true}.
    signalling.onNoiseSuppressionFeedback(uint16_t(0x0100));
    signalling.onNoiseSuppressionFeedback(uint16_t(0x0001));
    signalling.onNoiseSuppressionFeedback(uint16_t(0x0101));
    EXPECT_EQ(agent.feedback, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}, {true, true}}));
    signalling.setAudioCodec(9);
    EXPECT_EQ(facade->getAudioCodec(), 9);
    signalling.resetAudioCodec();
    // The value -1 stands for no codec, as it did on a fresh facade.
    EXPECT_EQ(facade->getAudioCodec(), -1);
    facade->enableActiveSpeakers(false);
    EXPECT_FALSE(session->levelsEnabled());
    qv::FacadeFactory::install(before);
}

// Runs an io_context on a thread of its own beside the voice engine, so the check's timers and
// reports proceed while the test body waits for them.
class VoEAudioCheckTest : public VoETest::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        thread = std::thread([this] { io.run(); });
    }
    void TearDown() override
    {
        // The order matters. Without the work guard and after stop(), run() returns even with
        // timers pending, and the join then guarantees that no handler is still running when the
        // engine fixture is taken down. Leaving out the join would end the process, since a
        // std::thread may not be destroyed while joinable.
        work.reset();
        io.stop();
        thread.join();
        EngineFixture::TearDown();
    }
    boost::asio::io_context io;
    // Keeps run() from returning while nothing is queued; otherwise the thread could finish before
    // the first check posts any work.
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work{io.get_executor()};
    std::thread thread;
};

TEST_F(VoEAudioCheckTest, PlayoutReportsLevelsThenTheEndOnceAndRecordingReportsTheMicrophone)
{
    TestSupport::TempDir dir;
    VoETest::writeToneWav(dir, "welcome.wav", 16000, 400);
    // The playout check looks for welcome.wav under this root, so the root has to be set before
    // checkPlayout().
    qv::VoIPService::instance().getResourcesManager().setRoot(dir.path);
    auto engine = start();
    // Has to be owned by a shared_ptr: the playout check on a plain object fails, as the test
    // after this one shows.
    auto check = std::make_shared<qv::AudioCheckChannel>(io);
    RecordingAgent agent;
    check->setListener(&agent);
    check->checkPlayout("fake-speaker");
    // The reports come in on the io thread, so the predicate takes the agent's lock each time it
    // looks.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> g(agent.lock);
        return !agent.playout.empty() && agent.playout.back() == "fake-speaker:0 end";
    }));
    {
        std::lock_guard<std::mutex> g(agent.lock);
        // At least one level has to come before the end report.
        ASSERT_GE(agent.playout.size(), 2u);
        EXPECT_NE(agent.playout.front(), "fake-speaker:0 end"); // a level first
        // Equal levels in a row are reported once, so neighbours must differ. The loop stops short
        // of the last entry, which is the end report and not a level.
        for (size_t i = 1; i + 1 < agent.playout.size(); ++i) EXPECT_NE(agent.playout[i], agent.playout[i - 1]);
    }

    check->checkRecording("fake-microphone");
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> g(agent.lock);
        // Waits for a level other than 0, which shows that sound from the microphone arrives and
        // not just that reports are sent.
        return !agent.recording.empty() && agent.recording.back() != "fake-microphone:0";
    }));
    check->stop();
    // Stopping a second time must be harmless.
    check->stop();

    TestSupport::LogCapture failures;
    check->setListener(&agent);
    check->checkPlayout("nope-no-file-here");
    // Moves the root to a directory that does not exist, so the next check fails on the file and
    // its message carries the full path.
    qv::VoIPService::instance().getResourcesManager().setRoot(dir.path + "/none");
    check->checkPlayout("fake-speaker");
    EXPECT_TRUE(failures.has(std::string("Failed to check playout device: File(") + dir.path +
                             "/none/welcome.wav) doesn't exist"));
}

TEST_F(VoEAudioCheckTest, PlayoutCheckOnAnUnsharedChannelLogsAndStops)
{
    TestSupport::TempDir dir;
    VoETest::writeToneWav(dir, "welcome.wav", 16000, 400);
    qv::VoIPService::instance().getResourcesManager().setRoot(dir.path);
    auto engine = start();
    TestSupport::LogCapture failures;
    // Lives on the stack without a shared_ptr. The failure must end in one log line and a stopped
    // check, not in an exception that reaches the caller.
    qv::AudioCheckChannel check(io);
    RecordingAgent agent;
    check.setListener(&agent);
    EXPECT_NO_THROW(check.checkPlayout("fake-speaker"));
    EXPECT_EQ(failures.countContaining("Failed to check playout device: "), 1u);
    check.stop(); // already stopped: nothing
}

TEST_F(VoEAudioCheckTest, SoundFilesByNameAndStop)
{
    TestSupport::TempDir dir;
    VoETest::writeToneWav(dir, "ringing_tone.wav", 16000, 400);
    qv::VoIPService::instance().getResourcesManager().setRoot(dir.path);
    auto engine = start();
    // A bare name is looked up under the resource root. A started player gives a positive id, and
    // the missing file below gives 0.
    const int32_t id = qv::VoE::playFile("fake-speaker", "ringing_tone.wav", true, 1.0f, false);
    EXPECT_GT(id, 0);
    qv::VoE::stopPlayer(id);
    // The comma after the id closes the number, so player 1 is not confused with player 12.
    EXPECT_EQ(log.countContaining("Destroyed player(" + std::to_string(id) + ","), 1u);
    EXPECT_EQ(qv::VoE::playFile("fake-speaker", dir.file("missing.wav"), false, 1.0f, true), 0);
}

} // namespace
