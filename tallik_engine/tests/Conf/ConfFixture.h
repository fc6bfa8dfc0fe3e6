/*
 * Replaces the surroundings of the call code with recorders, so that a test decides when work runs
 * and then reads what was asked for. CallEnvFixture installs its hooks in the global CallEnv;
 * posted tasks wait in ManualEngine until drained, and each leg port made through the hook writes
 * to the fixture's one PortLog. Bridges and their list write to one event vector, which keeps
 * their relative order. The hooks point into the fixture, so it must outlive the code that uses
 * them, and its destructor takes them out again.
 */
#pragma once
// Test doubles of the call code: an engine thread run by hand, a recording leg port (the VoIP
// call client), a recording sound port, a bridge and a call list that record their
// notifications, and two windows' UI queues drained by the test.
#include "AppTestUtil/EngineTestUtil.h"
#include "TKE/Application.h"
#include "TKE/Conf/CSList.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/ZAZPhoneCallManager.h"
#include "Utils/Format.h"
#include "VoE/AudioCheckChannel.h"

#include <boost/asio/io_context.hpp>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ConfTest {

using namespace TKE::Conf;

// The process logger's capture (the engine's tests share it), emptied for the test.
inline TestSupport::LogCapture& logStart()
{
    // The capture is shared by the whole process, so lines of earlier tests would otherwise be
    // counted too.
    TestSupport::LogCapture::get().clear();
    return TestSupport::LogCapture::get();
}

// Tasks for the engine thread, run when the test drains them.
struct ManualEngine {
    std::deque<CallEnv::Task> tasks;
    // Runs tasks in posting order and checks the queue again after each one, so tasks posted by a
    // running task run in the same call. A task that reposts itself without end would keep this
    // from returning.
    void drain()
    {
        while (!tasks.empty()) {
            // The task leaves the queue before it runs, so it may post more tasks or call drain
            // itself without being run twice.
            CallEnv::Task t = std::move(tasks.front());
            tasks.pop_front();
            t();
        }
    }
};

// The VoIP call client of a leg: records every request as one line.
struct PortLog {
    // Kept outside the port, so the record can still be read after the leg has destroyed its port.
    std::vector<std::string> lines;
    uint32_t sessionId = 0;
    uint32_t nextRequest = 0;
    uint32_t cameras = 1;
    // Makes setAudio and enableBroadcasting throw before they record, so a refused request leaves
    // no line.
    bool throwOnMedia = false;
    // The test uses this to play the VoIP client's part and report events to the leg; null before
    // setEvents and after the port is destroyed.
    LegPortEvents* events = nullptr;
    qv::AudioEngine::Agent* audioAgent = nullptr;
    // The session's video facade (none: no video engine) and what each camera "cam<i>" captures.
    std::unique_ptr<qv::VideoEngine> video;
    // Both run at 30 fps, so the choice tested in CameraSelectTest falls to size and takes 1280 x
    // 720.
    std::vector<qv::ViE::DevCapability> capabilities{{640, 480, 30, qv::ViE::PF_YUY2, 0},
                                                     {1280, 720, 30, qv::ViE::PF_I420, 0}};

    // Counts lines that begin with the prefix; rfind from position 0 can match nowhere else.
    // "audio" therefore counts "audio add", "audio remove" and "audio agent" alike, so pass as
    // much of the line as the check needs.
    size_t count(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

class FakeLegPort : public LegPort {
public:
    explicit FakeLegPort(PortLog& log) : m_log(log) {}
    ~FakeLegPort() override { m_log.events = nullptr; }
    void setEvents(LegPortEvents* events) override { m_log.events = events; }
    void attachAudioAgent(qv::AudioEngine::Agent* agent) override
    {
        m_log.audioAgent = agent;
        m_log.lines.push_back(agent ? "audio agent" : "audio agent off");
    }
    // Reports success and raises no event; progress of the call comes from the test through
    // PortLog::events.
    int32_t startCall(const LegLine& line) override
    {
        m_log.lines.push_back("start " + line.sbcUrl + " " + line.toNumber + " " + line.userToken);
        return 0;
    }
    void terminateCall() override { m_log.lines.push_back("terminate"); }
    uint32_t sessionId() const override { return m_log.sessionId; }
    // Ids start at 1 and go on across ports, because the counter is in the shared log.
    uint32_t nextRequestId() override { return ++m_log.nextRequest; }
    void sendMessage(const std::string& line) override { m_log.lines.push_back(line); }
    void setAudio(bool add) override
    {
        if (m_log.throwOnMedia) throw std::runtime_error("retained call");
        m_log.lines.push_back(add ? "audio add" : "audio remove");
    }
    void enableBroadcasting(int32_t media, bool enable, bool presenter, bool force) override
    {
        if (m_log.throwOnMedia) throw std::runtime_error("retained call");
        // The flags print as 0 or 1: media 2, enabled, not presenter, forced gives "broadcast 2 1
        // 0 1".
        m_log.lines.push_back(Utils::format("broadcast %d %d %d %d", media, enable, presenter, force));
    }
    void sendDTMF(const std::string& digits) override { m_log.lines.push_back("dtmf " + digits); }
    uint32_t videoDeviceCount() override { return m_log.cameras; }
    // The log keeps ownership; the caller gets null until the test sets a facade.
    qv::VideoEngine* videoEngine() override { return m_log.video.get(); }
    std::vector<qv::ViE::Device> videoDevices() override
    {
        std::vector<qv::ViE::Device> list;
        // Two cameras give the ids "cam0" and "cam1"; zero gives an empty list.
        for (uint32_t i = 0; i < m_log.cameras; ++i)
            list.emplace_back(Utils::format("cam%u", i), Utils::format("Camera %u", i));
        return list;
    }
    // The device is ignored, so every camera offers the same list.
    std::vector<qv::ViE::DevCapability> videoCapabilities(const qv::ViE::Device&) override
    {
        return m_log.capabilities;
    }
    void setRecordingDevice(const std::string& id, bool) override { m_log.lines.push_back("mic [" + id + "]"); }
    void setPlayoutDevice(const std::string& id, bool) override { m_log.lines.push_back("speaker [" + id + "]"); }
    void setVoiceProcessing(bool agc, bool ns) override
    {
        m_log.lines.push_back(Utils::format("processing %d %d", agc, ns));
    }

private:
    PortLog& m_log;
};

class RecordingSounds : public SoundPort {
public:
    // Ids start at 1, so "stop 1" refers to the first file played. The volume is not recorded.
    uint32_t playFile(const std::string& file, bool loop, float) override
    {
        lines.push_back((loop ? "loop " : "once ") + file);
        return ++next;
    }
    void stopPlayer(uint32_t id) override { lines.push_back(Utils::format("stop %u", id)); }
    // Hands over the lines and leaves the vector empty, so the next take shows just what came
    // after. The player ids keep counting.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
    uint32_t next = 0;
};

// The voice engine's devices and checks: lists set by the test, requests recorded.
class FakeVoice : public VoicePort {
public:
    std::vector<DeviceEntry> recordingDevices() override { return mics; }
    std::vector<DeviceEntry> playoutDevices() override { return speakers; }
    std::vector<DeviceEntry> videoDevices() override { return cameras; }
    void setMicVolume(uint32_t v) override { lines.push_back(Utils::format("mic volume %u", v)); }
    void setSpeakerVolume(uint32_t v) override { lines.push_back(Utils::format("speaker volume %u", v)); }
    // Kept apart from the other requests, so a test can check the order of device choices alone.
    // The suffix " default" marks a choice that follows the system default.
    void selectRecordingDevice(const std::string& id, bool followsDefault) override
    {
        selections.push_back("record [" + id + "]" + (followsDefault ? " default" : ""));
    }
    void selectPlayoutDevice(const std::string& id, bool followsDefault) override
    {
        selections.push_back("playout [" + id + "]" + (followsDefault ? " default" : ""));
    }
    // Real channels on a loop nobody runs; the checks are recorded, not started.
    std::shared_ptr<qv::AudioCheckChannel> createCheckChannel() override
    {
        // The share kept here holds the channel alive after the tested code drops its own, so the
        // raw pointers mic and speaker stay valid for channels made here.
        channels.push_back(std::make_shared<qv::AudioCheckChannel>(loop));
        return channels.back();
    }
    void checkRecording(qv::AudioCheckChannel& c, const std::string& id) override
    {
        lines.push_back("mic check [" + id + "]");
        // Remembered so that stopCheck can tell which kind of check it ends.
        mic = &c;
    }
    void checkPlayout(qv::AudioCheckChannel& c, const std::string& id) override
    {
        lines.push_back("play [" + id + "] welcome.wav");
        speaker = &c;
    }
    // Tells the checks apart by the channel's address: the last one given to checkRecording logs
    // "mic check stop", any other "play stop". Unlike the start, the stop really reaches the
    // channel.
    void stopCheck(qv::AudioCheckChannel& c) override
    {
        lines.push_back(&c == mic ? "mic check stop" : "play stop");
        c.stop();
    }
    // The agent the running check reports to (null when it has none).
    qv::AudioEngine::Agent* micListener() const { return mic ? mic->listener() : nullptr; }
    qv::AudioEngine::Agent* speakerListener() const { return speaker ? speaker->listener() : nullptr; }

    std::vector<DeviceEntry> mics, speakers, cameras;
    std::vector<std::string> lines;
    std::vector<std::string> selections; // the voice engine's current devices, in order
    // Declared before the channels, so it is destroyed after them; they are built on this loop.
    boost::asio::io_context loop;
    std::vector<std::shared_ptr<qv::AudioCheckChannel>> channels; // every channel made, in order
    qv::AudioCheckChannel* mic = nullptr;
    qv::AudioCheckChannel* speaker = nullptr;
};

// A bridge that records its notifications as lines ("ready", "state 4", "added 3", ...).
class RecordingBridge : public CSBridge {
public:
    // Holds a reference to the caller's vector, which must outlive the bridge's notifications.
    RecordingBridge(TKE::UIQueue* queue, std::vector<std::string>& out) : CSBridge(queue), m_out(out) {}
    void onBridgeReady() override { add("ready"); }
    void onSessionInfoChanged() override { add("info"); }
    // Reads the state at the moment of the notification, so the line shows what a listener would
    // see then.
    void onSessionStateChanged() override { add(Utils::format("state %u", state().status)); }
    void onSessionEnded(int32_t reason) override { add(Utils::format("ended %d", reason)); }
    void onSessionStopped() override { add("stopped"); }
    void onParticipantAdded(const ParticipantCopy& p) override { add(Utils::format("added %u", p.participantId)); }
    void onParticipantInfoChanged(const ParticipantCopy& p) override
    {
        add(Utils::format("changed %u", p.participantId));
    }
    void onParticipantStateChanged(const ParticipantCopy& p) override
    {
        add(Utils::format("pstate %u", p.participantId));
    }
    void onParticipantRemoved(const ParticipantCopy& p) override { add(Utils::format("removed %u", p.participantId)); }

private:
    // The object id in front tells several bridges apart in one vector, as in "b3 state 4".
    void add(const std::string& s) { m_out.push_back(Utils::format("b%u ", objectId()) + s); }
    std::vector<std::string>& m_out;
};

class RecordingList : public CSList {
public:
    explicit RecordingList(TKE::UIQueue* queue) : CSList(queue) {}
    // The bridge shares the list's queue and writes to the list's events, so "new call" and bridge
    // lines appear in the order they happened.
    CSBridge::Ptr createBridge() override { return CSBridge::Ptr::adopt(new RecordingBridge(queue(), events)); }
    void onNewCall(uint32_t n, CSBridge*) override { events.push_back(Utils::format("new call %u", n)); }
    void onCallFinished(uint32_t n, CSBridge*) override { events.push_back(Utils::format("finished %u", n)); }
    std::vector<std::string> take() { return std::exchange(events, {}); }
    // Finds the text anywhere in a line, since bridge lines start with their id. "state 4" also
    // matches "pstate 4" and "state 40".
    size_t count(const std::string& text) const
    {
        size_t n = 0;
        for (const std::string& e : events)
            if (e.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> events;
};

// A window: its UI queue and its call list.
struct Window {
    // Must stay declared before the list, whose initializer takes this queue.
    TestUtil::CountingQueue::Ptr queue = TestUtil::CountingQueue::Ptr::adopt(new TestUtil::CountingQueue());
    RefObj::Ptr<RecordingList> list = RefObj::Ptr<RecordingList>::adopt(new RecordingList(queue.get()));
};

// The call environment of one test: the manual engine, the leg ports and the sounds, with the
// application marked running; everything reset at the end.
class CallEnvFixture {
public:
    // The hooks capture this and read the members when called, so a test can change voipStarted or
    // ring halfway through.
    CallEnvFixture()
    {
        TKE::Application::setRunningForTests(true);
        CallEnv& env = CallEnv::get();
        env.postToEngine = [this](CallEnv::Task t) { engine.tasks.push_back(std::move(t)); };
        env.voipStarted = [this] { return voipStarted; };
        // Every leg gets a port of its own, but all of them record in the one log.
        env.makeLegPort = [this] { return std::unique_ptr<LegPort>(new FakeLegPort(port)); };
        env.mediaChoice = [] { return MediaChoice(); };
        env.ringOnIncoming = [this] { return ring; };
        env.sounds = &sounds;
        env.voice = &voice;
        // Nothing here runs these tasks; the test checks the delay in milliseconds and calls the
        // task itself to let the time pass.
        env.postDelayed = [this](uint32_t ms, CallEnv::Task t) { delayed.emplace_back(ms, std::move(t)); };
        env.callForChatClosed = [this](const ZAZ::ChatID& chat) { closedChats.push_back(chat); };
        env.stopPresenter = [this] { ++presenterStops; };
    }
    // The order matters: calls are dropped first, then tasks still queued run while the hooks are
    // in place, and the hooks go after that because they point into this object.
    ~CallEnvFixture()
    {
        CSMap::clear();
        engine.drain();
        if (ZAZPhoneCallManager* m = ZAZPhoneCallManager::instance()) m->unregister();
        CallEnv::reset();
        TKE::Application::resetRunningForTests();
    }

    ManualEngine engine;
    PortLog port;
    RecordingSounds sounds;
    FakeVoice voice;
    // Declared after port, so tasks left here are destroyed first; if one holds the last share of
    // a FakeLegPort, its destructor still has a log to write to.
    std::vector<std::pair<uint32_t, CallEnv::Task>> delayed;
    std::vector<ZAZ::ChatID> closedChats;
    int presenterStops = 0;
    bool voipStarted = true;
    bool ring = true;
};

} // namespace ConfTest
